// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trip/HarshEvents.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Readings over a threshold closer than this belong to one event.
constexpr double kMergeSeconds = 2.0;
// An impact jolts the car along the driving axis too: no braking or speeding up of its own
// this close to it.
constexpr double kImpactShadowSeconds = 2.0;
// N passes over a lead-up that has begun; Shift+N over one that began only just now.
constexpr double kNextSlack = 0.5;
constexpr double kPreviousSlack = 1.0;

// One kind of event being followed through the readings.
class EventRun {
public:
    // Holds at most one open event of its kind, stored as the peak reading so far.
    explicit EventRun(HarshKind kind) : m_kind(kind) {}

    // Any reading, over or not, first closes an open event whose last over-threshold reading is
    // more than 2 s before t. Readings over at 1.0 and 2.9 s merge; at 1.0 and 3.1 s they make two
    // events. Times are trip times, so one event may span two clips.
    void Reading(bool over, double value, double t, int clip, bool fromSpeed, std::vector<HarshEvent>& out) {
        if (m_open && t - m_lastOver > kMergeSeconds)
            Close(out);
        if (!over)
            return;
        // A stronger reading moves the event to its own time, value and clip. fromSpeed is set
        // only when the event opens.
        if (!m_open || value > m_event.g) {
            if (!m_open)
                m_event.fromSpeed = fromSpeed;
            m_event.kind = m_kind;
            m_event.seconds = t;
            m_event.g = value;
            m_event.clip = clip;
        }
        m_open = true;
        m_lastOver = t;
    }

    // Closing a run that holds no event adds nothing, so closing every run at the end adds only
    // the events still open.
    void Close(std::vector<HarshEvent>& out) {
        if (m_open)
            out.push_back(m_event);
        m_open = false;
    }

private:
    HarshKind m_kind;
    bool m_open = false;
    double m_lastOver = 0;
    HarshEvent m_event;
};

bool Finite(const GpsAcceleration& a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// A threshold of 0 or less never counts, which turns that kind off.
bool Over(double value, double threshold) {
    return threshold > 0 && value >= threshold;
}

} // namespace

const char* HarshKindName(HarshKind kind) {
    switch (kind) {
    case HarshKind::kBraking:
        return "Harsh braking";
    case HarshKind::kAcceleration:
        return "Harsh acceleration";
    case HarshKind::kImpact:
        return "Impact";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::vector<HarshEvent> FindHarshEvents(const Trip& trip, const HarshThresholds& thresholds) {
    std::vector<HarshEvent> events;
    EventRun braking(HarshKind::kBraking), speedingUp(HarshKind::kAcceleration), impact(HarshKind::kImpact);
    const SensorFrame& frame = trip.sensor;
    // The speed fall scales with the braking threshold: 0.4 g gives 12 km/h and 0.8 g gives 24. A
    // threshold of 0 or less gives 0, which skips the speed path.
    const double speedFall =
        thresholds.brakingG > 0 ? kSpeedFallKmh * thresholds.brakingG / kDefaultBrakingG : 0;
    for (int c = 0; c < int(trip.clips.size()); ++c) {
        const TripClip& clip = trip.clips[std::size_t(c)];
        // The sensor is used only when each reading has a time and the trip's frame is known.
        // Otherwise the clip goes by its speed, like a clip without readings.
        if (!clip.gReadings.empty() && clip.gSeconds.size() == clip.gReadings.size() && frame.known) {
            for (std::size_t i = 0; i < clip.gReadings.size(); ++i) {
                const GpsAcceleration& a = clip.gReadings[i];
                if (!Finite(a))
                    continue;
                const double t = clip.gSeconds[i];
                const double forward = frame.Forward(a), force = frame.GForce(a);
                impact.Reading(Over(force, thresholds.impactG), force, t, c, false, events);
                // Braking uses the negated forward value, so a deceleration counts as a positive
                // value against brakingG.
                braking.Reading(Over(-forward, thresholds.brakingG), -forward, t, c, false, events);
                speedingUp.Reading(Over(forward, thresholds.accelerationG), forward, t, c, false, events);
            }
            continue;
        }
        // No sensor: the speed a second before against the speed now. The fix a second
        // before is the earliest within the second, whatever the source's rate.
        if (!(speedFall > 0))
            continue;
        const std::vector<double>& t = clip.seconds;
        const std::vector<double>& v = clip.speedKmh;
        std::size_t before = 0;
        for (std::size_t i = 1; i < t.size(); ++i) {
            // before only ever moves forward, so the window costs one pass. The 1e-9 keeps a fix
            // exactly 1 s back despite rounding.
            while (before < i && t[i] - t[before] > 1.0 + 1e-9)
                ++before;
            const double dt = t[i] - t[before];
            const double fall = v[before] - v[i];
            // Skips repeated times and fixes with an unknown speed.
            if (!(dt > 0) || !std::isfinite(fall))
                continue;
            // An event counts when the fall exceeds speedFall. Its g is the fall rate, converted
            // with kKmhPerSecondPerG.
            braking.Reading(fall > speedFall, fall / dt / kKmhPerSecondPerG, t[i], c, true, events);
        }
    }
    // Adds the events still open after the last reading.
    braking.Close(events);
    speedingUp.Close(events);
    impact.Close(events);

    std::vector<double> impacts;
    for (const HarshEvent& e : events)
        if (e.kind == HarshKind::kImpact)
            impacts.push_back(e.seconds);
    // Drops any braking or speeding up within 2 s of an impact, for example a braking at 41 s when
    // an impact comes at 42.5 s.
    std::erase_if(events, [&](const HarshEvent& e) {
        return e.kind != HarshKind::kImpact && std::any_of(impacts.begin(), impacts.end(), [&](double t) {
                   return std::fabs(t - e.seconds) <= kImpactShadowSeconds;
               });
    });
    // Events were added by kind as each closed. stable_sort puts them in peak-time order, and
    // events at equal times keep their previous order.
    std::stable_sort(events.begin(), events.end(),
                     [](const HarshEvent& a, const HarshEvent& b) { return a.seconds < b.seconds; });
    return events;
}

double EventLeadIn(const HarshEvent& event) {
    // An event at 3 s starts at 0, not at -2.
    return std::max(0.0, event.seconds - kEventLeadSeconds);
}

int NextEvent(const std::vector<HarshEvent>& events, double now) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (EventLeadIn(events[i]) > now + kNextSlack)
            return int(i);
    return -1;
}

int PreviousEvent(const std::vector<HarshEvent>& events, double now) {
    for (std::size_t i = events.size(); i-- > 0;)
        if (EventLeadIn(events[i]) < now - kPreviousSlack)
            return int(i);
    return -1;
}
