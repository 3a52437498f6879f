// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/clipexport/ClipExportDialog.h"

#include "app/filedialog/SuffixFollowsFilter.h"
#include "clipexport/RangeExport.h"
#include "clipexport/RangePieces.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// The progress dialog counts in thousandths of the export: a fraction of 0.4567 reported by the
// worker shows as step 457.
constexpr int kSteps = 1000;

} // namespace

// With a marked range of positive length, the pieces come from PiecesOfTripRange on the clips'
// measured lengths. With no range, or a range that yields no pieces, the playing movie is exported
// whole. The result is empty when no movie is playing or its length cannot be read as positive.
std::vector<ClipPiece> ClipExportPieces(const Trip& trip, const std::optional<TripRange>& range,
                                        const std::string& playingMovie) {
    if (range && range->Length() > 0) {
        // Only the clips the range touches are opened for their length.
        std::vector<double> seconds(trip.clips.size(), 0);
        // Clips the range does not reach keep a length of 0 and are never opened. The test adds
        // one to End(), so a range starting half a second after a clip's last fix still takes that
        // clip.
        for (std::size_t c = 0; c < trip.clips.size(); ++c) {
            const TripClip& clip = trip.clips[c];
            // A clip without fixes may lie between two the range covers.
            if (clip.seconds.empty() ||
                (range->outSeconds > clip.Start() && range->inSeconds < clip.End() + 1))
                seconds[c] = MovieSeconds(clip.path);
        }
        std::vector<ClipPiece> pieces = PiecesOfTripRange(trip, *range, seconds);
        // An empty result falls through to the playing movie rather than exporting nothing.
        if (!pieces.empty())
            return pieces;
    }
    if (playingMovie.empty())
        return {};
    const double seconds = MovieSeconds(playingMovie);
    // A length of zero or less means there is nothing to write, so no piece is made.
    if (seconds <= 0)
        return {};
    // A single piece covering the whole playing movie, from 0 to its length.
    return {{playingMovie, 0, seconds}};
}

void ExportClip(QWidget* parent, const std::vector<ClipPiece>& pieces, const OtherChannels& others) {
    if (pieces.empty())
        return;
    // Qt's own dialog, as everywhere in the player. It does not offer to replace a file:
    // the export never does, and says so.
    QFileDialog dialog(parent, QStringLiteral("Export Clip"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("MP4 movie (*.mp4)"), QStringLiteral("QuickTime movie (*.mov)")});
    dialog.setDefaultSuffix(QStringLiteral("mp4"));
    // The dialog opens in the first piece's folder with a name built from it:
    // "/cards/AMBA0001.MOV" proposes "AMBA0001-clip.mp4" in "/cards".
    const QFileInfo first(QString::fromStdString(pieces.front().path));
    dialog.setDirectory(first.absolutePath());
    dialog.selectFile(first.completeBaseName() + QStringLiteral("-clip.mp4"));
    // Picking the QuickTime filter switches the default suffix to "mov"; any other filter gives
    // "mp4".
    MakeSuffixFollowFilter(dialog, [](const QString& filter) {
        return filter.contains(QLatin1String("*.mov")) ? QStringLiteral("mov") : QStringLiteral("mp4");
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().first();

    QProgressDialog progress(QStringLiteral("Exporting %1...").arg(QFileInfo(target).fileName()),
                             QStringLiteral("Cancel"), 0, kSteps, parent);
    progress.setWindowTitle(QStringLiteral("Export Clip"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);

    // These atomics are what the worker thread and the window thread's poll share; the worker
    // writes done and finished, and the poll writes cancel.
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    std::atomic<bool> finished{false};
    RangeExportResult result;
    RangeExportRequest request;
    request.pieces = pieces;
    request.target = target.toStdString();
    request.cancel = &cancel;
    // The callback captures done by reference, so the request must not outlive this function; the
    // join below ensures it does not.
    request.progress = [&done](double fraction) { done = int(std::lround(fraction * kSteps)); };
    // The copy runs off the window's thread; the window keeps painting and Cancel stays live.
    std::thread worker([&] {
        result = ExportAllChannels(request, others);
        finished = true;
    });
    QEventLoop loop;
    QTimer poll;
    // Every 50 ms the poll passes Cancel on to the worker, quits once the worker has finished, and
    // otherwise moves the bar.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (progress.wasCanceled())
            cancel = true;
        if (finished) {
            loop.quit();
            return;
        }
        // The bar is held one step below its maximum, because a QProgressDialog that reaches its
        // maximum resets itself by default; the dialog is closed only by reset() after the join.
        progress.setValue(std::min(done.load(), kSteps - 1));
    });
    poll.start(50);
    loop.exec();
    worker.join();
    progress.reset();
    // A cancelled export ends silently; only a failure that was not a cancel gets a message.
    if (!result.written && !result.cancelled)
        QMessageBox::warning(parent, QStringLiteral("Rovana"),
                             QStringLiteral("The clip could not be exported to %1.\n%2")
                                 .arg(target, QString::fromStdString(result.message)));
}
