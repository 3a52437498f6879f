// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "repair/NewMovieFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Copies the media data into the new file on a thread of its own while the walk reads it:
// the copy runs ahead to the data's end, and once the walk has found where the last whole
// sample ends, what lies beyond it is cut off again. The two overlap fully, and the repair
// takes little longer than the copy alone.
class CBackgroundCopy {
public:
    // Starts copying the source's bytes from..to.
    CBackgroundCopy(CNewMovieFile& file, int fromFd, std::uint64_t from, std::uint64_t to,
                    const std::atomic<bool>* cancel);
    ~CBackgroundCopy(); // stops the copy, if still going, and waits for it
    CBackgroundCopy(const CBackgroundCopy&) = delete;
    CBackgroundCopy& operator=(const CBackgroundCopy&) = delete;

    // Makes the copy end at end: copies up to it and waits, telling how far it got now and
    // then, or takes back what was copied beyond it. False when the copy failed or was
    // cancelled (the file says why).
    bool Finish(std::uint64_t end, const std::function<void(std::uint64_t copied)>& progress);

private:
    void Run();

    CNewMovieFile& m_file;
    int m_fromFd;
    const std::atomic<bool>* m_cancel;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_copied; // the next offset to copy
    std::uint64_t m_end;    // the copy goes up to here
    bool m_final = false;   // Finish has set m_end
    bool m_stop = false;
    bool m_failed = false;
    bool m_done = false;
    std::thread m_thread;
};
