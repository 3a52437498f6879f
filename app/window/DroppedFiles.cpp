// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/DroppedFiles.h"

#include <QMimeData>
#include <QUrl>

std::string LocalFilePath(const QUrl& url) {
    if (!url.isLocalFile()) {
        return {};
    }
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    // The encoded form keeps every byte as it came; a decoded QString would have turned
    // bytes that are not UTF-8 into replacement characters.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

std::vector<std::string> DroppedLocalFiles(const QMimeData& data) {
    std::vector<std::string> files;
    const QList<QUrl> urls = data.urls();
    files.reserve(static_cast<std::size_t>(urls.size()));
    for (const QUrl& url : urls) {
        std::string path = LocalFilePath(url);
        if (!path.empty()) {
            files.push_back(std::move(path));
        }
    }
    return files;
}
