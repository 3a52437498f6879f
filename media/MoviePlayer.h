// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/MediaResult.h"
#include "media/MediaSession.h"
#include "media/PlayerErrorReporter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Another lens's movie of the moment the main movie shows (the rear or cabin camera's).
struct MovieChannel {
    std::string path;
    // How much later than the main movie it started, in milliseconds: its time t shows the
    // main movie's t + offsetMs.
    std::int64_t offsetMs = 0;
};

// Where the main picture and the other channel's go in the video area.
enum class ChannelLayout {
    PictureInPicture, // the large picture fills the area, the small one a quarter in a corner
    SideBySide,       // each half the area
    LargeOnly,        // the large picture alone
};

// The video area inside the owner window, in the owner's client coordinates.
struct VideoRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The playback engine: plays one movie at a time in a session of the media back end, with
// its video in a child window of the owner. Positions and durations are milliseconds, the
// volume a level 0..100, the rate a double (1.0 normal speed). Everything is called on the
// user-interface thread; the end of a movie is found by polling CheckMovieEnd.
class CMoviePlayer {
public:
    CMoviePlayer(std::shared_ptr<IMediaBackend> backend, std::shared_ptr<IPlayerErrorReporter> reporter);
    CMoviePlayer(const CMoviePlayer&) = delete;
    CMoviePlayer& operator=(const CMoviePlayer&) = delete;
    // Lets the movie go without stopping it first: the owner stops and closes it itself.
    virtual ~CMoviePlayer();

    // An empty path closes the current movie and returns true. Makes the program folder the
    // current directory. When it returns false, GetOpenError says why, and the user has been
    // told (except for a movie cut short, which the caller may offer to repair).
    bool OpenMovie(const std::string& path, WindowHandle owner, VideoRect rect);
    HRESULT CloseMovie();
    // Why the last OpenMovie failed (MediaError::CutShort for a camera's movie whose
    // recording was cut off); None after one that succeeded.
    MediaError GetOpenError() const { return m_openError; }

    void Play();
    void Pause();
    // Leaves the movie open at its start.
    void Stop();
    bool IsPlaying();
    bool IsOpen() const { return m_bOpened; }
    bool IsAudioOnly() const { return m_nVideoWidth == 0; }
    // True when the movie reached its end (reported once) or can no longer play, or when
    // no movie is open.
    bool CheckMovieEnd();

    std::int64_t GetPosition();
    // Seeks exactly to the time, or, while the user drags the progress slider, to the key
    // frame before it (fast, and a newer request replaces one that waits).
    HRESULT SetPosition(std::int32_t milliseconds);
    std::int64_t GetDuration();
    bool SetRate(double rate);
    // The user holds the progress slider's thumb: seeks go to key frames until the drag
    // ends, when one accurate seek goes to where the last one asked.
    void SetScrubbing(bool dragging);
    bool IsScrubbing() const { return m_bScrubbing; }

    // One or more frames on, or back, from the frame shown; a playing movie is paused first.
    // False without a video or when the frame cannot be reached.
    bool StepForward(std::int32_t frames = 1);
    bool StepBackward(std::int32_t frames = 1);

    HRESULT SetVolume(std::int32_t level);
    std::int32_t GetVolume();
    // Returns S_OK, or 1 when asked to mute a movie that already is.
    HRESULT Mute(bool on);
    bool IsMuted();

    HRESULT AttachVideoWindow(WindowHandle owner);
    HRESULT SetVideoRect(VideoRect rect);
    // After a reported failure, returns 1 (the report's only button, OK).
    HRESULT SetVideoWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width,
                                   std::int32_t height);
    void ShowVideoWindow(bool show);

    bool EnterFullScreen();
    bool LeaveFullScreen();
    bool IsFullScreen() const { return m_bFullScreen; }

    // The frame on screen at the movie's own resolution, as a packed device-independent
    // bitmap (BITMAPINFOHEADER, then bottom-up rows); null when there is none.
    std::unique_ptr<std::uint8_t[]> CaptureFrame(std::int32_t* size = nullptr);

    std::int32_t GetVideoWidth() const { return m_nVideoWidth; }
    std::int32_t GetVideoHeight() const { return m_nVideoHeight; }

    // The other channels of the movie open (the rear camera's beside the front's): each
    // plays without sound in a video window of its own, in step with the main movie, which
    // keeps every public operation above. Those that cannot be opened are left out; false
    // when none opened. Opening another movie or closing this one closes them.
    bool OpenChannels(const std::vector<MovieChannel>& channels);
    int GetChannelCount() const { return static_cast<int>(m_channels.size()); }
    // Channel index's own play position, in its own time.
    std::int64_t GetChannelPosition(int index);
    // Whether channel index has a picture for the main movie's position: none before it
    // started or after it ended, when its window is hidden rather than frozen.
    bool IsChannelShowing(int index);
    // How the pictures share the video area, and whether the other channel is the large
    // one (the main one then goes small).
    void SetChannelLayout(ChannelLayout layout, bool otherLarge);
    ChannelLayout GetChannelLayout() const { return m_channelLayout; }
    bool IsOtherChannelLarge() const { return m_otherLarge; }
    // Whether a point of the owner window lies on the small picture (or, side by side, on
    // the other half than the large picture's).
    bool IsOnSmallPicture(std::int32_t x, std::int32_t y) const;
    // Where the other channel's picture would be while it has none for the main movie's
    // time (its panel goes there); false when it has one or the layout does not show it.
    bool GetMissingChannelPlace(VideoPlace* place);
    // Every picture to another owner window and area, in the same layout (a window over the
    // whole screen, and back).
    void MoveVideo(WindowHandle owner, VideoRect rect);
    // The frame on screen of the channel shown large, as CaptureFrame gives it.
    std::unique_ptr<std::uint8_t[]> CaptureLargeFrame(std::int32_t* size = nullptr);
    std::unique_ptr<std::uint8_t[]> CaptureChannelFrame(int index, std::int32_t* size = nullptr);

private:
    struct OpenChannel {
        MovieChannel file;
        std::unique_ptr<IMediaSession> session;
        std::int64_t durationMs = 0;
        bool shown = true;
    };
    // The main operations passed on to the channels (MovieChannels.cpp).
    void CloseChannels();
    void ChannelsPlay();
    void ChannelsPause();
    void ChannelsStop();
    // The channels go where the main movie went: to mainMs less each one's offset.
    void ChannelsSeek(std::int64_t mainMs, SeekMode mode);
    // After a step or a change of rate of the main movie: to its position, paused.
    void ChannelsFollowPaused();
    void PlaceChannels();
    // Shows each channel's window while it has a picture for the main movie's time.
    void RefreshChannels();
    bool MainHeadingToPlay();

    std::unique_ptr<IMediaSession> OpenSession(const std::string& path);
    bool HasVideoWindow() const { return m_session && m_bHasVideo && m_nVideoWidth != 0; }
    void PauseForStep();
    // The frame shown at a position, counted from 0.
    std::int64_t FrameAt(std::int64_t milliseconds) const;
    void ReportPlayerError(MediaError error);

    std::shared_ptr<IMediaBackend> m_backend;
    std::shared_ptr<IPlayerErrorReporter> m_reporter;

    std::int32_t m_nVideoWidth = 0;
    std::int32_t m_nVideoHeight = 0;
    bool m_bOpened = false;
    bool m_bFullScreen = false;
    std::int32_t m_nSavedVolume = 100;
    std::unique_ptr<IMediaSession> m_session;
    bool m_bHasVideo = false;
    bool m_bHasAudio = false;
    std::int32_t m_frameRateNumerator = 0;
    std::int32_t m_frameRateDenominator = 1;
    bool m_bScrubbing = false;
    std::int64_t m_scrubTarget = -1; // where the last seek of the current drag went
    MediaError m_openError = MediaError::None;
    WindowHandle m_owner = nullptr;
    VideoPlace m_area; // the video area, as last placed
    std::vector<OpenChannel> m_channels;
    ChannelLayout m_channelLayout = ChannelLayout::PictureInPicture;
    bool m_otherLarge = false;
};

// Where the large and the small picture go in the area for a layout. The small one's
// place is empty (0 by 0) when it is not shown.
struct ChannelPlaces {
    VideoPlace large;
    VideoPlace small;
};
ChannelPlaces PlaceChannelPictures(VideoPlace area, ChannelLayout layout);
