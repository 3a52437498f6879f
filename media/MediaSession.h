// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MediaError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The port between the playback engine and a media back end, in the engine's own terms: one
// session plays one movie. Times are milliseconds, the volume a level 0..100, and every
// operation is called on the user-interface thread.

// An opaque window handle. The desktop build passes the owner's QWidget*.
using WindowHandle = void*;

enum class StreamKind { Video, Audio, Other };

// One elementary stream of a movie, as the back end found it.
struct MediaStream {
    StreamKind kind = StreamKind::Other;
    bool decodable = false; // a decoder is installed for it
    std::string format;     // the back end's name for it, for the log ("video/x-h265")
    std::int32_t width = 0; // a video's picture, as decoded
    std::int32_t height = 0;
    std::int32_t frameRateNumerator = 0; // 0 when the frame rate is unknown or variable
    std::int32_t frameRateDenominator = 1;
    bool played = false; // given an output, and it took its first frame
};

// Decides, for each decodable stream as the back end finds it, whether it is played; the
// streams taken so far come with it. Called one stream at a time, on any thread.
using StreamChooser = std::function<bool(const MediaStream& stream, const std::vector<MediaStream>& taken)>;

// Key-frame seeks are the seeks of a drag: fast, landing on the key frame at or before the
// time, and showing key frames only, without sound, until the next accurate seek. Accurate
// seeks decode up to the frame that shows at that time and play normally from there.
enum class SeekMode { KeyFrame, Accurate };

enum class PlayState { Stopped, Paused, Playing };

enum class MediaEvent { None, EndOfStream, Error };

// The video's place in the owner window's client area.
struct VideoPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class IMediaSession {
public:
    virtual ~IMediaSession() = default;

    // Opens the movie at a file:// URI and brings it to its first frame, paused, with the
    // streams the chooser took. Succeeds once at least one stream plays.
    virtual MediaError Open(const std::string& uri, const StreamChooser& choose) = 0;
    // Every stream found while opening, undecodable ones too, in the order found.
    virtual std::vector<MediaStream> Streams() const = 0;

    virtual MediaError Play() = 0;
    virtual MediaError Pause() = 0;
    // Paused at the start: the first frame shows, and Play plays from there.
    virtual MediaError Stop() = 0;
    // Waits at most waitMs for a change of state under way; one still under way counts by
    // the state it is heading for.
    virtual MediaError GetState(std::int32_t waitMs, PlayState* state) = 0;

    // A seek asked for while an earlier one is still settling waits, and replaces any seek
    // already waiting: only the latest runs, so no queue builds up behind a slow one.
    virtual MediaError Seek(std::int64_t milliseconds, SeekMode mode) = 0;
    // Seeks that have been asked for and have not yet run (0 or 1).
    virtual int PendingSeeks() const = 0;
    virtual MediaError SetRate(double rate) = 0;
    // Shows the frame `frames` frames on from the one paused on; returns once it shows.
    virtual MediaError StepForward(std::int32_t frames) = 0;
    virtual MediaError GetPosition(std::int64_t* milliseconds) = 0;
    virtual MediaError GetDuration(std::int64_t* milliseconds) = 0;

    // 0 is silence, 100 full volume.
    virtual MediaError SetVolume(std::int32_t level) = 0;
    virtual std::int32_t GetVolume() const = 0;

    // The video is drawn in a child window of the owner, whose mouse and keyboard input goes
    // to the owner; no owner takes the video window off it.
    virtual MediaError SetVideoOwner(WindowHandle owner) = 0;
    virtual MediaError PlaceVideo(VideoPlace place) = 0;
    virtual MediaError ShowVideo(bool show) = 0;
    virtual MediaError SetFullScreen(bool on) = 0;
    // The frame on screen at the movie's own size as a packed device-independent bitmap
    // (BITMAPINFOHEADER, then bottom-up rows); empty when there is none.
    virtual std::vector<std::uint8_t> CaptureFrame() = 0;

    // The next end of stream or error since the last call, without waiting; None when there
    // is nothing new. An end reported before a seek is forgotten by the seek.
    virtual MediaEvent NextEvent() = 0;

    // Another lens's movie of the same moment plays beside the leader's: this session keeps
    // time by the leader's clock from now on. Refused by a back end that cannot.
    // Puts the video window above the owner's other windows (another channel's picture).
    virtual MediaError RaiseVideo() { return MediaError::None; }
    virtual MediaError ShareClockOf(IMediaSession& /*leader*/) { return MediaError::Refused; }
    // From paused, plays so that at every moment the picture is the one of the leader's
    // position less offsetMs: a picture that comes too late is dropped, never shown behind.
    // Waits (a second at most) for the leader to be playing and this one to be paused.
    virtual MediaError PlayInStepWith(IMediaSession& /*leader*/, std::int64_t /*offsetMs*/) { return Play(); }
};

// Makes sessions; null when the back end cannot start.
class IMediaBackend {
public:
    virtual ~IMediaBackend() = default;
    virtual std::unique_ptr<IMediaSession> CreateSession() = 0;
};
