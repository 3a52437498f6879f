// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clipexport/RangeExport.h"

#include <functional>
#include <string>
#include <vector>

// Another lens's movie of the same recording as a piece's movie.
struct PieceChannel {
    std::string path;
    std::string mark; // what the exported movie's name gets: "R" gives CLIP_R.MP4
    // How much later than the main movie it started: its movie time t shows the main's t + offset.
    double offsetSeconds = 0;
};

// The other channels (the main one left out) of the recording whose main movie is mainPath.
using OtherChannels = std::function<std::vector<PieceChannel>(const std::string& mainPath)>;

// The name of a channel's movie beside the main one's: the mark before the extension
// ("CLIP.MP4" and "R" give "CLIP_R.MP4").
std::string ChannelTargetOf(const std::string& target, const std::string& mark);

// The stretches of one channel's movies over the same moments as the main pieces. Where a
// piece runs on into the next recording, the channel's movie goes to its own end, and the
// next starts at its beginning, so a channel that started late loses nothing at the join.
// A recording without that channel is left out of it.
std::vector<ClipPiece> ChannelPieces(const std::vector<ClipPiece>& mainPieces, const OtherChannels& others,
                                     const std::string& mark);

// ExportRange for the main pieces and, beside the main movie, one movie per other channel
// with the same range (result.channelMovies). All or nothing: no name is taken when one is,
// and a failure or Cancel removes every file written.
RangeExportResult ExportAllChannels(const RangeExportRequest& request, const OtherChannels& others);
