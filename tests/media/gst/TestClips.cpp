/*
 * Makes media clips with ffmpeg on demand in one temporary folder, made on first use and removed
 * with its contents when the program exits. Path makes each clip name only once under a mutex,
 * then returns the cached path, or the cached empty string after a failure.
 */
#include "TestClips.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace {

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

ClipFolder& Clips() {
    static ClipFolder folder;
    return folder;
}

} // namespace

const std::string& TestClips::Folder() {
    return Clips().path;
}

std::string TestClips::Path(const TestClip& clip) {
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    std::lock_guard lock(mutex);
    if (auto it = made.find(clip.name); it != made.end())
        return it->second;
    const std::string path = Folder() + "/" + clip.name;
    const std::string command =
        std::string("ffmpeg -nostdin -v error -y ") + clip.ffmpegArgs + " '" + path + "'";
    // A clip counts as made only when ffmpeg exits with status 0 and the file exists.
    const bool ok = std::system(command.c_str()) == 0 && std::filesystem::exists(path);
    return made[clip.name] = ok ? path : std::string();
}

std::string TestClips::Make(const std::string& name, const std::string& bytes) {
    const std::string path = Folder() + "/" + name;
    // Writes the given bytes without caching, replacing any earlier file of that name.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
