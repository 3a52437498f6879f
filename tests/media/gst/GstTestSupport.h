// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MoviePlayer.h"
#include "media/gst/GstBackend.h"
#include "tests/media/FakeMediaSession.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

// Pumps the event loop until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The main window's stand-in: records the input that reaches it.
class RecordingOwner final : public QWidget {
public:
    struct Input {
        QEvent::Type type;
        QPoint position;
    };
    std::vector<Input> inputs;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        inputs.push_back({event->type(), event->position().toPoint()});
    }
    void mousePressEvent(QMouseEvent* event) override {
        inputs.push_back({event->type(), event->position().toPoint()});
    }
    void keyPressEvent(QKeyEvent* event) override { inputs.push_back({event->type(), QPoint()}); }
};

// An engine on the real GStreamer platform whose reports are recorded, never shown.
struct RealPlayer {
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    CMoviePlayer player{CreateGstMediaBackend(), reporter};
};
