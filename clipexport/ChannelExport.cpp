// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipexport/ChannelExport.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A piece's Out this close to its movie's end runs to the end.
constexpr double kEndSlack = 0.05;

// lstat, not stat, so a dangling symbolic link at the path also counts as a taken name.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Everything after the last slash, or the whole path if it has none. Used so that messages show
// only the file name.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ChannelTargetOf(const std::string& target, const std::string& mark) {
    const std::size_t slash = target.rfind('/');
    const std::size_t dot = target.rfind('.');
    // A dot counts only when it comes after the last slash and is not the name's first character.
    // "CLIP.MP4" becomes "CLIP_R.MP4", but "dir/.hidden" becomes "dir/.hidden_R" (dot 4, slash 3,
    // and 4 > 4 fails), and "dir.d/clip" becomes "dir.d/clip_R".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (!hasExtension)
        return target + "_" + mark;
    return target.substr(0, dot) + "_" + mark + target.substr(dot);
}

std::vector<ClipPiece> ChannelPieces(const std::vector<ClipPiece>& mainPieces, const OtherChannels& others,
                                     const std::string& mark) {
    std::vector<ClipPiece> pieces;
    for (std::size_t p = 0; p < mainPieces.size(); ++p) {
        const ClipPiece& main = mainPieces[p];
        // Without a callback, no recording has other channels, so every piece is skipped and the
        // result is empty.
        std::vector<PieceChannel> channels = others ? others(main.path) : std::vector<PieceChannel>{};
        const auto channel = std::find_if(channels.begin(), channels.end(),
                                          [&](const PieceChannel& c) { return c.mark == mark; });
        if (channel == channels.end())
            continue;
        // MovieSeconds gives 0 for a channel movie that cannot be opened or has no known length,
        // and such a movie is left out.
        const double seconds = MovieSeconds(channel->path);
        if (seconds <= 0)
            continue;
        // Only a piece that is not the last one can run on, and only if it ends within 0.05 s of
        // its movie's end. With a 60 s main movie, an Out of 59.97 runs on and an Out of 59.9 does
        // not.
        const bool runsOn =
            p + 1 < mainPieces.size() && main.outSeconds >= MovieSeconds(main.path) - kEndSlack;
        // Main time m is channel time m - offset. With a main In of 10 s and an offset of 2 s, the
        // channel's In is 8 s; a main In of 1 s clamps to 0.
        const double in = std::clamp(main.inSeconds - channel->offsetSeconds, 0.0, seconds);
        const double out =
            runsOn ? seconds : std::clamp(main.outSeconds - channel->offsetSeconds, 0.0, seconds);
        // A piece that clamps to nothing is dropped, such as a channel that started after the main
        // piece's Out.
        if (out > in)
            pieces.push_back({channel->path, in, out});
    }
    return pieces;
}

RangeExportResult ExportAllChannels(const RangeExportRequest& request, const OtherChannels& others) {
    // The marks in the order the recordings bring them.
    std::vector<std::string> marks;
    // The callback runs once per piece here and again per mark inside ChannelPieces. Marks are
    // kept in first-seen order, empty marks are skipped and repeats are kept once, and this order
    // becomes the order of channelMovies.
    for (const ClipPiece& piece : request.pieces)
        for (const PieceChannel& channel : others ? others(piece.path) : std::vector<PieceChannel>{})
            if (!channel.mark.empty() && std::find(marks.begin(), marks.end(), channel.mark) == marks.end())
                marks.push_back(channel.mark);
    // The main request is always at index 0. The export loop relies on this: it uses index 0 for
    // the base result and gives each index its share of progress.
    std::vector<RangeExportRequest> requests{request};
    for (const std::string& mark : marks) {
        RangeExportRequest channel = request;
        channel.pieces = ChannelPieces(request.pieces, others, mark);
        channel.target = ChannelTargetOf(request.target, mark);
        // A mark with no usable piece gets no request and so no file.
        if (!channel.pieces.empty())
            requests.push_back(std::move(channel));
    }
    // Every name is looked at before anything is written: the front written and the rear
    // refused would leave half an export.
    for (const RangeExportRequest& each : requests)
        for (const std::string& path : {each.target, GpxPathOf(each.target)})
            if (Exists(path)) {
                // Returned before any export starts, so nothing has been written yet.
                RangeExportResult taken;
                taken.message = NameOf(path) + " exists already; it is not replaced. Choose another name.";
                return taken;
            }

    RangeExportResult result;
    std::vector<std::string> written;
    // Each request gets an equal slice of progress: with a main movie and two channels, the third
    // request reports from 2/3 to 1.
    const double share = 1.0 / double(requests.size());
    for (std::size_t r = 0; r < requests.size(); ++r) {
        RangeExportRequest each = requests[r];
        if (request.progress)
            each.progress = [&, r](double done) { request.progress((double(r) + done) * share); };
        const RangeExportResult one = ExportRange(each);
        if (!one.written) {
            // Only files this export made: their names were free when it began.
            for (const std::string& path : written)
                ::unlink(path.c_str());
            // A copy of the failing export's result, with channelMovies cleared so it names no
            // channel movie.
            RangeExportResult failed = one;
            failed.channelMovies.clear();
            return failed;
        }
        // The target and its GPX file are both recorded, so a later failure can remove them.
        written.push_back(each.target);
        if (!one.gpxPath.empty())
            written.push_back(one.gpxPath);
        // The main export's result is the base; each channel movie's target is then appended to
        // it.
        if (r == 0)
            result = one;
        else
            result.channelMovies.push_back(each.target);
    }
    return result;
}
