// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/EventClip.h"

#include "base/AsciiCase.h"

#include <array>
#include <string>
#include <sys/stat.h>

namespace {

bool IsEventFolder(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kFolders = {"Event", "EMR", "RO", "Locked"};
    for (std::string_view folder : kFolders)
        if (SameLettersAnyCase(name, folder))
            return true;
    return false;
}

// The name of the folder `levels` above the file (1: the folder it lies in), or nothing.
std::string_view FolderAbove(std::string_view path, int levels) {
    std::size_t end = path.rfind('/');
    for (int level = 1; end != std::string_view::npos && end > 0; ++level) {
        const std::size_t start = path.rfind('/', end - 1);
        const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
        if (level == levels)
            return path.substr(from, end - from);
        if (start == std::string_view::npos)
            break;
        end = start;
    }
    return {};
}

// A camera that locks a clip where it lies sets the card's read-only mark on it, which a
// FAT card shows as a file nobody may write.
bool IsMarkedReadOnly(std::string_view path) {
    struct stat info {};
    if (path.empty() || ::stat(std::string(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

bool IsEventClip(std::string_view path) {
    // The movie's own folder, or the one above it (a lens folder's): a folder further up
    // named so is the user's own, not the camera's.
    return IsEventFolder(FolderAbove(path, 1)) || IsEventFolder(FolderAbove(path, 2)) ||
           IsMarkedReadOnly(path);
}

std::string ItemRemarks(bool eventClip, const std::string& channelRemarks) {
    if (!eventClip)
        return channelRemarks;
    return channelRemarks.empty() ? std::string("Event") : "Event " + channelRemarks;
}
