// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MediaSession.h"
#include "media/MoviePlayer.h"
#include "media/PlayerErrorReporter.h"

#include <QRect>
#include <QWidget>

#include <memory>

// The media back end on GStreamer. Initialises GStreamer on first use; sessions made while a
// Qt application runs on X11 show their video in a native window, others play without one.
std::shared_ptr<IMediaBackend> CreateGstMediaBackend();

// The engine as the main window uses it: GStreamer underneath, failures shown by the
// reporter the window gives it.
std::unique_ptr<CMoviePlayer> CreateGstMoviePlayer(std::shared_ptr<IPlayerErrorReporter> reporter);

// The owner window and video area in the engine's terms.
inline WindowHandle AsWindowHandle(QWidget* widget) {
    return static_cast<WindowHandle>(widget);
}
inline VideoRect AsVideoRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
