// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapPageFolder.h"

#include "base/ProgramFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes each prefix that ends before a slash, then the whole path, all with mode 0700; for "/a/b"
// it makes "/a" and then "/a/b". The root alone is never made because end starts at 1. EEXIST is
// tolerated at every step, so the final stat is what proves the path is a folder and not a file.
bool MakeFolders(const std::string& path) {
    for (std::size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '/')
            continue;
        if (mkdir(path.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string LinkTarget(const std::string& link) {
    char target[4096];
    // readlink does not end the text with a null, so the string is built from the returned length.
    // A failed read gives an empty string, which never equals a skin folder.
    const ssize_t n = readlink(link.c_str(), target, sizeof target);
    return n < 0 ? std::string() : std::string(target, std::size_t(n));
}

} // namespace

std::string UserCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Only absolute values are used: a relative XDG_CACHE_HOME falls through to HOME.
    if (cache && cache[0] == '/')
        return std::string(cache) + "/rovana";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache/rovana";
    return {};
}

bool PrepareMapPageFolder(const std::string& folder, const std::string& skinFolder) {
    if (folder.empty() || !MakeFolders(folder))
        return false;
    const std::string link = folder + "/Skin";
    struct stat st;
    // lstat looks at the link itself rather than where it leads, so a dangling link still counts
    // as a link and can be replaced.
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode))
            return false;
        if (LinkTarget(link) == skinFolder)
            return true;
        // ENOENT is accepted because the link may already have been removed since the lstat.
        if (unlink(link.c_str()) != 0 && errno != ENOENT)
            return false;
    }
    // Another player starting at the same moment may have made the same link first.
    return symlink(skinFolder.c_str(), link.c_str()) == 0 || LinkTarget(link) == skinFolder;
}

bool ProgramFolderIsUsersOwn(const std::string& folder) {
    const auto startsWith = [&folder](std::string_view prefix) { return folder.starts_with(prefix); };
    if (folder.ends_with("/lib/rovana") || startsWith("/usr/") || startsWith("/opt/"))
        return false;
    struct stat st;
    // Every test must pass. stat follows symlinks, so a linked program folder is judged by its
    // target.
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           access(folder.c_str(), W_OK) == 0;
}

std::string GetMapPageFolder() {
    const std::string program = GetProgramFolder();
    if (program.empty() || ProgramFolderIsUsersOwn(program))
        return program;
    const std::string user = UserCacheFolder();
    // The link in the cache folder leads to the program's own Skin folder.
    return PrepareMapPageFolder(user, program + "/Skin") ? user : program;
}
