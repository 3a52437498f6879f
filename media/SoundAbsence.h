// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Why this process plays no sound: empty while a sound device opened or none was looked
// for yet. The engine notes it when it looks for a device; the window shows it on the mute
// button, so that a silent movie is not taken for a muted one. Any thread.
std::string NoSoundReason();
void SetNoSoundReason(std::string reason);
