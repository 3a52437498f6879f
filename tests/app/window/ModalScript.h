// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

// Answers the modal dialogs that a command opens, one step per dialog, in the order they
// appear: a dialog that comes back after a prompt on top of it (a save dialog after
// "replace it?") is the next step's. Each step looks at the dialog and acts on it without
// blocking; a press that ends the dialog is posted, so that a prompt it opens in turn is
// met by the next step. Dialogs beyond the last step are counted and closed, and so is one
// still open long after its step.
class ModalScript {
public:
    using Step = std::function<void(QWidget* dialog)>;

    explicit ModalScript(std::deque<Step> steps = {}) : m_steps(std::move(steps)) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    // Modal dialogs that appeared, answered or not.
    int seen() const { return m_seen; }
    bool done() const { return m_steps.empty(); }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal == m_current && m_answered.hasExpired()) {
            // A step that did not end its dialog must not hang the run.
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
            m_answered.setRemainingTime(kStuckMs);
            return;
        }
        if (modal == m_current || (modal && !modal->isVisible()))
            return;
        m_current = modal;
        m_answered.setRemainingTime(kStuckMs);
        if (!modal)
            return;
        ++m_seen;
        if (m_steps.empty()) {
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
            return;
        }
        const Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(modal);
    }

    static constexpr int kStuckMs = 30000;
    std::deque<Step> m_steps;
    QDeadlineTimer m_answered;
    QTimer m_timer;
    QPointer<QWidget> m_current;
    int m_seen = 0;
};

// The name field of Qt's own file dialog.
inline QLineEdit* FileNameEdit(QWidget* dialog) {
    return dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

// Enters a name into a file dialog and presses Enter.
inline void TypeFileName(QWidget* dialog, const QString& name) {
    QLineEdit* edit = FileNameEdit(dialog);
    if (!edit) {
        QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
        return;
    }
    // Set whole rather than typed key by key: the dialog's completer would offer names
    // from the folder and take the Enter key.
    edit->setText(name);
    QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
}

// Presses a message box's button, posted so that a dialog the press ends (or shows again)
// is met by the next step; a box without that button is closed.
inline void PressButton(QMessageBox* box, QMessageBox::StandardButton answer) {
    QAbstractButton* button = box->button(answer);
    QTimer::singleShot(0, box, [box, button] {
        if (button)
            button->click();
        else
            box->close();
    });
}

// Presses Cancel (Escape) on a dialog.
inline void CancelDialog(QWidget* dialog) {
    QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
}
