// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/MovieRepair.h"

#include "mp4/CutShortMovie.h"
#include "repair/BackgroundCopy.h"
#include "repair/CopyDecodeCheck.h"
#include "repair/CutMoviePictures.h"
#include "repair/MdatWalk.h"
#include "repair/MovieIndex.h"
#include "repair/NewMovieFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

// The part of the data a quick match reads.
constexpr std::uint64_t kMatchSpan = 8 << 20;

std::string Lower(std::string text) {
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

// The reason a shape that cannot be repaired gives the user.
std::string ShapeRefusal(MovieShape shape) {
    switch (shape) {
    case MovieShape::kCutShort:
        return {};
    case MovieShape::kWhole:
        return "it is a whole movie with its index; there is nothing to repair";
    case MovieShape::kEmpty:
        return "the file is empty";
    case MovieShape::kNotAMovie:
        break;
    }
    return "it is not a movie (no media data box where a movie has one)";
}

// The cut movie, read and checked: its layout and what its data says of its pictures.
struct CutMovie {
    CFileBytes file;
    CutShortLayout layout;
    std::optional<CutMoviePictures> pictures;
    explicit CutMovie(const std::string& path) : file(path) {}
};

bool OpenCutMovie(CutMovie& cut, const std::string& path, std::string* reason) {
    if (!cut.file.IsOpen()) {
        *reason = path + ": " + std::strerror(cut.file.Error());
        return false;
    }
    const MovieShape shape = ExamineMovie(cut.file, &cut.layout);
    if (shape != MovieShape::kCutShort) {
        *reason = path + ": " + ShapeRefusal(shape);
        return false;
    }
    cut.pictures = FindCutMoviePictures(cut.file, cut.layout.dataBegin, cut.layout.dataEnd);
    return true;
}

// Everything the walk needs, read and checked.
struct Inputs {
    CutMovie cut;
    CFileBytes& brokenFile;
    CutShortLayout& layout;
    ReferenceMovie reference;
    explicit Inputs(const std::string& broken) : cut(broken), brokenFile(cut.file), layout(cut.layout) {}
};

// Whether the reference's pictures are those the cut movie's data holds: same codec, same
// frame. A copy that took another's would play as coloured noise.
bool SamePictures(const ReferenceMovie& reference, const CutMoviePictures& pictures, std::string* reason) {
    const SequenceFields& theirs = reference.video.frame;
    if (reference.video.codec == pictures.codec && theirs.SameFrameAs(pictures.frame))
        return true;
    *reason = "the reference's pictures (" + DescribePictures(reference.video.codec, theirs) +
              ") have other settings than the movie's (" + DescribePictures(pictures.codec, pictures.frame) +
              ")";
    return false;
}

bool OpenInputs(Inputs& in, const std::string& brokenPath, const std::string& referencePath,
                std::string* reason) {
    if (!OpenCutMovie(in.cut, brokenPath, reason))
        return false;
    const CFileBytes referenceFile(referencePath);
    if (!referenceFile.IsOpen()) {
        *reason = "reference " + referencePath + ": " + std::strerror(referenceFile.Error());
        return false;
    }
    std::string why;
    if (!ReadReferenceMovie(referenceFile, &in.reference, &why)) {
        *reason = "reference " + referencePath + ": " + why;
        return false;
    }
    if (in.cut.pictures && !SamePictures(in.reference, *in.cut.pictures, &why)) {
        *reason = "reference " + referencePath + ": " + why;
        return false;
    }
    return true;
}

// The usual sample rates, for naming the rate a movie's sound seems to run at.
std::uint32_t NearestSampleRate(double rate) {
    constexpr std::uint32_t kRates[] = {8000,  11025, 12000, 16000, 22050, 24000,
                                        32000, 44100, 48000, 88200, 96000};
    std::uint32_t best = kRates[0];
    for (std::uint32_t r : kRates)
        if (std::abs(rate - r) < std::abs(rate - best))
            best = r;
    return best;
}

// How far the sound runs ahead of the pictures and behind them, in file order, under the
// reference's settings. A camera writes them a chunk of each apart at most, so at the
// right rate the gap only swings within a chunk; at another it grows with every second.
double SoundGapSwing(const ReferenceMovie& reference, const FoundSamples& found) {
    const ReferenceTrack& video = reference.video;
    const ReferenceTrack& audio = *reference.audio;
    double videoSeconds = 0, audioSeconds = 0, least = 0, most = 0;
    for (const FoundChunk& chunk : found.chunks) {
        if (chunk.track == TrackId::kVideo) {
            videoSeconds += double(chunk.count) * video.sampleDelta / video.timescale;
        } else {
            audioSeconds += double(chunk.count) * audio.sampleDelta / audio.timescale;
        }
        least = std::min(least, audioSeconds - videoSeconds);
        most = std::max(most, audioSeconds - videoSeconds);
    }
    return most - least;
}

bool AllZero(const CByteSource& source, std::uint64_t from, std::uint64_t to) {
    std::uint8_t block[4096];
    for (std::uint64_t at = from; at < to;) {
        const std::size_t n =
            source.ReadUpTo(at, block, static_cast<std::size_t>(std::min<std::uint64_t>(to - at, 4096)));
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
               const CByteSource& source, std::uint64_t end, std::string* reason, std::string* note) {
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
        // A chunk of each either way, and a picture's time for the start the muxer gives each.
        const double swingAllowed = audio.maxChunkSeconds + reference.video.maxChunkSeconds +
                                    2.0 * reference.video.sampleDelta / reference.video.timescale;
        if (std::abs(audioSeconds - videoSeconds) > allowed ||
            SoundGapSwing(reference, found) > swingAllowed) {
            const std::uint32_t seems = NearestSampleRate(audio.sampleRate * audioSeconds / videoSeconds);
            *reason =
                "the movie's audio does not keep time with its pictures under the reference's settings (" +
                kind + "): another sample rate?";
            if (seems != audio.sampleRate)
                *reason += " (it seems to run at " + std::to_string(seems) + " Hz)";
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
    const CWindowedBytes source(in.brokenFile);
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
    const CWindowedBytes source(in.brokenFile);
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
    const bool written =
        copied && file.Write(index.data(), index.size()) && file.WriteAt(headerAt, header, headerSize);
    if (!written) {
        report.cancelled = file.Error() == ECANCELED;
        report.reason = report.cancelled ? "cancelled" : out + ": " + std::strerror(file.Error());
        return report;
    }
    // Read back as a player will before it takes its name; a copy that does not decode goes
    // with the temporary file.
    if (!CopyDecodes(file.TemporaryPath(), &report.reason))
        return report;
    if (!file.Commit()) {
        report.reason = out + ": " + std::strerror(file.Error());
        return report;
    }
    report.ok = true;
    if (!in.cut.pictures) {
        const std::string unchecked = "the movie's data holds no parameter sets to check the reference's "
                                      "picture size against; the copy takes the reference's (" +
                                      in.reference.Describe() + ")";
        report.note = report.note.empty() ? unchecked : report.note + "; " + unchecked;
    }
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
    CutMovie cut(broken);
    if (!OpenCutMovie(cut, broken, reason))
        return {};
    // Without the size the data's own sets give, any movie of the codec would seem to fit;
    // the one taken might be of another size and the copy noise.
    if (!cut.pictures) {
        *reason =
            "the size of its pictures cannot be told from its data (it holds no parameter sets), so no "
            "movie beside it is taken as the reference on a guess (rovana-repair --reference GOOD uses a "
            "whole movie of the same camera and settings)";
        return {};
    }
    const std::vector<std::string> candidates = ReferenceCandidates(broken);
    std::string firstReason;
    for (std::size_t i = 0; i < candidates.size() && i < kMaxTries; ++i) {
        std::string why;
        if (ReferenceMatches(broken, candidates[i], &why))
            return candidates[i];
        // "reference PATH: why" when the reference itself would not open: the name says it.
        const std::string own = "reference " + candidates[i] + ": ";
        if (why.rfind(own, 0) == 0)
            why.erase(0, own.size());
        if (firstReason.empty())
            firstReason = std::filesystem::path(candidates[i]).filename().string() + ": " + why;
    }
    std::string folder = std::filesystem::path(broken).parent_path().string();
    *reason = "no whole movie of the same camera (" +
              DescribePictures(cut.pictures->codec, cut.pictures->frame) + ") in " +
              (folder.empty() ? std::string(".") : folder) + " to take as the reference";
    if (!firstReason.empty())
        *reason += " (" + firstReason + ")";
    return {};
}

std::string RepairedMovieName(const std::string& broken) {
    const std::size_t slash = broken.rfind('/');
    const std::size_t dot = broken.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return broken + "-repaired";
    return broken.substr(0, dot) + "-repaired" + broken.substr(dot);
}
