// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/TripMapOverlay.h"

#include "map/RovanaScheme.h"
#include "map/TripMapData.h"
#include "map/WebBrowser2.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

CTripMapOverlay::CTripMapOverlay(CWebBrowser2& browser, QObject* parent)
    : QObject(parent), m_browser(&browser) {
    // Only the signal is raised here: the trip reaches a freshly loaded page through a later Show,
    // whose Send then finds the page complete.
    connect(&browser, &CWebBrowser2::readyStateChanged, this, [this](long state) {
        if (state == CWebBrowser2::kComplete)
            emit pageReady();
    });
    CRovanaScheme& scheme = CRovanaScheme::InstallOn(*browser.page()->profile());
    connect(&scheme, &CRovanaScheme::pageMessage, this, [this](const QString& name, const QUrlQuery& query) {
        // Every page message comes through the scheme; all but "trip-fix" are left to others.
        if (name != QLatin1String("trip-fix"))
            return;
        // A missing or non-numeric item leaves its flag false, so the click is dropped.
        bool clipOk = false, fixOk = false;
        const int clip = query.queryItemValue(QStringLiteral("part")).toInt(&clipOk);
        const int fix = query.queryItemValue(QStringLiteral("fix")).toInt(&fixOk);
        // What a page says is checked against what it was given.
        if (clipOk && fixOk && clip >= 0 && clip < int(m_fixCounts.size()) && fix >= 0 &&
            fix < m_fixCounts[std::size_t(clip)])
            emit fixChosen(clip, fix);
    });
}

void CTripMapOverlay::Show(const Trip& trip, const std::vector<HarshEvent>& events,
                           std::optional<TripRange> range) {
    m_json = TripMapJson(trip, events, range);
    // One count per clip in trip order, matching the JSON's part indices; before any Show the list
    // is empty and every click is dropped, and a clip without a track counts 0, so no fix of it
    // passes.
    m_fixCounts.clear();
    for (const TripClip& clip : trip.clips)
        m_fixCounts.push_back(clip.track ? clip.track->count : 0);
    Send();
}

void CTripMapOverlay::Send() {
    if (!m_browser || m_browser->GetReadyState() != CWebBrowser2::kComplete || m_json.empty())
        return;
    // A new load or navigation raises the generation, so the same JSON is sent again to the new
    // document.
    const quint64 generation = m_browser->GetDocumentGeneration();
    if (generation == m_sentGeneration && m_json == m_sentJson)
        return;
    // Only the movie's map page has the function; the start page and a blank page ignore it.
    if (m_browser->PostScriptFunction("rovanaShowTrip", {m_json})) {
        // Recorded only when the post succeeds, so a refused post is tried again on the next Send.
        m_sentGeneration = generation;
        m_sentJson = m_json;
    }
}
