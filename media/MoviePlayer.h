#pragma once

#include "media/MediaPort.h"
#include "media/PlayerErrorReporter.h"
#include "media/PlayerErrors.h"

#include <cstdint>
#include <memory>
#include <string>

// The video area inside the owner window, in the owner's client coordinates.
struct VideoRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The playback engine: plays one movie at a time in a graph that the media platform builds,
// with its video in a child window of the owner. Positions and durations are milliseconds,
// the volume a level 0..100, the rate a double (1.0 normal speed). Everything is called on
// the user-interface thread; the end of a movie is found by polling CheckMovieEnd.
class CMoviePlayer {
public:
    CMoviePlayer(std::shared_ptr<IMediaPlatform> platform, std::shared_ptr<IPlayerErrorReporter> reporter);
    CMoviePlayer(const CMoviePlayer&) = delete;
    CMoviePlayer& operator=(const CMoviePlayer&) = delete;
    // Releases what is still held without stopping the graph: the owner stops and closes
    // the movie itself before it goes.
    virtual ~CMoviePlayer();

    // An empty path closes the current movie and returns true. Makes the program folder the
    // current directory.
    bool OpenMovie(const std::string& path, WindowHandle owner, VideoRect rect);
    HRESULT CloseMovie();

    void Play();
    void Pause();
    // Leaves the movie open at its start.
    void Stop();
    bool IsPlaying();
    bool IsOpen() const { return m_bOpened; }
    bool IsAudioOnly() const { return m_nVideoWidth == 0; }
    // Empties the graph's event queue; true when the movie reached its end (reported once)
    // or can no longer play.
    bool CheckMovieEnd();

    std::int64_t GetPosition();
    HRESULT SetPosition(std::int32_t milliseconds);
    std::int64_t GetDuration();
    bool SetRate(double rate);

    HRESULT SetVolume(std::int32_t level);
    std::int32_t GetVolume();
    // Returns the platform's result, or 1 when asked to mute a movie that already is.
    HRESULT Mute(bool on);
    bool IsMuted();

    HRESULT AttachVideoWindow(WindowHandle owner);
    HRESULT SetVideoRect(VideoRect rect);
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

private:
    bool CreateFilterGraph();
    void ReleaseAll();
    HRESULT AddFilterByKind(FilterKind kind, const std::string& name, std::shared_ptr<IBaseFilter>* filter);
    HRESULT AddSourceAndLoad(FilterKind kind, const std::string& path, std::shared_ptr<IBaseFilter>* source);
    HRESULT RenderFirstPin(const std::shared_ptr<IBaseFilter>& filter);
    HRESULT RenderWmv(const std::string& path);
    HRESULT RenderAvi(const std::string& path);
    HRESULT RenderAsyncReader(const std::string& path);
    HRESULT LoadSource(const std::shared_ptr<IBaseFilter>& filter, const std::string& path);
    bool BuildGraph(const std::string& path);
    HRESULT QueryInterfaces();
    int ReportPlayerError(PlayerError error);

    std::shared_ptr<IMediaPlatform> m_platform;
    std::shared_ptr<IPlayerErrorReporter> m_reporter;

    std::int32_t m_nVideoWidth = 0;
    std::int32_t m_nVideoHeight = 0;
    bool m_bOpened = false;
    bool m_bFullScreen = false;
    std::int32_t m_nSavedVolume = 100;
    std::shared_ptr<IBasicVideo> m_pBasicVideo;
    std::shared_ptr<IBasicAudio> m_pBasicAudio;
    std::shared_ptr<IVideoWindow> m_pVideoWindow;
    std::shared_ptr<IGraphBuilder> m_pGraphBuilder;
    std::shared_ptr<IMediaControl> m_pMediaControl;
    std::shared_ptr<IMediaEventEx> m_pMediaEvent;
    std::shared_ptr<IMediaSeeking> m_pMediaSeeking;
    std::shared_ptr<IMediaPosition> m_pMediaPosition;
};

// The text after the last "." anywhere in the path (a dot in a folder name counts); found is
// false when the path has no dot at all.
struct PathExtension {
    bool found = false;
    std::string text;
};
PathExtension GetPathExtension(const std::string& path);
