// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clipexport/ClipRemux.h"

#include "clipexport/DiskSpace.h"
#include "repair/NewMovieFile.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Deleter for inputs from avformat_open_input; avformat_close_input takes the pointer's address
// and frees the context.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, FormatCloser>;

// Deleter for packets from av_packet_alloc.
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// FFmpeg's text for an error code, shown after a file's name in messages.
std::string ErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// On failure it sets problem to the file's name and the error and returns an empty Input, which
// callers test before use.
Input Open(const std::string& path, std::string& problem) {
    AVFormatContext* opened = nullptr;
    if (const int error = avformat_open_input(&opened, path.c_str(), nullptr, nullptr); error < 0) {
        problem = NameOf(path) + ": " + ErrorText(error);
        return nullptr;
    }
    return Input(opened);
}

// The streams that are copied: a camera's pictures and its sound. A cover picture, a
// timecode or the camera's own data tracks stay behind.
struct Streams {
    // -1 means the movie has no such stream.
    int video = -1, audio = -1;
};

// Keeps the first video stream that is not an attached picture and the first audio stream; any
// later streams of either kind are ignored.
Streams FindStreams(const AVFormatContext* input) {
    Streams streams;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* s = input->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(s->disposition & AV_DISPOSITION_ATTACHED_PIC) && streams.video < 0)
            streams.video = int(i);
        else if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && streams.audio < 0)
            streams.audio = int(i);
    }
    return streams;
}

// Seconds to whole ticks of a time base, rounded to the nearest tick: 2.5 s at 1/90000 gives
// 225000.
std::int64_t ToTicks(double seconds, AVRational base) {
    return std::llround(seconds / av_q2d(base));
}

double ToSeconds(std::int64_t ticks, AVRational base) {
    return double(ticks) * av_q2d(base);
}

// The container's duration in AV_TIME_BASE units, turned into seconds. It is 0 when unknown, and
// callers read 0 as "length unknown".
double DurationOf(const AVFormatContext* input) {
    return input->duration > 0 ? double(input->duration) / AV_TIME_BASE : 0;
}

// The codec's setup bytes must match in size and content; two empty sets count as equal.
bool SameBytes(const AVCodecParameters* a, const AVCodecParameters* b) {
    return a->extradata_size == b->extradata_size &&
           (a->extradata_size == 0 ||
            std::memcmp(a->extradata, b->extradata, std::size_t(a->extradata_size)) == 0);
}

// Why packets of `later` cannot follow those of `first` in one stream, or empty.
std::string Mismatch(const AVCodecParameters* first, const AVCodecParameters* later) {
    // Checked in order (codec, then size or rate, channel count and setup bytes), and the first
    // difference found is reported. An empty string means the two can be joined.
    if (first->codec_id != later->codec_id)
        return "is coded differently";
    if (first->codec_type == AVMEDIA_TYPE_VIDEO &&
        (first->width != later->width || first->height != later->height || !SameBytes(first, later)))
        return "has pictures of other settings";
    if (first->codec_type == AVMEDIA_TYPE_AUDIO &&
        (first->sample_rate != later->sample_rate ||
         first->ch_layout.nb_channels != later->ch_layout.nb_channels || !SameBytes(first, later)))
        return "has sound of other settings";
    return {};
}

// The output written through the temporary file, at the position the muxer asks for.
struct Writer {
    // Not owned; the file lives in WriteRemux for the whole write.
    CNewMovieFile* file;
    std::int64_t position = 0;
    // The furthest byte written so far, which AVSEEK_SIZE and SEEK_END report; position alone can
    // go back.
    std::int64_t size = 0;
};

// Writes at the current position rather than appending, so the muxer can seek back and rewrite
// earlier bytes. A failed write returns the file's errno, or EIO if it has none, as an AVERROR.
int WritePacket(void* opaque, uint8_t* bytes, int size) {
    auto* writer = static_cast<Writer*>(opaque);
    if (!writer->file->WriteAt(std::uint64_t(writer->position), bytes, std::size_t(size)))
        return AVERROR(writer->file->Error() ? writer->file->Error() : EIO);
    writer->position += size;
    // Rewriting earlier bytes does not shrink the size: writing 8 bytes at 0 after 1000 bytes
    // leaves the size at 1000.
    writer->size = std::max(writer->size, writer->position);
    return size;
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* writer = static_cast<Writer*>(opaque);
    // AVSEEK_FORCE is only a hint and is masked off. AVSEEK_SIZE asks for the size without moving.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return writer->size;
    case SEEK_SET:
        writer->position = offset;
        break;
    case SEEK_CUR:
        writer->position += offset;
        break;
    case SEEK_END:
        writer->position = writer->size + offset;
        break;
    default:
        // Any other whence is refused with EINVAL.
        return AVERROR(EINVAL);
    }
    return writer->position;
}

struct AvioFreer {
    // The context's current buffer pointer is freed, not the one first allocated, because avio may
    // replace the buffer while in use.
    void operator()(AVIOContext* context) const {
        if (context)
            av_freep(&context->buffer);
        avio_context_free(&context);
    }
};
struct OutputFreer {
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};

// A 1 MiB I/O buffer for the custom write context.
constexpr int kIoBuffer = 1 << 20;

// Decimal megabytes with one decimal: 1,234,567 bytes gives "1.2 MB".
std::string SizeText(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
    return text;
}

// The free space goes into the message only when FreeBytesAt knew it.
RemuxResult NoSpace(std::uint64_t needed, std::uint64_t available, const std::string& target) {
    RemuxResult result;
    result.outcome = RemuxOutcome::kNoSpace;
    result.bytesNeeded = needed;
    result.message = "Not enough space on the disk for " + NameOf(target) + ": it needs " + SizeText(needed);
    if (available != kUnknownSpace)
        result.message += ", and " + SizeText(available) + " are free";
    result.message += ".";
    return result;
}

// Only the message is set; the other fields keep their defaults.
RemuxResult Failed(std::string message) {
    RemuxResult result;
    result.message = std::move(message);
    return result;
}

// One stream of the output: where the current piece's packets start, and where the
// next piece's must go on from.
struct OutStream {
    int input = -1;              // its index in the piece's movie
    AVStream* stream = nullptr;  // in the output
    std::int64_t firstTicks = 0; // the piece's first timestamp, in the piece's time base
    // Whether this piece has given this stream a packet yet; reset at each piece.
    bool started = false;
    // Set when the stream passes the piece's Out, or from the start when the piece lacks the
    // stream.
    bool done = false;
    std::int64_t next = 0;     // the output timestamp the next piece starts at
    std::int64_t lastStep = 0; // the last packet's duration, for a packet that gives none
    // The previous packet's output dts, used to work out a duration the packet leaves out.
    std::int64_t lastDts = AV_NOPTS_VALUE;
    std::int64_t pending = 0; // where the packets written so far end
};

} // namespace

// Opens the movie only to read its length: 0 if it cannot be opened or its length is unknown.
double MovieSeconds(const std::string& path) {
    std::string problem;
    const Input input = Open(path, problem);
    return input ? DurationOf(input.get()) : 0;
}

// Walks the pieces in order. It trims each one, checks that it can follow the first kept piece,
// and adds up its index entries to estimate the output size. The first failure stops the walk with
// problem set and the pieces kept so far.
RemuxPlan PlanRemux(const std::vector<ClipPiece>& pieces) {
    RemuxPlan plan;
    const AVFormatContext* first = nullptr;
    Input firstInput;
    Streams firstStreams;
    for (const ClipPiece& asked : pieces) {
        Input input = Open(asked.path, plan.problem);
        if (!input)
            return plan;
        const Streams streams = FindStreams(input.get());
        if (streams.video < 0) {
            plan.problem = NameOf(asked.path) + ": no pictures found in the movie";
            return plan;
        }
        ClipPiece piece = asked;
        const double duration = DurationOf(input.get());
        // In is clamped at 0, and Out at the movie's length when that is known. A piece left empty
        // is skipped without a problem.
        piece.inSeconds = std::max(0.0, piece.inSeconds);
        if (duration > 0)
            piece.outSeconds = std::min(piece.outSeconds, duration);
        if (piece.outSeconds <= piece.inSeconds)
            continue;
        AVStream* video = input->streams[streams.video];
        // The key frame at or before In, by decode time (a picture decoded ahead of its showing
        // time starts a little before 0); In before the first key frame starts at that one.
        const std::int64_t inTicks = ToTicks(piece.inSeconds, video->time_base);
        // The backward search finds the key frame at or before In. If In comes before the first
        // key frame, the forward search finds that first key frame instead.
        int key = av_index_search_timestamp(video, inTicks, AVSEEK_FLAG_BACKWARD);
        if (key < 0)
            key = av_index_search_timestamp(video, inTicks, 0);
        if (const AVIndexEntry* entry = key >= 0 ? avformat_index_get_entry(video, key) : nullptr)
            piece.inSeconds = std::min(piece.inSeconds, ToSeconds(entry->timestamp, video->time_base));
        if (first) {
            // Pairs of (first piece's stream, this piece's stream), video then audio.
            for (const auto& [mine, theirs] : {std::pair{firstStreams.video, streams.video},
                                               std::pair{firstStreams.audio, streams.audio}}) {
                // If the first piece has no sound, a later piece's sound is not needed.
                if (mine < 0)
                    continue;
                // Video was checked above, so only sound can be missing here.
                if (theirs < 0) {
                    plan.problem = NameOf(piece.path) + " has no sound, unlike " +
                                   NameOf(plan.pieces[0].path) +
                                   "; the clips cannot be joined without re-encoding";
                    return plan;
                }
                const std::string why =
                    Mismatch(first->streams[mine]->codecpar, input->streams[theirs]->codecpar);
                if (!why.empty()) {
                    plan.problem = NameOf(piece.path) + " " + why + " than " + NameOf(plan.pieces[0].path) +
                                   "; the clips cannot be joined without re-encoding";
                    return plan;
                }
            }
        }
        for (const int index : {streams.video, streams.audio}) {
            // A later piece's sound is counted only if the first piece has sound, matching what
            // WriteRemux copies.
            if (index < 0 || (first && firstStreams.audio < 0 && index == streams.audio))
                continue;
            AVStream* s = input->streams[index];
            const std::int64_t from = ToTicks(piece.inSeconds, s->time_base);
            const std::int64_t to = ToTicks(piece.outSeconds, s->time_base);
            const int entries = avformat_index_get_entries_count(s);
            for (int e = 0; e < entries; ++e) {
                const AVIndexEntry* entry = avformat_index_get_entry(s, e);
                // Entries timed in [In, Out) count toward the size estimate and the packet count.
                if (entry->timestamp >= from && entry->timestamp < to) {
                    plan.mediaBytes += std::uint64_t(entry->size);
                    ++plan.packets;
                }
            }
        }
        plan.pieces.push_back(piece);
        plan.movieSeconds.push_back(duration);
        if (!first) {
            // The first kept input stays open so that later pieces can be compared with its
            // parameters; first points into it.
            firstInput = std::move(input);
            first = firstInput.get();
            firstStreams = streams;
        }
    }
    // Every piece was empty after trimming.
    if (plan.pieces.empty())
        plan.problem = "the range holds no part of any movie";
    return plan;
}

// For 100 MB of media in 6,000 packets with no trailing bytes: 100,000,000 + 96,000 + 65,536
// bytes.
std::uint64_t RemuxBytesNeeded(const RemuxPlan& plan, std::size_t trailingBytes) {
    // The index takes a few bytes a packet (size, time, offset); a little more for the
    // boxes around it.
    return plan.mediaBytes + plan.packets * 16 + trailingBytes + (64 << 10);
}

RemuxResult WriteRemux(const RemuxPlan& plan, const std::string& target, const RemuxOptions& options) {
    if (!plan.problem.empty() || plan.pieces.empty())
        return Failed(plan.problem.empty() ? "the range holds no part of any movie" : plan.problem);
    // Checked before the file is made. An unknown free space skips this check, and a full disk is
    // then caught while writing.
    const std::uint64_t needed = RemuxBytesNeeded(plan, options.trailingBoxes.size());
    const std::uint64_t available = FreeBytesAt(target);
    if (available != kUnknownSpace && available < needed)
        return NoSpace(needed, available, target);

    CNewMovieFile file(target);
    if (!file.IsOpen()) {
        // EEXIST on opening means the name is taken; the existing file is not replaced.
        if (file.Error() == EEXIST)
            return Failed(NameOf(target) + " exists already; it is not replaced. Choose another name.");
        return Failed("Cannot write " + target + ": " + std::strerror(file.Error()));
    }
    Writer writer{&file};

    std::string lower = target;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // A case-insensitive ".mov" ending picks the QuickTime muxer; any other name gets mp4, so
    // "CLIP.MOV" gives mov and "clip.mp4" or "clip" gives mp4.
    const bool mov = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".mov") == 0;
    AVFormatContext* made = nullptr;
    if (avformat_alloc_output_context2(&made, nullptr, mov ? "mov" : "mp4", nullptr) < 0 || !made)
        return Failed("Cannot make a movie: out of memory");
    const std::unique_ptr<AVFormatContext, OutputFreer> output(made);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
    // If avio_alloc_context fails, the buffer is still ours and is freed below. Once the context
    // exists, AvioFreer frees the buffer.
    std::unique_ptr<AVIOContext, AvioFreer> io(
        buffer ? avio_alloc_context(buffer, kIoBuffer, 1, &writer, nullptr, WritePacket, Seek) : nullptr);
    if (!io) {
        av_free(buffer);
        return Failed("Cannot make a movie: out of memory");
    }
    output->pb = io.get();
    // Marks pb as supplied by the caller; it is freed here through io, not by libavformat.
    output->flags |= AVFMT_FLAG_CUSTOM_IO;

    // Whatever the writer met decides: a full disk is said as such, with what is needed.
    const auto writeFailure = [&](int error) {
        // The file's own errno comes first, then the FFmpeg code as an errno, and EIO otherwise.
        // ENOSPC and EDQUOT become NoSpace, with the free space read again.
        const int cause = file.Error() ? file.Error() : (error < 0 ? AVUNERROR(error) : EIO);
        if (cause == ENOSPC || cause == EDQUOT)
            return NoSpace(needed, FreeBytesAt(target), target);
        return Failed("Cannot write " + target + ": " + std::strerror(cause));
    };

    OutStream video, audio;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!packet)
        return Failed("Cannot make a movie: out of memory");
    std::uint64_t bytesDone = 0;
    bool headerWritten = false;
    for (std::size_t p = 0; p < plan.pieces.size(); ++p) {
        const ClipPiece& piece = plan.pieces[p];
        std::string problem;
        Input input = Open(piece.path, problem);
        if (!input)
            return Failed(problem);
        const Streams streams = FindStreams(input.get());
        // Stream indices can differ between movies, so they are looked up again for each piece.
        video.input = streams.video;
        audio.input = streams.audio;
        if (!headerWritten) {
            // The index does not tell how many samples a sound packet holds, which the movie's
            // sound description wants: the first packets do.
            avformat_find_stream_info(input.get(), nullptr);
            for (OutStream* out : {&video, &audio}) {
                if (out->input < 0)
                    continue;
                const AVStream* in = input->streams[out->input];
                out->stream = avformat_new_stream(output.get(), nullptr);
                if (!out->stream || avcodec_parameters_copy(out->stream->codecpar, in->codecpar) < 0)
                    return Failed("Cannot make a movie: out of memory");
                // Cleared so the muxer picks a tag that suits its own container instead of the
                // input's.
                out->stream->codecpar->codec_tag = 0;
                // Only a request: avformat_write_header may change it, which is why packets are
                // rescaled to out->stream->time_base.
                out->stream->time_base = in->time_base;
                if (out == &video)
                    out->stream->avg_frame_rate = in->avg_frame_rate;
            }
            if (const int error = avformat_write_header(output.get(), nullptr); error < 0)
                return writer.file->Error()
                           ? writeFailure(error)
                           : Failed("Cannot make a movie of " + NameOf(piece.path) + ": " + ErrorText(error));
            headerWritten = true;
        }
        // When the first piece had no sound there is no output stream for it, so this piece's
        // sound is skipped.
        if (!audio.stream)
            audio.input = -1;
        for (OutStream* out : {&video, &audio}) {
            out->started = false;
            // A stream the piece lacks counts as done, so the loop waits only for the other one.
            out->done = out->input < 0;
        }
        // Jumps to the key frame at or before In. PlanRemux already moved In onto a key frame, so
        // nothing it keeps is skipped.
        if (piece.inSeconds > 0) {
            const AVStream* v = input->streams[video.input];
            av_seek_frame(input.get(), video.input, ToTicks(piece.inSeconds, v->time_base),
                          AVSEEK_FLAG_BACKWARD);
        }
        // Reads until both streams pass Out or the movie ends.
        while (!(video.done && audio.done)) {
            if (options.cancel && options.cancel->load()) {
                RemuxResult result;
                result.outcome = RemuxOutcome::kCancelled;
                return result;
            }
            const int read = av_read_frame(input.get(), packet.get());
            if (read == AVERROR_EOF)
                break;
            if (read < 0)
                return Failed(NameOf(piece.path) + ": " + ErrorText(read));
            // Packets of any other stream are dropped.
            OutStream* out = packet->stream_index == video.input   ? &video
                             : packet->stream_index == audio.input ? &audio
                                                                   : nullptr;
            if (!out || out->done) {
                av_packet_unref(packet.get());
                continue;
            }
            const AVRational base = input->streams[out->input]->time_base;
            // Pictures in the order they are decoded: cut there, every picture kept has what it
            // leans on. Sound by its own time.
            const std::int64_t at =
                out == &video && packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            // A later movie's sound starts where its pictures show: the encoder's priming
            // before that would sound twice over the join and put the sound behind.
            const std::int64_t from =
                ToTicks(p > 0 && out == &audio ? std::max(0.0, piece.inSeconds) : piece.inSeconds, base);
            // Packets before from, or with no time at all, are dropped.
            if (at == AV_NOPTS_VALUE || at < from) {
                av_packet_unref(packet.get());
                continue;
            }
            // The first packet at or past Out ends this stream for the piece; the done test drops
            // the rest.
            if (at >= ToTicks(piece.outSeconds, base)) {
                out->done = true;
                av_packet_unref(packet.get());
                continue;
            }
            if (!out->started) {
                // The first piece keeps its sound where it was against the pictures; each later
                // one runs on from where the stream stopped.
                out->firstTicks = p == 0 ? from : at;
                out->started = true;
            }
            const AVRational outBase = out->stream->time_base;
            // Output time is rescaled(t) - rescaled(firstTicks) + next. With next at 900000,
            // firstTicks 0 and a pts of 3000 in the same base, the result is 903000.
            const std::int64_t shift = out->next - av_rescale_q(out->firstTicks, base, outBase);
            const std::int64_t size = packet->size;
            if (packet->pts != AV_NOPTS_VALUE)
                packet->pts = av_rescale_q(packet->pts, base, outBase) + shift;
            // A missing dts takes the already shifted pts.
            packet->dts = packet->dts != AV_NOPTS_VALUE ? av_rescale_q(packet->dts, base, outBase) + shift
                                                        : packet->pts;
            packet->duration = av_rescale_q(packet->duration, base, outBase);
            // A missing duration is taken as the step from the previous dts, at least 1 tick.
            if (packet->duration <= 0 && out->lastDts != AV_NOPTS_VALUE)
                packet->duration = std::max<std::int64_t>(packet->dts - out->lastDts, 1);
            out->lastStep = packet->duration > 0 ? packet->duration : out->lastStep;
            out->lastDts = packet->dts;
            packet->stream_index = out->stream->index;
            // The byte offset in the input means nothing in the output.
            packet->pos = -1;
            // Worked out before the write, because av_interleaved_write_frame takes over the
            // packet's fields. pending keeps the furthest end, so the next piece starts after the
            // longest-running packet.
            const std::int64_t end = packet->dts + out->lastStep;
            if (const int error = av_interleaved_write_frame(output.get(), packet.get());
                error < 0 || file.Error())
                return writeFailure(error);
            out->pending = std::max(out->pending, end);
            bytesDone += std::uint64_t(size);
            if (options.progress && plan.mediaBytes > 0)
                options.progress(std::min(0.99, double(bytesDone) / double(plan.mediaBytes)));
        }
        for (OutStream* out : {&video, &audio})
            if (out->stream)
                out->next = out->pending;
    }
    if (const int error = av_write_trailer(output.get()); error < 0 || file.Error())
        return writeFailure(error);
    // Buffered bytes reach the file before errors are checked and before the trailing boxes go at
    // writer.size.
    avio_flush(io.get());
    if (io->error < 0 || file.Error())
        return writeFailure(io->error);
    // Appended after the furthest byte the muxer wrote.
    if (!options.trailingBoxes.empty() &&
        !file.WriteAt(std::uint64_t(writer.size), options.trailingBoxes.data(), options.trailingBoxes.size()))
        return writeFailure(0);
    // pb is detached and io freed before the commit, so nothing can write through them afterwards.
    output->pb = nullptr;
    io.reset();
    // A false from beforeCommit cancels, and the file is never committed.
    if (options.beforeCommit && !options.beforeCommit()) {
        RemuxResult result;
        result.outcome = RemuxOutcome::kCancelled;
        return result;
    }
    if (!file.Commit()) {
        // The name was taken after the file was opened.
        if (file.Error() == EEXIST)
            return Failed(NameOf(target) + " exists already; it is not replaced. Choose another name.");
        return writeFailure(0);
    }
    RemuxResult result;
    result.outcome = RemuxOutcome::kWritten;
    result.bytesNeeded = needed;
    // Reported only after the commit has succeeded.
    if (options.progress)
        options.progress(1.0);
    return result;
}
