// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The map panel's zoom controls: a slider, a spin button and the spin's label. They are
// laid out hidden and never reach the map, which always opens at zoom 16.
namespace ZoomControl {
inline constexpr int kMin = 0;
inline constexpr int kMax = 20;
inline constexpr int kSliderStart = 10;
inline constexpr int kSpinStart = 13; // the label's first text too
} // namespace ZoomControl

struct ZoomRange {
    int minimum = ZoomControl::kMin;
    int maximum = ZoomControl::kMax;
};

// The zoom controls as their handlers see them; the window implements it.
class IZoomPort {
public:
    // The label shows this zoom level.
    virtual void ShowZoomLevel(int level) = 0;
    // The spin's range as it stands.
    virtual ZoomRange SpinRange() = 0;

protected:
    ~IZoomPort() = default;
};

// The slider was released or redrawn at level: the label shows it. Returns the
// notification's result, 0.
int OnZoomSliderChanged(int level, IZoomPort& zoom);

// The spin is about to step by delta. Its range is read and nothing else happens: the
// result is 0 for a step of the spin's arrows (one level, inside a range that has room for
// it), which lets the spin move; any other step is refused (1).
int OnZoomSpinDelta(int delta, IZoomPort& zoom);
