// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/gst/GlibHandles.h"
#include "media/gst/GstRef.h"

#include <gst/gst.h>

#include <condition_variable>
#include <mutex>

// Lets the decoder work ahead in bursts instead of one picture at a time. Paced by the
// clock, a decoder wakes for every picture and goes back to sleep, and each wake-up costs
// it its warm caches and a trip through the scheduler: decoding a 1080p H.264 clip at 30
// pictures a second took 9.6 s of CPU against 6.9 s flat out, and handing the decoder
// several pictures' work at a time took some 15% off its share. So the queue after the
// decoder may fill up to kMostAhead pictures; once that many wait in it, the decoder's
// thread rests until only kResumeAt are left, then fills it again in one go.
//
// Ten decoded 1080p pictures are some 30 MB; ten 4K ones would be 120 MB, which is why
// only pictures up to full HD are given bursts.
class DecodeAhead final {
public:
    static constexpr guint kMostAhead = 10;
    static constexpr guint kResumeAt = 2;

    // Sets the queue's limits for the bursts and watches both its pads. Let go of it only
    // when no streaming thread runs through the queue any more (its pipeline at NULL, or
    // the queue out of it): a thread resting in it would wake on freed memory.
    explicit DecodeAhead(GstElement* queue);
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

private:
    static GstPadProbeReturn OnInput(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static GstPadProbeReturn OnOutput(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    void RestUntilDrained(GstPad* input);
    void Wake();
    guint Waiting() const;

    GstRef<GstElement> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_wake; // a picture left the queue, or a flush began
    // Last, so they are off the pads before what they use goes.
    PadProbe m_inputProbe;
    PadProbe m_outputProbe;
};
