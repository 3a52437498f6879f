// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class QMimeData;
class QUrl;

// The local files a drop carries, in its order, each as the bytes of its path: a file
// URL's percent-encoded path is decoded byte for byte, so a name that is not UTF-8 still
// names its file, and no path is ever cut. URLs of another scheme or another host are
// left out.
std::vector<std::string> DroppedLocalFiles(const QMimeData& data);

// The local path of one URL; empty when it names no local file.
std::string LocalFilePath(const QUrl& url);
