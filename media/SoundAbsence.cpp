// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/SoundAbsence.h"

#include <mutex>
#include <utility>

namespace {

// This mutex guards g_reason on every read and write.
std::mutex g_mutex;
std::string g_reason;

} // namespace

std::string NoSoundReason() {
    std::lock_guard lock(g_mutex);
    // The string is copied out under the lock, so a reader never sees a half-assigned reason.
    return g_reason;
}

void SetNoSoundReason(std::string reason) {
    std::lock_guard lock(g_mutex);
    g_reason = std::move(reason);
}
