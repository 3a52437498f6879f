// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An element that scales a decoded picture to the size of the window it is drawn in and
// converts it to the window's RGB, in one pass of FFmpeg's scaler. Before a sink that cannot
// scale (ximagesink), it does the work of videoscale and videoconvert at about half their
// CPU: their scaler runs a general filter in plain C where FFmpeg's has SIMD code for
// exactly this case. The colours follow the picture's colorimetry (BT.601/709, limited or
// full range), as videoconvert's do.

// The element's factory name, once RegisterWindowScaler() has made it.
inline constexpr char kWindowScalerFactory[] = "rovanawindowscaler";

// Makes the factory known to this process; true once it is. Safe to call more than once.
bool RegisterWindowScaler();
