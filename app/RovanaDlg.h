#pragma once

#include "ControlTextPort.h"
#include "DialogBuilder.h"
#include "GpsTrack.h"
#include "Meter.h"
#include "MoviePlayer.h"
#include "PlayList.h"
#include "PlaybackControl.h"
#include "PlaybackPorts.h"
#include "WindowMessages.h"

#include <QBasicTimer>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRect>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CDlgPlaybackEngine;
class CPlayListCtrl;
class CSkinButton;
class CTipSlider;
class CTrackPosition;
class CWebBrowser2;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

class CRovanaDlg;

// One row of the window's message table: an event kind, a notification code (0 for none)
// and a control id (0 for any) routed to the member handler that invoke calls.
struct MessageMapEntry {
    WindowMessage message;
    int code;
    int id;
    const char* handler;
    void (*invoke)(CRovanaDlg& dialog, MessageArgs& args);
};

// The player's one window: the video area, the map browser, the playlist and the transport
// row. Built from dialog template 102; every button click, slider move, list notification,
// timer tick, key and drop is routed through one message table to a member handler. The
// playback logic itself lives in CPlaybackControl; this class wires it to the widgets.
class CRovanaDlg : public QDialog, public IPlaybackWidgets, public IControlTextPort, public IWindowTimers {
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
    bool Dispatch(WindowMessage message, int code, int id, MessageArgs& args);
    static std::span<const MessageMapEntry> MessageMap();

    // The main window's ports, as the playback logic and the track display use them.
    int GetSliderPos(int id) override;
    void SetSliderPos(int id, int position) override;
    void SetSliderRange(int id, int minimum, int maximum) override;
    void SetSliderTicFreq(int id, int frequency) override;
    bool SetSliderTipText(int id, const std::string& text) override;
    int GetFirstSelectedRow() override;
    void SetControlText(int controlId, const std::string& text) override;
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    bool IsTimerRunning(int id) const;

    CMoviePlayer& Player() { return *m_player; }
    CPlayList& PlayList() { return m_playList; }
    CPlaybackControl& Playback() { return *m_playback; }
    QRect VideoRect() const { return m_rcVideo; }

protected:
    virtual bool OnInitDialog();
    void DoDataExchange();
    // The key filter: Escape, Enter and Delete; true when the key was consumed.
    bool PreTranslateMessage(int key);
    // Ends the modal run (the close request's default handling).
    void EndDialog(int result);

    // Handlers reached through the message table.
    virtual void OnSysCommand(unsigned command, long long parameter);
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
    // Adds a movie to the playlist unless it is listed already.
    void AddFile(const std::string& path);

    // Qt's events, turned into the window's messages.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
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

    // Members in the order the window is made (and, reversed, destroyed).
    CGpsTrack m_track;
    CTrackGraph m_graph;
    QRect m_rcVideo;
    std::unique_ptr<CMoviePlayer> m_player;
    QList<QIcon> m_imageList;
    CPlayList m_playList;
    QComboBox* m_comboMapType = nullptr;      // 1060
    QLabel* m_staticDebug = nullptr;          // 1054
    QSpinBox* m_spinZoom = nullptr;           // 1053
    QLabel* m_staticZoom = nullptr;           // 1048
    CTipSlider* m_sliderZoom = nullptr;       // 1049
    CTipSlider* m_sliderProgress = nullptr;   // 1039
    QGroupBox* m_groupBox = nullptr;          // 1038
    std::map<int, QLabel*> m_readouts;        // 1037 ... 1030
    CMeter m_meter;                           // on static 1026
    CSkinButton* m_btnLoadRecordDb = nullptr; // 1009
    CPlayListCtrl* m_listFiles = nullptr;     // 1025
    std::map<int, CSkinButton*> m_buttons;    // 1021, 1020, 1018, 1016, 1017, 1015, then the transport row
    CTipSlider* m_sliderVolume = nullptr;     // 1012
    CWebBrowser2* m_browser = nullptr;        // 1003
    QIcon m_hIcon;

    DialogControls m_controls;
    std::map<int, QBasicTimer> m_timers;
    std::unique_ptr<CDlgPlaybackEngine> m_engine;
    std::unique_ptr<CTrackPosition> m_trackPosition;
    std::unique_ptr<CPlaybackControl> m_playback;
    std::vector<std::string> m_startupMovies;
    bool m_bInitialised = false;
    // Numbers the proposed snapshot names, one value for the whole run: one step per
    // snapshot dialog shown.
    static inline std::int32_t m_nSnapshotCounter = 0;
};
