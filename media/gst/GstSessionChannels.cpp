// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// GstSession: another lens's movie played in step with the leader's. Both pipelines run on
// the leader's clock; this one's base time is set by hand (its start time is none, so the
// pipeline never picks one of its own) so that each of its pictures falls due when the
// leader shows the same moment. Late pictures are dropped by the sink's QoS, so this one
// may lose frames on a busy machine but never runs behind.
#include "media/gst/GstSession.h"

namespace {

constexpr std::int32_t kWaitMs = 1000;

std::optional<std::int64_t> QueryPosition(GstElement* pipeline) {
    gint64 position = -1;
    if (!gst_element_query_position(pipeline, GST_FORMAT_TIME, &position) || position < 0)
        return std::nullopt;
    return position;
}

// The segment the video sink plays its pictures in.
std::optional<GstSegment> SinkSegment(GstElement* sink) {
    if (!sink)
        return std::nullopt;
    GstRef<GstPad> pad(gst_element_get_static_pad(sink, "sink"), RefMode::Adopt);
    if (!pad)
        return std::nullopt;
    GstEvent* event = gst_pad_get_sticky_event(pad.get(), GST_EVENT_SEGMENT, 0);
    if (!event)
        return std::nullopt;
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    std::optional<GstSegment> copy;
    if (segment && segment->format == GST_FORMAT_TIME)
        copy = *segment;
    gst_event_unref(event);
    return copy;
}

} // namespace

MediaError GstSession::ShareClockOf(IMediaSession& leader) {
    auto* other = dynamic_cast<GstSession*>(&leader);
    if (!other || other == this || !m_built || !other->m_built)
        return MediaError::Refused;
    // The leader keeps the clock it would choose anyway (its sound card's, while it has
    // sound), now for good, and this pipeline uses the same one.
    GstClock* clock = gst_pipeline_get_clock(GST_PIPELINE(other->m_pipeline.get()));
    if (!clock)
        return MediaError::Refused;
    gst_pipeline_use_clock(GST_PIPELINE(other->m_pipeline.get()), clock);
    gst_pipeline_use_clock(GST_PIPELINE(m_pipeline.get()), clock);
    gst_object_unref(clock);
    gst_element_set_start_time(m_pipeline.get(), GST_CLOCK_TIME_NONE);
    return MediaError::None;
}

MediaError GstSession::PlayInStepWith(IMediaSession& leader, std::int64_t offsetMs) {
    auto* other = dynamic_cast<GstSession*>(&leader);
    if (!other || other == this || !m_built || !other->m_built)
        return Play();
    PlayState state = PlayState::Stopped;
    GetState(kWaitMs, &state);        // this one's picture stands where its seek went
    other->GetState(kWaitMs, &state); // the leader plays, any seek of its own settled
    if (state != PlayState::Playing)
        return MediaError::None; // nothing to keep in step with: this one waits paused
    GstClock* clock = gst_element_get_clock(other->m_pipeline.get());
    if (!clock)
        return Play();
    const std::optional<std::int64_t> leaderNs = QueryPosition(other->m_pipeline.get());
    const GstClockTime now = gst_clock_get_time(clock);
    gst_object_unref(clock);
    const std::optional<std::int64_t> ownNs = QueryPosition(m_pipeline.get());
    const std::optional<GstSegment> segment = SinkSegment(m_video->Sink().get());
    if (!leaderNs || !ownNs || !segment)
        return Play();
    // The running time of the picture this one shows: it falls due at base + running time.
    const guint64 ownInSegment = gst_segment_position_from_stream_time(&*segment, GST_FORMAT_TIME, *ownNs);
    const guint64 running = gst_segment_to_running_time(&*segment, GST_FORMAT_TIME, ownInSegment);
    if (ownInSegment == GST_CLOCK_TIME_NONE || running == GST_CLOCK_TIME_NONE)
        return Play();
    // The leader shows leaderNs at now and moves on at its rate; this picture belongs to
    // the leader's ownNs + offset, which it reaches (ownNs + offset - leaderNs) / rate later.
    const double rate = other->m_rate > 0.0 ? other->m_rate : 1.0;
    const double ahead = static_cast<double>(*ownNs + offsetMs * 1000000 - *leaderNs) / rate;
    const std::int64_t base = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(running) +
                              static_cast<std::int64_t>(ahead);
    gst_element_set_base_time(m_pipeline.get(), static_cast<GstClockTime>(std::max<std::int64_t>(base, 0)));
    return MoveTo(GST_STATE_PLAYING) == MediaError::None ? MediaError::None : MediaError::Play;
}

MediaError GstSession::RaiseVideo() {
    m_video->Raise();
    return MediaError::None;
}
