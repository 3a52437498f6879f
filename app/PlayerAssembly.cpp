// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlayerAssembly.h"

#include "app/repair/RepairOffer.h"
#include "app/window/MessageBoxReporter.h"
#include "map/MapPage.h"
#include "map/WebBrowser2.h"
#include "media/gst/GstBackend.h"

CPlayerAssembly::CPlayerAssembly(std::unique_ptr<CRovanaDlg> window)
    : m_player(CreateGstMoviePlayer(std::make_shared<MessageBoxReporter>())),
      m_window(window ? std::move(window) : std::make_unique<CRovanaDlg>()), m_browser(new CWebBrowser2),
      m_prompt(m_window.get()), m_files(m_window.get()), m_printer(m_window.get()) {
    // The angle signs start positive until a log says otherwise.
    m_track.negativeAngle1 = 0;
    m_track.negativeAngle2 = 0;

    CRovanaDlg& w = *m_window;
    m_engine = std::make_unique<CDlgPlaybackEngine>(*m_player, AsWindowHandle(&w),
                                                    [&w] { return AsVideoRect(w.VideoRect()); });
    PlayClock clock{[this] { return m_player->GetPosition(); }, [this] { return m_player->GetDuration(); }};
    // Found once: where the page goes may take a look at the file system, and both must agree.
    const std::string mapPagePath = GetMapPagePath();
    m_trackPosition =
        std::make_unique<CTrackPosition>(m_track, clock, w.ControlPorts(), *m_browser, mapPagePath);
    m_playback = std::make_unique<CPlaybackControl>(CPlaybackControl::Ports{
        *m_engine, m_playList, m_track, *m_trackPosition, w, w.ControlPorts(), *m_browser, mapPagePath});
    // A movie of the playlist that a power loss cut short will not open: the window offers to
    // repair a copy (a child of the window, gone with it).
    auto* repairOffer = new CRepairOffer(
        &w, m_playList, [this](int index) { m_playback->OpenAndPlay(m_playList.SelectItem(index)); });
    m_engine->OnCutShortMovie([repairOffer](const std::string& path) { repairOffer->MovieCutShort(path); });
    m_playListCommands = std::make_unique<CPlayListCommands>(
        CPlayListCommands::Ports{m_playList, *m_playback, w.ControlPorts(), m_files, m_prompt});
    m_snapshotCommands = std::make_unique<CSnapshotCommands>(
        CSnapshotCommands::Ports{*m_engine, m_playList, m_files, m_printer, m_prompt});
    m_trip = std::make_unique<CTripPresenter>(
        CTripPresenter::Ports{m_playList, [this] { return m_player->IsOpen(); }, clock.position,
                              clock.duration,
                              [this](int row) { return m_playback->OpenAndPlay(m_playList.SelectItem(row)); },
                              [this](std::int32_t ms) {
                                  m_player->SetPosition(ms);
                                  m_trackPosition->ShowTrackPosition(1);
                              }},
        w.TrackGraph(), *m_browser);
    w.Attach(CRovanaDlg::Parts{&m_playList, m_playback.get(), m_playListCommands.get(),
                               m_snapshotCommands.get(), m_browser.data(), m_trip.get(),
                               [this] { return m_player->IsOpen(); }});
    // A chart left open when the player last closed opens again beside it.
    w.TrackGraph().ReopenIfLeftOpen(&w);
}

CPlayerAssembly::~CPlayerAssembly() {
    // The logic goes before the window whose ports it holds.
    m_window->Detach();
    m_trip.reset();
    m_snapshotCommands.reset();
    m_playListCommands.reset();
    m_playback.reset();
    m_trackPosition.reset();
    m_window.reset();
    // A window that was never shown never took the browser in.
    delete m_browser.data();
}
