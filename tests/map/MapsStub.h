#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

// Serves the offline stand-in for the map service's script: requests for the map service's
// script address are redirected to a scheme of our own, whose handler answers with
// tests/map/fixtures/maps_stub.js. Requests may be held to keep a page loading.
class CMapsStub final : public QWebEngineUrlSchemeHandler {
public:
    // Before the QApplication is made.
    static void RegisterScheme();
    // Installs the redirect and the handler on the default profile.
    CMapsStub();
    ~CMapsStub() override;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // While held, requests wait unanswered; Release answers those waiting.
    void Hold() { m_hold = true; }
    void Release();
    int Requests() const { return m_requests; }

private:
    void Answer(QWebEngineUrlRequestJob* job);

    class Redirect final : public QWebEngineUrlRequestInterceptor {
    public:
        void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    } m_redirect;
    QByteArray m_script;
    bool m_hold = false;
    int m_requests = 0;
    QList<QPointer<QWebEngineUrlRequestJob>> m_waiting;
};
