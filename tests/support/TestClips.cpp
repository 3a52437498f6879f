// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestClips.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <unistd.h>

namespace {

// The per-process clip folder, removed with its contents when the static holding it is destroyed
// at exit.
struct ClipFolder {
    std::string path;
    ClipFolder() {
        char pattern[] = "/tmp/rovana-media-clips.XXXXXX";
        if (const char* made = mkdtemp(pattern))
            path = made;
    }
    ~ClipFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Made on the first call, so the folder exists only once a test asks for it.
ClipFolder& Clips() {
    static ClipFolder folder;
    return folder;
}

} // namespace

const std::string& TestClips::Folder() {
    return Clips().path;
}

// Results are cached by clip name under a mutex; a failure is cached as empty, so ffmpeg is not
// tried again for that name, and two clips with one name share an entry.
std::string TestClips::Path(const TestClip& clip) {
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    std::lock_guard lock(mutex);
    if (auto it = made.find(clip.name); it != made.end())
        return it->second;
    const std::string path = Folder() + "/" + clip.name;
    const std::string command =
        std::string("ffmpeg -nostdin -v error -y ") + clip.ffmpegArgs + " '" + path + "'";
    // Counts as made only when ffmpeg exits with 0 and the file is there.
    const bool ok = std::system(command.c_str()) == 0 && std::filesystem::exists(path);
    return made[clip.name] = ok ? path : std::string();
}

std::string TestClips::CameraMovie(const TestClip& clip) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // Kept across test programs, one folder per user id, and never removed here.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rovana-camera-movies-" + std::to_string(::getuid()));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    char key[17];
    // A hash of ffmpegArgs as 16 hex digits goes into the name, so changed arguments make a new
    // file, e.g. walk.MOV becomes walk-<key>.MOV.
    std::snprintf(key, sizeof key, "%016zx", std::hash<std::string>{}(clip.ffmpegArgs));
    const std::filesystem::path name(clip.name);
    const std::filesystem::path path =
        folder / (name.stem().string() + "-" + key + name.extension().string());
    if (std::filesystem::exists(path, ec))
        return path.string();
    // Made under a name of its own and renamed, so a test program that runs at the same time
    // never reads half a movie.
    const std::filesystem::path part = path.string() + ".part" + std::to_string(::getpid());
    // Only the exact extension .mp4 picks the mp4 muxer; anything else, .MP4 included, gets mov.
    const std::string command = std::string("ffmpeg -nostdin -v error -y ") + clip.ffmpegArgs + " -f " +
                                (name.extension() == ".mp4" ? "mp4" : "mov") + " '" + part.string() + "'";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(part, ec)) {
        std::filesystem::remove(part, ec);
        return {};
    }
    std::filesystem::rename(part, path, ec);
    return ec ? std::string() : path.string();
}

// Needs the 2 s full-HD clip to exceed kHead (204800 bytes), then writes its first 204800 bytes as
// cut_short.MOV in the clip folder.
std::string TestClips::CutShortMovie() {
    static const TestClip fullHd{"full_hd.MOV",
                                 "-f lavfi -i testsrc2=size=1920x1080:rate=30:duration=2 "
                                 "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -f mov",
                                 1920, 1080};
    constexpr std::size_t kHead = 200 * 1024;
    const std::string whole = Path(fullHd);
    if (whole.empty() || std::filesystem::file_size(whole) <= kHead)
        return {};
    std::ifstream in(whole, std::ios::binary);
    std::string head(kHead, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return Make("cut_short.MOV", head);
}

// Overwrites any file of that name and returns the path without checking the write.
std::string TestClips::Make(const std::string& name, const std::string& bytes) {
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
