// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChannelView.h"

#include "app/trackgraph/ChartSettings.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {

// The view is stored under this key as one of the text names in kViewNames, not as the enum's
// number.
const char* const kViewKey = "channels/view";
const char* const kSwappedKey = "channels/swapped";

struct ViewName {
    ChannelView view;
    const char* name;
};
// LoadChannelView and SaveChannelView both walk this table, so a view missing from it is never
// written and never read back.
const ViewName kViewNames[] = {
    {ChannelView::PictureInPicture, "picture-in-picture"},
    {ChannelView::SideBySide, "side-by-side"},
    {ChannelView::FrontAlone, "front"},
    {ChannelView::OtherAlone, "other"},
};

} // namespace

// The cycle runs PictureInPicture, SideBySide, FrontAlone, OtherAlone, then back to
// PictureInPicture. A value outside the enum also falls through to PictureInPicture.
ChannelView NextChannelView(ChannelView view) {
    switch (view) {
    case ChannelView::PictureInPicture:
        return ChannelView::SideBySide;
    case ChannelView::SideBySide:
        return ChannelView::FrontAlone;
    case ChannelView::FrontAlone:
        return ChannelView::OtherAlone;
    case ChannelView::OtherAlone:
        break;
    }
    return ChannelView::PictureInPicture;
}

ChannelViewChoice LoadChannelView() {
    const QSettings settings = ChartSettings();
    ChannelViewChoice choice;
    // A missing or unknown name matches no entry and leaves the default PictureInPicture.
    const QString name = settings.value(kViewKey).toString();
    for (const ViewName& known : kViewNames) {
        if (name == QLatin1String(known.name))
            choice.view = known.view;
    }
    choice.swapped = settings.value(kSwappedKey, false).toBool();
    return choice;
}

void SaveChannelView(const ChannelViewChoice& choice) {
    QSettings settings = ChartSettings();
    // A view with no entry in the table leaves the stored name unchanged, while the swapped flag
    // is still written.
    for (const ViewName& known : kViewNames) {
        if (known.view == choice.view)
            settings.setValue(kViewKey, QString::fromLatin1(known.name));
    }
    settings.setValue(kSwappedKey, choice.swapped);
}

void ApplyChannelView(CMoviePlayer& player, const ChannelViewChoice& choice) {
    switch (choice.view) {
    case ChannelView::PictureInPicture:
        player.SetChannelLayout(ChannelLayout::PictureInPicture, choice.swapped);
        break;
    case ChannelView::SideBySide:
        player.SetChannelLayout(ChannelLayout::SideBySide, choice.swapped);
        break;
    case ChannelView::FrontAlone:
        // FrontAlone and OtherAlone both use LargeOnly, and the swap argument picks which channel
        // fills the area, so choice.swapped is ignored for them but stays saved for the other
        // views.
        player.SetChannelLayout(ChannelLayout::LargeOnly, false);
        break;
    case ChannelView::OtherAlone:
        player.SetChannelLayout(ChannelLayout::LargeOnly, true);
        break;
    }
}

CChannelPanel::~CChannelPanel() {
    // The QPointer turns null if the owner has already destroyed its child label, so only a label
    // that is still alive is deleted.
    delete m_label.data();
}

void CChannelPanel::Show(const VideoPlace* place, const QString& text) {
    // A null place only hides the label. It is kept and reused by the next Show.
    if (!place) {
        if (m_label)
            m_label->hide();
        return;
    }
    // With no owner there is nothing to parent a new label to, so nothing is shown.
    if (!m_owner)
        return;
    if (!m_label) {
        m_label = new QLabel(m_owner);
        m_label->setAttribute(Qt::WA_NativeWindow);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setAutoFillBackground(true);
        m_label->setStyleSheet(QStringLiteral("background: #202020; color: #c0c0c0;"));
        // Clicks fall through to the window, as on the video itself.
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_label->setText(text);
    m_label->setGeometry(place->left, place->top, place->width, place->height);
    m_label->show();
    // Raising again on every call keeps the panel above sibling windows created since the last
    // call.
    m_label->raise();
}

bool CChannelPanel::IsShown() const {
    return m_label && m_label->isVisible();
}

QString CChannelPanel::Text() const {
    return m_label ? m_label->text() : QString();
}

void CChannelPanel::SetOwner(QWidget* owner) {
    m_owner = owner;
    // Reparenting hides a Qt widget, so the label stays hidden until the next Show. A null owner
    // leaves the label where it is, and Show then does nothing but hide it.
    if (m_label && owner)
        m_label->setParent(owner);
}

CChannelScreen::CChannelScreen(QWidget* owner, std::function<void()> doubleClick,
                               std::function<void(QPoint)> click)
    : m_owner(owner), m_doubleClick(std::move(doubleClick)), m_click(std::move(click)) {
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_NativeWindow);
    setStyleSheet(QStringLiteral("background: black;"));
    setAutoFillBackground(true);
    // Without an owner or its screen, the window keeps its default geometry before it goes full
    // screen.
    if (owner && owner->screen())
        setGeometry(owner->screen()->geometry());
    showFullScreen();
}

void CChannelScreen::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_doubleClick)
        m_doubleClick();
}

void CChannelScreen::mousePressEvent(QMouseEvent* event) {
    // The position is in this window's coordinates, which match the video's coordinates because
    // the video is moved to fill this window.
    if (event->button() == Qt::LeftButton && m_click)
        m_click(event->position().toPoint());
}

void CChannelScreen::keyPressEvent(QKeyEvent* event) {
    // The window's keys work in full screen too: Escape leaves it, V and the rest.
    if (!m_owner)
        return;
    // A new event carrying the same key data is sent to the owner. sendEvent delivers it
    // synchronously, so the owner has handled the key before this returns. When the owner is gone,
    // keys are dropped.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   static_cast<ushort>(event->count()));
    QCoreApplication::sendEvent(m_owner, &copy);
}
