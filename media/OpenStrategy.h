// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MediaSession.h"

#include <string>
#include <vector>

// How the engine opens a movie, as decisions over the media port.

// The first decodable video stream and the first decodable audio stream are played; further
// streams of a kind, subtitles and data are not. A stream that cannot be decoded is passed
// over, so a movie whose other streams play still opens.
bool ChooseStream(const MediaStream& stream, const std::vector<MediaStream>& taken);

// Opening is tried at most this often, each time in a new session.
inline constexpr int kOpenAttempts = 2;

// Whether a failed open is worth another try: not when the file itself is at fault (read the
// same way, it fails the same way), but after a time-out or a failure of the back end.
bool ShouldTryAgain(MediaError error);

// A file:// URI for a path, absolute against the current directory, every byte outside the
// unreserved set and "/" percent-encoded (so spaces, "#", "%" and non-ASCII names survive).
std::string ToFileUri(const std::string& path);

// What played of the streams: the first played video (its size and frame rate) and
// whether any audio plays.
struct PlayedStreams {
    bool video = false;
    bool audio = false;
    MediaStream picture; // the played video stream, when there is one
};
PlayedStreams FindPlayedStreams(const std::vector<MediaStream>& streams);
