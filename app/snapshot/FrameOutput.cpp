// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshot/FrameOutput.h"

#include "app/snapshot/BitmapFile.h"

#include <QByteArray>
#include <QPainter>
#include <QPrinter>

QImage PackedDibToImage(const std::uint8_t* dib, std::size_t size) {
    BitmapFileHeader header;
    if (!BuildBitmapFileHeader(dib, size, header) || size > std::size_t(INT32_MAX) - header.size())
        return QImage();
    QByteArray file;
    file.reserve(qsizetype(header.size() + size));
    file.append(reinterpret_cast<const char*>(header.data()), qsizetype(header.size()));
    file.append(reinterpret_cast<const char*>(dib), qsizetype(size));
    return QImage::fromData(file, "BMP");
}

bool PrintFrame(QPrinter& printer, const QImage& frame, QSize clip) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's unit on a printer is one printer pixel, from the printable area's corner.
    const QRect area = QRect(QPoint(0, 0), clip).intersected(frame.rect());
    if (!area.isEmpty())
        painter.drawImage(QPoint(0, 0), frame, area);
    return painter.end();
}
