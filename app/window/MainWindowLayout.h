// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "res/DialogTemplate.h"

#include <span>

// Where the player window moves controls away from their template rectangles: the
// transport row near the bottom edge, in the order they are moved.
struct MovedControl {
    int id;
    PixelRect rect; // client pixels
};
std::span<const MovedControl> MovedControls();
// The progress slider and the playlist, placed clear of the transport row that would
// otherwise cover them: the slider between the video area and the row, the list above it.
std::span<const MovedControl> MendedControls();
// The play time ("01:12 / 03:00"), under the progress slider's right end and clear of the
// transport row.
PixelRect PlayTimeRect();

// The skinned buttons' images by bitmap resource id: normal, hover, disabled, pressed.
struct ButtonImages {
    int id;
    int normal, hover, disabled, pressed;
};
std::span<const ButtonImages> ButtonImageTable();
// The mute button's images while the sound is on: a speaker with sound; the table's are the
// crossed speaker, shown while muted.
ButtonImages SoundOnMuteImages();

// The skinned buttons' tooltips, in the order they are given.
struct ButtonTip {
    int id;
    const char* text;
};
std::span<const ButtonTip> ButtonTips();
