// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM and SIGINT (a desktop's logout, `kill`, Ctrl+C in the terminal) brought to the
// toolkit's thread: the handler only writes a byte into a pipe, the one thing it may safely
// do, and a notifier on the pipe's other end runs quit there, in the event loop, where the
// player can close as if the user had closed its window. A second signal, while that close
// is still on its way, ends the program at once as the signal's default would.
// One at a time; the handlers are put back as they were when it goes.
class CQuitSignals final : public QObject {
    Q_OBJECT

public:
    explicit CQuitSignals(std::function<void()> quit);
    ~CQuitSignals() override;
    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

private:
    std::function<void()> m_quit;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};
