// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/PlayListCommands.h"
#include "app/playback/PlaybackControl.h"
#include "app/playback/SnapshotCommands.h"
#include "app/playlist/PlayList.h"
#include "app/trackgraph/TrackGraph.h"
#include "app/window/DialogBuilder.h"
#include "app/window/Meter.h"
#include "app/window/WindowControls.h"
#include "app/window/WindowMessages.h"

#include <QBasicTimer>
#include <QDialog>
#include <QIcon>
#include <QRect>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class CPlayListCtrl;
class CSkinButton;
class CTipSlider;
class CTripPresenter;
class CWebBrowser2;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QSpinBox;

class CRovanaDlg;

// One row of the window's message table: an event kind, a notification (None for other
// kinds) and a control id (0 for any) routed to the member handler that invoke calls.
struct MessageMapEntry {
    WindowMessage message;
    Notification code;
    int id;
    void (*invoke)(CRovanaDlg& dialog, MessageArgs& args);
};

// The player's one window: the video area, the map browser, the playlist and the transport
// row. Built from dialog template 102; every button click, slider move, list notification,
// timer tick, key and drop is routed through one message table to a member handler, which
// passes it on to the part that owns it (the play loop, the playlist's or the snapshot's
// commands). The parts are made by CPlayerAssembly and handed over with Attach.
class CRovanaDlg : public QDialog, public IWindowTimers {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 102;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 700;

    explicit CRovanaDlg(QWidget* parent = nullptr);
    ~CRovanaDlg() override;

    // Shows the window and runs it until it closes.
    int DoModal();
    // Movies to add and play once the window is up, as if the user had opened them.
    void SetStartupMovies(std::vector<std::string> paths) { m_startupMovies = std::move(paths); }

    QWidget* GetDlgItem(int id) const { return m_controls.Item(id); }
    const DialogControls& Controls() const { return m_controls; }
    // Routes an event through the message table; false when no row takes it.
    bool Dispatch(WindowMessage message, Notification code, int id, MessageArgs& args);
    static std::span<const MessageMapEntry> MessageMap();

    // The controls as the logic below the window reaches them (sliders, readouts, zoom,
    // the playlist's selection).
    CWindowControls& ControlPorts() { return m_controlPorts; }
    // The window's timers, as the play loop runs them.
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    bool IsTimerRunning(int id) const;

    // What the window drives, made by the program's assembly and handed over before the
    // window is shown; the window builds none of it.
    struct Parts {
        CPlayList* playList = nullptr;
        CPlaybackControl* playback = nullptr;
        CPlayListCommands* playListCommands = nullptr;
        CSnapshotCommands* snapshotCommands = nullptr;
        CWebBrowser2* browser = nullptr; // placed as the template's browser control
        CTripPresenter* trip = nullptr;  // the drive on the Track Chart and the map
        std::function<bool()> movieOpen; // a movie is open in the engine
    };
    void Attach(const Parts& parts) { m_parts = parts; }
    void Detach() { m_parts = {}; }

    CPlayList& PlayList() { return *m_parts.playList; }
    CPlaybackControl& Playback() { return *m_parts.playback; }
    CTrackGraph& TrackGraph() { return m_graph; }
    CTripPresenter& Trip() { return *m_parts.trip; }
    CTripPresenter* TripIfAttached() { return m_parts.trip; }
    QRect VideoRect() const { return m_rcVideo; }
    // The play time beside the progress slider ("01:12 / 03:00"); empty without a movie.
    QLabel* PlayTimeLabel() const { return m_labelPlayTime; }

protected:
    virtual bool OnInitDialog();
    void DoDataExchange();
    // The key filter: Escape, Enter and Delete; true when the key was consumed.
    bool PreTranslateMessage(int key);
    // Ends the modal run (the close request's default handling).
    void EndDialog(int result);

    // Handlers reached through the message table.
    virtual void OnSysCommand(SysCommand command);
    virtual void OnPaint();
    virtual QIcon OnQueryDragIcon();
    virtual void OnOpenFile();
    virtual void OnPlay();
    virtual void OnTimer(int id);
    virtual void OnClose();
    virtual void OnPause();
    virtual void OnHScroll(int id);
    virtual void OnCustomDrawList(MessageArgs& args);
    virtual void OnDblClkList(MessageArgs& args);
    virtual void OnBackwardPlay();
    virtual void OnFastForward();
    virtual void OnFastBackward();
    virtual void OnNextItem();
    virtual void OnPreviousItem();
    virtual void OnFileSave();
    virtual void OnMute();
    virtual void OnSnapshot();
    virtual void OnSnapshotAllChannels();
    virtual void OnPrintImage();
    virtual void OnDropFiles(const std::vector<std::string>& files);
    virtual void OnRClickList(MessageArgs& args);
    virtual void OnMenuPlay();
    virtual void OnMenuStop();
    virtual void OnMenuDelete();
    virtual void OnMenuSelectAll();
    virtual void OnLButtonDblClk(unsigned flags, QPoint point);
    virtual void OnZoomSliderReleased(MessageArgs& args);
    virtual void OnZoomSliderDraw(MessageArgs& args);
    virtual void OnZoomDeltaPos(MessageArgs& args);
    virtual void OnStop();
    virtual void OnEscapeKey();
    // "." steps one frame on, "," one back.
    void OnStepFrame(int frames);

    // Qt's events, turned into the window's messages.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape and Enter never end this dialog; only the close request does.
    void reject() override {}
    void accept() override {}

private:
    void ConnectControls();
    void SetUpList();
    void SetUpSliders();
    void SetUpButtons();
    void MoveControls();
    void SetUpReadouts();
    void PlayStartupMovies();
    // The title, the play time and the mute button's image follow the player after every
    // message: whatever command, tick or drop changed it.
    void ShowPlayerState();
    void ShowMuteState(bool muted);
    // The mute button's tooltip says why there is no sound, once the engine knows.
    void ShowSoundAbsence();

    // Members in the order the window is made (and, reversed, destroyed).
    Parts m_parts;
    CTrackGraph m_graph;
    QRect m_rcVideo;
    QComboBox* m_comboMapType = nullptr;      // kMapTypeCombo
    QLabel* m_staticDebug = nullptr;          // kDebugText
    QSpinBox* m_spinZoom = nullptr;           // kZoomSpin
    QLabel* m_staticZoom = nullptr;           // kZoomLabel
    CTipSlider* m_sliderZoom = nullptr;       // kZoomSlider
    CTipSlider* m_sliderProgress = nullptr;   // kProgressSlider
    QGroupBox* m_groupBox = nullptr;          // kGroupBox
    std::map<int, QLabel*> m_readouts;        // the digits, units first, then the angles
    CMeter m_meter;                           // on static kMeter
    CSkinButton* m_btnLoadRecordDb = nullptr; // kLoadRecordDbButton
    CPlayListCtrl* m_listFiles = nullptr;     // kPlayList
    // The hidden pair, save, print, snapshot, mute, then the transport row.
    std::map<int, CSkinButton*> m_buttons;
    CTipSlider* m_sliderVolume = nullptr; // kVolumeSlider
    CWebBrowser2* m_browser = nullptr;    // kBrowser
    QIcon m_hIcon;
    QLabel* m_labelPlayTime = nullptr; // not in the template: the window's own
    int m_nMuteShown = -1;             // the mute state the button's image shows; -1 none yet
    std::string m_openMovie;           // the path of the movie the title names
    std::string m_noSoundShown;        // why there is no sound, as the mute tooltip says

    DialogControls m_controls;
    CWindowControls m_controlPorts{m_controls};
    std::map<int, QBasicTimer> m_timers;
    std::vector<std::string> m_startupMovies;
    bool m_bInitialised = false;
};
