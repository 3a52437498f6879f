// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/WebBrowser2.h"

#include "base/ProgramFolder.h"
#include "map/BrowserEngineFlags.h"
#include "map/PageRequestGuard.h"
#include "map/RovanaScheme.h"
#include "map/ScriptCall.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

namespace {

// The page behind the view: in silent mode it keeps script dialogs and console noise
// away from the user, as a player with a map beside the video should.
class CBrowserPage final : public QWebEnginePage {
public:
    explicit CBrowserPage(QObject* parent) : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent) {
        setUrlRequestInterceptor(&m_guard);
    }

    bool m_silent = false;

protected:
    // A link to the web (the map's credits) opens in the desktop's browser; the view keeps
    // the map.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (type == NavigationTypeLinkClicked && IsWebAddress(url)) {
            QDesktopServices::openUrl(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    void javaScriptAlert(const QUrl& origin, const QString& text) override {
        if (!m_silent)
            QWebEnginePage::javaScriptAlert(origin, text);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override {
        return !m_silent && QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value,
                          QString* answer) override {
        return !m_silent && QWebEnginePage::javaScriptPrompt(origin, text, value, answer);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& text, int line,
                                  const QString& source) override {
        if (!m_silent)
            QWebEnginePage::javaScriptConsoleMessage(level, text, line, source);
    }

private:
    CPageRequestGuard m_guard;
};

QUrl AddressToUrl(const std::string& address) {
    const QString text = QString::fromStdString(address);
    if (text.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(text);
    const QUrl url(text);
    // "C:/..." style drive letters do not occur here; a scheme of one letter or none is a path.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(text));
}

} // namespace

CWebBrowser2::CWebBrowser2(QWidget* parent) : QWebEngineView(parent) {
    auto* page = new CBrowserPage(this);
    CRovanaScheme::InstallOn(*page->profile());
    // The map page is a local file that loads its script, markers and tiles from the map
    // service inside the program (a local scheme, which takes local file access) and its car
    // marker from beside itself; CPageRequestGuard keeps it to that. It needs no web
    // address and no storage.
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    setPage(page);
    connect(page, &QWebEnginePage::loadingChanged, this, &CWebBrowser2::OnLoadingChanged);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        ++m_generation;
        SetReadyState(kUninitialized);
    });
}

CWebBrowser2::~CWebBrowser2() = default;

void CWebBrowser2::Navigate(const std::string& address) {
    const QUrl url = AddressToUrl(address);
    if (!url.isValid())
        return;
    ++m_generation;
    m_navigateRequested = true;
    SetReadyState(kLoading);
    page()->load(url);
}

QWebEnginePage* CWebBrowser2::GetDocument() const {
    return m_readyState == kUninitialized ? nullptr : page();
}

void CWebBrowser2::SetSilent(bool silent) {
    auto* browserPage = static_cast<CBrowserPage*>(page());
    browserPage->m_silent = silent;
    browserPage->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, !silent);
}

bool CWebBrowser2::GetSilent() const {
    return static_cast<const CBrowserPage*>(page())->m_silent;
}

bool CWebBrowser2::CallScriptFunction(const std::string& name, const std::vector<std::string>& args) {
    return ::CallScriptFunction(name, args, nullptr, *this);
}

bool CWebBrowser2::PostScriptFunction(const std::string& name, const std::vector<std::string>& args) {
    return ::PostScriptFunction(name, args, *this);
}

void CWebBrowser2::SetReadyState(long state) {
    if (m_readyState == state)
        return;
    m_readyState = state;
    emit readyStateChanged(state);
}

void CWebBrowser2::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // Also the page's own navigations (a link, a script setting location).
        m_navigateRequested = false;
        ++m_generation;
        SetReadyState(kLoading);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // The end of a load that a newer Navigate replaced says nothing about the new page.
        // A failed load leaves an empty (or error) document whose script still answers.
        if (!m_navigateRequested && !page()->isLoading())
            SetReadyState(kComplete);
        break;
    }
}

std::string GetStartPagePath() {
    return GetProgramFolder() + "/Skin/LOGO.html";
}

void PrepareBrowserEngine() {
    CRovanaScheme::Register();
    // The browser's renderer sandbox refuses to start for root.
    const bool root = geteuid() == 0;
    if (root)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    SetLeanBrowserFlags(root || qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") == 1);
    // The video is a native child window: without this the web view beside it turns black.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The page is drawn in software. A GL surface in the window makes every repaint of any
    // control (the slider and readouts each tick) compose the whole window through GL, which
    // without a graphics card (llvmpipe) costs more than drawing the small map itself.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
