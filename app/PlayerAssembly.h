#pragma once

#include "app/DlgPlaybackEngine.h"
#include "app/playback/PlaybackControl.h"
#include "app/playlist/PlayList.h"
#include "app/window/RovanaDlg.h"
#include "gps/GpsTrack.h"
#include "map/TrackPosition.h"
#include "media/MoviePlayer.h"

#include <QPointer>

#include <memory>

class CWebBrowser2;

// The program's parts, made and wired in one place: the engine with its platform and
// reporter, the track, the playlist, the browser, the track display and the playback
// control, and the window they are handed to. The window only routes its events to them.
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
};
