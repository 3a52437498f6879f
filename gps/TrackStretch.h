// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsTrack.h"

#include <memory>

// Records first..last (both kept, 0 <= first <= last + 1, last < track.count) as a track of
// their own whose clock starts at record first. What the source gives, the angle signs and
// the camera's clock carry over, and so do the acceleration, the G-sensor's readings and
// the held positions of those records. The date of its first fix is the caller's to set:
// firstFixUnixSeconds is 0. nullptr when there is no memory for the records.
std::shared_ptr<CGpsTrack> CopyTrackStretch(const CGpsTrack& track, int first, int last);
