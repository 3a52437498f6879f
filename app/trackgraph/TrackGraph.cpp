// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/trackgraph/TrackGraph.h"

#include "app/trackgraph/ChartSettings.h"
#include "app/trackgraph/TripGps.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

namespace {

// Each threshold's label, its key in the settings and its default.
struct ThresholdSetting {
    const char* label;
    const char* key;
    double defaultG;
};
const ThresholdSetting kThresholdBoxes[] = {
    {"Harsh braking:", "TrackChart/brakingG", HarshThresholds{}.brakingG},
    {"Harsh acceleration:", "TrackChart/accelerationG", HarshThresholds{}.accelerationG},
    {"Impact:", "TrackChart/impactG", HarshThresholds{}.impactG},
};

} // namespace

CTrackGraph::CTrackGraph(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_plot(new CTrackPlot(this)), m_label(new QLabel(QStringLiteral("Speed limit:"), this)),
      m_limit(new QSpinBox(this)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    auto* bar = new QHBoxLayout;
    setAutoFillBackground(true);
    m_limit->setRange(0, 400);
    m_limit->setSingleStep(10);
    m_limit->setSuffix(QStringLiteral(" km/h"));
    m_limit->setSpecialValueText(QStringLiteral("none"));
    m_label->setBuddy(m_limit);
    bar->addWidget(m_label);
    bar->addWidget(m_limit);
    QSettings settings = ChartSettings();
    // The thresholds of harsh events beside it, in g; 0 looks for none of that kind.
    for (int k = 0; k < 3; ++k) {
        const ThresholdSetting& kind = kThresholdBoxes[k];
        auto* box = new QDoubleSpinBox(this);
        box->setRange(0, 8);
        box->setDecimals(2);
        box->setSingleStep(0.05);
        box->setSuffix(QStringLiteral(" g"));
        box->setSpecialValueText(QStringLiteral("off"));
        box->setValue(settings.value(QLatin1String(kind.key), kind.defaultG).toDouble());
        auto* label = new QLabel(QString::fromUtf8(kind.label), this);
        label->setBuddy(box);
        bar->addSpacing(12);
        bar->addWidget(label);
        bar->addWidget(box);
        m_thresholds[k] = box;
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, key = kind.key](double g) {
            ChartSettings().setValue(QLatin1String(key), g);
            emit thresholdsChanged();
        });
    }
    bar->addStretch(1);
    layout->addLayout(bar);
    layout->addWidget(m_plot, 1);
    resize(1000, 260);

    m_limit->setValue(settings.value(QStringLiteral("TrackChart/speedLimit"), 0).toInt());
    m_plot->SetSpeedLimit(m_limit->value());
    const QByteArray geometry = settings.value(QStringLiteral("TrackChart/geometry")).toByteArray();
    m_placed = !geometry.isEmpty() && restoreGeometry(geometry);

    connect(m_limit, &QSpinBox::valueChanged, this, [this](int kmh) {
        m_plot->SetSpeedLimit(kmh);
        ChartSettings().setValue(QStringLiteral("TrackChart/speedLimit"), kmh);
    });
    connect(m_plot, &CTrackPlot::seekRequested, this, &CTrackGraph::seekRequested);
}

CTrackGraph::~CTrackGraph() {
    // The player closing with the chart open: it opens again with the player.
    if (isVisible())
        SaveSettings(true);
}

double CTrackGraph::SpeedLimit() const {
    return m_limit->value();
}

HarshThresholds CTrackGraph::Thresholds() const {
    return {m_thresholds[0]->value(), m_thresholds[1]->value(), m_thresholds[2]->value()};
}

QDoubleSpinBox& CTrackGraph::ThresholdBox(HarshKind kind) {
    return *m_thresholds[int(kind)];
}

void CTrackGraph::Toggle(QWidget* owner) {
    if (isVisible())
        hide();
    else
        ShowBeside(owner);
}

void CTrackGraph::TakeLookOf(const QWidget& owner) {
    // The skin dresses the player's window with a style sheet: the chart takes the same one
    // (its label and tool tips follow it) and the colours it gives the window.
    if (styleSheet() != owner.styleSheet())
        setStyleSheet(owner.styleSheet());
    QPalette look = palette();
    const QColor ground = owner.palette().color(QPalette::Window);
    look.setColor(QPalette::Window, ground);
    m_label->ensurePolished();
    const QColor text = m_label->palette().color(QPalette::WindowText);
    look.setColor(QPalette::WindowText, text);
    if (ground.lightness() < 128) {
        // The limit's box too: a light field would be the one bright thing beside the window.
        look.setColor(QPalette::Base, ground.darker(125));
        look.setColor(QPalette::Text, text.lighter(115));
        look.setColor(QPalette::Button, ground.lighter(130));
        look.setColor(QPalette::ButtonText, text);
    }
    setPalette(look);
}

void CTrackGraph::ShowBeside(QWidget* owner) {
    m_owner = owner;
    if (owner)
        TakeLookOf(*owner);
    if (!m_placed && owner) {
        // Below the player's window where the screen has room, else to its right, else over
        // its lower edge: beside it, never inside it.
        const QRect frame = owner->frameGeometry();
        const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
        QRect wanted(frame.left(), frame.bottom() + 1, std::min(frame.width(), room.width()), 260);
        if (wanted.bottom() > room.bottom()) {
            if (frame.right() + 400 <= room.right())
                wanted = QRect(frame.right() + 1, frame.top(), room.right() - frame.right(), 260);
            else
                wanted.moveBottom(room.bottom());
        }
        setGeometry(wanted);
        m_placed = true;
    }
    show();
    raise();
}

void CTrackGraph::ReopenIfLeftOpen(QWidget* owner) {
    if (!ChartSettings().value(QStringLiteral("TrackChart/open"), false).toBool())
        return;
    QPointer<QWidget> window(owner);
    QTimer::singleShot(0, this, [this, window] {
        if (window && window->isVisible() && !isVisible())
            ShowBeside(window);
    });
}

void CTrackGraph::SaveSettings(bool open) const {
    QSettings settings = ChartSettings();
    settings.setValue(QStringLiteral("TrackChart/open"), open);
    settings.setValue(QStringLiteral("TrackChart/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("TrackChart/speedLimit"), m_limit->value());
    for (int k = 0; k < 3; ++k)
        settings.setValue(QLatin1String(kThresholdBoxes[k].key), m_thresholds[k]->value());
}

void CTrackGraph::hideEvent(QHideEvent* event) {
    SaveSettings(false);
    QWidget::hideEvent(event);
}

void CTrackGraph::keyPressEvent(QKeyEvent* event) {
    // The key that opened it closes it again.
    if (event->key() == Qt::Key_G && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        hide();
        return;
    }
    // The keys of the events and the range work here too, as the player's window takes
    // them: the chart is where the user looks for both.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (m_owner && plain &&
        (event->key() == Qt::Key_N || event->key() == Qt::Key_I || event->key() == Qt::Key_O)) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
        QCoreApplication::sendEvent(m_owner, &copy);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CTrackGraph::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* exportTrack = menu.addAction(QStringLiteral("Export Track..."));
    exportTrack->setEnabled(m_plot->GetTrip() && TripHasFixes(*m_plot->GetTrip()));
    QAction* clearRange = menu.addAction(QStringLiteral("Clear In and Out"));
    clearRange->setEnabled(m_plot->Range().has_value());
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen && chosen == exportTrack)
        emit exportRequested();
    if (chosen && chosen == clearRange)
        emit clearRangeRequested();
}
