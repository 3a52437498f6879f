// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player window's message table, and Qt's events and signals turned into its messages.
#include "app/clipexport/ClipExportDialog.h"
#include "app/playlist/view/PlayListCtrl.h"
#include "app/playlist/view/PlayListDrawDelegate.h"
#include "app/trackgraph/TrackExportDialog.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/DroppedFiles.h"
#include "app/window/PlayerShortcuts.h"
#include "app/window/RovanaDlg.h"
#include "app/window/TipSlider.h"
#include "controls/SkinButton.h"
#include "map/MapZoomControls.h"
#include "res/ControlIds.h"
#include "res/Menus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTimerEvent>
#include <QUrl>

namespace {

using M = WindowMessage;
using N = Notification;
using D = CRovanaDlg;
using namespace ControlId;

} // namespace

// The table, in the order its rows are searched.
std::span<const MessageMapEntry> CRovanaDlg::MessageMap() {
    static const MessageMapEntry kMap[] = {
        {M::SysCommand, N::None, 0, [](D& d, MessageArgs& a) { d.OnSysCommand(a.command); }},
        {M::Paint, N::None, 0, [](D& d, MessageArgs&) { d.OnPaint(); }},
        {M::QueryDragIcon, N::None, 0, [](D& d, MessageArgs&) { d.OnQueryDragIcon(); }},
        {M::Command, N::None, kOpenFileButton, [](D& d, MessageArgs&) { d.OnOpenFile(); }},
        {M::Command, N::None, kPlayButton, [](D& d, MessageArgs&) { d.OnPlay(); }},
        {M::Timer, N::None, 0, [](D& d, MessageArgs& a) { d.OnTimer(a.timerId); }},
        {M::Close, N::None, 0, [](D& d, MessageArgs&) { d.OnClose(); }},
        {M::Command, N::None, kPauseButton, [](D& d, MessageArgs&) { d.OnPause(); }},
        {M::HScroll, N::None, kVolumeSlider, [](D& d, MessageArgs&) { d.OnHScroll(kVolumeSlider); }},
        {M::HScroll, N::None, kProgressSlider, [](D& d, MessageArgs&) { d.OnHScroll(kProgressSlider); }},
        {M::Notify, N::CustomDraw, kPlayList, [](D& d, MessageArgs& a) { d.OnCustomDrawList(a); }},
        {M::Notify, N::DoubleClick, kPlayList, [](D& d, MessageArgs& a) { d.OnDblClkList(a); }},
        {M::Command, N::None, kBackwardPlayButton, [](D& d, MessageArgs&) { d.OnBackwardPlay(); }},
        {M::Command, N::None, kFastForwardButton, [](D& d, MessageArgs&) { d.OnFastForward(); }},
        {M::Command, N::None, kFastBackwardButton, [](D& d, MessageArgs&) { d.OnFastBackward(); }},
        {M::Command, N::None, kNextItemButton, [](D& d, MessageArgs&) { d.OnNextItem(); }},
        {M::Command, N::None, kPreviousItemButton, [](D& d, MessageArgs&) { d.OnPreviousItem(); }},
        {M::Command, N::None, kFileSaveButton, [](D& d, MessageArgs&) { d.OnFileSave(); }},
        {M::Command, N::None, kMuteButton, [](D& d, MessageArgs&) { d.OnMute(); }},
        {M::Command, N::None, kSnapshotButton, [](D& d, MessageArgs&) { d.OnSnapshot(); }},
        {M::Command, N::None, kPrintImageButton, [](D& d, MessageArgs&) { d.OnPrintImage(); }},
        {M::DropFiles, N::None, 0, [](D& d, MessageArgs& a) { d.OnDropFiles(a.files); }},
        {M::Notify, N::RightClick, kPlayList, [](D& d, MessageArgs& a) { d.OnRClickList(a); }},
        {M::Command, N::None, MenuCommand::kPlay, [](D& d, MessageArgs&) { d.OnMenuPlay(); }},
        {M::Command, N::None, MenuCommand::kPause, [](D& d, MessageArgs&) { d.OnPause(); }},
        {M::Command, N::None, MenuCommand::kStop, [](D& d, MessageArgs&) { d.OnMenuStop(); }},
        {M::Command, N::None, MenuCommand::kDelete, [](D& d, MessageArgs&) { d.OnMenuDelete(); }},
        {M::Command, N::None, MenuCommand::kSelectAll, [](D& d, MessageArgs&) { d.OnMenuSelectAll(); }},
        {M::LButtonDblClk, N::None, 0, [](D& d, MessageArgs& a) { d.OnLButtonDblClk(a.flags, a.point); }},
        {M::Notify, N::ReleasedCapture, kZoomSlider, [](D& d, MessageArgs& a) { d.OnZoomSliderReleased(a); }},
        {M::Notify, N::CustomDraw, kZoomSlider, [](D& d, MessageArgs& a) { d.OnZoomSliderDraw(a); }},
        {M::Notify, N::DeltaPos, kZoomSpin, [](D& d, MessageArgs& a) { d.OnZoomDeltaPos(a); }},
        {M::Command, N::None, kStopButton, [](D& d, MessageArgs&) { d.OnStop(); }},
    };
    return kMap;
}

bool CRovanaDlg::Dispatch(WindowMessage message, Notification code, int id, MessageArgs& args) {
    for (const MessageMapEntry& entry : MessageMap()) {
        if (entry.message == message && entry.code == code && (entry.id == 0 || entry.id == id)) {
            entry.invoke(*this, args);
            // Painting changes nothing the window shows of the player.
            if (message != WindowMessage::Paint && code != Notification::CustomDraw)
                ShowPlayerState();
            return true;
        }
    }
    return false;
}

void CRovanaDlg::ConnectControls() {
    // Every button is a command by its id; buttons without a row in the table do nothing.
    for (QWidget* control : m_controls.inOrder) {
        const int id = ControlIdOf(control);
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            connect(button, &QAbstractButton::clicked, this, [this, id] {
                MessageArgs args;
                Dispatch(WindowMessage::Command, Notification::None, id, args);
            });
        } else if (auto* slider = qobject_cast<CTipSlider*>(control)) {
            connect(slider, &CTipSlider::userScrolled, this, [this, id] {
                MessageArgs args;
                Dispatch(WindowMessage::HScroll, Notification::None, id, args);
            });
        }
    }
    // The list's rows are drawn as the window's custom-draw handler says.
    m_listFiles->setItemDelegate(new CPlayListDrawDelegate(m_listFiles, [this](CustomDrawRequest& request) {
        MessageArgs args;
        args.customDraw = &request;
        Dispatch(WindowMessage::Notify, Notification::CustomDraw, kPlayList, args);
    }));
    connect(m_listFiles, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        MessageArgs args;
        args.row = index.isValid() ? index.row() : -1;
        Dispatch(WindowMessage::Notify, Notification::DoubleClick, kPlayList, args);
    });
    connect(m_listFiles, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MessageArgs args;
        args.row = m_listFiles->indexAt(at).row();
        args.point = m_listFiles->viewport()->mapToGlobal(at);
        Dispatch(WindowMessage::Notify, Notification::RightClick, kPlayList, args);
    });
    // While the thumb is held the engine seeks to key frames; letting go seeks exactly. The
    // slider's own notification of the drag's last move (connected above) comes first.
    connect(m_sliderProgress, &QAbstractSlider::sliderPressed, this,
            [this] { m_parts.playback->OnScrubbing(true); });
    connect(m_sliderProgress, &QAbstractSlider::sliderReleased, this,
            [this] { m_parts.playback->OnScrubbing(false); });
    connect(m_sliderZoom, &QAbstractSlider::sliderReleased, this, [this] {
        MessageArgs args;
        Dispatch(WindowMessage::Notify, Notification::ReleasedCapture, kZoomSlider, args);
    });
    connect(m_spinZoom, &QSpinBox::valueChanged, this, [this, last = m_spinZoom->value()](int value) mutable {
        MessageArgs args;
        args.delta = value - last;
        last = value;
        Dispatch(WindowMessage::Notify, Notification::DeltaPos, kZoomSpin, args);
    });
}

bool CRovanaDlg::eventFilter(QObject* watched, QEvent* event) {
    // Keys reach the window's filter before any of its controls sees them.
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || widget->window() == this) && isVisible()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            return PreTranslateMessage(key->key()) || TakePlayerShortcut(*this, *key);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CRovanaDlg::PreTranslateMessage(int key) {
    switch (key) {
    case Qt::Key_Escape:
        OnEscapeKey();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Delete:
        OnMenuDelete();
        return true;
    case Qt::Key_Period:
        OnStepFrame(1);
        return true;
    case Qt::Key_Comma:
        OnStepFrame(-1);
        return true;
    case Qt::Key_G:
        m_graph.Toggle(this);
        return true;
    default:
        return false;
    }
}

void CRovanaDlg::closeEvent(QCloseEvent* event) {
    // The close request goes through the table; its handler ends the dialog.
    event->ignore();
    MessageArgs args;
    Dispatch(WindowMessage::Close, Notification::None, 0, args);
}

void CRovanaDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event); // the skin's background
    MessageArgs args;
    Dispatch(WindowMessage::Paint, Notification::None, 0, args);
}

void CRovanaDlg::timerEvent(QTimerEvent* event) {
    for (auto& [id, timer] : m_timers) {
        if (timer.timerId() == event->timerId()) {
            MessageArgs args;
            args.timerId = id;
            Dispatch(WindowMessage::Timer, Notification::None, 0, args);
            return;
        }
    }
    QDialog::timerEvent(event);
}

void CRovanaDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    MessageArgs args;
    args.point = event->position().toPoint();
    args.flags = static_cast<unsigned>(event->buttons());
    if (event->button() == Qt::LeftButton)
        Dispatch(WindowMessage::LButtonDblClk, Notification::None, 0, args);
}

void CRovanaDlg::mousePressEvent(QMouseEvent* event) {
    // A click on a camera's small picture swaps it with the large one.
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_parts.playback && m_rcVideo.contains(point))
        m_parts.playback->OnVideoClick(point.x(), point.y());
    QDialog::mousePressEvent(event);
}

void CRovanaDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CRovanaDlg::dropEvent(QDropEvent* event) {
    MessageArgs args;
    args.files = DroppedLocalFiles(*event->mimeData());
    event->acceptProposedAction();
    Dispatch(WindowMessage::DropFiles, Notification::None, 0, args);
}

void CRovanaDlg::changeEvent(QEvent* event) {
    // X11 has no maximise command to intercept: the request arrives as a new window state.
    // The window keeps its size and the About box opens, as the maximise box always did.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        MessageArgs args;
        args.command = SysCommand::Maximise;
        QMetaObject::invokeMethod(
            this,
            [this, args]() mutable { Dispatch(WindowMessage::SysCommand, Notification::None, 0, args); },
            Qt::QueuedConnection);
    }
    QDialog::changeEvent(event);
}

void CRovanaDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The window menu of a Linux desktop belongs to the window manager; the About entry
    // sits in the window's own context menu instead, after a separator.
    const QString about = QString::fromUtf8(LoadResourceString(IDS_ABOUTBOX));
    QMenu menu(this);
    // The snapshot button's own menu: the picture shown large, or all channels side by side.
    if (QWidget* snapshot = GetDlgItem(kSnapshotButton); snapshot && childAt(event->pos()) == snapshot) {
        QAction* large = menu.addAction(QStringLiteral("Snapshot"));
        QAction* all = menu.addAction(QStringLiteral("Snapshot of all channels"));
        QAction* chosen = menu.exec(event->globalPos());
        if (chosen == large)
            OnSnapshot();
        if (chosen == all)
            OnSnapshotAllChannels();
        return;
    }
    QAction* chart = menu.addAction(QStringLiteral("Track Chart"));
    chart->setCheckable(true);
    chart->setChecked(m_graph.isVisible());
    // The whole drive of the playing movie, written out as GPX, GeoJSON, KML or CSV.
    QAction* exportTrack = menu.addAction(QStringLiteral("Export Track..."));
    exportTrack->setEnabled(m_parts.trip && TripHasFixes(*m_parts.trip->CurrentTrip()));
    // The stretch marked In to Out (or, with none, the playing movie) as one movie with its track.
    const char* current = m_parts.playList ? m_parts.playList->GetCurrentPath() : nullptr;
    const std::string playing = current ? current : "";
    QAction* exportClip = menu.addAction(QStringLiteral("Export Clip..."));
    exportClip->setEnabled(!playing.empty() && m_parts.movieOpen && m_parts.movieOpen());
    menu.addSeparator();
    QAction* entry = about.isEmpty() ? nullptr : menu.addAction(about);
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen && chosen == chart)
        m_graph.Toggle(this);
    if (chosen && chosen == exportTrack)
        ExportTripTrack(this, *m_parts.trip->CurrentTrip());
    if (chosen && chosen == exportClip) {
        const std::shared_ptr<const ::Trip> trip = m_parts.trip ? m_parts.trip->CurrentTrip() : nullptr;
        // A camera's other lenses of each recording go beside it, named by their channel.
        const OtherChannels others = [list = m_parts.playList](const std::string& main) {
            std::vector<PieceChannel> channels;
            const std::vector<ChannelFile> all =
                list ? list->GetItemChannels(list->FindItem(main)) : std::vector<ChannelFile>{};
            for (std::size_t c = 1; c < all.size(); ++c)
                channels.push_back(
                    {all[c].path, ChannelLetter(all[c].channel), double(all[c].offsetMs) / 1000});
            return channels;
        };
        ExportClip(this,
                   ClipExportPieces(trip ? *trip : ::Trip{},
                                    m_parts.trip ? m_parts.trip->Range() : std::nullopt, playing),
                   others);
    }
    if (chosen && chosen == entry) {
        MessageArgs args;
        args.command = SysCommand::About;
        Dispatch(WindowMessage::SysCommand, Notification::None, 0, args);
    }
}
