// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/trackgraph/TrackPlot.h"
#include "trip/HarshEvents.h"

#include <QPointer>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QSpinBox;

// The Track Chart: a tool window of its own beside the player's window (never inside it),
// with the trip's plot, the speed limit above which the plot is shaded and the thresholds
// of harsh events. Where it stood, how large it was, the limit and the thresholds are kept
// in the user's settings. It wears the look of the
// window it stands beside: the player's dark scheme.
class CTrackGraph final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Track Chart - Rovana";

    explicit CTrackGraph(QWidget* parent = nullptr);
    ~CTrackGraph() override;

    // Shows the window beside owner (where it stood last time, if it was ever shown), or
    // hides it when it is shown.
    void Toggle(QWidget* owner);
    void ShowBeside(QWidget* owner);
    // Shows it beside owner once the event loop runs, if it was open when the player last
    // closed.
    void ReopenIfLeftOpen(QWidget* owner);

    CTrackPlot& Plot() { return *m_plot; }
    QSpinBox& LimitBox() { return *m_limit; }
    double SpeedLimit() const;
    // The thresholds of harsh braking, speeding up and impacts set in the bar.
    HarshThresholds Thresholds() const;
    QDoubleSpinBox& ThresholdBox(HarshKind kind);

signals:
    // A click or a drag in the plot: go to this trip time.
    void seekRequested(double tripSeconds);
    // "Export Track..." was chosen in the window's menu.
    void exportRequested();
    // A threshold of harsh events changed.
    void thresholdsChanged();
    // "Clear In and Out" was chosen in the window's menu.
    void clearRangeRequested();

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SaveSettings(bool open) const;
    void TakeLookOf(const QWidget& owner);

    CTrackPlot* m_plot;
    QLabel* m_label;
    QSpinBox* m_limit;
    QDoubleSpinBox* m_thresholds[3]; // braking, speeding up, impact: HarshKind's order
    bool m_placed = false;           // shown once, or placed from the settings
    QPointer<QWidget> m_owner;       // the window it stands beside, which takes N, I and O
};
