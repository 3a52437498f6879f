#pragma once

#include "RovanaDlg.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Waits on a condition, keeping the event loop running, for up to timeoutMs.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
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
