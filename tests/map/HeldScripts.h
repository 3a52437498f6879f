// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

// Serves a small script at rovanatest://held/<name>.js, for pages that the tests need to
// keep loading for a while: while held, requests wait unanswered; Release answers them.
class CHeldScripts final : public QWebEngineUrlSchemeHandler {
public:
    // Before the QApplication is made.
    static void RegisterScheme();
    // Installs the handler on the default profile.
    CHeldScripts();
    ~CHeldScripts() override;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    void Hold() { m_hold = true; }
    void Release();
    int Requests() const { return m_requests; }

private:
    bool m_hold = false;
    int m_requests = 0;
    QList<QPointer<QWebEngineUrlRequestJob>> m_waiting;
};
