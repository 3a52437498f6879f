// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playlist/CameraChannels.h"
#include "app/playlist/PathCompare.h"

#include <optional>
#include <string>
#include <vector>

// One movie of the playlist. Items live in a doubly linked chain owned by CPlayList;
// path and title never change once the item is linked, so pointers into them stay
// valid until the item is removed.
struct PlayListItem {
    std::string path;                 // full path of the movie file (UTF-8)
    std::string title;                // file name without folder and extension, shown as "File Name"
    std::optional<FileIdentity> file; // the file the path named when it was added, if any
    // The camera's channels of this moment, path's own first; empty for a movie of one lens.
    std::vector<ChannelFile> channels;
    std::string remarks; // shown as "Remarks": "Event" for a locked clip, the channels ("F+R")
    PlayListItem* next = nullptr;
    PlayListItem* prev = nullptr;
    int position = 0; // its index in the chain, kept up to date by the playlist
};
