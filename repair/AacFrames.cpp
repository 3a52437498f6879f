// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "repair/AacFrames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <cstring>

struct CAacFrames::Decoder {
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    std::vector<std::uint8_t> padded;
    int channels = 0; // as the configuration gives them
    ~Decoder() {
        avcodec_free_context(&context);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }
    // Hands bytes to a freshly flushed decoder as one packet.
    bool Send(const std::uint8_t* bytes, std::size_t size) {
        if (size == 0 || size > (std::size_t(1) << 24))
            return false;
        avcodec_flush_buffers(context);
        padded.assign(bytes, bytes + size);
        padded.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet->data = padded.data();
        packet->size = static_cast<int>(size);
        return avcodec_send_packet(context, packet) == 0;
    }
};

CAacFrames::CAacFrames(const std::vector<std::uint8_t>& config) {
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
    if (!codec || config.empty())
        return;
    auto decoder = std::make_unique<Decoder>();
    decoder->context = avcodec_alloc_context3(codec);
    decoder->packet = av_packet_alloc();
    decoder->frame = av_frame_alloc();
    if (!decoder->context || !decoder->packet || !decoder->frame)
        return;
    decoder->context->extradata =
        static_cast<std::uint8_t*>(av_mallocz(config.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!decoder->context->extradata)
        return;
    std::memcpy(decoder->context->extradata, config.data(), config.size());
    decoder->context->extradata_size = static_cast<int>(config.size());
    // Any damage is an error: a frame that only decodes with concealment is not a frame here.
    decoder->context->err_recognition = AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE;
    decoder->context->thread_count = 1;
    if (avcodec_open2(decoder->context, codec, nullptr) < 0)
        return;
    decoder->channels = decoder->context->ch_layout.nb_channels;
    m_decoder = std::move(decoder);
}

CAacFrames::~CAacFrames() = default;

bool CAacFrames::IsOpen() const {
    return m_decoder != nullptr;
}

std::vector<std::size_t> CAacFrames::FrameStarts(const std::uint8_t* bytes, std::size_t size, bool* usedUp) {
    std::vector<std::size_t> starts;
    *usedUp = false;
    if (!m_decoder || !m_decoder->Send(bytes, size))
        return starts;
    int received = 0;
    while ((received = avcodec_receive_frame(m_decoder->context, m_decoder->frame)) == 0) {
        const std::int64_t left = m_decoder->frame->pkt_size;
        const bool sameLayout = m_decoder->frame->ch_layout.nb_channels == m_decoder->channels;
        av_frame_unref(m_decoder->frame);
        if (!sameLayout)
            return starts; // audio of another layout than the reference's
        if (left <= 0 || std::uint64_t(left) > size)
            return starts;
        const std::size_t start = size - std::size_t(left);
        if (!starts.empty() && start <= starts.back())
            return starts; // not moving on: believe nothing further
        starts.push_back(start);
    }
    // The decoder asks for more only once it has used up the packet without an error.
    *usedUp = received == AVERROR(EAGAIN) && !starts.empty();
    return starts;
}
