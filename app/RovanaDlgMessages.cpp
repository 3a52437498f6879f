// The player window's message table, and Qt's events and signals turned into its messages.
#include "DroppedFiles.h"
#include "MapZoomControls.h"
#include "Menus.h"
#include "PlayListCtrl.h"
#include "PlayListDrawDelegate.h"
#include "RovanaDlg.h"
#include "SkinButton.h"
#include "TipSlider.h"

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
using namespace Notification;
using D = CRovanaDlg;

} // namespace

// The table, in the order its rows are searched.
std::span<const MessageMapEntry> CRovanaDlg::MessageMap() {
    // The rows live in one function-local static array, built on the first call. Dispatch stops at
    // the first row that matches, so the order below decides which handler wins when two rows
    // could both take an event.
    static const MessageMapEntry kMap[] = {
        {M::SysCommand, 0, 0, "OnSysCommand", [](D& d, MessageArgs& a) { d.OnSysCommand(a.command, 0); }},
        {M::Paint, 0, 0, "OnPaint", [](D& d, MessageArgs&) { d.OnPaint(); }},
        {M::QueryDragIcon, 0, 0, "OnQueryDragIcon", [](D& d, MessageArgs&) { d.OnQueryDragIcon(); }},
        {M::Command, 0, 1001, "OnOpenFile", [](D& d, MessageArgs&) { d.OnOpenFile(); }},
        {M::Command, 0, 1002, "OnPlay", [](D& d, MessageArgs&) { d.OnPlay(); }},
        {M::Timer, 0, 0, "OnTimer", [](D& d, MessageArgs& a) { d.OnTimer(a.timerId); }},
        {M::Close, 0, 0, "OnClose", [](D& d, MessageArgs&) { d.OnClose(); }},
        {M::Command, 0, 1011, "OnPause", [](D& d, MessageArgs&) { d.OnPause(); }},
        {M::HScroll, 0, 1012, "OnHScroll", [](D& d, MessageArgs&) { d.OnHScroll(1012); }},
        {M::HScroll, 0, 1039, "OnHScroll", [](D& d, MessageArgs&) { d.OnHScroll(1039); }},
        {M::Notify, NM_CUSTOMDRAW, 1025, "OnCustomDrawList",
         [](D& d, MessageArgs& a) { d.OnCustomDrawList(a); }},
        {M::Notify, NM_DBLCLK, 1025, "OnDblClkList", [](D& d, MessageArgs& a) { d.OnDblClkList(a); }},
        {M::Command, 0, 1010, "OnBackwardPlay", [](D& d, MessageArgs&) { d.OnBackwardPlay(); }},
        {M::Command, 0, 1013, "OnFastForward", [](D& d, MessageArgs&) { d.OnFastForward(); }},
        {M::Command, 0, 1008, "OnFastBackward", [](D& d, MessageArgs&) { d.OnFastBackward(); }},
        {M::Command, 0, 1014, "OnNextItem", [](D& d, MessageArgs&) { d.OnNextItem(); }},
        {M::Command, 0, 1007, "OnPreviousItem", [](D& d, MessageArgs&) { d.OnPreviousItem(); }},
        {M::Command, 0, 1018, "OnFileSave", [](D& d, MessageArgs&) { d.OnFileSave(); }},
        {M::Command, 0, 1015, "OnMute", [](D& d, MessageArgs&) { d.OnMute(); }},
        {M::Command, 0, 1017, "OnSnapshot", [](D& d, MessageArgs&) { d.OnSnapshot(); }},
        {M::Command, 0, 1016, "OnPrintImage", [](D& d, MessageArgs&) { d.OnPrintImage(); }},
        {M::DropFiles, 0, 0, "OnDropFiles", [](D& d, MessageArgs& a) { d.OnDropFiles(a.files); }},
        {M::Notify, NM_RCLICK, 1025, "OnRClickList", [](D& d, MessageArgs& a) { d.OnRClickList(a); }},
        {M::Command, 0, MenuCommand::kPlay, "OnMenuPlay", [](D& d, MessageArgs&) { d.OnMenuPlay(); }},
        {M::Command, 0, MenuCommand::kPause, "OnPause", [](D& d, MessageArgs&) { d.OnPause(); }},
        {M::Command, 0, MenuCommand::kStop, "OnMenuStop", [](D& d, MessageArgs&) { d.OnMenuStop(); }},
        {M::Command, 0, MenuCommand::kDelete, "OnMenuDelete", [](D& d, MessageArgs&) { d.OnMenuDelete(); }},
        {M::Command, 0, MenuCommand::kSelectAll, "OnMenuSelectAll",
         [](D& d, MessageArgs&) { d.OnMenuSelectAll(); }},
        {M::LButtonDblClk, 0, 0, "OnLButtonDblClk",
         [](D& d, MessageArgs& a) { d.OnLButtonDblClk(a.flags, a.point); }},
        {M::Notify, NM_RELEASEDCAPTURE, ZoomControl::kSlider, "OnZoomSliderReleased",
         [](D& d, MessageArgs& a) { d.OnZoomSliderReleased(a); }},
        {M::Notify, NM_CUSTOMDRAW, ZoomControl::kSlider, "OnZoomSliderDraw",
         [](D& d, MessageArgs& a) { d.OnZoomSliderDraw(a); }},
        {M::Notify, UDN_DELTAPOS, ZoomControl::kSpin, "OnZoomDeltaPos",
         [](D& d, MessageArgs& a) { d.OnZoomDeltaPos(a); }},
        {M::Command, 0, 1056, "OnStop", [](D& d, MessageArgs&) { d.OnStop(); }},
    };
    // The span points at the static array, so it stays valid for the rest of the run.
    return kMap;
}

// Dispatch scans the rows linearly and calls at most one handler per event.
bool CRovanaDlg::Dispatch(WindowMessage message, int code, int id, MessageArgs& args) {
    for (const MessageMapEntry& entry : MessageMap()) {
        // Message and code must both match exactly, while a row id of 0 takes any id. For example,
        // Notify with NM_CUSTOMDRAW goes to OnCustomDrawList for id 1025 and to OnZoomSliderDraw
        // for ZoomControl::kSlider, while Timer matches its single row whatever id is passed.
        if (entry.message == message && entry.code == code && (entry.id == 0 || entry.id == id)) {
            entry.invoke(*this, args);
            return true;
        }
    }
    // None of the callers in this file use this result, so an event without a row is simply
    // dropped.
    return false;
}

// These connections read m_listFiles, m_sliderProgress, m_sliderZoom and m_spinZoom, so this must
// run after DoDataExchange has bound them.
void CRovanaDlg::ConnectControls() {
    // Every button is a command by its id; buttons without a row in the table do nothing.
    for (QWidget* control : m_controls.inOrder) {
        // Each lambda captures its own copy of the id, so every click or scroll is reported under
        // the control that raised it.
        const int id = ControlIdOf(control);
        // Any button becomes a Command under its id. A tip slider becomes an HScroll, but the
        // table has HScroll rows only for 1012 and 1039, so other sliders' user scrolls reach no
        // handler.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            connect(button, &QAbstractButton::clicked, this, [this, id] {
                MessageArgs args;
                Dispatch(WindowMessage::Command, 0, id, args);
            });
        } else if (auto* slider = qobject_cast<CTipSlider*>(control)) {
            connect(slider, &CTipSlider::userScrolled, this, [this, id] {
                MessageArgs args;
                Dispatch(WindowMessage::HScroll, 0, id, args);
            });
        }
    }
    // The list's rows are drawn as the window's custom-draw handler says.
    m_listFiles->setItemDelegate(new CPlayListDrawDelegate(m_listFiles, [this](CustomDrawRequest& request) {
        // The delegate asks on every row it draws. It gets back whatever the custom-draw handler
        // left in args.result.
        MessageArgs args;
        args.customDraw = &request;
        Dispatch(WindowMessage::Notify, NM_CUSTOMDRAW, 1025, args);
        return args.result;
    }));
    connect(m_listFiles, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        MessageArgs args;
        // A double click on an invalid index reaches the handler as row -1.
        args.row = index.isValid() ? index.row() : -1;
        Dispatch(WindowMessage::Notify, NM_DBLCLK, 1025, args);
    });
    connect(m_listFiles, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MessageArgs args;
        // A right click on empty space gives an invalid index, whose row() is -1.
        args.row = m_listFiles->indexAt(at).row();
        // The point is converted to screen coordinates, so a popup menu can open under the cursor.
        args.point = m_listFiles->viewport()->mapToGlobal(at);
        Dispatch(WindowMessage::Notify, NM_RCLICK, 1025, args);
    });
    // While the thumb is held the engine seeks to key frames; letting go seeks exactly. The
    // slider's own release notification (the last seek of the drag) comes first.
    connect(m_sliderProgress, &QAbstractSlider::sliderPressed, this, [this] { m_player->SetScrubbing(true); });
    connect(m_sliderProgress, &QAbstractSlider::sliderReleased, this, [this] { m_player->SetScrubbing(false); });
    // Letting go of the zoom thumb becomes NM_RELEASEDCAPTURE. OnZoomSliderReleased then reads the
    // slider's current value.
    connect(m_sliderZoom, &QAbstractSlider::sliderReleased, this, [this] {
        MessageArgs args;
        Dispatch(WindowMessage::Notify, NM_RELEASEDCAPTURE, ZoomControl::kSlider, args);
    });
    // The lambda is mutable so that last can carry over between signals. The delta is measured
    // from the value seen at the previous signal, or at connect time for the first one: last 5 and
    // value 7 give a delta of 2, and last becomes 7.
    connect(m_spinZoom, &QSpinBox::valueChanged, this, [this, last = m_spinZoom->value()](int value) mutable {
        MessageArgs args;
        args.delta = value - last;
        last = value;
        Dispatch(WindowMessage::Notify, UDN_DELTAPOS, ZoomControl::kSpin, args);
    });
}

// This filter is installed on the whole application in OnInitDialog. Returning true stops the key
// before the focused control sees it.
bool CRovanaDlg::eventFilter(QObject* watched, QEvent* event) {
    // Keys reach the window's filter before any of its controls sees them.
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only keys meant for this window count: the dialog itself or any widget whose top-level
        // window is this one. Keys in other top-level windows, such as the About box, pass through
        // untouched, and so does everything while the dialog is hidden.
        if (widget && (widget == this || widget->window() == this) && isVisible())
            return PreTranslateMessage(static_cast<QKeyEvent*>(event)->key());
    }
    // Every event that is not a handled key press falls through here.
    return QDialog::eventFilter(watched, event);
}

// Keys without a case return false and go on to the focused control as usual.
bool CRovanaDlg::PreTranslateMessage(int key) {
    switch (key) {
    case Qt::Key_Escape:
        OnEscapeKey();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is swallowed without an action, so it never presses a default button.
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
    default:
        return false;
    }
}

void CRovanaDlg::closeEvent(QCloseEvent* event) {
    // The close request goes through the table; its handler ends the dialog.
    event->ignore();
    MessageArgs args;
    Dispatch(WindowMessage::Close, 0, 0, args);
}

void CRovanaDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event); // the skin's background
    MessageArgs args;
    // The base paints first, so anything the Paint handler drew would land on top of it.
    Dispatch(WindowMessage::Paint, 0, 0, args);
}

void CRovanaDlg::timerEvent(QTimerEvent* event) {
    // The Qt timer id is looked up among the timers started by SetTimer, so the handler receives
    // the id the caller chose rather than Qt's id.
    for (auto& [id, timer] : m_timers) {
        if (timer.timerId() == event->timerId()) {
            MessageArgs args;
            args.timerId = id;
            Dispatch(WindowMessage::Timer, 0, 0, args);
            return;
        }
    }
    // Timers not in m_timers go to QDialog's default handling.
    QDialog::timerEvent(event);
}

void CRovanaDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    MessageArgs args;
    args.point = event->position().toPoint();
    args.flags = static_cast<unsigned>(event->buttons());
    // Only left-button double clicks are dispatched. The point is in the window's own coordinates,
    // which OnLButtonDblClk tests against m_rcVideo.
    if (event->button() == Qt::LeftButton)
        Dispatch(WindowMessage::LButtonDblClk, 0, 0, args);
}

void CRovanaDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag that carries URLs is accepted here; only at drop time does DroppedLocalFiles keep
    // the local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CRovanaDlg::dropEvent(QDropEvent* event) {
    MessageArgs args;
    args.files = DroppedLocalFiles(*event->mimeData());
    // The drop is accepted even if the file list comes out empty; the handler decides what to do
    // with it.
    event->acceptProposedAction();
    Dispatch(WindowMessage::DropFiles, 0, 0, args);
}

void CRovanaDlg::changeEvent(QEvent* event) {
    // X11 has no maximise command to intercept: the request arrives as a new window state.
    // The window keeps its size and the About box opens, as the maximise box always did.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        // Only the maximised bit is cleared; the window's other state bits stay as they were.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        MessageArgs args;
        args.command = SysCommand::SC_MAXIMIZE;
        // The dispatch is queued, so the modal About box opens after this state-change event has
        // returned. The copy of args is mutable because Dispatch takes a non-const reference.
        QMetaObject::invokeMethod(
            this, [this, args]() mutable { Dispatch(WindowMessage::SysCommand, 0, 0, args); },
            Qt::QueuedConnection);
    }
    QDialog::changeEvent(event);
}

void CRovanaDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The window menu of a Linux desktop belongs to the window manager; the About entry
    // sits in the window's own context menu instead, after a separator.
    const QString about = QString::fromUtf8(LoadResourceString(IDS_ABOUTBOX));
    // With no About text loaded, no menu appears at all.
    if (about.isEmpty())
        return;
    QMenu menu(this);
    menu.addSeparator();
    QAction* entry = menu.addAction(about);
    // exec blocks until the user chooses or dismisses the menu. Dismissing it returns null, so
    // only choosing the entry sends the command.
    if (menu.exec(event->globalPos()) == entry) {
        MessageArgs args;
        args.command = SysCommand::IDM_ABOUTBOX;
        // This reuses the SysCommand row that the maximise request also takes, so both paths open
        // the box through OnSysCommand.
        Dispatch(WindowMessage::SysCommand, 0, 0, args);
    }
}
