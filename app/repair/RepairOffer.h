// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CPlayList;
class QProgressDialog;
class QThread;
class QWidget;

// Offers to repair a movie of the playlist that failed to open because the camera cut it
// short. Yes repairs a copy beside it off the window's thread, behind a progress dialog
// that can cancel it, puts the copy in the playlist right after the cut movie and plays it;
// No, or a failure, leaves the playlist and the files as they were. Where the movie's folder
// takes no new file (a card locked read-only), the user is told why, once a reference has
// been found, and chooses another place in a save dialog.
class CRepairOffer final : public QObject {
public:
    // play: opens and plays the playlist's item at an index.
    CRepairOffer(QWidget* window, CPlayList& playList, std::function<void(int index)> play);
    ~CRepairOffer() override;

    // A movie of the playlist would not open because it was cut short; the offer comes once
    // the window is back in its event loop.
    void MovieCutShort(const std::string& path);

private:
    void Offer(const std::string& path);
    // The worker found a reference for the cut movie, or the reason there is none.
    void ReferenceChosen(const std::string& path, const std::string& reference, const std::string& reason);
    // Where the copy goes: beside the cut movie, or where the user chooses when that folder
    // cannot be written; nothing when the user gives up.
    std::optional<std::string> PlaceForCopy(const std::string& beside);
    void Finished(const std::string& cut, const std::string& copy, bool ok, bool cancelled,
                  const std::string& reason);
    void PutAfter(const std::string& cut, const std::string& copy);
    // Waits for the worker's end and lets it go.
    void JoinWorker();

    QWidget* m_window;
    CPlayList& m_playList;
    std::function<void(int)> m_play;
    bool m_busy = false;
    std::atomic<bool> m_cancel{false};
    QPointer<QProgressDialog> m_progress;
    QThread* m_worker = nullptr;
};
