// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MediaSession.h"
#include "media/PlayerErrorReporter.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A hand-written media back end for testing the engine's logic. Every call is written to one
// log ("Seek 1500 accurate", "SetVolume 37"); a call's result comes from a queue of scripted
// results for its name, None once the queue is empty.
struct FakeWorld {
    // Every call in order as "name" or "name argument"; CreateSession and the session destructor
    // write to it directly.
    std::vector<std::string> log;
    // Per-name queues of scripted errors, drained front first by Call.
    std::map<std::string, std::deque<MediaError>> results;

    // What the next sessions find in the movie.
    std::vector<MediaStream> streams = {
        {StreamKind::Video, true, "video/x-h264", 640, 480, 30, 1},
        {StreamKind::Audio, true, "audio/mpeg", 0, 0, 0, 1},
    };
    std::deque<MediaEvent> events;
    PlayState state = PlayState::Stopped;
    std::int64_t position = 0;
    std::int64_t duration = 0;
    double rate = 1.0;
    std::int32_t volume = 100;
    std::vector<std::uint8_t> image;
    std::vector<std::string> played; // formats of the streams the last open played
    // sessionsMade counts sessions CreateSession returned, and sessionsGone counts those
    // destroyed; equal counts mean no session is still alive.
    int sessionsMade = 0;
    int sessionsGone = 0;
    // When set, CreateSession still logs but returns nullptr.
    bool refuseSessions = false;

    // An unscripted or used-up name gets MediaError::None; the entry is logged before the result
    // is taken.
    MediaError Call(const std::string& name, const std::string& argument = {}) {
        log.push_back(argument.empty() ? name : name + " " + argument);
        auto it = results.find(name);
        if (it == results.end() || it->second.empty())
            return MediaError::None;
        const MediaError result = it->second.front();
        it->second.pop_front();
        return result;
    }
    void Script(const std::string& name, std::initializer_list<MediaError> scripted) {
        results[name].insert(results[name].end(), scripted);
    }
    // The log entries that start with prefix, in order.
    std::vector<std::string> Entries(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& entry : log)
            if (entry.rfind(prefix, 0) == 0)
                out.push_back(entry);
        return out;
    }
};

class FakeMediaSession final : public IMediaSession {
public:
    explicit FakeMediaSession(std::shared_ptr<FakeWorld> world) : m_world(std::move(world)) {}
    ~FakeMediaSession() override {
        ++m_world->sessionsGone;
        m_world->log.push_back("session gone");
    }

    // Open's scripted result is taken first, then each stream is offered in order. The && means
    // the chooser is asked only about decodable streams, and it sees the streams already taken. A
    // scripted error is returned as is. Otherwise, when no stream was taken, e.g. every stream
    // undecodable, the result is NoPlayableStream.
    MediaError Open(const std::string& uri, const StreamChooser& choose) override {
        const MediaError result = m_world->Call("Open", uri);
        std::vector<MediaStream> taken;
        // Cleared on each Open, so played lists only the latest open's choices.
        m_world->played.clear();
        for (MediaStream stream : m_world->streams) {
            // Only decodable streams are offered, as a back end can only play those.
            stream.played = stream.decodable && choose(stream, taken);
            if (stream.played) {
                taken.push_back(stream);
                m_world->played.push_back(stream.format);
            }
            m_streams.push_back(stream);
        }
        if (result == MediaError::None && taken.empty())
            return MediaError::NoPlayableStream;
        return result;
    }
    std::vector<MediaStream> Streams() const override { return m_streams; }

    MediaError Play() override { return Move("Play", PlayState::Playing); }
    MediaError Pause() override { return Move("Pause", PlayState::Paused); }
    MediaError Stop() override { return Move("Stop", PlayState::Stopped); }
    // The state is written whatever the result, so a scripted failure still reports the world's
    // state; GetPosition and GetDuration do the same.
    MediaError GetState(std::int32_t waitMs, PlayState* state) override {
        const MediaError result = m_world->Call("GetState", std::to_string(waitMs));
        *state = m_world->state;
        return result;
    }

    // Logs e.g. "Seek 1500 accurate"; the world's position moves only when the result is None.
    MediaError Seek(std::int64_t milliseconds, SeekMode mode) override {
        const MediaError result = m_world->Call(
            "Seek", std::to_string(milliseconds) + (mode == SeekMode::Accurate ? " accurate" : " key"));
        if (result == MediaError::None)
            m_world->position = milliseconds;
        return result;
    }
    // Always 0, since Seek sets the position before it returns.
    int PendingSeeks() const override { return 0; }
    // std::to_string on a double logs six decimals, e.g. "SetRate 1.500000"; the stored rate
    // changes only on None.
    MediaError SetRate(double rate) override {
        const MediaError result = m_world->Call("SetRate", std::to_string(rate));
        if (result == MediaError::None)
            m_world->rate = rate;
        return result;
    }
    MediaError StepForward(std::int32_t frames) override {
        return m_world->Call("StepForward", std::to_string(frames));
    }
    MediaError GetPosition(std::int64_t* milliseconds) override {
        const MediaError result = m_world->Call("GetPosition");
        *milliseconds = m_world->position;
        return result;
    }
    MediaError GetDuration(std::int64_t* milliseconds) override {
        const MediaError result = m_world->Call("GetDuration");
        *milliseconds = m_world->duration;
        return result;
    }

    MediaError SetVolume(std::int32_t level) override {
        const MediaError result = m_world->Call("SetVolume", std::to_string(level));
        if (result == MediaError::None)
            m_world->volume = level;
        return result;
    }
    // Neither logged nor scriptable; it reads the stored level.
    std::int32_t GetVolume() const override { return m_world->volume; }

    MediaError SetVideoOwner(WindowHandle owner) override {
        return m_world->Call("SetVideoOwner", owner ? "owner" : "null");
    }
    MediaError PlaceVideo(VideoPlace place) override {
        return m_world->Call("PlaceVideo", std::to_string(place.left) + "," + std::to_string(place.top) +
                                               "," + std::to_string(place.width) + "x" +
                                               std::to_string(place.height));
    }
    MediaError ShowVideo(bool show) override { return m_world->Call("ShowVideo", show ? "on" : "off"); }
    MediaError SetFullScreen(bool on) override { return m_world->Call("SetFullScreen", on ? "on" : "off"); }
    // The scripted result is logged and dropped: the image is returned either way.
    std::vector<std::uint8_t> CaptureFrame() override {
        m_world->Call("CaptureFrame");
        return m_world->image;
    }

    // Reads the queue directly, so events are neither logged nor scriptable; an empty queue yields
    // MediaEvent::None.
    MediaEvent NextEvent() override {
        if (m_world->events.empty())
            return MediaEvent::None;
        const MediaEvent event = m_world->events.front();
        m_world->events.pop_front();
        return event;
    }

private:
    // The state moves only when the scripted result is None.
    MediaError Move(const std::string& name, PlayState to) {
        const MediaError result = m_world->Call(name);
        if (result == MediaError::None)
            m_world->state = to;
        return result;
    }

    std::shared_ptr<FakeWorld> m_world;
    // Every stream Open went through, with played set for the chosen ones; Streams returns a copy.
    std::vector<MediaStream> m_streams;
};

class FakeMediaBackend final : public IMediaBackend {
public:
    explicit FakeMediaBackend(std::shared_ptr<FakeWorld> world) : m_world(std::move(world)) {}
    // Logs before checking refuseSessions, so a refused attempt still shows in the log.
    std::unique_ptr<IMediaSession> CreateSession() override {
        m_world->log.push_back("CreateSession");
        if (m_world->refuseSessions)
            return nullptr;
        ++m_world->sessionsMade;
        return std::make_unique<FakeMediaSession>(m_world);
    }

private:
    std::shared_ptr<FakeWorld> m_world;
};

// Records what the engine would show the user.
class RecordingReporter final : public IPlayerErrorReporter {
public:
    bool chinese = false;
    struct Report {
        std::string caption;
        std::string text;
    };
    std::vector<Report> reports;

    bool IsChineseLocale() const override { return chinese; }
    void ShowError(const std::string& caption, const std::string& text) override {
        reports.push_back({caption, text});
    }
};
