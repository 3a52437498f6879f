// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Custom drawing of the playlist's rows, asked of the owner window the way a list view asks
// its parent: once at the start of each paint pass and, when the owner wants it, once per
// row, where the owner may choose the row's colours.
enum class DrawStage {
    PrePaint,     // a paint pass begins
    ItemPrePaint, // a row is about to be drawn
};

// The owner's answer to PrePaint.
enum class DrawAnswer {
    Default,        // draw the rows as the list view would
    NotifyItemDraw, // ask again for each row
};

struct RowColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const RowColour&) const = default;
};

// The stage asked about, the owner's answer and the colours it chooses.
struct CustomDrawRequest {
    DrawStage stage = DrawStage::PrePaint;
    DrawAnswer answer = DrawAnswer::Default;
    RowColour textColour;
    RowColour backgroundColour;
    bool coloursSet = false;
};
