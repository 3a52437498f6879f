// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/PlayerAssembly.h"
#include "app/window/RovanaDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Waits on a condition, keeping the event loop running, for up to timeoutMs. Not
// QTest::qWaitFor: that one sleeps between its checks without running the event loop, and
// the player's timers and the browser's loads then stall.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Runs the event loop until what is already queued has been delivered: a marker posted
// behind it arrives last. For checks that input changed nothing, once the window has
// processed it.
inline bool SettleEvents() {
    auto arrived = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp, [arrived] { *arrived = true; }, Qt::QueuedConnection);
    return WaitFor([&] { return *arrived; });
}

// Asks the widget to repaint and waits until it has painted (with its children), and the
// picture has gone out: for screenshots of what the widget shows now.
inline bool WaitForPaint(QWidget* widget) {
    struct PaintWatch final : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    widget->update();
    const bool painted = WaitFor([&] { return watch.painted; });
    widget->removeEventFilter(&watch);
    return painted && SettleEvents();
}

// Answers the next message box that opens with the button whose text is answer, and
// records its text. The box is looked for while the event loop runs inside it.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            m_text = box->text();
            m_caption = box->windowTitle();
            m_timer.stop();
            if (QAbstractButton* button = box->button(m_answer))
                QTest::mouseClick(button, Qt::LeftButton);
            else
                box->done(0);
        });
        m_timer.start();
    }
    QString text() const { return m_text; }
    QString caption() const { return m_caption; }

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
    QString m_text, m_caption;
};

// The window under test, shown and initialised.
inline bool ShowWindow(CRovanaDlg& dialog) {
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog);
}

// Opens the context menu of widget at the point (widget coordinates) and, once it is up,
// chooses the entry whose text is entry with the mouse, as the user would.
inline void ChooseFromContextMenu(QWidget* widget, QPoint at, const QString& entry) {
    QTimer::singleShot(0, [entry] {
        if (!WaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* action : menu->actions())
            if (action->text() == entry)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}
