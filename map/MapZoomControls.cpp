#include "map/MapZoomControls.h"

#include <string>

int OnZoomSliderChanged(int sliderPosition, IControlTextPort& controls) {
    controls.SetControlText(ZoomControl::kLabel, std::to_string(sliderPosition));
    return 0;
}

int OnZoomSpinDelta(int /*delta*/) {
    return 0;
}
