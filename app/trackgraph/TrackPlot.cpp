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

} // namespace

CTrackPlot::CTrackPlot(QWidget* parent) : QWidget(parent), m_cursorTime(kNaN) {
    setMouseTracking(true);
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

QRect CTrackPlot::PlotRect() const {
    const int top = TopMargin();
    return QRect(kLeft, top, std::max(1, width() - kLeft - kRight), std::max(1, height() - top - kBottom));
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
    const QRect plot = PlotRect();
    return QRect(int(std::floor(XOfTime(seconds))) - 2, plot.top(), 5, plot.height());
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
    return text;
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
        m_plot = QPixmap(size() * ratio);
        m_plot.setDevicePixelRatio(ratio);
        QPainter painter(&m_plot);
        DrawPlot(painter);
        m_plotValid = true;
    }
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawPixmap(dirty, m_plot, QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
    if (std::isfinite(m_cursorTime) && dirty.intersects(CursorStrip(m_cursorTime))) {
        const QRect plot = PlotRect();
        const double x = std::floor(XOfTime(m_cursorTime)) + 0.5;
        painter.setPen(QPen(kCursor, 2));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom() + 1));
    }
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
    // Time, below.
    if (!m_trip || m_trip->Empty())
        return;
    const double span = m_columns.t1 - m_columns.t0;
    const double perPixel = span / plot.width();
    const double step = TimeStep(perPixel * (metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 16));
    const bool clock = m_trip->startUnix.has_value();
    // Clock labels fall on round times of day, not round times since the start.
    const double offset = clock ? double(*m_trip->startUnix % std::int64_t(step)) : 0;
    for (double t = std::ceil((m_columns.t0 + offset) / step) * step - offset; t <= m_columns.t1; t += step) {
        const int x = int(std::lround(XOfTime(t)));
        painter.setPen(grid);
        painter.drawLine(x, plot.bottom() + 1, x, plot.bottom() + 4);
        painter.setPen(text);
        const QString label =
            clock ? ClockText(*m_trip->startUnix + std::int64_t(t), step < 60) : TripClockText(t);
        painter.drawText(QRect(x - 40, plot.bottom() + 4, 80, kBottom - 4), Qt::AlignHCenter | Qt::AlignTop,
                         label);
    }
}

void CTrackPlot::DrawClipBoundaries(QPainter& painter) const {
    const QRect plot = PlotRect();
    QPen pen(kBoundary, 1, Qt::DashLine);
    painter.setPen(pen);
    for (std::size_t c = 1; c < m_trip->clips.size(); ++c) {
        // A movie without GPS has no place on the clock to mark.
        if (m_trip->clips[c].seconds.empty())
            continue;
        const double x = std::floor(XOfTime(m_trip->clips[c].Start())) + 0.5;
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom() + 1));
    }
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
    const std::vector<SeriesColumn>& columns = m_columns.altitude;
    QVector<QLineF> lines;
    int previous = -1;
    for (int c = 0; c < int(columns.size()); ++c) {
        const SeriesColumn& column = columns[std::size_t(c)];
        if (column.count == 0)
            continue;
        const double x = plot.left() + c + 0.5;
        lines.append(
            QLineF(x, YOfAltitude(column.min), x, YOfAltitude(column.max) - (column.min == column.max)));
        if (previous >= 0 && ColumnsJoin(columns[std::size_t(previous)], column))
            lines.append(QLineF(plot.left() + previous + 0.5,
                                YOfAltitude(columns[std::size_t(previous)].last), x,
                                YOfAltitude(column.first)));
        previous = c;
    }
    painter.setPen(QPen(kAltitude, 1));
    painter.drawLines(lines);
}

void CTrackPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_trip || !TripHasFixes(*m_trip))
        return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    if (!PlotRect().adjusted(-2, 0, 2, 0).contains(at.toPoint()))
        return;
    m_dragging = true;
    emit seekRequested(TimeOfX(at.x()));
}

void CTrackPlot::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        const QRect plot = PlotRect();
        emit seekRequested(TimeOfX(std::clamp<double>(at.x(), plot.left(), plot.right())));
        return;
    }
    const QString text = PlotRect().contains(at.toPoint()) ? HoverText(at.x()) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void CTrackPlot::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
