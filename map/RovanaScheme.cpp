// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/RovanaScheme.h"

#include "map/MapService.h"

#include <QBuffer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

const QByteArray& SchemeName() {
    // Made once from data and size, so no terminating zero is relied on. The same bytes name the
    // scheme for Register, InstallOn and lookup.
    static const QByteArray name(kMapHostScheme.data(), qsizetype(kMapHostScheme.size()));
    return name;
}

} // namespace

void CRovanaScheme::Register() {
    // schemeByName gives a scheme with an empty name when none is registered, so a second Register
    // does nothing.
    if (!QWebEngineUrlScheme::schemeByName(SchemeName()).name().isEmpty())
        return;
    QWebEngineUrlScheme scheme(SchemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Local: only local pages (the map page is a file) may load from it, never a web page.
    // Secure: what it serves counts as securely delivered, like https.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

CRovanaScheme& CRovanaScheme::InstallOn(QWebEngineProfile& profile) {
    // A handler already installed is reused, so every caller shares one CMapServiceHost. A new one
    // is parented to the profile and lives as long as it.
    if (auto* handler = qobject_cast<CRovanaScheme*>(
            const_cast<QWebEngineUrlSchemeHandler*>(profile.urlSchemeHandler(SchemeName()))))
        return *handler;
    auto* handler = new CRovanaScheme(&profile);
    profile.installUrlSchemeHandler(SchemeName(), handler);
    return *handler;
}

CRovanaScheme::CRovanaScheme(QObject* parent) : QWebEngineUrlSchemeHandler(parent), m_maps(this) {}

void CRovanaScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    if (job->requestMethod() != "GET")
        return job->fail(QWebEngineUrlRequestJob::RequestDenied);
    const QUrl url = job->requestUrl();
    const QString host = url.host();
    if (host == QLatin1String(kMapHostName.data(), qsizetype(kMapHostName.size())))
        return m_maps.Serve(job, url.path(QUrl::FullyDecoded));
    if (host == QLatin1String("app")) {
        ReplyWith(job, "text/plain", {});
        emit pageMessage(url.path(QUrl::FullyDecoded).mid(1), QUrlQuery(url));
        return;
    }
    // Any other host, or an empty one, fails as not found.
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void ReplyWith(QWebEngineUrlRequestJob* job, const QByteArray& contentType, const QByteArray& bytes) {
    // Parented to the job, so the buffer is deleted with it.
    auto* body = new QBuffer(job);
    body->setData(bytes);
    body->open(QIODevice::ReadOnly);
    job->reply(contentType, body);
}
