// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/ScriptCall.h"

#include "map/ScriptLiteral.h"
#include "map/WebBrowser2.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

namespace {

// Shared with the script's callback, which may come after the wait gave up.
struct PendingAnswer {
    // Set only while Invoke waits; the callback quits the loop only then.
    QEventLoop* loop = nullptr;
    bool answered = false;
    QVariant value;
};

} // namespace

// The generation is taken now, so a document loaded later in the same browser makes this object
// invalid.
CScriptObject::CScriptObject(CWebBrowser2& browser, QWebEnginePage& page)
    : m_browser(&browser), m_page(&page), m_generation(browser.GetDocumentGeneration()) {}

bool CScriptObject::IsValid() const {
    // The QPointers are null once their object is deleted. The page must still be the browser's
    // page, with no new document since and fully loaded.
    return m_browser && m_page && m_browser->page() == m_page &&
           m_browser->GetDocumentGeneration() == m_generation &&
           m_browser->GetReadyState() == CWebBrowser2::kComplete;
}

CScriptObject::CallResult CScriptObject::Invoke(const std::string& name, const std::vector<std::string>& args,
                                                QVariant* result, int timeoutMs) const {
    // Cleared first, so every failure leaves result empty.
    if (result)
        *result = QVariant();
    if (!IsValid())
        return CallResult::kNoFunction;

    // Shared because the callback may run after a timed-out Invoke has returned. It then finds
    // loop null and writes only into this still-owned struct.
    auto pending = std::make_shared<PendingAnswer>();
    m_page->runJavaScript(QString::fromStdString(BuildScriptCall(name, args)),
                          [pending](const QVariant& value) {
                              pending->answered = true;
                              pending->value = value;
                              if (pending->loop)
                                  pending->loop->quit();
                          });
    // Guards the case where the callback already ran inside runJavaScript.
    if (!pending->answered) {
        // The engine answers from its renderer process; wait without taking user input, so
        // that no command (closing the window, say) runs in the middle of this call.
        QEventLoop loop;
        // The timer is tied to the loop, so it is dropped when the loop goes out of scope.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        pending->loop = &loop;
        // Timers, network and other non-input events still run during the wait.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // Reset before the loop is destroyed, so a late callback never quits a dead loop.
        pending->loop = nullptr;
    }
    if (!pending->answered)
        return CallResult::kNoAnswer;

    // 0: no such function; [1] or [1, value]: called; [2]: it threw.
    const QVariant& answer = pending->value;
    // The script's 0 arrives as a number and gives kNoFunction. An invalid value, from a script
    // that did not evaluate, gives kNoAnswer.
    if (answer.typeId() != QMetaType::QVariantList)
        return answer.isValid() ? CallResult::kNoFunction : CallResult::kNoAnswer;
    const QVariantList list = answer.toList();
    // [1, value] yields value. [1] and [2] leave result empty, and both count as kCalled.
    if (result && list.size() > 1)
        *result = list.at(1);
    return CallResult::kCalled;
}

bool CScriptObject::Post(const std::string& name, const std::vector<std::string>& args) const {
    if (!IsValid())
        return false;
    // No callback is given, so nothing waits and any answer is lost.
    m_page->runJavaScript(QString::fromStdString(BuildScriptCall(name, args)));
    return true;
}

bool GetScriptObject(CWebBrowser2& browser, CScriptObject& script) {
    // On false, script is left as it was.
    if (browser.GetReadyState() != CWebBrowser2::kComplete)
        return false;
    QWebEnginePage* const document = browser.GetDocument();
    if (!document)
        return false;
    script = CScriptObject(browser, *document);
    return true;
}

bool CallScriptFunction(const std::string& name, const std::vector<std::string>& args, QVariant* result,
                        CWebBrowser2& browser) {
    if (result)
        *result = QVariant();
    // A default CScriptObject has null pointers and stays invalid until GetScriptObject fills it.
    CScriptObject script;
    if (!GetScriptObject(browser, script))
        return false;
    // kNoFunction and kNoAnswer both give false.
    return script.Invoke(name, args, result) == CScriptObject::CallResult::kCalled;
}

bool CallScriptFunction(const std::string& name, QVariant* result, CWebBrowser2& browser) {
    return CallScriptFunction(name, std::vector<std::string>{}, result, browser);
}

bool CallScriptFunction(const std::string& name, const std::string& arg1, QVariant* result,
                        CWebBrowser2& browser) {
    return CallScriptFunction(name, std::vector<std::string>{arg1}, result, browser);
}

bool CallScriptFunction(const std::string& name, const std::string& arg1, const std::string& arg2,
                        QVariant* result, CWebBrowser2& browser) {
    return CallScriptFunction(name, std::vector<std::string>{arg1, arg2}, result, browser);
}

bool PostScriptFunction(const std::string& name, const std::vector<std::string>& args,
                        CWebBrowser2& browser) {
    CScriptObject script;
    return GetScriptObject(browser, script) && script.Post(name, args);
}
