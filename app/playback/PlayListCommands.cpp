// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playback/PlayListCommands.h"

#include "app/playback/StartupMovies.h"
#include "app/playlist/CameraChannels.h"
#include "app/playlist/MovieCreationTime.h"

#include <filesystem>
#include <system_error>

void CPlayListCommands::AddFile(const std::string& path) {
    // FindItem gives -1 for a path not listed; an exact path match is a duplicate and is skipped.
    if (m.playList.FindItem(path) == -1)
        m.playList.AddItem(path);
}

void CPlayListCommands::AddFiles(const std::vector<std::string>& paths) {
    // Paths are grouped by their read creation times. A recording whose first channel is already
    // listed is dropped whole; otherwise it joins a listed front's row or becomes a new row.
    for (const Recording& recording : GroupCameraChannels(paths, ReadMovieCreationTime)) {
        if (m.playList.FindItem(recording.channels.front().path) == -1 && !JoinListedFront(recording))
            m.playList.AddRecording(recording);
    }
}

bool CPlayListCommands::JoinListedFront(const Recording& recording) {
    // Only a lone channel other than the front: a front always makes (or is) a row of its own.
    if (recording.channels.size() != 1 ||
        MarkedChannel(recording.channels.front().path).value_or(CameraChannel::Front) == CameraChannel::Front)
        return false;
    for (int index = 0; index < m.playList.GetCount(); ++index) {
        std::vector<ChannelFile> listed = m.playList.GetItemChannels(index);
        // A row without a channel list is a plain movie: it is taken as a front at its own path,
        // so a lone channel can still join it.
        if (listed.empty())
            listed.push_back({m.playList.GetItemPath(index), CameraChannel::Front, 0});
        // Only a row led by a front can take another channel.
        if (listed.front().channel != CameraChannel::Front)
            continue;
        std::vector<std::string> together;
        for (const ChannelFile& channel : listed)
            together.push_back(channel.path);
        for (const ChannelFile& channel : recording.channels)
            together.push_back(channel.path);
        // The row's files and the newcomer are grouped again; they belong together only when this
        // gives a single recording still led by the row's own front.
        const std::vector<Recording> joined = GroupCameraChannels(together, ReadMovieCreationTime);
        if (joined.size() != 1 || joined.front().channels.front().path != listed.front().path)
            continue;
        // Channels the row holds already add nothing; new ones join it.
        if (joined.front().channels.size() > listed.size())
            m.playList.SetItemChannels(index, joined.front().channels);
        // True also when the newcomer was in the row already, so AddFiles adds no second row for
        // it.
        return true;
    }
    // No listed front took it: AddFiles gives it a row of its own.
    return false;
}

void CPlayListCommands::OnOpenFile() {
    AddFiles(m.files.ChooseMoviesToOpen());
}

void CPlayListCommands::OnDropFiles(const std::vector<std::string>& files) {
    // A dropped folder gives its movies as one named on the command line does; a file is
    // taken as it came.
    std::vector<std::string> movies;
    for (const std::string& file : files) {
        std::error_code error;
        if (std::filesystem::is_directory(file, error)) {
            // Each folder is expanded on its own, and its movies go in its place in the dropped
            // order.
            const std::vector<std::string> inside = CollectStartupMovies({file}, nullptr);
            movies.insert(movies.end(), inside.begin(), inside.end());
        } else {
            movies.push_back(file);
        }
    }
    AddFiles(movies);
}

void CPlayListCommands::OpenStartupMovies(const std::vector<std::string>& paths) {
    AddFiles(paths);
    // OpenAndPlay stops the play timer and returns false when SelectItem gives a null or empty
    // path.
    m.playback.OpenAndPlay(m.playList.SelectItem(-1));
}

void CPlayListCommands::OnDblClkList(int row) {
    // A click below the rows (-1) plays nothing.
    if (row >= 0)
        m.playback.OpenAndPlay(m.playList.SelectItem(row));
}

void CPlayListCommands::OnMenuPlay() {
    int index = m.selection.GetFirstSelectedRow();
    // With nothing selected the first row plays; an empty list does nothing.
    if (index < 0) {
        if (m.playList.GetCount() == 0)
            return;
        index = 0;
    }
    m.playback.OpenAndPlay(m.playList.SelectItem(index));
}

void CPlayListCommands::OnMenuDelete() {
    // Checked before asking, so no question is put when nothing is selected.
    if (m.selection.GetFirstSelectedRow() < 0) {
        m.prompt.Inform("Please select a file for deletion.");
        return;
    }
    if (!m.prompt.Confirm("Are you sure to delete these files?"))
        return;
    // When RemoveSelected returns true, the play timer is killed and the movie is closed.
    if (m.playList.RemoveSelected())
        m.playback.OnCurrentItemRemoved();
}

void CPlayListCommands::OnMenuSelectAll() {
    m.selection.SelectAll();
}
