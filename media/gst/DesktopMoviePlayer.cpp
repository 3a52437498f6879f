#include "DesktopMoviePlayer.h"

#include "GstMediaPlatform.h"
#include "MessageBoxReporter.h"

std::unique_ptr<CMoviePlayer> CreateDesktopMoviePlayer() {
    return std::make_unique<CMoviePlayer>(CreateGstMediaPlatform(), std::make_shared<MessageBoxReporter>());
}
