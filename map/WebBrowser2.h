// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/BrowserPort.h"

#include <QWebEngineView>

class QWebEngineLoadingInfo;
class QWebEnginePage;

// The window's browser control: a web view with the operations the player uses. Loads
// pages, tells when a page is ready for script calls, and can be silenced so that no
// script dialog or error page ever reaches the user.
class CWebBrowser2 final : public QWebEngineView, public IBrowserPort {
    Q_OBJECT

public:
    // Document states, as a browser reports them.
    enum ReadyStateValue : long { kUninitialized = 0, kLoading = 1, kComplete = 4 };

    explicit CWebBrowser2(QWidget* parent = nullptr);
    ~CWebBrowser2() override;

    // A local file path (relative paths read from the current folder) or an address with
    // a scheme: "about:blank", "file:///...", "http://...".
    void Navigate(const std::string& address) override;
    // kComplete once the page has loaded and its script can be called; kLoading from a
    // navigation until then; kUninitialized before the first page or after the page's
    // renderer died.
    long GetReadyState() const { return m_readyState; }
    // The page whose document is shown; null before the first page.
    QWebEnginePage* GetDocument() const;
    // Silent: script dialogs (alert, confirm, prompt) answer at once without showing,
    // console messages are dropped and failed loads show no error page.
    void SetSilent(bool silent);
    bool GetSilent() const;

    bool CallScriptFunction(const std::string& name, const std::vector<std::string>& args) override;
    bool PostScriptFunction(const std::string& name, const std::vector<std::string>& args) override;

    // Counts navigations and page loads, so that a script object taken from one document
    // is not used on the next.
    quint64 GetDocumentGeneration() const { return m_generation; }

signals:
    void readyStateChanged(long state);

private:
    void SetReadyState(long state);
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);

    long m_readyState = kUninitialized;
    quint64 m_generation = 0;
    bool m_navigateRequested = false; // a Navigate whose load has not started yet
};

// The start page beside the program: program folder + "/Skin/LOGO.html".
std::string GetStartPagePath();

// Call before the QApplication is made, in any program that shows a CWebBrowser2.
void PrepareBrowserEngine();
