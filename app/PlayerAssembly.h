// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DlgPlaybackEngine.h"
#include "app/filedialog/FileChooser.h"
#include "app/playback/PlayListCommands.h"
#include "app/playback/PlaybackControl.h"
#include "app/playback/SnapshotCommands.h"
#include "app/playlist/PlayList.h"
#include "app/snapshot/FramePrinter.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/MessageBoxPrompt.h"
#include "app/window/RovanaDlg.h"
#include "gps/GpsTrack.h"
#include "map/TrackPosition.h"
#include "media/MoviePlayer.h"

#include <QPointer>

#include <memory>

class CWebBrowser2;

// The program's parts, made and wired in one place: the engine with its platform and
// reporter, the track, the playlist, the browser, the track display, the playback control
// and the commands with their dialogs, and the window they are handed to. The window only
// routes its events to them.
class CPlayerAssembly final {
public:
    // window: the window to wire; a plain CRovanaDlg when none is given (tests give their
    // own subclass to watch its handlers).
    explicit CPlayerAssembly(std::unique_ptr<CRovanaDlg> window = nullptr);
    ~CPlayerAssembly();
    CPlayerAssembly(const CPlayerAssembly&) = delete;
    CPlayerAssembly& operator=(const CPlayerAssembly&) = delete;

    CRovanaDlg& Window() { return *m_window; }
    CMoviePlayer& Player() { return *m_player; }
    CPlayList& PlayList() { return m_playList; }
    CPlaybackControl& Playback() { return *m_playback; }

private:
    // Members in the order they are made; destroyed in reverse, the window before the
    // playlist, so that the playlist frees its items without touching a list view.
    std::unique_ptr<CMoviePlayer> m_player;
    CGpsTrack m_track;
    CPlayList m_playList;
    std::unique_ptr<CRovanaDlg> m_window;
    QPointer<CWebBrowser2> m_browser; // the window's child once it is shown
    std::unique_ptr<CDlgPlaybackEngine> m_engine;
    std::unique_ptr<CTrackPosition> m_trackPosition;
    std::unique_ptr<CPlaybackControl> m_playback;
    CMessageBoxPrompt m_prompt;
    CFileChooser m_files;
    CFramePrinter m_printer;
    std::unique_ptr<CPlayListCommands> m_playListCommands;
    std::unique_ptr<CSnapshotCommands> m_snapshotCommands;
    std::unique_ptr<CTripPresenter> m_trip; // the drive on the Track Chart and the map
};
