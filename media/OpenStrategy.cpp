// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/OpenStrategy.h"

#include <filesystem>
#include <system_error>

// The caller passes the streams chosen so far in taken. The first decodable stream of each kind is
// accepted, and any later stream of a kind already in taken is refused.
bool ChooseStream(const MediaStream& stream, const std::vector<MediaStream>& taken) {
    if (!stream.decodable || stream.kind == StreamKind::Other)
        return false;
    for (const MediaStream& other : taken)
        if (other.kind == stream.kind)
            return false;
    return true;
}

// None is never retried. Any other error is retried only when IsCausedByTheFile says the file is
// not to blame.
bool ShouldTryAgain(MediaError error) {
    return error != MediaError::None && !IsCausedByTheFile(error);
}

std::string ToFileUri(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // When absolute() fails, the path is used as given. lexically_normal drops "." and ".."
    // segments without touching the disk.
    const std::string full = ec ? path : absolute.lexically_normal().string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : full) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // The high nibble comes first, then the low one; a space (0x20) becomes "%20".
            uri += kHex[c >> 4];
            uri += kHex[c & 0x0F];
        }
    }
    return uri;
}

PlayedStreams FindPlayedStreams(const std::vector<MediaStream>& streams) {
    PlayedStreams played;
    for (const MediaStream& stream : streams) {
        if (!stream.played)
            continue;
        // Only the first played video fills picture, and later played videos are ignored. Any
        // played audio stream sets audio.
        if (stream.kind == StreamKind::Video && !played.video) {
            played.video = true;
            played.picture = stream;
        } else if (stream.kind == StreamKind::Audio) {
            played.audio = true;
        }
    }
    return played;
}
