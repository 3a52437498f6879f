#pragma once

#include "media/MediaPort.h"
#include "media/gst/BusReader.h"
#include "media/gst/GlibHandles.h"
#include "media/gst/GstRef.h"

#include <QPointer>
#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GstFilter;
class VideoWidget;
class QWidget;

// One movie's pipeline behind every interface of the port. Building works like rendering a
// filter graph: each Render connects a pin to decodebin and the streams it finds to sinks,
// then prerolls; a failed attempt is undone and its source left in the graph, inert. An
// attempt ends as soon as any element in the pipeline posts an error (even one that a bin
// keeps to itself) or the stream ends before anything plays. The bus is read only by polling
// (GetEvent) and while building; its synchronous handler only gives the video sink its
// window and drops what nobody reads.
class GstGraph final : public IGraphBuilder,
                       public IMediaControl,
                       public IMediaEventEx,
                       public IMediaSeeking,
                       public IMediaPosition,
                       public IVideoWindow,
                       public IBasicVideo,
                       public IBasicAudio,
                       public std::enable_shared_from_this<GstGraph> {
public:
    static HRESULT Create(std::shared_ptr<GstGraph>* graph);
    ~GstGraph() override;
    GstGraph(const GstGraph&) = delete;
    GstGraph& operator=(const GstGraph&) = delete;

    // IGraphBuilder
    HRESULT AddFilter(const std::shared_ptr<IBaseFilter>& filter, const std::string& name) override;
    HRESULT Render(const std::shared_ptr<IPin>& pin) override;
    HRESULT RenderFile(const std::string& path) override;
    HRESULT QueryMediaControl(std::shared_ptr<IMediaControl>* out) override;
    HRESULT QueryMediaEvent(std::shared_ptr<IMediaEventEx>* out) override;
    HRESULT QueryMediaSeeking(std::shared_ptr<IMediaSeeking>* out) override;
    HRESULT QueryMediaPosition(std::shared_ptr<IMediaPosition>* out) override;
    HRESULT QueryVideoWindow(std::shared_ptr<IVideoWindow>* out) override;
    HRESULT QueryBasicVideo(std::shared_ptr<IBasicVideo>* out) override;
    HRESULT QueryBasicAudio(std::shared_ptr<IBasicAudio>* out) override;

    // IMediaControl
    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT GetState(std::int32_t timeoutMs, FilterState* state) override;

    // IMediaEventEx
    HRESULT GetEvent(std::int32_t* code, std::int32_t timeoutMs) override;
    HRESULT FreeEventParams(std::int32_t code) override;
    HRESULT SetNotifyWindow(WindowHandle window, std::int32_t message, std::intptr_t instance) override;

    // IMediaSeeking
    HRESULT SetTimeFormat(TimeFormat format) override;
    HRESULT GetDuration(std::int64_t* duration) override;
    HRESULT GetCurrentPosition(std::int64_t* position) override;
    HRESULT SetPositions(std::int64_t* current, std::uint32_t currentFlags, std::int64_t* stop,
                         std::uint32_t stopFlags) override;
    HRESULT SetRate(double rate) override;

    // IVideoWindow
    HRESULT put_Owner(WindowHandle owner) override;
    HRESULT put_WindowStyle(std::int32_t style) override;
    HRESULT put_MessageDrain(WindowHandle drain) override;
    HRESULT SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height) override;
    HRESULT put_Visible(std::int32_t visible) override;
    HRESULT put_FullScreenMode(std::int32_t fullScreen) override;

    // IBasicVideo
    HRESULT GetVideoSize(std::int32_t* width, std::int32_t* height) override;
    HRESULT GetCurrentImage(std::int32_t* size, std::uint8_t* buffer) override;

    // IBasicAudio
    HRESULT put_Volume(std::int32_t volume) override;
    HRESULT get_Volume(std::int32_t* volume) override;

    // Used by the AVI source while it loads: brings the pipeline up far enough for the
    // demuxer to announce its streams, and waits for that (or an error) within a time limit.
    HRESULT WaitForStreams(const std::function<bool()>& announced);

private:
    struct Branch; // what one Render added
    struct PostedError {
        GstRef<GstElement> element;
        GstRef<GstMessage> message;
    };

    GstGraph();
    // Brings the pipeline to PAUSED and waits for every sink's first buffer. restartSource,
    // when given (adopted), is sought back to the start first.
    HRESULT Preroll(GstElement* restartSource);
    HRESULT RenderPad(const std::shared_ptr<GstFilter>& filter, GstPad* pad);
    std::shared_ptr<GstFilter> FreeParser() const;
    void Undo(Branch& branch);
    // Waits until a message of the ready type arrives or ready() holds; ends early on an
    // error from any element, or on an end of stream that came before anything played.
    HRESULT AwaitBuild(GstMessageType readyType, const std::function<bool()>& ready);
    // Errors posted in the pipeline that no bin passed on: S_OK while none counts, E_FAIL
    // once one does. One counts when its element is still in the pipeline and came up all
    // the same; an element that failed its state change is one that decodebin replaces.
    HRESULT CheckPostedErrors();
    void OnPostedError(GstElement* element, GstMessage* error);
    void ForgetPostedError(GstMessage* error);
    void ForgetPostedErrors();
    HRESULT MoveTo(GstState state); // running or paused
    HRESULT Seek(std::int64_t positionNs, double rate);

    // Streaming-thread callbacks.
    static GstBusSyncReply OnSyncMessage(GstBus*, GstMessage* message, gpointer self);
    static void OnParserPad(GstElement*, GstPad* pad, gpointer self);
    static void OnDecodedPad(GstElement*, GstPad* pad, gpointer self);
    static GstPadProbeReturn OnVideoFrame(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer self);
    static GstPadProbeReturn OnDecoderCaps(GstPad* pad, GstPadProbeInfo* info, gpointer);
    void AttachDecoder(GstPad* pad);
    void AttachStream(GstPad* pad);
    bool AttachVideo(GstPad* pad);
    bool AttachAudio(GstPad* pad);
    bool AddChain(const std::vector<GstRef<GstElement>>& chain, GstPad* from);
    void AddPlayedChain(const std::vector<GstRef<GstElement>>& chain, GstPad* from, bool Branch::*plays);
    void ConnectDecodedPads(GstElement* decoder);
    void Keep(SignalConnection connection);
    void Keep(PadProbe probe);
    void FlushBus();
    GstRef<GstElement> VideoSink();

    VideoWidget* MakeVideoWidget();
    void OnVideoWindowGone();
    void SetWindowHandle(guintptr handle);
    void Expose();

    GstRef<GstElement> m_pipeline;
    GstRef<GstBus> m_bus;
    std::unique_ptr<BusReader> m_events;
    std::vector<std::shared_ptr<GstFilter>> m_filters;
    // Files that decodebin rejected in this graph, and how: read the same way, a file fails
    // the same way, so a later reader of it is not tried again.
    std::map<std::string, HRESULT> m_rejectedFiles;

    std::mutex m_mutex; // guards what the streaming threads touch, below
    Branch* m_branch = nullptr;
    std::vector<SignalConnection> m_signals; // of the elements that play
    std::vector<PadProbe> m_probes;
    bool m_hasVideo = false;
    bool m_hasAudio = false;
    GstRef<GstElement> m_videoSink;
    GstRef<GstElement> m_volume;
    GstRef<GstBuffer> m_lastFrame;
    GstRef<GstCaps> m_lastFrameCaps;
    std::atomic<guintptr> m_windowHandle{0};

    std::mutex m_postedMutex; // taken on any thread that posts an error
    std::vector<PostedError> m_posted;

    // Main thread only.
    bool m_stopped = true;
    bool m_built = false;
    double m_rate = 1.0;
    std::int64_t m_durationNs = -1;
    std::int64_t m_lastPositionNs = 0;
    std::int32_t m_volumeRaw = 0;
    GstRef<GstBuffer> m_capturedFrom;
    std::vector<std::uint8_t> m_captured;
    QPointer<VideoWidget> m_widget;
    QPointer<VideoWidget> m_fullScreen;
    bool m_ownerGone = false; // the owner took the video window with it
};
