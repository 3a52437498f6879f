// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstdint>

class QPrinter;

// The window side of Snapshot and Print Image: the captured frame as an image, and printed.

// A captured packed bitmap as an image, read by Qt's own bitmap reader behind the same file
// header that a snapshot file gets; null when the buffer is no bitmap.
QImage PackedDibToImage(const std::uint8_t* dib, std::size_t size);

// Where the whole frame goes in a printable area of that size, both in printer pixels: as
// wide as the area with the frame's own proportions, at its top; a frame too tall for that
// fills the area's height instead, centred across. Empty for an empty frame or area.
QRect FramePlacement(QSize frame, QSize printable);

// Prints the whole frame on one page, placed by FramePlacement in the printable area. False
// when the document could not be started or finished.
bool PrintFrame(QPrinter& printer, const QImage& frame);
