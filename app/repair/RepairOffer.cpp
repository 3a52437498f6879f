// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/repair/RepairOffer.h"

#include "app/playlist/PlayList.h"
#include "app/repair/CopyPlace.h"
#include "app/repair/RepairTexts.h"
#include "base/ChineseLocale.h"
#include "repair/MovieRepair.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>

#include <cstring>
#include <vector>

namespace {

// Picks the English or Chinese text for the current locale and reads its bytes as UTF-8, which is
// what the texts' Chinese halves need.
QString Text(const LocalizedText& text) {
    return QString::fromUtf8(text.In(IsChineseLocale()));
}

} // namespace

CRepairOffer::CRepairOffer(QWidget* window, CPlayList& playList, std::function<void(int)> play)
    : QObject(window), m_window(window), m_playList(playList), m_play(std::move(play)) {}

CRepairOffer::~CRepairOffer() {
    // A repair still running is stopped and waited for: its copy is removed.
    m_cancel = true;
    if (m_worker) {
        // Waiting before the object goes keeps the worker from reading m_cancel or posting calls
        // to an object that is already gone.
        m_worker->wait();
        delete m_worker;
    }
}

void CRepairOffer::MovieCutShort(const std::string& path) {
    // While an offer or a repair is under way, another movie cut short is dropped, not queued;
    // only Offer's No and Finished clear m_busy.
    if (m_busy)
        return;
    m_busy = true;
    // Not from inside the play loop or the command that opened it: once they are done.
    QMetaObject::invokeMethod(
        this, [this, path] { Offer(path); }, Qt::QueuedConnection);
}

void CRepairOffer::Offer(const std::string& path) {
    const QString caption = QGuiApplication::applicationDisplayName();
    if (QMessageBox::question(m_window, caption, Text(kRepairQuestion), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Yes) != QMessageBox::Yes) {
        m_busy = false;
        return;
    }
    // A cancel from the previous repair may have left the flag set.
    m_cancel = false;
    // The range 0 to 1000 takes the repair's fraction done in thousandths: 0.25 done shows as 250.
    auto* progress = new QProgressDialog(Text(kRepairProgress), Text(kRepairCancel), 0, 1000, m_window);
    progress->setWindowTitle(caption);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    // Without autoClose and autoReset, reaching 1000 neither hides nor rewinds the dialog; it
    // stays until Finished closes it.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // Closing it deletes it, and the QPointer m_progress then turns null, which the checks below
    // rely on.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    // Cancel only raises the flag: the repair sees it through options.cancel, and ReferenceChosen
    // checks it after the search.
    connect(progress, &QProgressDialog::canceled, this, [this] { m_cancel = true; });
    m_progress = progress;
    progress->show();

    // The reference first: without one, asking where the copy should go would be in vain.
    m_worker = QThread::create([this, path] {
        std::string reason;
        const std::string reference = ChooseReference(path, &reason);
        // Queued, so ReferenceChosen runs on the window's thread, where the dialogs may be shown.
        QMetaObject::invokeMethod(
            this, [this, path, reference, reason] { ReferenceChosen(path, reference, reason); },
            Qt::QueuedConnection);
    });
    m_worker->start();
}

void CRepairOffer::ReferenceChosen(const std::string& path, const std::string& reference,
                                   const std::string& reason) {
    // The worker has already posted its last call, so this wait ends quickly and frees m_worker
    // for the repair's thread.
    JoinWorker();
    if (reference.empty() || m_cancel) {
        // A user's cancel passes as cancelled and shows nothing; an empty reference shows the
        // failure with the worker's reason.
        Finished(path, {}, false, m_cancel, reason);
        return;
    }
    // The progress steps aside while the user is asked where the copy goes.
    if (m_progress)
        m_progress->hide();
    const std::optional<std::string> place = PlaceForCopy(RepairedMovieName(path));
    if (!place) {
        // Giving up on a place counts as a cancel, so no failure message follows.
        Finished(path, {}, false, true, {});
        return;
    }
    if (m_progress)
        m_progress->show();
    const std::string copy = *place;
    m_worker = QThread::create([this, path, reference, copy] {
        RepairOptions options;
        options.cancel = &m_cancel;
        // Called on the worker's thread; each value is posted so that the dialog is only touched
        // on the window's thread.
        options.progress = [this](double done) {
            QMetaObject::invokeMethod(
                this,
                [this, done] {
                    // The dialog may already be closed and deleted when a late value arrives.
                    if (m_progress)
                        m_progress->setValue(static_cast<int>(done * 1000));
                },
                Qt::QueuedConnection);
        };
        const RepairReport report = RepairMovie(path, reference, copy, options);
        QMetaObject::invokeMethod(
            this,
            [this, path, copy, report] { Finished(path, copy, report.ok, report.cancelled, report.reason); },
            Qt::QueuedConnection);
    });
    m_worker->start();
}

void CRepairOffer::JoinWorker() {
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
        // Nulled so that the destructor and the next JoinWorker do not wait on a thread already
        // deleted.
        m_worker = nullptr;
    }
}

std::optional<std::string> CRepairOffer::PlaceForCopy(const std::string& beside) {
    std::string target = beside;
    int error = NewFileProblem(target);
    // Beside the movie only a folder that takes no file sends the user elsewhere; a copy
    // made there before, for one, is the repair's to report.
    if (!IsUnwritableFolder(error))
        return target;
    const QString caption = QGuiApplication::applicationDisplayName();
    // Each round repeats the warning with the last path tried and its error, until a path passes
    // NewFileProblem or the user gives up.
    for (;;) {
        const QString question = Text(kRepairPlaceQuestion)
                                     .arg(QFile::decodeName(QByteArray::fromStdString(target)),
                                          QString::fromLocal8Bit(std::strerror(error)));
        if (QMessageBox::warning(m_window, caption, question, QMessageBox::Save | QMessageBox::Cancel,
                                 QMessageBox::Save) != QMessageBox::Save)
            return std::nullopt;
        QFileDialog dialog(m_window, Text(kRepairSaveTitle));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The copy never replaces a file: a name that is taken is said below, not offered.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // The offered name keeps the movie's file name and suffix, but starts in the home folder,
        // because the movie's own folder refused it.
        const QFileInfo name(QFile::decodeName(QByteArray::fromStdString(beside)));
        dialog.setDefaultSuffix(name.suffix());
        dialog.setDirectory(QDir::homePath());
        dialog.selectFile(name.fileName());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // Turned back into the file system's bytes, the form NewFileProblem and the repair take.
        target = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
        // Any error, a taken name included, goes round the loop again.
        error = NewFileProblem(target);
        if (error == 0)
            return target;
    }
}

void CRepairOffer::Finished(const std::string& cut, const std::string& copy, bool ok, bool cancelled,
                            const std::string& reason) {
    JoinWorker();
    // close() also deletes the dialog, through WA_DeleteOnClose.
    if (m_progress)
        m_progress->close();
    m_busy = false;
    if (ok) {
        PutAfter(cut, copy);
        return;
    }
    // The reason is appended after the failure text, which ends in a colon.
    if (!cancelled)
        QMessageBox::warning(m_window, QGuiApplication::applicationDisplayName(),
                             Text(kRepairFailed) + QString::fromStdString(reason));
}

void CRepairOffer::PutAfter(const std::string& cut, const std::string& copy) {
    // A copy that is already in the playlist is only played.
    int at = m_playList.FindItem(copy);
    if (at < 0) {
        // The playlist appends only: the items after the cut movie step aside for the copy.
        const int cutIndex = m_playList.FindItem(cut);
        std::vector<std::string> after;
        // When the cut movie is no longer listed, the copy is simply appended at the end.
        if (cutIndex >= 0) {
            for (int i = cutIndex + 1; i < m_playList.GetCount(); ++i)
                after.emplace_back(m_playList.GetItemPath(i));
            while (m_playList.GetCount() > cutIndex + 1)
                m_playList.RemoveAt(cutIndex + 1);
        }
        if (!m_playList.AddItem(copy))
            return;
        at = m_playList.GetCount() - 1;
        for (const std::string& path : after)
            m_playList.AddItem(path);
    }
    m_play(at);
}
