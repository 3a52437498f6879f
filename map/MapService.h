// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The map service the page draws with: its JavaScript API v3 script, and the base of its
// lettered marker images (the page appends "S.png" or "E.png"). The service lives inside
// the program (MapHost.h): its scheme and host are answered from resources built into
// Rovana, so the page loads with no network at all.
inline constexpr std::string_view kMapHostScheme = "rovana";
inline constexpr std::string_view kMapHostName = "maps";
inline constexpr std::string_view kMapScriptAddress = "rovana://maps/maps/api/js?sensor=false";
inline constexpr std::string_view kMarkerBaseAddress = "rovana://maps/mapfiles/marker";

// The map's online background: OpenStreetMap's standard raster tiles, fetched by the program.
inline constexpr std::string_view kOnlineTileAddress = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

// The page's file name in the program folder, and the car marker image beside it.
inline constexpr std::string_view kMapPageName = "Google-earth.html";
inline constexpr std::string_view kCarMarkerImage = "Skin/position.png";
