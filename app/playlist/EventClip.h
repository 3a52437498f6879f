// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Cameras keep the clips a jolt or the driver's button locked against overwriting in a
// folder of their own: Event, EMR, RO or Locked (any case), holding the movies or the
// folders of the camera's lenses (Event/Front/...). True for a movie in such a folder or
// in a folder right inside one, and for a movie the camera locked where it lies by marking
// it read-only.
bool IsEventClip(std::string_view path);

// What the playlist's "Remarks" say of an item: "Event" for an event clip, then the
// channels it has ("F+R"), with a space between.
std::string ItemRemarks(bool eventClip, const std::string& channelRemarks);
