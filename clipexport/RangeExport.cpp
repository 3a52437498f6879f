// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipexport/RangeExport.h"

#include "clipexport/RangeTrack.h"
#include "gps/export/TrackExport.h"
#include "repair/NewMovieFile.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the part after the last slash, or the whole path when it has none; it names files in
// messages and each GPX part.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Uses lstat, so a symbolic link at the name counts as taken even when it points nowhere.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

// A dot counts as an extension only after the last slash and not as that name's first character:
// "a/clip.mp4" gives "a/clip.gpx", while "a/.hidden" and "a.b/clip" keep their whole name and gain
// ".gpx".
std::string GpxPathOf(const std::string& moviePath) {
    const std::size_t slash = moviePath.rfind('/');
    const std::size_t dot = moviePath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? moviePath.substr(0, dot) : moviePath) + ".gpx";
}

RangeExportResult ExportRange(const RangeExportRequest& request) {
    RangeExportResult result;
    const std::string gpxPath = GpxPathOf(request.target);
    // Both names are checked before the movies are read, so a taken name is reported without the
    // work of planning.
    for (const std::string& path : {request.target, gpxPath})
        if (Exists(path)) {
            result.message = NameOf(path) + " exists already; it is not replaced. Choose another name.";
            return result;
        }
    const RemuxPlan plan = PlanRemux(request.pieces);
    // A plan with a problem, such as movies that cannot be joined, stops here with its message
    // before any track is loaded.
    if (!plan.problem.empty()) {
        result.message = plan.problem;
        return result;
    }

    // The fixes of each piece as the movie will hold it: from its key frame on.
    std::vector<std::shared_ptr<const CGpsTrack>> tracks;
    std::vector<ExportPart> parts;
    std::vector<const CGpsTrack*> inMovie;
    for (std::size_t p = 0; p < plan.pieces.size(); ++p) {
        const ClipPiece& piece = plan.pieces[p];
        // With no loader set, whole stays empty; TrackWithin then gives an empty track and the
        // piece adds no fixes.
        CGpsTrack whole;
        if (request.loadTrack)
            request.loadTrack(whole, piece.path);
        // plan.pieces and plan.movieSeconds share indexes, and the plan's In (already moved to its
        // key frame) is used, so the fixes match what the movie will hold.
        auto within = TrackWithin(whole, plan.movieSeconds[p], piece.inSeconds, piece.outSeconds);
        if (within->count > 0) {
            parts.push_back({NameOf(piece.path), within.get()});
            inMovie.push_back(within.get());
        }
        // Every track is kept here because parts and inMovie hold raw pointers into them until the
        // GPX text and the gps0 boxes are built.
        tracks.push_back(std::move(within));
        // The length adds up the planned pieces, with their key-frame Ins, not the stretches asked
        // for.
        result.seconds += piece.outSeconds - piece.inSeconds;
    }
    result.fixes = CountExportedFixes(parts);
    const std::string gpx = result.fixes > 0 ? TrackExportText(parts, ExportFormat::Gpx) : std::string();

    // The GPX is written with the movie and named right after it: one without the other
    // would pass for the whole export.
    std::unique_ptr<CNewMovieFile> gpxFile;
    RemuxOptions options;
    options.progress = request.progress;
    options.cancel = request.cancel;
    options.trailingBoxes = Gps0Boxes(inMovie);
    std::string gpxProblem;
    // WriteRemux calls this once the movie is complete under its temporary name; when the GPX
    // cannot be written, returning false stops the export and removes the movie.
    options.beforeCommit = [&] {
        if (gpx.empty())
            return true;
        gpxFile = std::make_unique<CNewMovieFile>(gpxPath);
        if (!gpxFile->Write(gpx.data(), gpx.size())) {
            gpxProblem = "Cannot write " + gpxPath + ": " + std::strerror(gpxFile->Error());
            return false;
        }
        // A cancel that arrives while the GPX is written still stops the export at this last
        // point.
        return !(request.cancel && request.cancel->load());
    };
    const RemuxResult movie = WriteRemux(plan, request.target, options);
    if (movie.outcome != RemuxOutcome::kWritten) {
        // When the GPX failed, its problem becomes the message and the result does not count as
        // cancelled, whatever outcome WriteRemux reports.
        result.cancelled = movie.outcome == RemuxOutcome::kCancelled && gpxProblem.empty();
        result.message = gpxProblem.empty() ? movie.message : gpxProblem;
        return result;
    }
    // The movie already has its name here; when the GPX cannot take its own, the movie is removed
    // so that neither file stays.
    if (gpxFile && !gpxFile->Commit()) {
        // Only the movie just made goes: the name is new, nobody else's file.
        ::unlink(request.target.c_str());
        result.message = "Cannot write " + gpxPath + ": " + std::strerror(gpxFile->Error());
        return result;
    }
    result.written = true;
    // gpxPath stays empty when the range holds no fix, as no GPX was made then.
    result.gpxPath = gpx.empty() ? std::string() : gpxPath;
    return result;
}
