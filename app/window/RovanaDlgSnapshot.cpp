// Taking the movie out of the player: snapshot, print and save a copy.
#include "app/filedialog/FileDialog.h"
#include "app/snapshot/BitmapFile.h"
#include "app/snapshot/FrameOutput.h"
#include "app/snapshot/MovieCopy.h"
#include "app/snapshot/SnapshotTexts.h"
#include "app/window/RovanaDlg.h"
#include "base/ChineseLocale.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

void CRovanaDlg::OnSnapshot() {
    std::int32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> frame = m_parts.player->CaptureFrame(&size);
    if (!frame || size <= 0)
        return;
    const std::string proposed = TakeSnapshotName(m_nSnapshotCounter);
    CFileDialog dialog(false, kSnapshotSuffix, proposed.c_str(),
                       CFileDialog::OFN_HIDEREADONLY | CFileDialog::OFN_OVERWRITEPROMPT,
                       kSnapshotFilter.In(IsChineseLocale()), this);
    if (dialog.DoModal() != CFileDialog::IDOK)
        return;
    // A file that cannot be made and one whose writing fails part way are the same failure
    // to the user: no snapshot came of it.
    if (WriteBitmapFile(dialog.GetPathName(), frame.get(), std::size_t(size)) != 0)
        QMessageBox::critical(this, QString::fromUtf8(kSnapshotFailedCaption),
                              QString::fromUtf8(kOutputFileFailed.In(IsChineseLocale())));
}

void CRovanaDlg::OnPrintImage() {
    if (!m_parts.player->IsOpen())
        return;
    std::int32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> frame = m_parts.player->CaptureFrame(&size);
    if (!frame || size <= 0)
        return;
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
    PrintFrame(printer, PackedDibToImage(frame.get(), std::size_t(size)), rect().size());
}

void CRovanaDlg::OnFileSave() {
    if (!m_parts.player->IsPlaying())
        return;
    const char* current = m_parts.playList->GetCurrentPath();
    const std::string source = current ? current : "";
    CFileDialog dialog(false, nullptr, nullptr, CFileDialog::OFN_HIDEREADONLY, kMovieCopyFilter, nullptr);
    if (dialog.DoModal() != CFileDialog::IDOK)
        return;
    // Never replaces a file; a copy that fails is as silent as one that works.
    CopyMovieFile(source, MovieCopyTarget(dialog.GetPathName()));
}
