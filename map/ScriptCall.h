// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QVariant>

#include <string>
#include <vector>

class CWebBrowser2;
class QWebEnginePage;

// The script of the document a browser shows, good for calls until the browser loads
// another page.
class CScriptObject final {
public:
    enum class CallResult { kNoFunction, kCalled, kNoAnswer };

    CScriptObject() = default;
    CScriptObject(CWebBrowser2& browser, QWebEnginePage& page);

    bool IsValid() const;
    // Calls the global function `name` with args as strings and waits for its answer,
    // at most timeoutMs; result (when given) gets the return value, empty when the
    // function returned nothing or threw.
    CallResult Invoke(const std::string& name, const std::vector<std::string>& args, QVariant* result,
                      int timeoutMs = kDefaultTimeoutMs) const;

    // Sends the same call and returns at once; its answer is dropped. False when the
    // script object is no longer valid (no call is made then).
    bool Post(const std::string& name, const std::vector<std::string>& args) const;

    static constexpr int kDefaultTimeoutMs = 1000;

private:
    QPointer<CWebBrowser2> m_browser;
    QPointer<QWebEnginePage> m_page;
    quint64 m_generation = 0;
};

// The script object of the browser's page: false while no page is loaded or the page is
// still loading.
bool GetScriptObject(CWebBrowser2& browser, CScriptObject& script);

// Calls the page's script function `name` with text arguments in call order; every
// argument reaches the function as a string and can never run as code. False when no page
// is loaded, the page is still loading (no call is made then), the page has no such
// function, or the page did not answer in time; true once the call was made, even if the
// function threw. result (when given) gets the function's return value, empty when it
// returned nothing.
bool CallScriptFunction(const std::string& name, const std::vector<std::string>& args, QVariant* result,
                        CWebBrowser2& browser);
bool CallScriptFunction(const std::string& name, QVariant* result, CWebBrowser2& browser);
// Calls the page's script function without waiting for it: false when no page is ready,
// true once the call was sent (whether the page has the function or not).
bool PostScriptFunction(const std::string& name, const std::vector<std::string>& args, CWebBrowser2& browser);
bool CallScriptFunction(const std::string& name, const std::string& arg1, QVariant* result,
                        CWebBrowser2& browser);
bool CallScriptFunction(const std::string& name, const std::string& arg1, const std::string& arg2,
                        QVariant* result, CWebBrowser2& browser);
