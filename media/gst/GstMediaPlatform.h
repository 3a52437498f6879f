#pragma once

#include "media/MediaPort.h"

#include <memory>

// The media platform on GStreamer. Initialises GStreamer on first use; graphs made while a
// Qt application runs on X11 show their video in a native window, others play without one.
std::shared_ptr<IMediaPlatform> CreateGstMediaPlatform();
