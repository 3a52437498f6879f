// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trip/ChartColumns.h"
#include "trip/HarshEvents.h"
#include "trip/Trip.h"
#include "trip/TripRange.h"

#include <QPixmap>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

// The plot of the Track Chart: the trip's speed in km/h over its time, the altitude on a
// second axis where the source has it, a line at each clip boundary, the parts above the
// speed limit shaded, and a cursor at the play position; in place of it, a line that says
// why there is nothing to plot (no movie yet, or no GPS). It stands on its window's colour,
// the player's dark scheme where the window wears it. The plot itself is drawn once into
// a pixmap per trip, size or limit; moving the cursor repaints only the strip it leaves and
// the strip it enters. Where the trip has G-sensor readings, a lane under the speed shows
// their G-force; harsh events are marked over both, and a range marked In to Out shaded.
class CTrackPlot final : public QWidget {
    Q_OBJECT

public:
    explicit CTrackPlot(QWidget* parent = nullptr);

    void SetTrip(std::shared_ptr<const Trip> trip);
    const Trip* GetTrip() const { return m_trip.get(); }
    // The play position as trip seconds; NaN hides the cursor.
    void SetCursorTime(double seconds);
    double CursorTime() const { return m_cursorTime; }
    // km/h; 0 or less: no limit.
    void SetSpeedLimit(double kmh);
    // The harsh events to mark, and the impact threshold drawn in the G-force lane.
    void SetEvents(std::vector<HarshEvent> events, double impactG);
    const std::vector<HarshEvent>& Events() const { return m_events; }
    // The range to shade, In to Out on the trip's clock; none: nothing shaded.
    void SetRange(std::optional<TripRange> range);
    std::optional<TripRange> Range() const { return m_range; }

    // Where things are drawn, in the plot's pixels.
    QRect PlotRect() const; // the speed's
    // The G-force lane under the speed; empty when the trip has no readings.
    QRect GForceRect() const;
    double YOfGForce(double g) const;
    double XOfTime(double seconds) const;
    double YOfSpeed(double kmh) const;
    double TimeOfX(double x) const;
    // The band a cursor at this x repaints.
    QRect CursorStrip(double seconds) const;
    // What hovering at x shows: time of day (or trip time), speed, altitude.
    QString HoverText(double x) const;
    const ChartColumns& Columns() const { return m_columns; }
    // What the plot says in place of, or over, the speed: "No GPS for this movie" for a
    // movie without GPS; empty when the plot has the movie's track.
    QString Message() const;

    static QColor LimitShade() { return QColor(230, 40, 40); }
    static QColor GForceColour() { return QColor(255, 160, 60); }
    static QColor EventColour(HarshKind kind);
    static QColor RangeShade() { return QColor(170, 110, 255, 80); }

signals:
    // A click or a drag in the plot: go to this trip time.
    void seekRequested(double tripSeconds);
    // A drag with Shift held: the range from where it began to where the mouse is.
    void rangeDragged(TripRange range);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Invalidate();
    int TopMargin() const;
    QRect ChartArea() const; // the speed and the lane under it
    bool HasGForceLane() const;
    QColor Ground() const;
    QColor TextColour() const;
    QColor GridColour() const;
    void DrawPlot(QPainter& painter) const;
    void DrawAxes(QPainter& painter) const;
    void DrawMessage(QPainter& painter, bool overPlot) const;
    void DrawSpeed(QPainter& painter) const;
    void DrawAltitude(QPainter& painter) const;
    void DrawClipBoundaries(QPainter& painter) const;
    void DrawGForce(QPainter& painter) const;
    void DrawRangeAndEvents(QPainter& painter) const;
    QString GForceText(const TripClip& clip, double t) const;
    double YOfAltitude(double metres) const;

    std::shared_ptr<const Trip> m_trip;
    ChartColumns m_columns;
    QPixmap m_plot; // everything but the cursor
    bool m_plotValid = false;
    double m_cursorTime;
    double m_limit = 0;
    double m_speedTop = 10;   // km/h at the top of the plot
    double m_gForceTop = 0.5; // g at the top of the lane
    double m_impactG = 0;
    std::vector<HarshEvent> m_events;
    std::optional<TripRange> m_range;
    bool m_dragging = false;
    bool m_selecting = false; // a Shift+drag marks a range from m_anchor
    double m_anchor = 0;
};
