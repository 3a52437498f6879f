// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/BackgroundCopy.h"

#include <algorithm>
#include <chrono>

namespace {
// Less than this is left for the next time the walk moves on, unless it is the last.
constexpr std::uint64_t kLeast = 4 << 20;
// The most copied at once, so that a stop is heard soon.
constexpr std::uint64_t kMost = 64 << 20;
} // namespace

CBackgroundCopy::CBackgroundCopy(CNewMovieFile& file, int fromFd, std::uint64_t from,
                                 const std::atomic<bool>* cancel)
    : m_file(file), m_fromFd(fromFd), m_cancel(cancel), m_copied(from), m_allowed(from),
      m_thread([this] { Run(); }) {}

CBackgroundCopy::~CBackgroundCopy() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CBackgroundCopy::Allow(std::uint64_t upTo) {
    {
        std::lock_guard lock(m_mutex);
        if (upTo > m_allowed && !m_final)
            m_allowed = upTo;
    }
    m_changed.notify_all();
}

bool CBackgroundCopy::Finish(std::uint64_t end, const std::function<void(std::uint64_t)>& progress) {
    std::unique_lock lock(m_mutex);
    m_allowed = end;
    m_final = true;
    m_changed.notify_all();
    while (!m_done && !m_failed) {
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
    return m_copied <= end || m_file.CutBack(m_copied - end);
}

void CBackgroundCopy::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            return m_stop || (m_final && m_copied >= m_allowed) || m_allowed - m_copied >= kLeast ||
                   (m_final && m_allowed > m_copied);
        });
        if (m_stop)
            return;
        if (m_final && m_copied >= m_allowed) {
            m_done = true;
            m_changed.notify_all();
            return;
        }
        const std::uint64_t from = m_copied, size = std::min(m_allowed - m_copied, kMost);
        lock.unlock();
        const bool ok = m_file.CopyFrom(m_fromFd, from, size, m_cancel, nullptr);
        lock.lock();
        if (!ok) {
            m_failed = true;
            m_changed.notify_all();
            return;
        }
        m_copied = from + size;
        m_changed.notify_all();
    }
}
