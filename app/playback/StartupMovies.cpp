// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playback/StartupMovies.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The error_code overload makes a path that cannot be examined count as no folder instead of
// throwing.
bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The movies directly inside folder, in name order.
std::vector<fs::path> MoviesIn(const fs::path& folder) {
    std::vector<fs::path> movies;
    std::error_code error;
    // An error opening or advancing the listing ends the loop and keeps the movies found so far;
    // an entry whose type cannot be read is passed over.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        // Only regular files with a movie extension count, so subfolders and other entries are
        // left out here.
        if (it->is_regular_file(typeError) && HasMovieExtension(it->path().filename().string()))
            movies.push_back(it->path());
    }
    // fs::path compares element by element, which within one folder is name order.
    std::sort(movies.begin(), movies.end());
    return movies;
}

std::vector<fs::path> SubfoldersOf(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (IsDirectory(it->path()))
            folders.push_back(it->path());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// A camera keeps its movies in numbered folders under DCIM (DCIM/100MEDIA, DCIM/101MEDIA).
std::vector<fs::path> MoviesOfDcim(const fs::path& dcim) {
    // Movies lying loose in DCIM come first, then each numbered folder's in folder-name order;
    // only one level below DCIM is searched.
    std::vector<fs::path> movies = MoviesIn(dcim);
    for (const fs::path& folder : SubfoldersOf(dcim)) {
        std::vector<fs::path> inside = MoviesIn(folder);
        movies.insert(movies.end(), inside.begin(), inside.end());
    }
    return movies;
}

std::vector<fs::path> MoviesOfFolder(const fs::path& folder) {
    // A folder holding DCIM is tested before the folder's own name, so a card root is always read
    // through its DCIM.
    if (IsDirectory(folder / "DCIM"))
        return MoviesOfDcim(folder / "DCIM");
    if (folder.filename() == "DCIM")
        return MoviesOfDcim(folder);
    return MoviesIn(folder);
}

} // namespace

bool HasMovieExtension(const std::string& name) {
    // The extension is everything after the last dot: "clip.tar.MP4" gives "mp4", and a name
    // without a dot has none.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : {"mov", "mp4", "avi", "wmv", "mkv", "ts", "m4v", "3gp"})
        if (extension == known)
            return true;
    return false;
}

std::vector<std::string> CollectStartupMovies(const std::vector<std::string>& arguments, std::FILE* errors) {
    std::vector<std::string> movies;
    for (const std::string& argument : arguments) {
        std::error_code error;
        // A relative argument is resolved against the working directory and ".." steps are folded
        // away, e.g. "a/../b.mp4" becomes the working directory's b.mp4.
        const fs::path path = fs::absolute(argument, error).lexically_normal();
        // An empty argument counts as missing; with a null errors stream the argument is skipped
        // without a message.
        if (error || argument.empty() || !fs::exists(path, error)) {
            if (errors)
                std::fprintf(errors, "rovana: %s: no such file or folder\n", argument.c_str());
            continue;
        }
        if (IsDirectory(path)) {
            for (const fs::path& movie : MoviesOfFolder(path))
                movies.push_back(movie.string());
        } else {
            // A file named directly is kept whatever its extension; only files found inside
            // folders are filtered by HasMovieExtension.
            movies.push_back(path.string());
        }
    }
    return movies;
}
