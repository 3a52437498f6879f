// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/VideoWidget.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>
#include <utility>
#include <xcb/xcb.h>

VideoWidget::VideoWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rovanaVideoWindow"));
    // A window of its own for the sink to draw into, without making the owner and its
    // other children native too.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
    winId();
}

VideoWidget::~VideoWidget() {
    if (auto handler = std::exchange(m_onDestroy, nullptr))
        handler();
}

void VideoWidget::paintEvent(QPaintEvent*) {
    if (m_onExpose)
        m_onExpose();
}

void VideoWidget::resizeEvent(QResizeEvent*) {
    if (m_onResize)
        m_onResize();
}

void VideoWidget::SyncWithDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // A request with a reply sends everything queued before it, and the server answers in
    // order: once the answer is here, the earlier requests have been carried out.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

bool VideoWidget::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (ForwardToDrain(event))
            return true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool VideoWidget::ForwardToDrain(QEvent* event) {
    QWidget* drain = m_drain.data();
    if (!drain || drain == this)
        return false;
    // The drain sees the input at its own coordinates, as if it had happened on it.
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
        const QPointF global = mouse->globalPosition();
        const QPointF local = drain->mapFromGlobal(global);
        QMouseEvent copy(mouse->type(), local, local, global, mouse->button(), mouse->buttons(),
                         mouse->modifiers(), mouse->pointingDevice());
        // The copy shares the pointer's press record, which keeps the time of the last press:
        // without the original's time it would be reset to 0, and the next press could never
        // make a double-click.
        copy.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(drain, &copy);
    } else if (auto* wheel = dynamic_cast<QWheelEvent*>(event)) {
        const QPointF global = wheel->globalPosition();
        QWheelEvent copy(drain->mapFromGlobal(global), global, wheel->pixelDelta(), wheel->angleDelta(),
                         wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
        QCoreApplication::sendEvent(drain, &copy);
    } else if (auto* key = dynamic_cast<QKeyEvent*>(event)) {
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       static_cast<ushort>(key->count()));
        QCoreApplication::sendEvent(drain, &copy);
    } else {
        return false;
    }
    event->accept();
    return true;
}
