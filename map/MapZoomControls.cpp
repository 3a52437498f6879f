// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapZoomControls.h"

int OnZoomSliderChanged(int level, IZoomPort& zoom) {
    zoom.ShowZoomLevel(level);
    return 0;
}

int OnZoomSpinDelta(int delta, IZoomPort& zoom) {
    const ZoomRange range = zoom.SpinRange();
    const bool arrowStep = delta == 1 || delta == -1;
    // With delta 1 and range 0..20 the result is 0. With delta 5, or with the range 0..0, the
    // result is 1.
    return arrowStep && range.maximum > range.minimum ? 0 : 1;
}
