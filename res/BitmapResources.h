// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The Qt resource path of a bitmap resource id, ":/bitmaps/<id>.bmp". Like a Windows
// resource number, the id is taken as 16 bits. An id that names no bitmap gives a path
// with nothing behind it; loading it yields a null image.
QString BitmapResourcePath(int id);
