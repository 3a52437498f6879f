#pragma once

#include "map/ControlTextPort.h"

// The map panel's zoom controls: a slider, a spin button and the spin's label. They are
// laid out hidden and never reach the map, which always opens at zoom 16.
namespace ZoomControl {
inline constexpr int kLabel = 1048;
inline constexpr int kSlider = 1049;
inline constexpr int kSpin = 1053;
inline constexpr int kMin = 0;
inline constexpr int kMax = 20;
inline constexpr int kSliderStart = 10;
inline constexpr int kSpinStart = 13; // the label's first text too
} // namespace ZoomControl

// The slider was released or redrawn: the label shows its position. Returns the
// notification's result, 0.
int OnZoomSliderChanged(int sliderPosition, IControlTextPort& controls);

// The spin is about to step by delta. Returns the notification's result, 0: the spin moves.
int OnZoomSpinDelta(int delta);
