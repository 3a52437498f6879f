// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/MapServiceHost.h"

#include <QUrlQuery>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;
class QWebEngineUrlRequestJob;

// The browser's "rovana:" scheme, answered inside the program with no socket. Its one host,
// rovana://maps, is the map service the map page draws with (MapServiceHost.h).
class CRovanaScheme final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    // Makes the scheme known to the browser engine: before the QApplication is made.
    static void Register();
    // The handler of the scheme in this profile, installed on first use.
    static CRovanaScheme& InstallOn(QWebEngineProfile& profile);

    CMapServiceHost& MapService() { return m_maps; }

signals:
    // A page told the player something through rovana://app/NAME?QUERY (a click on the
    // map's trip, say); it gets an empty answer.
    void pageMessage(const QString& name, const QUrlQuery& query);

public:
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    explicit CRovanaScheme(QObject* parent);

    CMapServiceHost m_maps;
};

// Answers a request with these bytes.
void ReplyWith(QWebEngineUrlRequestJob* job, const QByteArray& contentType, const QByteArray& bytes);
