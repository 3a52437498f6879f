// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clipexport/ChannelExport.h"
#include "clipexport/ClipRemux.h"
#include "trip/Trip.h"
#include "trip/TripRange.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

// The stretches of the movies that "Export Clip..." writes: the marked range of the drive
// on the clips it covers, or, with nothing marked, the playing movie whole.
std::vector<ClipPiece> ClipExportPieces(const Trip& trip, const std::optional<TripRange>& range,
                                        const std::string& playingMovie);

// "Export Clip...": asks for the movie's name in a save dialog, then writes the pieces as
// one movie with its track (and the track as GPX beside it) off the window's thread,
// with a progress dialog whose Cancel stops it and leaves nothing behind. A failure
// (a name that is taken, a full disk) is told in a message box over parent. The other
// channels of the recordings (others) go beside the chosen name, each as its own movie.
void ExportClip(QWidget* parent, const std::vector<ClipPiece>& pieces, const OtherChannels& others = {});
