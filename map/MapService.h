#pragma once

#include <string_view>

// The map service the page draws with: its JavaScript API v3 script, and the base of its
// lettered marker images (the page appends "S.png" or "E.png").
inline constexpr std::string_view kMapScriptAddress = "http://maps.google.com/maps/api/js?sensor=false";
inline constexpr std::string_view kMarkerBaseAddress = "http://www.google.com/mapfiles/marker";

// The page's file name in the program folder, and the car marker image beside it.
inline constexpr std::string_view kMapPageName = "Google-earth.html";
inline constexpr std::string_view kCarMarkerImage = "Skin/position.png";
