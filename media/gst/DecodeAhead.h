// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/gst/GlibHandles.h"
#include "media/gst/GstRef.h"

#include <gst/gst.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Lets the decoder work ahead in bursts instead of one picture at a time. Paced by the
// clock, a decoder wakes for every picture and goes back to sleep, and each wake-up costs
// it its warm caches and a trip through the scheduler: decoding a 1080p H.264 clip at 30
// pictures a second took 9.6 s of CPU against 6.9 s flat out, and handing the decoder
// several pictures' work at a time took some 15% off its share. So the queue after the
// decoder may fill up to a few pictures; once that many wait in it, the decoder's thread
// rests until only kResumeAt are left, then fills it again in one go.
//
// How far ahead is a matter of time and memory, not of a count: at most kMostTime of the
// movie and kMostBytes of decoded pictures, whichever is less. At 1080p30 that is nine
// pictures (28 MB); a 4K picture is 12 MB, so there the queue holds three, too few for a
// burst.
class DecodeAhead final {
public:
    static constexpr guint64 kMostTime = 300 * GST_MSECOND;
    static constexpr guint64 kMostBytes = 32u << 20;
    static constexpr guint kResumeAt = 2;
    // Fewer pictures ahead than this leave no room for a burst.
    static constexpr guint kLeastForBursts = kResumeAt + 3;

    // The pictures of this size and rate (frames a second; 0 when not known, taken for 30)
    // that the queue after the decoder may hold: kMostTime of them, or as many as it takes
    // to reach kMostBytes, whichever is less; at least two. A size not known yet is taken
    // for 4K.
    static guint PicturesAhead(std::int32_t width, std::int32_t height, double rate);
    // Limits a queue to the given pictures (of PicturesAhead), with no bursts.
    static void LimitQueue(GstElement* queue, guint pictures);

    // Sets the queue's limits for bursts of up to mostAhead pictures and watches both its
    // pads. Let go of it only when no streaming thread runs through the queue any more (its
    // pipeline at NULL, or the queue out of it): a thread resting in it would wake on freed
    // memory.
    DecodeAhead(GstElement* queue, guint mostAhead);
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

private:
    static GstPadProbeReturn OnInput(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static GstPadProbeReturn OnOutput(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    void RestUntilDrained(GstPad* input);
    void Wake();
    guint Waiting() const;

    GstRef<GstElement> m_queue;
    guint m_mostAhead;
    std::mutex m_mutex;
    std::condition_variable m_wake; // a picture left the queue, or a flush began
    // Last, so they are off the pads before what they use goes.
    PadProbe m_inputProbe;
    PadProbe m_outputProbe;
};
