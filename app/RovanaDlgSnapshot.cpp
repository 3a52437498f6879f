// Taking the movie out of the player: snapshot, print and save a copy.
#include "BitmapFile.h"
#include "ChineseLocale.h"
#include "FrameOutput.h"
#include "MovieCopy.h"
#include "RovanaDlg.h"
#include "SnapshotTexts.h"

#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

void CRovanaDlg::OnSnapshot() {
    std::int32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> frame = m_player->CaptureFrame(&size);
    if (!frame || size <= 0)
        return;
    SaveDialogRequest request{kSnapshotFilter.In(IsChineseLocale()),
                              QString::fromStdString(TakeSnapshotName(m_nSnapshotCounter)),
                              QString::fromLatin1(kSnapshotSuffix), true};
    const QString path = AskSaveFileName(this, request);
    if (path.isEmpty())
        return;
    // A file that cannot be made and one whose writing fails part way are the same failure
    // to the user: no snapshot came of it.
    if (WriteBitmapFile(LocalPath(path), frame.get(), std::size_t(size)) != 0)
        QMessageBox::critical(this, QString::fromUtf8(kSnapshotFailedCaption),
                              QString::fromUtf8(kOutputFileFailed.In(IsChineseLocale())));
}

void CRovanaDlg::OnPrintImage() {
    if (!m_player->IsOpen())
        return;
    std::int32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> frame = m_player->CaptureFrame(&size);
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
    if (!m_player->IsPlaying())
        return;
    const char* current = m_playList.GetCurrentPath();
    const std::string source = current ? current : "";
    const QString chosen = AskSaveFileName(nullptr, {kMovieCopyFilter, QString(), QString(), false});
    if (chosen.isEmpty())
        return;
    // Never replaces a file; a copy that fails is as silent as one that works.
    CopyMovieFile(source, MovieCopyTarget(LocalPath(chosen)));
}
