// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>

class QPrinter;

// The window side of Snapshot and Print Image: the captured frame as an image, and printed.

// A captured packed bitmap as an image, read by Qt's own bitmap reader behind the same file
// header that a snapshot file gets; null when the buffer is no bitmap.
QImage PackedDibToImage(const std::uint8_t* dib, std::size_t size);

// Prints the frame at one printer pixel per frame pixel from the page's top-left corner,
// cut to clip (the window's client size). False when the document could not be started.
bool PrintFrame(QPrinter& printer, const QImage& frame, QSize clip);
