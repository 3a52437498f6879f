#pragma once

#include "media/MoviePlayer.h"

#include <QRect>
#include <QWidget>

#include <memory>

// The engine as the main window uses it: GStreamer underneath, reports in message boxes.
std::unique_ptr<CMoviePlayer> CreateDesktopMoviePlayer();

// The owner window and video area in the engine's terms.
inline WindowHandle AsWindowHandle(QWidget* widget) {
    return static_cast<WindowHandle>(widget);
}
inline VideoRect AsVideoRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
