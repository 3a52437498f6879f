// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/MovieCreationTime.h"

#include "mp4/BoxWalker.h"
#include "mp4/Bytes.h"

std::optional<std::int64_t> ReadMovieCreationTime(const std::string& path) {
    // Opened without waiting, so that a FIFO named like a movie cannot hang the playlist.
    const CFileBytes bytes(path);
    if (!bytes.IsOpen())
        return std::nullopt;
    // Only headers that fit their parent: a movie cut inside its index has no time to trust.
    const std::optional<Mp4Box> moov = FindBox(bytes, 0, bytes.Size(), FourCc("moov"));
    if (!moov || moov->runsPast)
        return std::nullopt;
    const std::optional<Mp4Box> mvhd = FindChild(bytes, *moov, FourCc("mvhd"));
    if (!mvhd || mvhd->runsPast || mvhd->PayloadSize() < 12)
        return std::nullopt;
    char body[12];
    if (!bytes.ReadAt(mvhd->PayloadOffset(), body, sizeof body))
        return std::nullopt;
    // Version 1 holds 64-bit times after the version and flags, version 0 32-bit ones.
    const std::uint64_t created = body[0] == 1 ? U64Be(body + 4) : U32Be(body + 4);
    if (created == 0 || created > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return static_cast<std::int64_t>(created);
}
