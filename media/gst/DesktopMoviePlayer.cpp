/*
 * Makes the desktop player: the GStreamer media platform underneath, failures reported through
 * message boxes.
 */
#include "media/gst/DesktopMoviePlayer.h"

#include "media/gst/GstMediaPlatform.h"
#include "media/gst/MessageBoxReporter.h"

std::unique_ptr<CMoviePlayer> CreateDesktopMoviePlayer() {
    return std::make_unique<CMoviePlayer>(CreateGstMediaPlatform(), std::make_shared<MessageBoxReporter>());
}
