// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/CopyDecodeCheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <memory>

namespace {

// Enough pictures to pass the first key frame and the pictures that lean on it.
constexpr int kPictures = 8;
// Audio frames wanted, the same count as pictures.
constexpr int kSounds = 8;
// Packets read at most while looking for them.
constexpr int kMaxPackets = 400;

// Deleters for unique_ptr, so that every early return frees what FFmpeg allocated.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;

std::string ErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// A decoder that fails on damage instead of hiding it, on one thread so that it says so at
// the packet that has it.
Codec OpenDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    Codec context(avcodec_alloc_context3(codec));
    // The decoder takes the stream's parameters, including its codec configuration, from the
    // copy's own index.
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
        return nullptr;
    context->err_recognition |= AV_EF_EXPLODE;
    context->thread_count = 1;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

// index stays −1 for a stream the copy lacks; Done() is then true, so a movie without sound is not
// waited on.
struct Track {
    int index = -1;
    Codec decoder;
    int decoded = 0;
    int wanted = 0;
    bool Done() const { return index < 0 || decoded >= wanted; }
};

// Takes what the decoder has ready; false with the reason when a frame is damaged or not of
// the size the index gives.
bool Drain(Track& track, const AVCodecParameters& parameters, AVFrame* frame, std::string* reason) {
    for (;;) {
        const int got = avcodec_receive_frame(track.decoder.get(), frame);
        // EAGAIN means the decoder wants more input and EOF means it is drained; neither is
        // damage.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0) {
            *reason = ErrorText(got);
            return false;
        }
        // The flags are read before the frame is unreferenced.
        const bool damaged = frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT);
        const bool isVideo = parameters.codec_type == AVMEDIA_TYPE_VIDEO;
        // Only pictures are checked against the size the index gives; sound has no such check.
        if (isVideo && (frame->width != parameters.width || frame->height != parameters.height)) {
            *reason = "its pictures are " + std::to_string(frame->width) + "x" +
                      std::to_string(frame->height) + " and its index says " +
                      std::to_string(parameters.width) + "x" + std::to_string(parameters.height);
            av_frame_unref(frame);
            return false;
        }
        av_frame_unref(frame);
        if (damaged) {
            *reason = "a frame decodes damaged";
            return false;
        }
        // Only frames that are whole and of the right size count toward wanted.
        ++track.decoded;
    }
}

bool Decode(Track& track, const AVCodecParameters& parameters, const AVPacket* packet, AVFrame* frame,
            std::string* reason) {
    const int sent = avcodec_send_packet(track.decoder.get(), packet);
    // A decoder that is already draining answers a further flush with EOF, which is not damage.
    if (sent < 0 && sent != AVERROR_EOF) {
        *reason = ErrorText(sent);
        return false;
    }
    return Drain(track, parameters, frame, reason);
}

} // namespace

// Opens the written copy and decodes its first pictures and sounds; false with a reason when it
// does not open, has no video, has no decoder or a frame fails.
bool CopyDecodes(const std::string& path, std::string* reason) {
    AVFormatContext* opened = nullptr;
    if (const int error = avformat_open_input(&opened, path.c_str(), nullptr, nullptr); error < 0) {
        *reason = "the copy does not open: " + ErrorText(error);
        return false;
    }
    const Format format(opened);
    Track video, audio;
    video.index = av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audio.index = av_find_best_stream(opened, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Pictures are required; sound is checked only when the copy has it.
    if (video.index < 0) {
        *reason = "the copy has no pictures to show";
        return false;
    }
    video.wanted = kPictures;
    audio.wanted = kSounds;
    for (Track* track : {&video, &audio}) {
        if (track->index < 0)
            continue;
        // Both decoders are opened before any packet is read, so a missing decoder fails without
        // reading.
        track->decoder = OpenDecoder(opened->streams[track->index]);
        if (!track->decoder) {
            *reason =
                "the copy's " + std::string(track == &video ? "pictures" : "sound") + " have no decoder here";
            return false;
        }
    }
    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame) {
        *reason = "out of memory";
        return false;
    }
    std::string why;
    bool ok = true;
    // Reading stops at the end of the copy, after kMaxPackets packets, once both tracks are done,
    // or at the first failure.
    for (int read = 0; ok && read < kMaxPackets && !(video.Done() && audio.Done()); ++read) {
        if (av_read_frame(opened, packet.get()) < 0)
            break;
        // Packets of other streams, or of a track already done, are skipped.
        for (Track* track : {&video, &audio})
            if (ok && packet->stream_index == track->index && !track->Done())
                ok =
                    Decode(*track, *opened->streams[track->index]->codecpar, packet.get(), frame.get(), &why);
        // Each packet is unreferenced before the next read reuses it.
        av_packet_unref(packet.get());
    }
    // A short copy: what the decoders hold back comes out at the end.
    for (Track* track : {&video, &audio})
        if (ok && track->index >= 0 && !track->Done())
            ok = Decode(*track, *opened->streams[track->index]->codecpar, nullptr, frame.get(), &why);
    // Decoding without error is not enough: at least one picture must come out; sound that yields
    // no frame does not fail the check.
    if (ok && video.decoded == 0)
        ok = false, why = "no picture comes out";
    if (!ok)
        *reason = "the copy does not decode: " + why;
    return ok;
}
