// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player window's handlers: each passes its event on to the logic that owns it.
#include "app/playlist/view/PlayListCtrl.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/AboutBox.h"
#include "app/window/RovanaDlg.h"
#include "app/window/TipSlider.h"
#include "map/MapZoomControls.h"
#include "res/ControlIds.h"
#include "res/Menus.h"

#include <QGuiApplication>
#include <QMenu>

using namespace ControlId;

// The window keeps its fixed size: a Maximise request opens the About box modally, as About does,
// and every other system command is ignored.
void CRovanaDlg::OnSysCommand(SysCommand command) {
    if (command == SysCommand::Maximise || command == SysCommand::About) {
        CAboutBox about(this);
        about.exec();
    }
}

void CRovanaDlg::OnPaint() {
    // The background, the controls and the video window draw themselves.
}

// The same icon set the window shows, so a dragged window carries every size WindowIcon adds.
QIcon CRovanaDlg::OnQueryDragIcon() {
    return m_hIcon;
}

// Playback closes its movie first; EndDialog then ends the exec that DoModal runs, so DoModal
// returns Rejected.
void CRovanaDlg::OnClose() {
    m_parts.playback->OnClose();
    EndDialog(QDialog::Rejected);
}

// ---- playback ----

void CRovanaDlg::OnPlay() {
    m_parts.playback->OnPlay();
}
void CRovanaDlg::OnPause() {
    m_parts.playback->OnPause();
}
// Every timer id reaches the play loop, and the trip presenter ticks on each of them whatever the
// id, so a trip must be attached before any timer starts.
void CRovanaDlg::OnTimer(int id) {
    m_parts.playback->OnTimer(id);
    m_parts.trip->OnTick();
}
// Any id but kVolumeSlider counts as the progress slider.
void CRovanaDlg::OnHScroll(int id) {
    m_parts.playback->OnHScroll(id == kVolumeSlider ? PlaybackSlider::Volume : PlaybackSlider::Progress);
}
void CRovanaDlg::OnBackwardPlay() {
    m_parts.playback->OnBackwardPlay();
}
void CRovanaDlg::OnFastForward() {
    m_parts.playback->OnFastForward();
}
void CRovanaDlg::OnFastBackward() {
    m_parts.playback->OnFastBackward();
}
void CRovanaDlg::OnNextItem() {
    m_parts.playback->OnNextItem();
}
void CRovanaDlg::OnPreviousItem() {
    m_parts.playback->OnPreviousItem();
}
void CRovanaDlg::OnMute() {
    m_parts.playback->OnMute();
}
void CRovanaDlg::OnStop() {
    m_parts.playback->OnStop();
}
void CRovanaDlg::OnMenuStop() {
    m_parts.playback->OnMenuStop();
}
void CRovanaDlg::OnEscapeKey() {
    m_parts.playback->OnEscape();
}
void CRovanaDlg::OnStepFrame(int frames) {
    m_parts.playback->OnStepFrame(frames);
}
// The flags are dropped; playback learns only whether the point is inside the video area, (40,120)
// to (619,479). The centre that the F shortcut sends is always inside.
void CRovanaDlg::OnLButtonDblClk(unsigned, QPoint point) {
    m_parts.playback->OnLButtonDblClk(m_rcVideo.contains(point));
}

// ---- taking the movie out: snapshot, print and save ----

void CRovanaDlg::OnSnapshot() {
    // Shift with the click takes all of a camera's channels side by side.
    if (QGuiApplication::keyboardModifiers() == Qt::ShiftModifier)
        return OnSnapshotAllChannels();
    // Ctrl+Shift, which the Ctrl+Shift+S shortcut holds, is not Shift alone, so it lands here and
    // takes a single picture.
    m_parts.snapshotCommands->OnSnapshot();
}
void CRovanaDlg::OnSnapshotAllChannels() {
    m_parts.snapshotCommands->OnSnapshotAllChannels();
}
void CRovanaDlg::OnPrintImage() {
    m_parts.snapshotCommands->OnPrintImage();
}
void CRovanaDlg::OnFileSave() {
    m_parts.snapshotCommands->OnFileSave();
}

// ---- the hidden zoom controls ----

void CRovanaDlg::OnZoomSliderReleased(MessageArgs& args) {
    // Release and draw both recompute the zoom from the slider's value; the result goes back to
    // the sender in args.
    args.result = OnZoomSliderChanged(m_sliderZoom->value(), m_controlPorts);
}
void CRovanaDlg::OnZoomSliderDraw(MessageArgs& args) {
    args.result = OnZoomSliderChanged(m_sliderZoom->value(), m_controlPorts);
}
void CRovanaDlg::OnZoomDeltaPos(MessageArgs& args) {
    args.result = OnZoomSpinDelta(args.delta, m_controlPorts);
}
