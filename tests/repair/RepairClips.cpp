// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/repair/RepairClips.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#ifndef ROVANA_TEST_SOURCE_DIR
#error "ROVANA_TEST_SOURCE_DIR names the folder of the repair tests"
#endif

// 640x360 at 30 frames a second for 4 s, a key frame a second, the parameter sets before every
// key frame as cameras write them.
const CameraClip kH264PcmMov{
    "h264_main_pcm.MOV",
    "-f lavfi -i testsrc2=size=640x360:rate=30:duration=4 -f lavfi -i "
    "sine=frequency=440:sample_rate=48000:duration=4 "
    "-ac 2 -c:v libx264 -preset veryfast -profile:v main -bf 0 -g 30 -x264-params repeat-headers=1 "
    "-pix_fmt yuv420p -c:a pcm_s16le -f mov"};
// High profile with two B-frames, so frames are stored out of presentation order and pts is not
// rising in file order; the video settings otherwise match kH264PcmMov, with AAC audio in an MP4.
const CameraClip kH264BFramesAac{
    "h264_high_bframes_aac.mp4",
    "-f lavfi -i testsrc2=size=640x360:rate=30:duration=4 -f lavfi -i "
    "sine=frequency=440:sample_rate=48000:duration=4 "
    "-ac 2 -c:v libx264 -preset veryfast -profile:v high -bf 2 -g 30 -x264-params repeat-headers=1 "
    "-pix_fmt yuv420p -c:a aac -b:a 128k -f mp4"};
// libx265 with keyint=30 gives a key frame each second and repeat-headers keeps the parameter sets
// before each one; the video is tagged hvc1.
const CameraClip kH265Aac{"h265_aac.mp4", "-f lavfi -i testsrc2=size=640x360:rate=30:duration=4 -f lavfi -i "
                                          "sine=frequency=440:sample_rate=48000:duration=4 "
                                          "-ac 2 -c:v libx265 -preset ultrafast -x265-params "
                                          "log-level=error:repeat-headers=1:keyint=30 -tag:v hvc1 "
                                          "-pix_fmt yuv420p -c:a aac -b:a 128k -f mp4"};
// gpsBlocks is true, so Whole first writes a plain movie and then has a script put the GPS blocks
// into it.
const CameraClip kH264AacGps{
    "h264_aac_gps.MOV",
    "-f lavfi -i testsrc2=size=640x360:rate=30:duration=4 -f lavfi -i "
    "sine=frequency=440:sample_rate=48000:duration=4 "
    "-ac 2 -c:v libx264 -preset veryfast -profile:v main -bf 0 -g 30 -x264-params repeat-headers=1 "
    "-pix_fmt yuv420p -c:a aac -b:a 128k -f mov",
    true};

namespace RepairClips {

// Wraps text in single quotes for the shell and turns each embedded quote into '\'' (close,
// escaped quote, reopen), e.g. it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Collects only the command's standard output; standard error reaches the result only when the
// command itself redirects it, as Whole and CutCopy's callers do with 2>&1.
std::string Run(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    // Reads until fread returns 0 at end of output, so output of any length is kept whole.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int raw = ::pclose(pipe);
    if (status)
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// One root folder per process, made on the first call and removed with everything in it when the
// static is destroyed at exit. The same name twice gives the same folder with its contents kept,
// which is what lets Whole reuse a clip.
std::string NewFolder(const std::string& name) {
    static struct Root {
        std::string path;
        Root() {
            char pattern[] = "/tmp/rovana-repair-test.XXXXXX";
            if (const char* made = ::mkdtemp(pattern))
                path = made;
        }
        ~Root() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } root;
    const std::string folder = root.path + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
}

// Returns the existing file when the folder already holds it, so ffmpeg runs once per folder;
// empty when ffmpeg or the GPS script fails.
std::string Whole(const CameraClip& clip, const std::string& folder) {
    const std::string path = folder + "/" + clip.name;
    if (std::filesystem::exists(path))
        return path;
    // A GPS clip is written first to a .plain file, which the script reads to write the real path.
    const std::string plain = clip.gpsBlocks ? path + ".plain" : path;
    int status = 0;
    // The clip's arguments end with -f and a format, so the quoted output path comes last; -y
    // overwrites a leftover file.
    Run("ffmpeg -nostdin -v error -y " + std::string(clip.ffmpegArgs) + " " + Quote(plain) + " 2>&1",
        &status);
    if (status != 0)
        return {};
    if (clip.gpsBlocks) {
        Run("python3 " + Quote(std::string(ROVANA_TEST_SOURCE_DIR) + "/make-gps-clip.py") + " " +
                Quote(plain) + " " + Quote(path) + " 6 2>&1",
            &status);
        // Removed whether or not the script succeeded, so no .plain file is left behind.
        std::filesystem::remove(plain);
        if (status != 0)
            return {};
    }
    return path;
}

// All bytes of the file; empty when it cannot be opened.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Keeps the first min(size, bytes) bytes: for a 1000-byte file, 600 gives a 600-byte copy and 5000
// copies it whole. Returns path without checking the write.
std::string CutCopy(const std::string& whole, std::uint64_t bytes, const std::string& path) {
    std::string data = ReadFile(whole);
    data.resize(std::min<std::size_t>(data.size(), static_cast<std::size_t>(bytes)));
    std::ofstream(path, std::ios::binary) << data;
    return path;
}

// ffprobe prints one CSV line per packet in file order; a failed run gives no packets.
std::vector<ProbedPacket> Packets(const std::string& path) {
    int status = 0;
    const std::string csv = Run(
        "ffprobe -v error -show_entries packet=stream_index,pts,size,pos,flags -of csv=p=0 " + Quote(path),
        &status);
    std::vector<ProbedPacket> packets;
    if (status != 0)
        return packets;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        // stream_index,pts,size,pos,flags
        std::istringstream fields(line);
        std::string field[5];
        for (auto& f : field)
            std::getline(fields, f, ',');
        // Lines without a stream index or byte position are skipped, since a packet needs its
        // place in the file.
        if (field[0].empty() || field[3].empty() || field[3] == "N/A")
            continue;
        ProbedPacket p;
        p.stream = std::stoi(field[0]);
        p.pts = field[1] == "N/A" ? 0 : std::stoll(field[1]);
        p.size = std::stoll(field[2]);
        p.pos = std::stoll(field[3]);
        p.key = field[4].find('K') != std::string::npos;
        packets.push_back(p);
    }
    return packets;
}

} // namespace RepairClips
