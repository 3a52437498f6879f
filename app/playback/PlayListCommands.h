// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/CommandPorts.h"
#include "app/playback/PlaybackControl.h"
#include "app/playlist/PlayList.h"

#include <string>
#include <vector>

// The playlist's commands: adding movies by the open dialog, by dropping them or from the
// command line, playing a row, selecting all rows and deleting the selected ones.
class CPlayListCommands final {
public:
    struct Ports {
        CPlayList& playList;
        CPlaybackControl& playback;
        IPlayListSelection& selection;
        IFileChooser& files;
        IUserPrompt& prompt;
    };

    explicit CPlayListCommands(Ports ports) : m(ports) {}

    // Adds a movie unless it is listed already.
    void AddFile(const std::string& path);
    // Adds movies chosen together: a camera's channels of one moment become one item.
    // A channel added on its own joins the row of its recording's front when one is
    // listed.
    void AddFiles(const std::vector<std::string>& paths);
    // Nothing plays until the user asks.
    void OnOpenFile();
    // Files whatever their extension: the engine says so if one is not a movie. A folder
    // gives the movies inside it, as on the command line.
    void OnDropFiles(const std::vector<std::string>& files);
    // Adds the movies and plays the first, as if the user pressed Play with no row selected.
    void OpenStartupMovies(const std::vector<std::string>& paths);
    // A row was double-clicked; -1 for the space below the rows.
    void OnDblClkList(int row);
    // Plays the first selected row, or the first row when none is selected.
    void OnMenuPlay();
    // Removes the selected rows after asking; the movie files stay on disk.
    void OnMenuDelete();
    void OnMenuSelectAll();

private:
    // Adds the recording's channels to the listed row of their front; true when that row
    // holds them now.
    bool JoinListedFront(const Recording& recording);

    Ports m;
};
