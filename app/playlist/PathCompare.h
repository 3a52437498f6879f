// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The file a path names, as the file system knows it: its device and inode. Two paths
// with the same identity are one file, whatever their spelling: a hard link, a symbolic
// link, "//" or "/./" in the path, or another case of the name on a card whose file
// system ignores case.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& id) const noexcept {
        return static_cast<std::size_t>(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

// The identity of the file that path names (links followed); none when nothing is there,
// it cannot be reached, or the path holds a NUL (no file has such a name).
std::optional<FileIdentity> IdentifyFile(std::string_view path);

// True when two paths name the same movie: byte for byte the same path, or both name an
// existing file and it is the same one. Letter case is never folded: here two names
// that differ only in case are two files, unless the file system says otherwise.
bool PathsNameSameFile(std::string_view a, std::string_view b);
