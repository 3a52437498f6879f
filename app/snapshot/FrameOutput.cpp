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

QRect FramePlacement(QSize frame, QSize printable) {
    if (frame.isEmpty() || printable.isEmpty())
        return QRect();
    // 64-bit products: a 1200 dpi page is some 10,000 pixels across.
    const qint64 heightAtFullWidth =
        (qint64(printable.width()) * frame.height() + frame.width() / 2) / frame.width();
    if (heightAtFullWidth <= printable.height())
        return QRect(0, 0, printable.width(), int(qMax<qint64>(1, heightAtFullWidth)));
    const qint64 width = (qint64(printable.height()) * frame.width() + frame.height() / 2) / frame.height();
    const int w = int(qMax<qint64>(1, width));
    return QRect((printable.width() - w) / 2, 0, w, printable.height());
}

bool PrintFrame(QPrinter& printer, const QImage& frame) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's unit on a printer is one printer pixel, from the printable area's corner;
    // the device's size is the printable area's.
    const QRect place = FramePlacement(frame.size(), QSize(printer.width(), printer.height()));
    if (!place.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place, frame);
    }
    return painter.end();
}
