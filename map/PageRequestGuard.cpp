// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/PageRequestGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>

namespace {

// A file in the page's folder or in the Skin folder beside the page, links resolved (a page
// in the user's cache folder reaches the program's skin through a link named Skin).
bool IsBesidePage(const QUrl& file, const QUrl& page) {
    if (!page.isLocalFile())
        return false;
    const QString pageFolder = QFileInfo(page.toLocalFile()).dir().canonicalPath();
    const QString canonical = QFileInfo(file.toLocalFile()).canonicalFilePath();
    if (pageFolder.isEmpty() || canonical.isEmpty())
        return false;
    const QString folder = QFileInfo(canonical).absolutePath();
    const QString skinFolder =
        QFileInfo(QDir(pageFolder).filePath(QStringLiteral("Skin"))).canonicalFilePath();
    return folder == pageFolder || (!skinFolder.isEmpty() && folder == skinFolder);
}

} // namespace

bool IsWebAddress(const QUrl& url) {
    static const QStringList network = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ws"),
                                        QStringLiteral("wss"), QStringLiteral("ftp")};
    return network.contains(url.scheme());
}

void CPageRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    if (IsWebAddress(url))
        return info.block(true);
    if (!url.isLocalFile())
        return;
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        return; // a page the browser is to show
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
        if (IsBesidePage(url, info.firstPartyUrl()))
            return;
        break;
    default:
        break;
    }
    info.block(true);
}
