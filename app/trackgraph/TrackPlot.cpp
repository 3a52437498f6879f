// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trackgraph/TrackPlot.h"

#include "app/trackgraph/TripGps.h"
#include "map/NoTrackPage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Room for the speed axis on the left, the altitude axis on the right and the times below;
// the room above holds the speed's unit (TopMargin).
constexpr int kLeft = 48, kRight = 48, kBottom = 24;

// The plot's own text where its window's text would not stand out from the ground.
const QColor kTextOnDark(168, 172, 183);
const QColor kTextOnLight(50, 54, 62);
const QColor kSpeed(80, 180, 255);
const QColor kAltitude(150, 205, 100);
const QColor kBoundary(140, 140, 150);
const QColor kCursor(255, 214, 0);

// The G-force lane: a share of the chart's height under the speed, never too thin to read.
constexpr double kLaneShare = 0.3;
constexpr int kLaneLeast = 36;
// How near the mouse must be to an event's mark for the hover to name it.
constexpr double kEventPickPixels = 4;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A round step for axis labels at least `least` apart.
double NiceStep(double least) {
    if (!(least > 0))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= least)
            return factor * power;
    return 10 * power;
}

// Label steps for a time axis: seconds, minutes, hours as a clock shows them.
double TimeStep(double least) {
    for (double step : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0, 3600.0,
                        7200.0, 10800.0, 21600.0, 43200.0})
        if (step >= least)
            return step;
    return 86400.0 * std::ceil(least / 86400.0);
}

QString ClockText(std::int64_t seconds, bool withSeconds) {
    const std::int64_t day = ((seconds % 86400) + 86400) % 86400;
    const int h = int(day / 3600), m = int(day / 60 % 60), s = int(day % 60);
    return withSeconds ? QString::asprintf("%02d:%02d:%02d", h, m, s) : QString::asprintf("%02d:%02d", h, m);
}

QString TripClockText(double seconds) {
    const auto whole = std::int64_t(std::floor(std::max(0.0, seconds)));
    if (whole >= 3600)
        return QString::asprintf("%lld:%02d:%02d", static_cast<long long>(whole / 3600), int(whole / 60 % 60),
                                 int(whole % 60));
    return QString::asprintf("%d:%02d", int(whole / 60), int(whole % 60));
}

// Each column's span as an upright stroke through its middle, and the join from the column
// before it where the line goes on without a gap; yOf places a value on the chart.
template <typename YOf>
QVector<QLineF> ColumnStrokes(const std::vector<SeriesColumn>& columns, int left, YOf yOf) {
    QVector<QLineF> lines;
    int previous = -1;
    for (int c = 0; c < int(columns.size()); ++c) {
        const SeriesColumn& column = columns[std::size_t(c)];
        if (column.count == 0)
            continue;
        const double x = left + c + 0.5;
        lines.append(QLineF(x, yOf(column.min), x, yOf(column.max) - (column.min == column.max)));
        if (previous >= 0 && ColumnsJoin(columns[std::size_t(previous)], column))
            lines.append(QLineF(left + previous + 0.5, yOf(columns[std::size_t(previous)].last), x,
                                yOf(column.first)));
        previous = c;
    }
    return lines;
}

} // namespace

CTrackPlot::CTrackPlot(QWidget* parent) : QWidget(parent), m_cursorTime(kNaN) {
    setMouseTracking(true);
    // A click or a drag here takes the keys from the bar's fields: N, I and O go on to the
    // window (CTrackGraph) rather than into a spin box.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kLeft + kRight + 120, TopMargin() + kBottom + 60);
}

void CTrackPlot::SetTrip(std::shared_ptr<const Trip> trip) {
    m_trip = std::move(trip);
    Invalidate();
}

void CTrackPlot::SetSpeedLimit(double kmh) {
    const double limit = kmh > 0 ? kmh : 0;
    if (limit == m_limit)
        return;
    m_limit = limit;
    Invalidate();
}

void CTrackPlot::SetCursorTime(double seconds) {
    const double old = m_cursorTime;
    m_cursorTime = seconds;
    const bool wasShown = std::isfinite(old), isShown = std::isfinite(seconds);
    if (wasShown && isShown && std::floor(XOfTime(old)) == std::floor(XOfTime(seconds)))
        return; // the same pixel column: nothing to repaint
    if (wasShown)
        update(CursorStrip(old));
    if (isShown)
        update(CursorStrip(seconds));
}

void CTrackPlot::Invalidate() {
    m_plotValid = false;
    update();
}

int CTrackPlot::TopMargin() const {
    // The unit on a line of its own, clear of the top label of the axis, which stands half a
    // line above the plot's top.
    const int line = fontMetrics().height();
    return 2 + line + 2 + (line + 1) / 2;
}

QRect CTrackPlot::ChartArea() const {
    const int top = TopMargin();
    return QRect(kLeft, top, std::max(1, width() - kLeft - kRight), std::max(1, height() - top - kBottom));
}

bool CTrackPlot::HasGForceLane() const {
    return m_trip && m_trip->sensor.known && m_trip->HasAcceleration();
}

QRect CTrackPlot::GForceRect() const {
    if (!HasGForceLane())
        return {};
    const QRect area = ChartArea();
    const int lane = std::min(std::max(kLaneLeast, int(area.height() * kLaneShare)), area.height() / 2);
    return QRect(area.left(), area.bottom() + 1 - lane, area.width(), lane);
}

QRect CTrackPlot::PlotRect() const {
    QRect plot = ChartArea();
    const QRect lane = GForceRect();
    if (!lane.isEmpty())
        // A line of text between them: the speed's 0 and the lane's top label each have room.
        plot.setBottom(std::max(plot.top(), lane.top() - fontMetrics().height() - 1));
    return plot;
}

double CTrackPlot::YOfGForce(double g) const {
    const QRect lane = GForceRect();
    return lane.bottom() + 1 - g / m_gForceTop * lane.height();
}

QColor CTrackPlot::EventColour(HarshKind kind) {
    switch (kind) {
    case HarshKind::kBraking:
        return QColor(255, 90, 40);
    case HarshKind::kAcceleration:
        return QColor(90, 220, 110);
    case HarshKind::kImpact:
        return QColor(255, 60, 220);
    }
    return {};
}

void CTrackPlot::SetEvents(std::vector<HarshEvent> events, double impactG) {
    const bool lineMoved = impactG != m_impactG;
    m_events = std::move(events);
    m_impactG = impactG;
    if (lineMoved)
        Invalidate();
    else
        update();
}

void CTrackPlot::SetRange(std::optional<TripRange> range) {
    const bool same =
        range.has_value() == m_range.has_value() &&
        (!range || (range->inSeconds == m_range->inSeconds && range->outSeconds == m_range->outSeconds));
    m_range = range;
    if (!same)
        update();
}

QColor CTrackPlot::Ground() const {
    return palette().color(QPalette::Window);
}

QColor CTrackPlot::TextColour() const {
    const QColor ground = Ground(), text = palette().color(QPalette::WindowText);
    if (std::abs(text.lightness() - ground.lightness()) >= 96)
        return text;
    return ground.lightness() < 128 ? kTextOnDark : kTextOnLight;
}

QColor CTrackPlot::GridColour() const {
    const QColor ground = Ground(), text = TextColour();
    const auto mix = [](int a, int b) { return a + (b - a) * 22 / 100; };
    return QColor(mix(ground.red(), text.red()), mix(ground.green(), text.green()),
                  mix(ground.blue(), text.blue()));
}

QString CTrackPlot::Message() const {
    switch (m_trip ? GpsOfTrip(*m_trip) : TripGps::kNoMovie) {
    case TripGps::kNoMovie:
        return QStringLiteral("Open a movie to see its speed here.");
    case TripGps::kNone:
    case TripGps::kNotThisMovie:
        return QString::fromUtf8(kNoTrackText);
    case TripGps::kTrack:
        break;
    }
    return {};
}

double CTrackPlot::XOfTime(double seconds) const {
    const QRect plot = PlotRect();
    const double t1 = m_columns.t1 > m_columns.t0 ? m_columns.t1 : m_columns.t0 + 1;
    return plot.left() + (seconds - m_columns.t0) / (t1 - m_columns.t0) * plot.width();
}

double CTrackPlot::TimeOfX(double x) const {
    const QRect plot = PlotRect();
    return m_columns.t0 + (x - plot.left()) / plot.width() * (m_columns.t1 - m_columns.t0);
}

double CTrackPlot::YOfSpeed(double kmh) const {
    const QRect plot = PlotRect();
    return plot.bottom() + 1 - kmh / m_speedTop * plot.height();
}

double CTrackPlot::YOfAltitude(double metres) const {
    const QRect plot = PlotRect();
    const double low = m_columns.altitudeMin,
                 high = std::max(m_columns.altitudeMax, m_columns.altitudeMin + 10.0f);
    const double pad = (high - low) * 0.1;
    return plot.bottom() + 1 - (metres - (low - pad)) / (high - low + 2 * pad) * plot.height();
}

QRect CTrackPlot::CursorStrip(double seconds) const {
    const QRect area = ChartArea();
    return QRect(int(std::floor(XOfTime(seconds))) - 2, area.top(), 5, area.height());
}

QString CTrackPlot::HoverText(double x) const {
    if (!m_trip || m_trip->Empty())
        return {};
    const double t = TimeOfX(x);
    const TripFix fix = FixAtTripTime(*m_trip, t);
    if (!fix.Valid())
        return {};
    const TripClip& clip = m_trip->clips[std::size_t(fix.clip)];
    const double at = clip.seconds[std::size_t(fix.fix)];
    if (std::fabs(at - t) > kChartGapSeconds)
        return {}; // between clips, or where the source lost the sky
    QString text = m_trip->startUnix ? ClockText(*m_trip->startUnix + std::int64_t(std::floor(at)), true)
                                     : TripClockText(at);
    const double speed = clip.speedKmh[std::size_t(fix.fix)];
    text += std::isfinite(speed) ? QString::asprintf("   %.0f km/h", speed) : QStringLiteral("   -- km/h");
    if (!clip.altitudeM.empty() && std::isfinite(clip.altitudeM[std::size_t(fix.fix)]))
        text += QString::asprintf("   %.0f m", clip.altitudeM[std::size_t(fix.fix)]);
    text += GForceText(clip, t);
    // The event marked under the mouse, on a line of its own.
    const double pick = kEventPickPixels * (m_columns.t1 - m_columns.t0) / std::max(1, PlotRect().width());
    for (const HarshEvent& e : m_events)
        if (std::fabs(e.seconds - t) <= pick)
            text += QStringLiteral("\n") + QString::fromUtf8(HarshKindName(e.kind)) +
                    (e.fromSpeed ? QString::asprintf(" (%.0f km/h in a second)", e.g * kKmhPerSecondPerG)
                                 : QString::asprintf(" %.2f g", e.g));
    return text;
}

QString CTrackPlot::GForceText(const TripClip& clip, double t) const {
    const std::vector<double>& at = clip.gSeconds;
    if (at.empty() || at.size() != clip.gReadings.size() || !m_trip->sensor.known)
        return {};
    // The reading nearest the time: its G-force, and what the sensor read on each axis.
    auto it = std::lower_bound(at.begin(), at.end(), t);
    if (it == at.end() || (it != at.begin() && t - *(it - 1) < *it - t))
        --it;
    if (std::fabs(*it - t) > kChartGapSeconds)
        return {};
    const GpsAcceleration& a = clip.gReadings[std::size_t(it - at.begin())];
    return QString::asprintf("   %.2f g (x %.2f, y %.2f, z %.2f)", m_trip->sensor.GForce(a), a.x, a.y, a.z);
}

void CTrackPlot::resizeEvent(QResizeEvent* event) {
    m_plotValid = false;
    QWidget::resizeEvent(event);
}

void CTrackPlot::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (!m_plotValid || m_plot.size() != size() * ratio) {
        const double duration = m_trip ? m_trip->Duration() : 0;
        // One second past the last fix, so that the last fix has a column of its own.
        m_columns = m_trip ? DecimateTrip(*m_trip, 0, duration + 1, PlotRect().width()) : ChartColumns{};
        if (!m_trip)
            m_columns.t1 = 1;
        const double top = std::max<double>({m_columns.speedMax, m_limit, 10.0}) * 1.1;
        m_speedTop = std::ceil(top / NiceStep(top / 5)) * NiceStep(top / 5);
        const double gTop = std::max(0.5, m_columns.gForceMax * 1.1);
        m_gForceTop = std::ceil(gTop / NiceStep(gTop / 2)) * NiceStep(gTop / 2);
        m_plot = QPixmap(size() * ratio);
        m_plot.setDevicePixelRatio(ratio);
        QPainter painter(&m_plot);
        DrawPlot(painter);
        m_plotValid = true;
    }
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawPixmap(dirty, m_plot, QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
    if (m_trip && GpsOfTrip(*m_trip) != TripGps::kNone)
        DrawRangeAndEvents(painter);
    if (std::isfinite(m_cursorTime) && dirty.intersects(CursorStrip(m_cursorTime))) {
        const QRect area = ChartArea();
        const double x = std::floor(XOfTime(m_cursorTime)) + 0.5;
        painter.setPen(QPen(kCursor, 2));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom() + 1));
    }
}

void CTrackPlot::DrawRangeAndEvents(QPainter& painter) const {
    // Over the drawn plot, not in it: a range dragged out or an event found repaints only
    // this, and the clip of the paint event keeps the cursor's strips cheap.
    const QRect area = ChartArea(), plot = PlotRect();
    painter.save();
    painter.setClipRect(area.adjusted(0, -1, 0, 1), Qt::IntersectClip);
    if (m_range) {
        const double in = XOfTime(m_range->inSeconds), out = XOfTime(m_range->outSeconds);
        const QColor edge(RangeShade().red(), RangeShade().green(), RangeShade().blue());
        painter.fillRect(QRectF(in, area.top(), std::max(1.0, out - in), area.height()), RangeShade());
        painter.setPen(QPen(edge, 1.5));
        for (double x : {in, out})
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom() + 1));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (const HarshEvent& e : m_events) {
        const double x = std::floor(XOfTime(e.seconds)) + 0.5;
        QColor colour = EventColour(e.kind);
        // A mark at the top of the speed, pointing down at the moment, and a faint line on.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const QPointF tip(x, plot.top() + 8);
        painter.drawPolygon(QPolygonF({QPointF(x - 5, plot.top()), QPointF(x + 5, plot.top()), tip}));
        colour.setAlpha(150);
        painter.setPen(QPen(colour, 1));
        painter.drawLine(tip, QPointF(x, area.bottom() + 1));
    }
    painter.restore();
}

void CTrackPlot::DrawPlot(QPainter& painter) const {
    painter.fillRect(rect(), Ground());
    const TripGps gps = m_trip ? GpsOfTrip(*m_trip) : TripGps::kNoMovie;
    // Nothing to plot: no axes over nothing, only why.
    if (gps == TripGps::kNoMovie || gps == TripGps::kNone) {
        DrawMessage(painter, false);
        return;
    }
    DrawAxes(painter);
    painter.save();
    painter.setClipRect(PlotRect().adjusted(0, -1, 0, 1));
    DrawClipBoundaries(painter);
    if (m_columns.hasAltitude)
        DrawAltitude(painter);
    DrawSpeed(painter);
    painter.restore();
    if (HasGForceLane() && m_columns.hasAcceleration) {
        painter.save();
        painter.setClipRect(GForceRect().adjusted(0, -1, 0, 1));
        DrawGForce(painter);
        painter.restore();
    }
    // The drive around it has a track, the movie itself none.
    if (gps == TripGps::kNotThisMovie)
        DrawMessage(painter, true);
}

void CTrackPlot::DrawMessage(QPainter& painter, bool overPlot) const {
    QFont font = this->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    painter.setFont(font);
    const QString text = Message();
    if (!overPlot) {
        painter.setPen(TextColour());
        painter.drawText(rect(), Qt::AlignCenter, text);
        return;
    }
    // At the top of the plot, on the ground's colour so that the lines do not cross it.
    const QFontMetrics metrics(font);
    const QRect plot = PlotRect();
    QRect box(0, 0, metrics.horizontalAdvance(text) + 16, metrics.height() + 6);
    box.moveCenter(QPoint(plot.center().x(), plot.top() + 4 + box.height() / 2));
    painter.fillRect(box, Ground());
    painter.setPen(TextColour());
    painter.drawText(box, Qt::AlignCenter, text);
}

void CTrackPlot::DrawAxes(QPainter& painter) const {
    const QRect plot = PlotRect();
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    const QColor grid = GridColour(), text = TextColour();
    // Speed, left.
    const double speedStep = NiceStep(m_speedTop / std::max(1, plot.height() / std::max(28, 2 * line)));
    for (double v = 0; v <= m_speedTop + 1e-9; v += speedStep) {
        const int y = int(std::lround(YOfSpeed(v)));
        painter.setPen(grid);
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(text);
        painter.drawText(QRect(0, y - line / 2, kLeft - 6, line), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(v, 'f', 0));
    }
    // The unit above the axis' labels, on a line of its own (TopMargin).
    painter.setPen(kSpeed);
    painter.drawText(QRect(4, 2, kLeft + 40, line), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("km/h"));
    // Altitude, right.
    if (m_columns.hasAltitude) {
        const double low = YOfAltitude(m_columns.altitudeMin), high = YOfAltitude(m_columns.altitudeMax);
        painter.setPen(kAltitude);
        for (const auto& [value, y] :
             {std::pair{m_columns.altitudeMin, low}, std::pair{m_columns.altitudeMax, high}})
            painter.drawText(QRect(plot.right() + 6, int(y) - line / 2, kRight - 6, line),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::asprintf("%.0f m", value));
    }
    // G-force, left of its lane: its floor and top, and the unit with the top.
    const QRect lane = GForceRect();
    if (!lane.isEmpty()) {
        painter.setPen(grid);
        painter.drawLine(lane.left(), lane.top(), lane.right(), lane.top());
        painter.drawLine(lane.left(), lane.bottom() + 1, lane.right(), lane.bottom() + 1);
        painter.setPen(GForceColour());
        for (const auto& [value, y] : {std::pair{0.0, lane.bottom() + 1}, std::pair{m_gForceTop, lane.top()}})
            painter.drawText(QRect(0, y - line / 2, kLeft - 6, line), Qt::AlignRight | Qt::AlignVCenter,
                             value == 0 ? QStringLiteral("0 g")
                                        : QString::number(value, 'g', 3) + QStringLiteral(" g"));
    }
    // Time, below.
    if (!m_trip || m_trip->Empty())
        return;
    const QRect area = ChartArea();
    const double span = m_columns.t1 - m_columns.t0;
    const double perPixel = span / plot.width();
    const double step = TimeStep(perPixel * (metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 16));
    const bool clock = m_trip->startUnix.has_value();
    // Clock labels fall on round times of day, not round times since the start.
    const double offset = clock ? double(*m_trip->startUnix % std::int64_t(step)) : 0;
    for (double t = std::ceil((m_columns.t0 + offset) / step) * step - offset; t <= m_columns.t1; t += step) {
        const int x = int(std::lround(XOfTime(t)));
        painter.setPen(grid);
        painter.drawLine(x, area.bottom() + 1, x, area.bottom() + 4);
        painter.setPen(text);
        const QString label =
            clock ? ClockText(*m_trip->startUnix + std::int64_t(t), step < 60) : TripClockText(t);
        painter.drawText(QRect(x - 40, area.bottom() + 4, 80, kBottom - 4), Qt::AlignHCenter | Qt::AlignTop,
                         label);
    }
}

void CTrackPlot::DrawClipBoundaries(QPainter& painter) const {
    const QRect plot = PlotRect();
    const QRect lane = GForceRect();
    QPen pen(kBoundary, 1, Qt::DashLine);
    painter.setPen(pen);
    for (std::size_t c = 1; c < m_trip->clips.size(); ++c) {
        // A movie without GPS has no place on the clock to mark.
        if (m_trip->clips[c].seconds.empty())
            continue;
        const double x = std::floor(XOfTime(m_trip->clips[c].Start())) + 0.5;
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom() + 1));
        if (!lane.isEmpty())
            painter.drawLine(QPointF(x, lane.top()), QPointF(x, lane.bottom() + 1));
    }
}

void CTrackPlot::DrawGForce(QPainter& painter) const {
    const QRect lane = GForceRect();
    const QVector<QLineF> lines =
        ColumnStrokes(m_columns.gForce, lane.left(), [this](double g) { return YOfGForce(g); });
    // The impact threshold, where the lane reaches it.
    if (m_impactG > 0 && m_impactG <= m_gForceTop) {
        painter.setPen(QPen(EventColour(HarshKind::kImpact), 1, Qt::DashLine));
        const double y = YOfGForce(m_impactG);
        painter.drawLine(QPointF(lane.left(), y), QPointF(lane.right() + 1, y));
    }
    painter.setPen(QPen(GForceColour(), 1));
    painter.drawLines(lines);
}

void CTrackPlot::DrawSpeed(QPainter& painter) const {
    const QRect plot = PlotRect();
    const std::vector<SeriesColumn>& columns = m_columns.speed;
    const int width = int(columns.size());
    // The highest speed the line reaches in each column, joins between fixes included.
    std::vector<double> top(std::size_t(width), kNaN);
    QVector<QLineF> lines;
    lines.reserve(width * 2);
    int previous = -1;
    for (int c = 0; c < width; ++c) {
        const SeriesColumn& column = columns[std::size_t(c)];
        if (column.count == 0)
            continue;
        const double x = plot.left() + c + 0.5;
        lines.append(QLineF(x, YOfSpeed(column.min), x, YOfSpeed(column.max) - (column.min == column.max)));
        top[std::size_t(c)] = column.max;
        if (previous >= 0 && ColumnsJoin(columns[std::size_t(previous)], column)) {
            const SeriesColumn& from = columns[std::size_t(previous)];
            lines.append(
                QLineF(plot.left() + previous + 0.5, YOfSpeed(from.last), x, YOfSpeed(column.first)));
            for (int between = previous + 1; between < c; ++between) {
                const double f = double(between - previous) / (c - previous);
                top[std::size_t(between)] = from.last + f * (column.first - from.last);
            }
            top[std::size_t(c)] = std::max<double>(column.max, column.first);
        }
        previous = c;
    }
    if (m_limit > 0) {
        const QColor shade = LimitShade();
        const double limitY = YOfSpeed(m_limit);
        for (int c = 0; c < width; ++c)
            if (top[std::size_t(c)] > m_limit) {
                const double y = YOfSpeed(top[std::size_t(c)]);
                painter.fillRect(QRectF(plot.left() + c, y, 1, limitY - y), shade);
            }
        painter.setPen(QPen(shade, 1, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), limitY), QPointF(plot.right() + 1, limitY));
    }
    painter.setPen(QPen(kSpeed, 1.5));
    painter.drawLines(lines);
}

void CTrackPlot::DrawAltitude(QPainter& painter) const {
    const QRect plot = PlotRect();
    const QVector<QLineF> lines =
        ColumnStrokes(m_columns.altitude, plot.left(), [this](double metres) { return YOfAltitude(metres); });
    painter.setPen(QPen(kAltitude, 1));
    painter.drawLines(lines);
}

void CTrackPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_trip || !TripHasFixes(*m_trip))
        return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    if (!ChartArea().adjusted(-2, 0, 2, 0).contains(at.toPoint()))
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift: the drag marks a range instead of going there.
        m_selecting = true;
        m_anchor = TimeOfX(std::clamp<double>(at.x(), PlotRect().left(), PlotRect().right() + 1));
        return;
    }
    m_dragging = true;
    emit seekRequested(TimeOfX(at.x()));
}

void CTrackPlot::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        const QRect plot = PlotRect();
        const double t = TimeOfX(std::clamp<double>(at.x(), plot.left(), plot.right() + 1));
        // Less than a pixel is a click, not a range.
        if (std::fabs(XOfTime(t) - XOfTime(m_anchor)) >= 1)
            emit rangeDragged({std::max(0.0, std::min(t, m_anchor)), std::max(t, m_anchor)});
        return;
    }
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        const QRect plot = PlotRect();
        emit seekRequested(TimeOfX(std::clamp<double>(at.x(), plot.left(), plot.right())));
        return;
    }
    const QString text = ChartArea().contains(at.toPoint()) ? HoverText(at.x()) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void CTrackPlot::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    m_selecting = false;
    QWidget::mouseReleaseEvent(event);
}
