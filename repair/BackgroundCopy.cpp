// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/BackgroundCopy.h"

#include <algorithm>
#include <chrono>

namespace {
// The most copied at once, so that a stop is heard soon.
constexpr std::uint64_t kMost = 64 << 20;
} // namespace

// m_thread is declared after every other member, so it starts only once the mutex, condition
// variable and flags exist; m_copied begins at from and m_end at to.
CBackgroundCopy::CBackgroundCopy(CNewMovieFile& file, int fromFd, std::uint64_t from, std::uint64_t to,
                                 const std::atomic<bool>* cancel)
    : m_file(file), m_fromFd(fromFd), m_cancel(cancel), m_copied(from), m_end(to),
      m_thread([this] { Run(); }) {}

CBackgroundCopy::~CBackgroundCopy() {
    {
        // m_stop is set under the lock so that Run sees it at its next check or wakes from its
        // wait; a piece being copied still ends first, so the join can wait for up to 64 MiB.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool CBackgroundCopy::Finish(std::uint64_t end, const std::function<void(std::uint64_t)>& progress) {
    std::unique_lock lock(m_mutex);
    m_end = end;
    m_final = true;
    m_changed.notify_all();
    while (!m_done && !m_failed) {
        // The wait has a 100 ms timeout so that progress is reported about ten times a second even
        // between pieces; the lock is dropped around the callback so that the copy is not held up
        // by it.
        m_changed.wait_for(lock, std::chrono::milliseconds(100));
        if (progress) {
            const std::uint64_t copied = m_copied;
            lock.unlock();
            progress(copied);
            lock.lock();
        }
    }
    if (!m_done || m_failed)
        return false;
    // The copy may have run past end before Finish lowered m_end; the excess is cut back, e.g.
    // copied 1000 and end 900 gives CutBack(100).
    return m_copied <= end || m_file.CutBack(m_copied - end);
}

void CBackgroundCopy::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stop)
            return;
        if (m_copied >= m_end) {
            // At the data's end, or already past the end Finish set: done once it is set.
            if (m_final) {
                m_done = true;
                m_changed.notify_all();
                return;
            }
            m_changed.wait(lock, [this] { return m_stop || m_final; });
            continue;
        }
        // The copy goes in pieces of at most kMost, e.g. 100 MiB left is copied as 64 then 36, and
        // the lock is released while copying so that Finish and the destructor can get in.
        const std::uint64_t from = m_copied, size = std::min(m_end - m_copied, kMost);
        lock.unlock();
        const bool ok = m_file.CopyFrom(m_fromFd, from, size, m_cancel, nullptr);
        lock.lock();
        if (!ok) {
            m_failed = true;
            m_changed.notify_all();
            return;
        }
        // Finish may have lowered m_end meanwhile, leaving m_copied past it; the loop then reaches
        // the wait branch.
        m_copied = from + size;
        m_changed.notify_all();
    }
}
