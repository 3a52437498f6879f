// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/GstBackend.h"

#include "media/gst/GstSession.h"

#include <gst/gst.h>

namespace {

class GstMediaBackend final : public IMediaBackend {
public:
    std::unique_ptr<IMediaSession> CreateSession() override {
        // Initialisation runs once per process, on the first session asked for; if it fails, every
        // later call returns nullptr without trying again.
        static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
        if (!ready)
            return nullptr;
        return GstSession::Create();
    }
};

} // namespace

std::shared_ptr<IMediaBackend> CreateGstMediaBackend() {
    return std::make_shared<GstMediaBackend>();
}

// Each call makes a fresh back end for the new player.
std::unique_ptr<CMoviePlayer> CreateGstMoviePlayer(std::shared_ptr<IPlayerErrorReporter> reporter) {
    return std::make_unique<CMoviePlayer>(CreateGstMediaBackend(), std::move(reporter));
}
