// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/snapshot/FramePrinter.h"

#include "app/snapshot/FrameOutput.h"
#include "app/snapshot/SnapshotTexts.h"
#include "base/ChineseLocale.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

void CFramePrinter::PrintFrame(const std::uint8_t* dib, std::size_t size) {
    // Without a printer the dialog would offer an empty name and a Print button that does
    // nothing; the user is told instead.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        QMessageBox::warning(m_window, QString::fromUtf8(kSnapshotFailedCaption),
                             QString::fromUtf8(kNoPrinter.In(IsChineseLocale())));
        return;
    }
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
    ::PrintFrame(printer, PackedDibToImage(dib, size));
}
