// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/CommandPorts.h"
#include "app/playback/PlaybackPorts.h"
#include "app/playlist/PlayList.h"

#include <cstddef>
#include <cstdint>

// Taking the movie out of the player: a snapshot of the frame as a bitmap file, the frame
// on paper, and a copy of the playing movie.
class CSnapshotCommands final {
public:
    struct Ports {
        IPlaybackEngine& engine;
        CPlayList& playList;
        IFileChooser& files;
        IFramePrinter& printer;
        IUserPrompt& prompt;
    };

    explicit CSnapshotCommands(Ports ports) : m(ports) {}

    // A file that could not be written is reported with its path and the reason.
    void OnSnapshot();
    // The same for all of a camera's channels of the moment side by side in one bitmap.
    void OnSnapshotAllChannels();
    // Only an open movie's frame is printed.
    void OnPrintImage();
    // Only the playing movie is copied, never over an existing file; a copy that was not made
    // is reported, a name already taken by its own message.
    void OnFileSave();

private:
    // Asks where to save the packed bitmap and writes it there.
    void SaveSnapshot(const std::uint8_t* dib, std::size_t size);

    Ports m;
    // Numbers the proposed snapshot names, one value for the whole run: one step per
    // snapshot dialog shown.
    static inline std::int32_t m_nSnapshotCounter = 0;
};
