/*
 * Serves the window's save, snapshot and print commands with Qt objects. AskSaveFileName builds a
 * Qt file dialog from a SaveDialogRequest, using the filters converted by ToQtNameFilters.
 * PackedDibToImage puts a bitmap file header in front of a captured packed bitmap and lets Qt's
 * BMP reader decode it. PrintFrame draws a part of that image onto a printer page.
 */
#include "FrameOutput.h"

#include "BitmapFile.h"
#include "FileDialogFilter.h"

#include <QByteArray>
#include <QFileDialog>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

QString AskSaveFileName(QWidget* parent, const SaveDialogRequest& request) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog asks before overwriting only when the request sets confirmOverwrite.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // Shows each filter's text as written, its patterns hidden.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const std::string& filter : ToQtNameFilters(request.filter))
        filters << QString::fromStdString(filter);
    dialog.setNameFilters(filters);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    // A cancelled dialog and an accepted dialog with no selected file both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QImage PackedDibToImage(const std::uint8_t* dib, std::size_t size) {
    BitmapFileHeader header;
    // Refuses buffers that BuildBitmapFileHeader rejects, and any size that would push header plus
    // data past INT32_MAX, so the qsizetype lengths below stay in range.
    if (!BuildBitmapFileHeader(dib, size, header) || size > std::size_t(INT32_MAX) - header.size())
        return QImage();
    QByteArray file;
    file.reserve(qsizetype(header.size() + size));
    file.append(reinterpret_cast<const char*>(header.data()), qsizetype(header.size()));
    file.append(reinterpret_cast<const char*>(dib), qsizetype(size));
    // Decoding is forced to the BMP format and gives a null QImage when the bytes do not decode.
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
    // The result of end() is returned, so a failure while finishing the page also gives false.
    return painter.end();
}
