// The player window's handlers: each passes its event on to the logic that owns it.
#include "AboutBox.h"
#include "MapZoomControls.h"
#include "Menus.h"
#include "PlayListCtrl.h"
#include "RovanaDlg.h"
#include "TipSlider.h"

#include <QMenu>

void CRovanaDlg::OnSysCommand(unsigned command, long long) {
    if (command == SysCommand::SC_MAXIMIZE || (command & 0xFFF0) == SysCommand::IDM_ABOUTBOX) {
        CAboutBox about(this);
        about.exec();
    }
}

void CRovanaDlg::OnPaint() {
    // The background, the controls and the video window draw themselves.
}

QIcon CRovanaDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CRovanaDlg::OnClose() {
    m_playback->OnClose();
    EndDialog(QDialog::Rejected);
}

// ---- playback ----

void CRovanaDlg::OnPlay() {
    m_playback->OnPlay();
}
void CRovanaDlg::OnPause() {
    m_playback->OnPause();
}
void CRovanaDlg::OnTimer(int id) {
    m_playback->OnTimer(id);
}
void CRovanaDlg::OnHScroll(int id) {
    m_playback->OnHScroll(id);
}
void CRovanaDlg::OnBackwardPlay() {
    m_playback->OnBackwardPlay();
}
void CRovanaDlg::OnFastForward() {
    m_playback->OnFastForward();
}
void CRovanaDlg::OnFastBackward() {
    m_playback->OnFastBackward();
}
void CRovanaDlg::OnNextItem() {
    m_playback->OnNextItem();
}
void CRovanaDlg::OnPreviousItem() {
    m_playback->OnPreviousItem();
}
void CRovanaDlg::OnMute() {
    m_playback->OnMute();
}
void CRovanaDlg::OnStop() {
    m_playback->OnStop();
}
void CRovanaDlg::OnMenuStop() {
    m_playback->OnMenuStop();
}
void CRovanaDlg::OnEscapeKey() {
    m_playback->OnEscape();
}
void CRovanaDlg::OnStepFrame(int frames) {
    if (!m_player->IsOpen())
        return;
    const bool stepped = frames > 0 ? m_player->StepForward(frames) : m_player->StepBackward(-frames);
    // The slider, its tip and the map's marker follow the frame, as on every tick.
    if (stepped) {
        m_playback->ShowPlayTime();
        m_trackPosition->ShowTrackPosition(1);
    }
}
void CRovanaDlg::OnLButtonDblClk(unsigned, QPoint point) {
    m_playback->OnLButtonDblClk(m_rcVideo.contains(point));
}

// ---- the hidden zoom controls ----

void CRovanaDlg::OnZoomSliderReleased(MessageArgs& args) {
    args.result = OnZoomSliderChanged(m_sliderZoom->value(), *this);
}
void CRovanaDlg::OnZoomSliderDraw(MessageArgs& args) {
    args.result = OnZoomSliderChanged(m_sliderZoom->value(), *this);
}
void CRovanaDlg::OnZoomDeltaPos(MessageArgs& args) {
    args.result = OnZoomSpinDelta(args.delta);
}
