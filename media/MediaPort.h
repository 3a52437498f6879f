#pragma once

#include "media/MediaResult.h"

#include <cstdint>
#include <memory>
#include <string>

// The port between the playback engine and a media back end: a filter graph that is built
// from a file, controlled, sought and shown, in the terms the engine's logic is written in.
// Every reference is a std::shared_ptr; all interfaces of one graph share the graph's life,
// so the graph ends when its last reference is dropped. Paths are UTF-8 with "/" separators.

// An opaque window handle. The desktop build passes the owner's QWidget*.
using WindowHandle = void*;

// Boolean values of the window properties.
inline constexpr std::int32_t OATRUE = -1;
inline constexpr std::int32_t OAFALSE = 0;

// Window style bits for the video window: a child that clips its siblings and children.
inline constexpr std::int32_t WS_CHILD = 0x40000000;
inline constexpr std::int32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::int32_t WS_CLIPCHILDREN = 0x02000000;

// Graph events. A graph that can no longer play posts EC_ERRORABORT.
inline constexpr std::int32_t EC_COMPLETE = 0x01;
inline constexpr std::int32_t EC_USERABORT = 0x02;
inline constexpr std::int32_t EC_ERRORABORT = 0x03;
inline constexpr std::int32_t EC_STATE_CHANGE = 0x32;
// The message number under which graph events are announced to the notify window.
inline constexpr std::int32_t WM_GRAPHNOTIFY = 0x0BD3;

enum FilterState : std::int32_t { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

enum class TimeFormat { MediaTime }; // 100 ns units
inline constexpr std::int64_t kUnitsPerMillisecond = 10000;

// SetPositions flags.
inline constexpr std::uint32_t AM_SEEKING_NoPositioning = 0;
inline constexpr std::uint32_t AM_SEEKING_AbsolutePositioning = 1;

// The filters the engine adds by kind.
enum class FilterKind {
    AsyncReader, // reads a file and offers its bytes on one output pin
    WmvParser,   // splits an ASF (WMV/WMA) byte stream
    AviSource,   // reads an AVI file and offers one pin per stream
};

class IPin {
public:
    virtual ~IPin() = default;
};

class IEnumPins {
public:
    virtual ~IEnumPins() = default;
    // S_OK and a pin while there is one, S_FALSE at the end of the list.
    virtual HRESULT Next(std::shared_ptr<IPin>* pin) = 0;
};

class IFileSourceFilter {
public:
    virtual ~IFileSourceFilter() = default;
    virtual HRESULT Load(const std::string& path) = 0;
};

class IBaseFilter {
public:
    virtual ~IBaseFilter() = default;
    virtual HRESULT EnumPins(std::shared_ptr<IEnumPins>* pins) = 0;
    virtual HRESULT QueryFilterInfo(std::string* name) = 0;
    // E_NOINTERFACE when the filter does not read files.
    virtual HRESULT QueryFileSource(std::shared_ptr<IFileSourceFilter>* source) = 0;
};

class IMediaControl {
public:
    virtual ~IMediaControl() = default;
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    // Waits at most timeoutMs for a state change to finish; a change still under way
    // reports the state it is heading for.
    virtual HRESULT GetState(std::int32_t timeoutMs, FilterState* state) = 0;
};

class IMediaEventEx {
public:
    virtual ~IMediaEventEx() = default;
    // S_OK and the event's code while one is queued; a failure code when the queue is still
    // empty after timeoutMs.
    virtual HRESULT GetEvent(std::int32_t* code, std::int32_t timeoutMs) = 0;
    virtual HRESULT FreeEventParams(std::int32_t code) = 0;
    virtual HRESULT SetNotifyWindow(WindowHandle window, std::int32_t message, std::intptr_t instance) = 0;
};

class IMediaSeeking {
public:
    virtual ~IMediaSeeking() = default;
    virtual HRESULT SetTimeFormat(TimeFormat format) = 0;
    virtual HRESULT GetDuration(std::int64_t* duration) = 0;
    virtual HRESULT GetCurrentPosition(std::int64_t* position) = 0;
    virtual HRESULT SetPositions(std::int64_t* current, std::uint32_t currentFlags, std::int64_t* stop,
                                 std::uint32_t stopFlags) = 0;
    virtual HRESULT SetRate(double rate) = 0;
};

// Held for the movie's life and never called.
class IMediaPosition {
public:
    virtual ~IMediaPosition() = default;
};

class IVideoWindow {
public:
    virtual ~IVideoWindow() = default;
    virtual HRESULT put_Owner(WindowHandle owner) = 0;
    virtual HRESULT put_WindowStyle(std::int32_t style) = 0;
    // The video window's mouse and keyboard input goes to this window.
    virtual HRESULT put_MessageDrain(WindowHandle drain) = 0;
    virtual HRESULT SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width,
                                      std::int32_t height) = 0;
    virtual HRESULT put_Visible(std::int32_t visible) = 0;
    virtual HRESULT put_FullScreenMode(std::int32_t fullScreen) = 0;
};

class IBasicVideo {
public:
    virtual ~IBasicVideo() = default;
    virtual HRESULT GetVideoSize(std::int32_t* width, std::int32_t* height) = 0;
    // The frame on screen as a packed device-independent bitmap. With no buffer, *size
    // receives the bytes needed; with a buffer, *size says how large it is.
    virtual HRESULT GetCurrentImage(std::int32_t* size, std::uint8_t* buffer) = 0;
};

class IBasicAudio {
public:
    virtual ~IBasicAudio() = default;
    // Hundredths of a decibel, -10000 (silence) to 0 (full volume).
    virtual HRESULT put_Volume(std::int32_t volume) = 0;
    virtual HRESULT get_Volume(std::int32_t* volume) = 0;
};

// The filter graph manager. A graph offers the video interfaces only when it plays a video
// stream and the audio interface only when it plays an audio stream; otherwise the query
// answers E_NOINTERFACE.
class IGraphBuilder {
public:
    virtual ~IGraphBuilder() = default;
    virtual HRESULT AddFilter(const std::shared_ptr<IBaseFilter>& filter, const std::string& name) = 0;
    // Completes the graph downstream of the pin, using filters already in the graph first.
    virtual HRESULT Render(const std::shared_ptr<IPin>& pin) = 0;
    virtual HRESULT RenderFile(const std::string& path) = 0;

    virtual HRESULT QueryMediaControl(std::shared_ptr<IMediaControl>* out) = 0;
    virtual HRESULT QueryMediaEvent(std::shared_ptr<IMediaEventEx>* out) = 0;
    virtual HRESULT QueryMediaSeeking(std::shared_ptr<IMediaSeeking>* out) = 0;
    virtual HRESULT QueryMediaPosition(std::shared_ptr<IMediaPosition>* out) = 0;
    virtual HRESULT QueryVideoWindow(std::shared_ptr<IVideoWindow>* out) = 0;
    virtual HRESULT QueryBasicVideo(std::shared_ptr<IBasicVideo>* out) = 0;
    virtual HRESULT QueryBasicAudio(std::shared_ptr<IBasicAudio>* out) = 0;
};

// Makes graphs and filters.
class IMediaPlatform {
public:
    virtual ~IMediaPlatform() = default;
    virtual HRESULT CreateFilterGraph(std::shared_ptr<IGraphBuilder>* graph) = 0;
    // E_CLASS_NOT_REGISTERED when the component for that kind is not installed.
    virtual HRESULT CreateFilter(FilterKind kind, std::shared_ptr<IBaseFilter>* filter) = 0;
};
