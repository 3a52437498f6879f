// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWebEngineUrlRequestInterceptor>

// What the browser's pages may load. They are local files (the map page, the start page)
// whose map comes from the program itself (RovanaScheme.h), so:
// - nothing goes to the network, whatever the address;
// - of local files, a page gets itself and the images, style sheets, scripts and fonts in
//   its own folder or its Skin folder (the map page's car marker); nothing elsewhere, and
//   nothing it could read as data (requests, frames, objects, media).
class CPageRequestGuard final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

// http, https, ws, wss and ftp: addresses on the network.
bool IsWebAddress(const QUrl& url);
