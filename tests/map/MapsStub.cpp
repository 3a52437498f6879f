/*
 * Serves a fixed script in place of the map script to the test browser. The interceptor redirects
 * requests for the map script address to the rovanastub scheme and blocks every other http or
 * https request. The handler answers each job with the script read at construction, or, while
 * held, queues jobs until Release answers the ones still alive.
 */
#include "MapsStub.h"

#include "MapService.h"

#include <QBuffer>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlScheme>

namespace {

constexpr char kScheme[] = "rovanastub";

} // namespace

void CMapsStub::RegisterScheme() {
    // Not a local scheme: a redirect from an http:// request to a local scheme is refused.
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

CMapsStub::CMapsStub() {
    QFile file(QStringLiteral(ROVANA_MAPS_STUB_JS));
    // If the file cannot be opened, m_script stays empty and each job gets an empty body.
    if (file.open(QIODevice::ReadOnly))
        m_script = file.readAll();
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    profile->setUrlRequestInterceptor(&m_redirect);
    profile->installUrlSchemeHandler(kScheme, this);
}

CMapsStub::~CMapsStub() {
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    profile->setUrlRequestInterceptor(nullptr);
    profile->removeUrlSchemeHandler(this);
}

void CMapsStub::Redirect::interceptRequest(QWebEngineUrlRequestInfo& info) {
    static const QUrl script(
        QString::fromUtf8(kMapScriptAddress.data(), qsizetype(kMapScriptAddress.size())));
    if (info.requestUrl() == script)
        info.redirect(QUrl(QStringLiteral("rovanastub://maps/api.js")));
    else if (info.requestUrl().scheme().startsWith(QLatin1String("http")))
        info.block(true); // no network in tests: marker images and the like fail at once
}

void CMapsStub::requestStarted(QWebEngineUrlRequestJob* job) {
    // Counted whether the job is answered now or held.
    ++m_requests;
    if (m_hold)
        m_waiting.append(job);
    else
        Answer(job);
}

void CMapsStub::Release() {
    m_hold = false;
    // QPointer drops jobs destroyed while held, and std::exchange leaves the queue empty.
    for (const QPointer<QWebEngineUrlRequestJob>& job : std::exchange(m_waiting, {}))
        if (job)
            Answer(job);
}

void CMapsStub::Answer(QWebEngineUrlRequestJob* job) {
    // Parented to the job, so the buffer is freed with it.
    auto* body = new QBuffer(job);
    body->setData(m_script);
    body->open(QIODevice::ReadOnly);
    job->reply("text/javascript", body);
}
