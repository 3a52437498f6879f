// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshot/FramePrinter.h"

#include "app/snapshot/FrameOutput.h"
#include "app/snapshot/SnapshotTexts.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

void CFramePrinter::PrintFrame(const std::uint8_t* dib, std::size_t size) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromUtf8(kPrintDocumentName));
    QPrintDialog dialog(&printer, nullptr);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ::PrintFrame(printer, PackedDibToImage(dib, size), m_window->rect().size());
}
