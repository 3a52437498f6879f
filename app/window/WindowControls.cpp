// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/WindowControls.h"

#include "app/playlist/view/PlayListCtrl.h"
#include "app/window/TipSlider.h"
#include "res/ControlIds.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace ControlId;

// Volume finds the volume slider and any other value finds the progress slider; the result is null
// if that id has no control or the control is no QSlider.
QSlider* CWindowControls::Slider(PlaybackSlider slider) const {
    return qobject_cast<QSlider*>(
        m_controls.Item(slider == PlaybackSlider::Volume ? kVolumeSlider : kProgressSlider));
}

// Reads 0 when the slider is missing.
int CWindowControls::GetSliderPos(PlaybackSlider which) {
    QSlider* slider = Slider(which);
    return slider ? slider->value() : 0;
}

void CWindowControls::SetSliderPos(PlaybackSlider which, int position) {
    if (QSlider* slider = Slider(which)) {
        const QSignalBlocker quiet(slider); // moving the thumb from here is not the user scrolling
        slider->setValue(position);
        slider->update();
    }
}

void CWindowControls::SetSliderRange(PlaybackSlider which, int minimum, int maximum) {
    if (QSlider* slider = Slider(which)) {
        // Setting the range can clamp the current value; the blocker keeps that change from
        // reaching the slider's listeners as well.
        const QSignalBlocker quiet(slider);
        slider->setRange(minimum, maximum);
    }
}

void CWindowControls::SetSliderTicFreq(PlaybackSlider which, int frequency) {
    if (QSlider* slider = Slider(which))
        slider->setTickInterval(frequency);
}

// False when the control is missing, is a plain QSlider rather than a CTipSlider, or was built
// without a tip; true once the text has been handed on.
bool CWindowControls::SetSliderTipText(PlaybackSlider which, const std::string& text) {
    auto* slider = qobject_cast<CTipSlider*>(Slider(which));
    if (!slider || !slider->HasTip())
        return false;
    slider->SetTipText(QString::fromStdString(text));
    return true;
}

// The first of the list's selected row numbers, in the order the list gives them, or -1 with no
// list or no selection.
int CWindowControls::GetFirstSelectedRow() {
    auto* list = qobject_cast<CPlayListCtrl*>(m_controls.Item(kPlayList));
    const std::vector<int> rows = list ? list->selectedRowNumbers() : std::vector<int>{};
    return rows.empty() ? -1 : rows.front();
}

void CWindowControls::SelectAll() {
    if (auto* list = qobject_cast<CPlayListCtrl*>(m_controls.Item(kPlayList)))
        list->selectAll();
}

// An id whose control is missing or is not a QLabel is passed over silently.
void CWindowControls::SetLabelText(int id, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(m_controls.Item(id)))
        label->setText(text);
}

// Which 1 is the first angle readout; any other value shows on the second.
void CWindowControls::ShowAngle(int which, const std::string& text) {
    SetLabelText(which == 1 ? kAngle1Readout : kAngle2Readout, QString::fromStdString(text));
}

void CWindowControls::ShowDigit(int place, int digit) {
    SetLabelText(DigitReadout(place), QString::number(digit));
}

void CWindowControls::ShowZoomLevel(int level) {
    SetLabelText(kZoomLabel, QString::number(level));
}

// A default ZoomRange when the spin box is missing.
ZoomRange CWindowControls::SpinRange() {
    auto* spin = qobject_cast<QSpinBox*>(m_controls.Item(kZoomSpin));
    return spin ? ZoomRange{spin->minimum(), spin->maximum()} : ZoomRange{};
}
