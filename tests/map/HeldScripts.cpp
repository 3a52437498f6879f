// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/map/HeldScripts.h"

#include <QBuffer>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

namespace {

// The same name is used to register the scheme and to install the handler on the profile.
constexpr char kScheme[] = "rovanatest";

// The buffer is a child of the job, so it is freed along with it. It is opened before reply, and
// the script it serves sets window.heldScriptRan, which a page can test.
void Answer(QWebEngineUrlRequestJob* job) {
    auto* body = new QBuffer(job);
    body->setData("window.heldScriptRan = true;\n");
    body->open(QIODevice::ReadOnly);
    job->reply("text/javascript", body);
}

} // namespace

void CHeldScripts::RegisterScheme() {
    // Local, like the program's own scheme: the test pages are local files.
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::SecureScheme |
                    QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

CHeldScripts::CHeldScripts() {
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(kScheme, this);
}

CHeldScripts::~CHeldScripts() {
    // The handler is removed from the profile before the object goes away, so the profile never
    // calls a destroyed handler.
    QWebEngineProfile::defaultProfile()->removeUrlSchemeHandler(this);
}

void CHeldScripts::requestStarted(QWebEngineUrlRequestJob* job) {
    // Every request is counted, whether it is held or answered at once.
    ++m_requests;
    if (m_hold)
        m_waiting.append(job);
    else
        Answer(job);
}

void CHeldScripts::Release() {
    // Clearing the hold first means requests that arrive during or after the release are answered
    // directly. std::exchange empties the list before any answer goes out, and a QPointer is null
    // when its job was destroyed while waiting, so that job is skipped.
    m_hold = false;
    for (const QPointer<QWebEngineUrlRequestJob>& job : std::exchange(m_waiting, {}))
        if (job)
            Answer(job);
}
