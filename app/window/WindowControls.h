// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/playback/CommandPorts.h"
#include "app/playback/PlaybackPorts.h"
#include "app/window/DialogBuilder.h"
#include "map/MapZoomControls.h"
#include "map/ReadoutPort.h"

class QSlider;

// The player window's controls as the logic below the window reaches them: the play loop's
// sliders, the track's readouts, the zoom label and spin, and the playlist's selection,
// each found by its control id when it is used. The ids stay here, in the window.
class CWindowControls final : public IPlaybackWidgets,
                              public IReadoutPort,
                              public IZoomPort,
                              public IPlayListSelection {
public:
    // controls: the window's, filled when the window is first shown.
    explicit CWindowControls(const DialogControls& controls) : m_controls(controls) {}

    int GetSliderPos(PlaybackSlider slider) override;
    void SetSliderPos(PlaybackSlider slider, int position) override;
    void SetSliderRange(PlaybackSlider slider, int minimum, int maximum) override;
    void SetSliderTicFreq(PlaybackSlider slider, int frequency) override;
    bool SetSliderTipText(PlaybackSlider slider, const std::string& text) override;
    int GetFirstSelectedRow() override;
    void SelectAll() override;
    void ShowAngle(int which, const std::string& text) override;
    void ShowDigit(int place, int digit) override;
    void ShowZoomLevel(int level) override;
    ZoomRange SpinRange() override;

private:
    QSlider* Slider(PlaybackSlider slider) const;
    void SetLabelText(int id, const QString& text);

    const DialogControls& m_controls;
};
