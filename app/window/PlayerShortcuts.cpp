// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/PlayerShortcuts.h"

#include "app/playback/PlaybackControl.h"
#include "app/trackgraph/TripPresenter.h"
#include "app/window/RovanaDlg.h"
#include "res/ControlIds.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

using namespace ControlId;

template <int id> void Click(CRovanaDlg& window) {
    MessageArgs args;
    window.Dispatch(WindowMessage::Command, Notification::None, id, args);
}

// Moves a slider by step (it stops at its ends) and reports the move as the user's own,
// so its handler runs: the progress slider seeks the open movie, the volume slider sets
// the volume.
template <PlaybackSlider slider, int step> void MoveSlider(CRovanaDlg& window) {
    CWindowControls& controls = window.ControlPorts();
    controls.SetSliderPos(slider, controls.GetSliderPos(slider) + step);
    MessageArgs args;
    const int id = slider == PlaybackSlider::Volume ? kVolumeSlider : kProgressSlider;
    window.Dispatch(WindowMessage::HScroll, Notification::None, id, args);
}

// Full screen in and out, as a double-click on the video does.
void ToggleFullScreen(CRovanaDlg& window) {
    MessageArgs args;
    args.point = window.VideoRect().center();
    window.Dispatch(WindowMessage::LButtonDblClk, Notification::None, 0, args);
}

// A camera's front and rear pictures: the next of their layouts.
void CycleChannelLayout(CRovanaDlg& window) {
    window.Playback().OnCycleChannelLayout();
}

// The drive's harsh events and the range marked on it, as the Track Chart shows them. A
// window the player has let go of (it is closing) has no drive to go through.
template <auto Action> void OnTrip(CRovanaDlg& window) {
    if (CTripPresenter* trip = window.TripIfAttached())
        (trip->*Action)();
}
constexpr auto NextEvent = OnTrip<&CTripPresenter::GoToNextEvent>;
constexpr auto PreviousEvent = OnTrip<&CTripPresenter::GoToPreviousEvent>;
constexpr auto MarkIn = OnTrip<&CTripPresenter::MarkIn>;
constexpr auto MarkOut = OnTrip<&CTripPresenter::MarkOut>;

constexpr auto kProgress = PlaybackSlider::Progress;
constexpr auto kVolume = PlaybackSlider::Volume;
constexpr auto kNone = Qt::NoModifier;

const PlayerShortcut kShortcuts[] = {
    {QKeyCombination(kNone, Qt::Key_Space), "Space", "Play or pause (the Play button)", false,
     Click<kPlayButton>},
    {QKeyCombination(kNone, Qt::Key_Left), "Left", "Seek 5 s back, forward", true, MoveSlider<kProgress, -5>},
    {QKeyCombination(kNone, Qt::Key_Right), "Right", "Seek 5 s back, forward", true,
     MoveSlider<kProgress, 5>},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_Left), "Shift+Left", "Seek 60 s back, forward", true,
     MoveSlider<kProgress, -60>},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_Right), "Shift+Right", "Seek 60 s back, forward", true,
     MoveSlider<kProgress, 60>},
    {QKeyCombination(kNone, Qt::Key_Up), "Up", "Volume up, down by 5", true, MoveSlider<kVolume, 5>},
    {QKeyCombination(kNone, Qt::Key_Down), "Down", "Volume up, down by 5", true, MoveSlider<kVolume, -5>},
    {QKeyCombination(kNone, Qt::Key_M), "M", "Mute on, off", false, Click<kMuteButton>},
    {QKeyCombination(kNone, Qt::Key_F), "F", "Full screen on, off", false, ToggleFullScreen},
    {QKeyCombination(kNone, Qt::Key_V), "V",
     "Camera channels: picture in picture, side by side, front alone, other alone", false,
     CycleChannelLayout},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_O), "Ctrl+O", "Open File", false, Click<kOpenFileButton>},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_S), "Ctrl+S", "File Save (while playing)", false,
     Click<kFileSaveButton>},
    {QKeyCombination(Qt::ControlModifier, Qt::Key_P), "Ctrl+P", "Print Image", false,
     Click<kPrintImageButton>},
    {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S), "Ctrl+Shift+S", "Snapshot", false,
     Click<kSnapshotButton>},
    {QKeyCombination(kNone, Qt::Key_PageUp), "Page Up",
     "Previous Item (back to the movie's start), Next Item", false, Click<kPreviousItemButton>},
    {QKeyCombination(kNone, Qt::Key_PageDown), "Page Down",
     "Previous Item (back to the movie's start), Next Item", false, Click<kNextItemButton>},
    {QKeyCombination(kNone, Qt::Key_N), "N", "Next, previous harsh event (5 s before it)", false, NextEvent},
    {QKeyCombination(Qt::ShiftModifier, Qt::Key_N), "Shift+N", "Next, previous harsh event (5 s before it)",
     false, PreviousEvent},
    {QKeyCombination(kNone, Qt::Key_I), "I", "In, Out of the range at the play position", false, MarkIn},
    {QKeyCombination(kNone, Qt::Key_O), "O", "In, Out of the range at the play position", false, MarkOut},
};

// The keys the window answers in its own key filter, listed with the rest.
const char* const kWindowKeys[][2] = {
    {"Escape", "Leave full screen; else stop and close the movie"},
    {"Delete", "Remove the selected movies from the playlist (never from the disk)"},
    {".", "One frame forward (a playing movie pauses first)"},
    {",", "One frame back (a playing movie pauses first)"},
    {"G", "Track Chart on, off"},
};

bool IsTextField(const QWidget* widget) {
    if (!widget)
        return false;
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

std::span<const PlayerShortcut> PlayerShortcuts() {
    return kShortcuts;
}

bool TakePlayerShortcut(CRovanaDlg& window, const QKeyEvent& event) {
    if (IsTextField(window.focusWidget()))
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    for (const PlayerShortcut& shortcut : kShortcuts) {
        if (shortcut.keys.key() != event.key() || shortcut.keys.keyboardModifiers() != modifiers)
            continue;
        if (event.isAutoRepeat() && !shortcut.repeats)
            return true; // held down: once is enough, and a dialog it opened takes the rest
        shortcut.run(window);
        return true;
    }
    return false;
}

QStringList PlayerKeyList() {
    QStringList rows;
    QString keys, does;
    const auto flush = [&] {
        if (!keys.isEmpty())
            rows << keys + QLatin1Char('\t') + does;
    };
    for (const PlayerShortcut& shortcut : kShortcuts) {
        const QString text = QString::fromUtf8(shortcut.does);
        if (text == does) {
            keys += QStringLiteral(", ") + QString::fromUtf8(shortcut.keyName);
            continue;
        }
        flush();
        keys = QString::fromUtf8(shortcut.keyName);
        does = text;
    }
    flush();
    for (const auto& key : kWindowKeys)
        rows << QString::fromUtf8(key[0]) + QLatin1Char('\t') + QString::fromUtf8(key[1]);
    return rows;
}
