// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/MovieRepair.h"

#include "repair/BackgroundCopy.h"
#include "repair/CutShortMovie.h"
#include "repair/MdatWalk.h"
#include "repair/MovieIndex.h"
#include "repair/NewMovieFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// The part of the data a quick match reads.
constexpr std::uint64_t kMatchSpan = 8 << 20;

std::string Lower(std::string text) {
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

// Everything the walk needs, read and checked.
struct Inputs {
    CFileSource brokenFile;
    CutShortLayout layout;
    ReferenceMovie reference;
    explicit Inputs(const std::string& broken) : brokenFile(broken) {}
};

bool OpenInputs(Inputs& in, const std::string& brokenPath, const std::string& referencePath,
                std::string* reason) {
    if (!in.brokenFile.IsOpen()) {
        *reason = brokenPath + ": " + std::strerror(in.brokenFile.Error());
        return false;
    }
    const MovieShape shape = ExamineMovie(in.brokenFile, &in.layout);
    if (shape != MovieShape::kCutShort) {
        *reason = brokenPath + ": " + ShapeRefusal(shape);
        return false;
    }
    const CFileSource referenceFile(referencePath);
    if (!referenceFile.IsOpen()) {
        *reason = "reference " + referencePath + ": " + std::strerror(referenceFile.Error());
        return false;
    }
    std::string why;
    if (!ReadReferenceMovie(referenceFile, &in.reference, &why)) {
        *reason = "reference " + referencePath + ": " + why;
        return false;
    }
    return true;
}

bool AllZero(const IByteSource& source, std::uint64_t from, std::uint64_t to) {
    std::uint8_t block[4096];
    for (std::uint64_t at = from; at < to;) {
        const std::size_t n =
            source.Read(at, block, static_cast<std::size_t>(std::min<std::uint64_t>(to - at, 4096)));
        if (n == 0)
            return true;
        for (std::size_t i = 0; i < n; ++i)
            if (block[i])
                return false;
        at += n;
    }
    return true;
}

// Whether what the walk found is this reference's kind of movie; reason says why not.
bool JudgeWalk(const ReferenceMovie& reference, const FoundSamples& found, const WalkOutcome& outcome,
               const IByteSource& source, std::uint64_t end, std::string* reason, std::string* note) {
    const std::string kind = reference.Describe();
    if (outcome.stop == WalkStop::kMismatch) {
        *reason = "the movie's pictures have other settings than the reference's (" + kind + ")";
        return false;
    }
    if (found.video.empty()) {
        *reason = "no picture of the reference's kind (" + kind + ") at the start of the movie's data";
        return false;
    }
    if (outcome.stop == WalkStop::kUnrecognized && !AllZero(source, outcome.at, end)) {
        const auto keys =
            std::count_if(found.video.begin(), found.video.end(), [](auto& s) { return s.key; });
        if (keys < 2) {
            *reason = "the movie's data is not what the reference (" + kind + ") describes from byte " +
                      std::to_string(outcome.at) + " on";
            return false;
        }
        *note = "the data from byte " + std::to_string(outcome.at) + " on is not movie data and was left out";
    }
    if (reference.audio && found.video.size() > 30) {
        const ReferenceTrack& audio = *reference.audio;
        const std::uint64_t samples =
            audio.audio == AudioFormat::kPcm ? found.pcmSamples : found.aacSizes.size();
        if (samples == 0) {
            *reason = "no audio of the reference's kind (" + kind + ") among the pictures";
            return false;
        }
        // A camera writes audio and video close together, a chunk of each at most apart.
        // Audio that drifts from the pictures further than that runs at another rate.
        const double audioSeconds = double(samples) * audio.sampleDelta / audio.timescale;
        const double videoSeconds =
            double(found.video.size()) * reference.video.sampleDelta / reference.video.timescale;
        const double allowed = 0.5 + std::max(audio.maxChunkSeconds, reference.video.maxChunkSeconds);
        if (std::abs(audioSeconds - videoSeconds) > allowed) {
            *reason =
                "the movie's audio does not keep time with its pictures under the reference's settings (" +
                kind + "): another sample rate?";
            return false;
        }
    }
    return true;
}

} // namespace

bool ReferenceMatches(const std::string& broken, const std::string& referencePath, std::string* reason) {
    Inputs in(broken);
    if (!OpenInputs(in, broken, referencePath, reason))
        return false;
    CMdatWalker walker(in.reference);
    if (!walker.IsReady()) {
        *reason = "no AAC decoder";
        return false;
    }
    const CWindowedSource source(in.brokenFile);
    const std::uint64_t end =
        std::min(in.layout.dataEnd, std::min(in.brokenFile.Size(), in.layout.dataBegin + kMatchSpan));
    FoundSamples found;
    WalkOutcome outcome = walker.Walk(source, in.layout.dataBegin, end, &found);
    std::string note;
    return JudgeWalk(in.reference, found, outcome, source, end, reason, &note);
}

RepairReport RepairMovie(const std::string& broken, const std::string& referencePath, const std::string& out,
                         const RepairOptions& options) {
    RepairReport report;
    Inputs in(broken);
    if (!OpenInputs(in, broken, referencePath, &report.reason))
        return report;
    CMdatWalker walker(in.reference);
    if (!walker.IsReady()) {
        report.reason = "FFmpeg's AAC decoder cannot be opened";
        return report;
    }
    const std::uint64_t end = std::min(in.layout.dataEnd, in.brokenFile.Size());
    const std::uint64_t begin = in.layout.dataBegin;
    const std::uint64_t span = std::max<std::uint64_t>(1, end - begin);

    CNewMovieFile file(out);
    if (!file.IsOpen()) {
        report.reason = out + ": " +
                        (file.Error() == EEXIST ? std::string("a file of that name exists already")
                                                : std::string(std::strerror(file.Error())));
        return report;
    }
    // The file type, then the media data's header: its size is known once the walk is done,
    // and its form (32 or 64 bits) from the most the data can hold.
    const std::vector<std::uint8_t>& ftyp = in.layout.ftyp.empty() ? in.reference.ftyp : in.layout.ftyp;
    const std::uint64_t headerSize = span + 8 > 0xFFFFFFFFu ? 16 : 8;
    std::uint8_t header[16] = {0, 0, 0, 1, 'm', 'd', 'a', 't'};
    // Padding (a free box) puts the data at the same place within a page as in the cut file:
    // the kernel then copies whole pages, a fifth faster.
    constexpr std::uint64_t kPage = 4096;
    const std::uint64_t before = ftyp.size() + 8 + headerSize;
    const std::uint64_t padding = (begin % kPage + kPage - before % kPage) % kPage;
    std::vector<std::uint8_t> freeBox(static_cast<std::size_t>(8 + padding), 0);
    freeBox[2] = std::uint8_t((8 + padding) >> 8);
    freeBox[3] = std::uint8_t(8 + padding);
    std::memcpy(freeBox.data() + 4, "free", 4);
    const std::uint64_t headerAt = ftyp.size() + freeBox.size();
    if (!file.Write(ftyp.data(), ftyp.size()) || !file.Write(freeBox.data(), freeBox.size()) ||
        !file.Write(header, headerSize)) {
        report.reason = out + ": " + std::strerror(file.Error());
        return report;
    }

    // The copy runs to the data's end on its own thread while the walk reads the samples.
    CBackgroundCopy copy(file, in.brokenFile.Descriptor(), begin, end, options.cancel);
    WalkControl control;
    control.cancel = options.cancel;
    control.progress = [&](std::uint64_t done, std::uint64_t) {
        if (options.progress)
            options.progress(0.9 * double(done) / double(span));
    };
    const CWindowedSource source(in.brokenFile);
    FoundSamples found;
    const WalkOutcome outcome = walker.Walk(source, begin, end, &found, control);
    if (outcome.stop == WalkStop::kCancelled) {
        report.cancelled = true;
        report.reason = "cancelled";
        return report;
    }
    if (!JudgeWalk(in.reference, found, outcome, source, end, &report.reason, &report.note))
        return report;
    TrimAudioToVideo(in.reference, &found);

    const bool copied = copy.Finish(found.end, [&](std::uint64_t at) {
        if (options.progress)
            options.progress(0.9 + 0.1 * double(at - begin) / double(span));
    });
    const std::uint64_t boxSize = found.end - found.begin + headerSize;
    if (headerSize == 16) {
        for (int i = 0; i < 8; ++i)
            header[8 + i] = std::uint8_t(boxSize >> (56 - 8 * i));
    } else {
        for (int i = 0; i < 4; ++i)
            header[i] = std::uint8_t(boxSize >> (24 - 8 * i));
    }
    const std::int64_t shift = std::int64_t(headerAt + headerSize) - std::int64_t(found.begin);
    const std::vector<std::uint8_t> index = BuildMovieIndex(in.reference, found, shift);
    const bool written = copied && file.Write(index.data(), index.size()) &&
                         file.WriteAt(headerAt, header, headerSize) && file.Commit();
    if (!written) {
        report.cancelled = file.Error() == ECANCELED;
        report.reason = report.cancelled ? "cancelled" : out + ": " + std::strerror(file.Error());
        return report;
    }
    report.ok = true;
    report.pictures = found.video.size();
    report.keyPictures = std::count_if(found.video.begin(), found.video.end(), [](auto& s) { return s.key; });
    report.audioSamples = in.reference.audio && in.reference.audio->audio == AudioFormat::kPcm
                              ? found.pcmSamples
                              : found.aacSizes.size();
    report.gpsBlocks = found.gps.size();
    report.seconds =
        double(found.video.size()) * in.reference.video.sampleDelta / in.reference.video.timescale;
    if (options.progress)
        options.progress(1.0);
    return report;
}

std::vector<std::string> ReferenceCandidates(const std::string& broken) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path brokenPath(broken);
    const std::string extension = Lower(brokenPath.extension().string());
    fs::path folder = brokenPath.parent_path();
    if (folder.empty())
        folder = ".";
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
        const fs::path& path = it->path();
        if (Lower(path.extension().string()) != extension || !it->is_regular_file(ec) ||
            path.filename() == brokenPath.filename())
            continue;
        names.push_back(path.filename().string());
    }
    std::sort(names.begin(), names.end());
    // Nearest in name order first, the one before ahead of the one after: the clip that
    // ended just before the cut one was recorded with the same settings.
    const std::string own = brokenPath.filename().string();
    const auto split = std::lower_bound(names.begin(), names.end(), own) - names.begin();
    std::vector<std::string> order;
    for (std::ptrdiff_t step = 0; order.size() < names.size(); ++step) {
        const std::ptrdiff_t before = split - 1 - step, after = split + step;
        if (before >= 0)
            order.push_back((folder / names[std::size_t(before)]).string());
        if (after < std::ptrdiff_t(names.size()))
            order.push_back((folder / names[std::size_t(after)]).string());
    }
    return order;
}

std::string ChooseReference(const std::string& broken, std::string* reason) {
    constexpr std::size_t kMaxTries = 24;
    const std::vector<std::string> candidates = ReferenceCandidates(broken);
    std::string firstReason;
    for (std::size_t i = 0; i < candidates.size() && i < kMaxTries; ++i) {
        std::string why;
        if (ReferenceMatches(broken, candidates[i], &why))
            return candidates[i];
        if (firstReason.empty())
            firstReason = why;
    }
    *reason = candidates.empty() ? "no other movie with its extension in its folder to take as the reference"
                                 : "no movie in its folder matches it: " + firstReason;
    return {};
}

std::string RepairedMovieName(const std::string& broken) {
    const std::size_t slash = broken.rfind('/');
    const std::size_t dot = broken.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return broken + "-repaired";
    return broken.substr(0, dot) + "-repaired" + broken.substr(dot);
}
