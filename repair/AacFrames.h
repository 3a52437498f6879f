// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Tells where raw AAC frames end. A raw frame carries no length of its own, so FFmpeg's
// decoder reads it: given several frames in one packet it decodes one at a time, and each
// decoded frame reports how much of the packet was left when it began.
class CAacFrames {
public:
    // config: the AudioSpecificConfig of the sample description.
    explicit CAacFrames(const std::vector<std::uint8_t>& config);
    ~CAacFrames();
    CAacFrames(const CAacFrames&) = delete;
    CAacFrames& operator=(const CAacFrames&) = delete;

    bool IsOpen() const;
    // The offsets (from bytes) at which the frames that decode from bytes begin, in order;
    // the first is 0. usedUp tells whether the frames fill the bytes exactly, the last one
    // ending at their end; otherwise the last frame's end is not known.
    std::vector<std::size_t> FrameStarts(const std::uint8_t* bytes, std::size_t size, bool* usedUp);

private:
    struct Decoder;
    std::unique_ptr<Decoder> m_decoder;
};
