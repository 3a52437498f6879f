#include "GstGraph.h"

#include "GstFilter.h"
#include "GstSinks.h"
#include "PackedDib.h"
#include "VideoWidget.h"

#include <QWidget>
#include <gst/video/video.h>
#include <gst/video/videooverlay.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <malloc.h>

GST_DEBUG_CATEGORY_STATIC(rovana_media);
#define GST_CAT_DEFAULT rovana_media

namespace {

// Building never waits longer than this for a file to give up its streams or to preroll:
// a hostile file ends the attempt instead of hanging the player.
constexpr auto kBuildTimeout = std::chrono::seconds(5);
constexpr HRESULT E_ABORT_EMPTY_QUEUE = static_cast<HRESULT>(0x80004004u);

GstElement* Make(const char* factory) {
    return gst_element_factory_make(factory, nullptr);
}

bool CapsNameStartsWith(GstCaps* caps, const char* prefix) {
    if (!caps || gst_caps_get_size(caps) == 0)
        return false;
    const char* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    return g_str_has_prefix(name, prefix);
}

// Hundredths of a decibel to an amplitude factor; the bottom of the scale is silence.
double VolumeFactor(std::int32_t hundredthsOfDb) {
    return hundredthsOfDb <= -10000 ? 0.0 : std::pow(10.0, hundredthsOfDb / 2000.0);
}

void DumpOnError(GstElement* pipeline, const char* what) {
    // Written only when GST_DEBUG_DUMP_DOT_DIR is set.
    GST_DEBUG_BIN_TO_DOT_FILE_WITH_TS(GST_BIN(pipeline), GST_DEBUG_GRAPH_SHOW_ALL, what);
}

void LogError(GstMessage* message) {
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    GST_WARNING("error from %s: %s (%s)", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)),
                error ? error->message : "?", debug ? debug : "");
    g_clear_error(&error);
    g_free(debug);
}

} // namespace

struct GstGraph::Branch {
    std::vector<GstRef<GstElement>> elements;
    GstRef<GstPad> sourcePad;
    std::shared_ptr<GstFilter> source;
    std::shared_ptr<GstFilter> parser;
    bool video = false;
    bool audio = false;
};

GstGraph::GstGraph() {
    static const bool categoryReady = [] {
        GST_DEBUG_CATEGORY_INIT(rovana_media, "rovana-media", 0, "Rovana playback engine");
        return true;
    }();
    (void)categoryReady;
}

HRESULT GstGraph::Create(std::shared_ptr<GstGraph>* graph) {
    if (!graph)
        return E_POINTER;
    std::shared_ptr<GstGraph> made(new GstGraph());
    made->m_pipeline = GstRef<GstElement>(gst_pipeline_new(nullptr), RefMode::Adopt);
    if (!made->m_pipeline)
        return E_OUTOFMEMORY;
    made->m_bus = GstRef<GstBus>(gst_element_get_bus(made->m_pipeline.get()), RefMode::Adopt);
    gst_bus_set_sync_handler(made->m_bus.get(), &GstGraph::OnSyncMessage, made.get(), nullptr);
    if (HasVideoWindowSystem() && !ChooseVideoSinkFactory().empty()) {
        // The sink draws into this window from its first frame on; until an owner takes it,
        // it is an unmapped window of its own, so no stray window ever appears.
        made->m_widget = new VideoWidget();
        GstGraph* self = made.get();
        made->m_widget->SetExposeHandler([self] { self->Expose(); });
        made->m_widget->SetDestroyHandler(
            [self] { gst_element_set_state(self->m_pipeline.get(), GST_STATE_NULL); });
        made->m_windowHandle = static_cast<guintptr>(made->m_widget->winId());
    }
    *graph = std::move(made);
    return S_OK;
}

GstGraph::~GstGraph() {
    // Stop listening, bring every streaming thread to a halt, then let go.
    gst_bus_set_sync_handler(m_bus.get(), nullptr, nullptr, nullptr);
    gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    for (VideoWidget* widget : {m_fullScreen.data(), m_widget.data()}) {
        if (widget) {
            widget->SetDestroyHandler(nullptr);
            widget->SetExposeHandler(nullptr);
            delete widget;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_videoSink.reset();
        m_volume.reset();
        m_lastFrame.reset();
        m_lastFrameCaps.reset();
    }
    m_filters.clear();
    // The decoders' streaming threads freed their frames into per-thread malloc arenas;
    // hand those pages back now that the movie is gone, or a long playlist leaves the
    // player holding the high-water mark of every arena.
    malloc_trim(0);
}

// ---- building

HRESULT GstGraph::AddFilter(const std::shared_ptr<IBaseFilter>& filter, const std::string& name) {
    auto gstFilter = std::dynamic_pointer_cast<GstFilter>(filter);
    if (!gstFilter)
        return E_INVALIDARG;
    for (const auto& held : m_filters)
        if (held == gstFilter)
            return E_INVALIDARG;
    std::string filterName = name;
    if (filterName.empty())
        gstFilter->QueryFilterInfo(&filterName);
    gstFilter->JoinGraph(shared_from_this(), m_pipeline.get(), filterName);
    if (gstFilter->Kind() == FilterKind::WmvParser)
        g_signal_connect(gstFilter->Input(), "pad-added", G_CALLBACK(&GstGraph::OnParserPad), this);
    m_filters.push_back(std::move(gstFilter));
    return S_OK;
}

HRESULT GstGraph::RenderFile(const std::string& path) {
    std::shared_ptr<GstFilter> reader;
    HRESULT hr = GstFilter::Create(FilterKind::AsyncReader, &reader);
    if (Failed(hr))
        return hr;
    if (Failed(hr = AddFilter(reader, path)))
        return hr;
    if (Failed(hr = reader->Load(path))) {
        reader->Lock();
        return hr;
    }
    std::shared_ptr<IEnumPins> pins;
    std::shared_ptr<IPin> pin;
    if (Failed(hr = reader->EnumPins(&pins)) || pins->Next(&pin) != S_OK) {
        reader->Lock();
        return Failed(hr) ? hr : E_FAIL;
    }
    return Render(pin);
}

HRESULT GstGraph::Render(const std::shared_ptr<IPin>& pin) {
    auto* gstPin = dynamic_cast<GstFilterPin*>(pin.get());
    if (!gstPin || !gstPin->filter || !gstPin->pad)
        return E_INVALIDARG;
    if (gstPin->filter->IsLocked() || gst_pad_get_direction(gstPin->pad.get()) != GST_PAD_SRC ||
        gst_pad_is_linked(gstPin->pad.get()))
        return E_FAIL;
    return RenderPad(gstPin->filter, gstPin->pad.get());
}

HRESULT GstGraph::RenderPad(const std::shared_ptr<GstFilter>& filter, GstPad* pad) {
    // Sources that an earlier attempt left without a connected stream play no part in this
    // one: they would only push into nowhere.
    for (const auto& other : m_filters)
        if (other != filter && other->Kind() != FilterKind::WmvParser && !other->IsLocked() &&
            !other->IsLinked())
            other->Lock();

    // Until something plays, every attempt starts from a pipeline at rest; the AVI source
    // alone is up already, having read its header to find its streams.
    if (!m_built && filter->Kind() != FilterKind::AviSource)
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    Branch branch;
    branch.sourcePad = GstRef<GstPad>(pad, RefMode::AddRef);
    branch.source = filter;
    const bool running = GST_STATE(m_pipeline.get()) >= GST_STATE_PAUSED;
    {
        std::lock_guard lock(m_mutex);
        m_branch = &branch;
    }
    bool linked = false;
    if (filter->Kind() == FilterKind::AsyncReader) {
        // A parser already in the graph and still free gets the reader's bytes first.
        for (const auto& other : m_filters)
            if (other->Kind() == FilterKind::WmvParser && !other->IsLocked() && !other->IsLinked()) {
                GstRef<GstPad> sink(gst_element_get_static_pad(other->Input(), "sink"), RefMode::Adopt);
                linked = gst_pad_link(pad, sink.get()) == GST_PAD_LINK_OK;
                if (linked)
                    branch.parser = other;
                break;
            }
    }
    if (!linked) {
        GstElement* decoder = Make("decodebin");
        if (decoder) {
            g_signal_connect(decoder, "pad-added", G_CALLBACK(&GstGraph::OnDecodedPad), this);
            gst_bin_add(GST_BIN(m_pipeline.get()), decoder);
            branch.elements.emplace_back(decoder, RefMode::AddRef);
            GstRef<GstPad> sink(gst_element_get_static_pad(decoder, "sink"), RefMode::Adopt);
            linked = gst_pad_link(pad, sink.get()) == GST_PAD_LINK_OK;
            if (running)
                gst_element_sync_state_with_parent(decoder);
        }
    }
    if (filter->Kind() == FilterKind::AviSource)
        filter->ReleasePad(pad);

    // A source that is up has already sent its start (or all of it) into nowhere: it starts
    // over, and every stream of it prerolls again.
    HRESULT hr = linked ? Preroll(running ? gst_pad_get_parent_element(pad) : nullptr) : E_CANNOT_RENDER;
    {
        std::lock_guard lock(m_mutex);
        m_branch = nullptr;
    }
    if (Succeeded(hr) && (branch.video || branch.audio)) {
        m_built = true;
        return S_OK;
    }
    GST_INFO("rendering from %s failed: 0x%08x", GST_OBJECT_NAME(pad), static_cast<unsigned>(hr));
    Undo(branch);
    return Failed(hr) ? hr : E_CANNOT_RENDER;
}

void GstGraph::Undo(Branch& branch) {
    DumpOnError(m_pipeline.get(), "rovana-render-failed");
    const bool keepRunning = branch.source->Kind() == FilterKind::AviSource;
    if (!keepRunning)
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    if (GstPad* peer = gst_pad_get_peer(branch.sourcePad.get())) {
        gst_pad_unlink(branch.sourcePad.get(), peer);
        gst_object_unref(peer);
    }
    for (auto& element : branch.elements) {
        gst_element_set_locked_state(element.get(), TRUE);
        gst_element_set_state(element.get(), GST_STATE_NULL);
        gst_bin_remove(GST_BIN(m_pipeline.get()), element.get());
    }
    if (branch.parser) {
        branch.parser->Lock();
        branch.parser.reset();
    }
    if (keepRunning)
        branch.source->HoldPad(branch.sourcePad.get()); // the other streams of the AVI may still play
    else
        branch.source->Lock();
    // Errors of the failed attempt are not the movie's.
    FlushBus();
    if (keepRunning && m_built)
        Preroll(gst_pad_get_parent_element(branch.sourcePad.get()));
}

HRESULT GstGraph::Preroll(GstElement* restartSource) {
    GstRef<GstElement> source(restartSource, RefMode::Adopt);
    const bool restartFromStart = source.get() != nullptr;
    FlushBus();
    const GstStateChangeReturn ret = gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
    if (ret == GST_STATE_CHANGE_FAILURE) {
        if (GstMessage* error = gst_bus_pop_filtered(m_bus.get(), GST_MESSAGE_ERROR)) {
            LogError(error);
            gst_message_unref(error);
        }
        return E_FAIL;
    }
    if (restartFromStart && !gst_element_seek(source.get(), m_rate, GST_FORMAT_TIME,
                                              GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                              GST_SEEK_TYPE_SET, 0, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE))
        return E_FAIL;
    // A reader connected straight to a parser has nothing that waits for data until the
    // parser has found its streams, so the state change may finish at once; everything else
    // finishes with ASYNC_DONE once every sink holds its first buffer.
    if (!restartFromStart && ret != GST_STATE_CHANGE_ASYNC) {
        std::lock_guard lock(m_mutex);
        if (!m_branch || !m_branch->parser)
            return S_OK;
    }
    const auto deadline = std::chrono::steady_clock::now() + kBuildTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        GstRef<GstMessage> message(
            gst_bus_timed_pop_filtered(m_bus.get(), 100 * GST_MSECOND,
                                       GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR)),
            RefMode::Adopt);
        if (!message)
            continue;
        if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ASYNC_DONE)
            return S_OK;
        LogError(message.get());
        return E_FAIL;
    }
    GST_WARNING("preroll timed out");
    return E_TIMEOUT;
}

HRESULT GstGraph::WaitForStreams(const std::function<bool()>& announced) {
    FlushBus();
    HRESULT hr = E_TIMEOUT;
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        hr = E_FAIL;
    } else {
        const auto deadline = std::chrono::steady_clock::now() + kBuildTimeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (announced()) {
                hr = S_OK;
                break;
            }
            GstRef<GstMessage> error(
                gst_bus_timed_pop_filtered(m_bus.get(), 20 * GST_MSECOND, GST_MESSAGE_ERROR), RefMode::Adopt);
            if (error) {
                LogError(error.get());
                hr = E_FAIL;
                break;
            }
        }
    }
    if (Failed(hr)) {
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
        FlushBus();
    }
    return hr;
}

// ---- the streams decodebin finds (streaming threads)

void GstGraph::OnParserPad(GstElement*, GstPad* pad, gpointer self) {
    static_cast<GstGraph*>(self)->AttachDecoder(pad);
}

void GstGraph::OnDecodedPad(GstElement*, GstPad* pad, gpointer self) {
    static_cast<GstGraph*>(self)->AttachStream(pad);
}

void GstGraph::AttachDecoder(GstPad* pad) {
    GstElement* decoder = Make("decodebin");
    if (!decoder)
        return;
    g_signal_connect(decoder, "pad-added", G_CALLBACK(&GstGraph::OnDecodedPad), this);
    AddChain({decoder}, pad);
}

GstElement* GstGraph::AddChain(const std::vector<GstElement*>& chain, GstPad* from) {
    for (GstElement* element : chain)
        gst_bin_add(GST_BIN(m_pipeline.get()), element);
    bool linked = true;
    for (std::size_t i = 1; i < chain.size(); ++i)
        linked = linked && gst_element_link(chain[i - 1], chain[i]);
    GstRef<GstPad> sink(gst_element_get_static_pad(chain.front(), "sink"), RefMode::Adopt);
    linked = linked && gst_pad_link(from, sink.get()) == GST_PAD_LINK_OK;
    // Downstream first, so no element pushes into one that is not ready.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        gst_element_sync_state_with_parent(*it);
    std::lock_guard lock(m_mutex);
    if (m_branch)
        for (GstElement* element : chain)
            m_branch->elements.emplace_back(element, RefMode::AddRef);
    return linked ? chain.front() : nullptr;
}

// A chain that plays a stream marks the attempt as one that plays something.
void GstGraph::AddPlayedChain(const std::vector<GstElement*>& chain, GstPad* from, bool Branch::*plays) {
    const bool linked = AddChain(chain, from) != nullptr;
    std::lock_guard lock(m_mutex);
    if (m_branch)
        m_branch->*plays = linked;
}

void GstGraph::AttachStream(GstPad* pad) {
    GstRef<GstCaps> caps(gst_pad_get_current_caps(pad), RefMode::Adopt);
    if (!caps)
        caps = GstRef<GstCaps>(gst_pad_query_caps(pad, nullptr), RefMode::Adopt);
    const bool video = CapsNameStartsWith(caps.get(), "video/x-raw");
    const bool audio = CapsNameStartsWith(caps.get(), "audio/x-raw");
    bool takeVideo = false;
    bool takeAudio = false;
    {
        std::lock_guard lock(m_mutex);
        // The first video and the first audio stream are played; any others are discarded.
        takeVideo = video && !m_hasVideo;
        takeAudio = audio && !m_hasAudio;
        m_hasVideo = m_hasVideo || takeVideo;
        m_hasAudio = m_hasAudio || takeAudio;
    }
    if (takeVideo) {
        GstElement* queue = Make("queue");
        GstElement* sink = nullptr;
        std::vector<GstElement*> chain{queue};
        if (m_windowHandle.load() != 0)
            sink = Make(ChooseVideoSinkFactory().c_str());
        if (sink) {
            g_object_set(sink, "handle-events", FALSE, nullptr);
            // Scaling to the window comes before the colour conversion, so that conversion
            // works on the window's pixels rather than on every pixel of a large movie.
            chain.push_back(Make("videoscale"));
            chain.push_back(Make("videoconvert"));
        } else {
            // No window system: the movie plays against the clock all the same.
            sink = Make("fakesink");
            g_object_set(sink, "sync", TRUE, nullptr);
        }
        chain.push_back(sink);
        GstRef<GstPad> frames(gst_element_get_static_pad(queue, "src"), RefMode::Adopt);
        gst_pad_add_probe(frames.get(), GST_PAD_PROBE_TYPE_BUFFER, &GstGraph::OnVideoFrame, this, nullptr);
        {
            std::lock_guard lock(m_mutex);
            m_videoSink = GstRef<GstElement>(sink, RefMode::AddRef);
        }
        AddPlayedChain(chain, pad, &Branch::video);
        return;
    }
    if (takeAudio) {
        GstElement* volume = Make("volume");
        // autoaudiosink falls back to a sink that keeps real time when no sound device opens,
        // so a machine without a sound card still plays the movie at its own pace.
        std::vector<GstElement*> chain{Make("queue"), Make("audioconvert"), Make("audioresample"), volume,
                                       Make("autoaudiosink")};
        {
            std::lock_guard lock(m_mutex);
            m_volume = GstRef<GstElement>(volume, RefMode::AddRef);
            g_object_set(volume, "volume", VolumeFactor(m_volumeRaw), nullptr);
        }
        AddPlayedChain(chain, pad, &Branch::audio);
        return;
    }
    GstElement* discard = Make("fakesink");
    g_object_set(discard, "sync", FALSE, "async", FALSE, nullptr);
    AddChain({discard}, pad);
}

GstPadProbeReturn GstGraph::OnVideoFrame(GstPad* pad, GstPadProbeInfo* info, gpointer self) {
    auto* graph = static_cast<GstGraph*>(self);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstRef<GstCaps> caps(gst_pad_get_current_caps(pad), RefMode::Adopt);
    std::lock_guard lock(graph->m_mutex);
    graph->m_lastFrame = GstRef<GstBuffer>(buffer, RefMode::AddRef);
    graph->m_lastFrameCaps = std::move(caps);
    return GST_PAD_PROBE_OK;
}

// ---- bus

GstBusSyncReply GstGraph::OnSyncMessage(GstBus*, GstMessage* message, gpointer self) {
    auto* graph = static_cast<GstGraph*>(self);
    if (gst_is_video_overlay_prepare_window_handle_message(message)) {
        GstVideoOverlay* overlay = GST_VIDEO_OVERLAY(GST_MESSAGE_SRC(message));
        gst_video_overlay_set_window_handle(overlay, graph->m_windowHandle.load());
        gst_video_overlay_handle_events(overlay, FALSE);
        gst_message_unref(message);
        return GST_BUS_DROP;
    }
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_ASYNC_DONE:
        return GST_BUS_PASS;
    case GST_MESSAGE_WARNING: {
        GError* error = nullptr;
        gst_message_parse_warning(message, &error, nullptr);
        GST_INFO("warning from %s: %s", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)),
                 error ? error->message : "?");
        g_clear_error(&error);
        break;
    }
    default:
        break;
    }
    // Nobody reads anything else; keeping it would only fill the queue.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

HRESULT GstGraph::GetEvent(std::int32_t* code, std::int32_t timeoutMs) {
    if (!code)
        return E_POINTER;
    const GstClockTime wait = timeoutMs < 0 ? GST_CLOCK_TIME_NONE : timeoutMs * GST_MSECOND;
    GstRef<GstMessage> message(gst_bus_timed_pop(m_bus.get(), wait), RefMode::Adopt);
    if (!message)
        return E_ABORT_EMPTY_QUEUE;
    switch (GST_MESSAGE_TYPE(message.get())) {
    case GST_MESSAGE_EOS:
        *code = EC_COMPLETE;
        break;
    case GST_MESSAGE_ERROR:
        LogError(message.get());
        DumpOnError(m_pipeline.get(), "rovana-error");
        *code = EC_ERRORABORT;
        break;
    default:
        *code = EC_STATE_CHANGE;
        break;
    }
    return S_OK;
}

HRESULT GstGraph::FreeEventParams(std::int32_t) {
    return S_OK;
}

HRESULT GstGraph::SetNotifyWindow(WindowHandle, std::int32_t, std::intptr_t) {
    // Events are found by polling; nothing is posted to the window.
    return S_OK;
}

void GstGraph::FlushBus() {
    gst_bus_set_flushing(m_bus.get(), TRUE);
    gst_bus_set_flushing(m_bus.get(), FALSE);
}

// A seek restarts the stream, so an end reported before it no longer holds.
void GstGraph::DropStaleEnd() {
    while (GstMessage* eos = gst_bus_pop_filtered(m_bus.get(), GST_MESSAGE_EOS))
        gst_message_unref(eos);
}

// ---- interfaces

template <class I>
static HRESULT Hand(const std::shared_ptr<GstGraph>& graph, I* iface, std::shared_ptr<I>* out) {
    if (!out)
        return E_POINTER;
    *out = std::shared_ptr<I>(graph, iface);
    return S_OK;
}

HRESULT GstGraph::QueryMediaControl(std::shared_ptr<IMediaControl>* out) {
    return Hand<IMediaControl>(shared_from_this(), this, out);
}
HRESULT GstGraph::QueryMediaEvent(std::shared_ptr<IMediaEventEx>* out) {
    return Hand<IMediaEventEx>(shared_from_this(), this, out);
}
HRESULT GstGraph::QueryMediaSeeking(std::shared_ptr<IMediaSeeking>* out) {
    return Hand<IMediaSeeking>(shared_from_this(), this, out);
}
HRESULT GstGraph::QueryMediaPosition(std::shared_ptr<IMediaPosition>* out) {
    return Hand<IMediaPosition>(shared_from_this(), this, out);
}

HRESULT GstGraph::QueryVideoWindow(std::shared_ptr<IVideoWindow>* out) {
    std::lock_guard lock(m_mutex);
    return m_hasVideo ? Hand<IVideoWindow>(shared_from_this(), this, out) : E_NOINTERFACE;
}

HRESULT GstGraph::QueryBasicVideo(std::shared_ptr<IBasicVideo>* out) {
    std::lock_guard lock(m_mutex);
    return m_hasVideo ? Hand<IBasicVideo>(shared_from_this(), this, out) : E_NOINTERFACE;
}

HRESULT GstGraph::QueryBasicAudio(std::shared_ptr<IBasicAudio>* out) {
    std::lock_guard lock(m_mutex);
    return m_hasAudio ? Hand<IBasicAudio>(shared_from_this(), this, out) : E_NOINTERFACE;
}

// ---- control

HRESULT GstGraph::MoveTo(GstState state) {
    if (!m_built)
        return E_UNEXPECTED;
    m_stopped = false;
    return gst_element_set_state(m_pipeline.get(), state) == GST_STATE_CHANGE_FAILURE ? E_FAIL : S_OK;
}

HRESULT GstGraph::Run() {
    return MoveTo(GST_STATE_PLAYING);
}

HRESULT GstGraph::Pause() {
    return MoveTo(GST_STATE_PAUSED);
}

HRESULT GstGraph::Stop() {
    if (!m_built)
        return S_OK;
    // Stopped is paused at the start: the picture shows the first frame and Run plays from
    // there, and position and duration can still be read.
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return E_FAIL;
    m_stopped = true;
    m_lastPositionNs = 0;
    Seek(0, m_rate);
    return S_OK;
}

HRESULT GstGraph::GetState(std::int32_t timeoutMs, FilterState* state) {
    if (!state)
        return E_POINTER;
    GstState current = GST_STATE_NULL;
    GstState pending = GST_STATE_VOID_PENDING;
    const GstStateChangeReturn ret = gst_element_get_state(
        m_pipeline.get(), &current, &pending, timeoutMs < 0 ? GST_CLOCK_TIME_NONE : timeoutMs * GST_MSECOND);
    if (ret == GST_STATE_CHANGE_FAILURE)
        return E_FAIL;
    // A change still under way counts by the state it is heading for.
    const GstState effective =
        ret == GST_STATE_CHANGE_ASYNC && pending != GST_STATE_VOID_PENDING ? pending : current;
    if (effective == GST_STATE_PLAYING)
        *state = State_Running;
    else if (effective == GST_STATE_PAUSED && !m_stopped)
        *state = State_Paused;
    else
        *state = State_Stopped;
    return ret == GST_STATE_CHANGE_ASYNC ? S_FALSE : S_OK;
}

// ---- seeking (100 ns units at the port, nanoseconds in GStreamer)

HRESULT GstGraph::SetTimeFormat(TimeFormat format) {
    return format == TimeFormat::MediaTime ? S_OK : E_INVALIDARG;
}

HRESULT GstGraph::GetDuration(std::int64_t* duration) {
    if (!duration)
        return E_POINTER;
    gint64 ns = -1;
    if (m_built && gst_element_query_duration(m_pipeline.get(), GST_FORMAT_TIME, &ns) && ns >= 0)
        m_durationNs = ns;
    if (m_durationNs < 0)
        return E_FAIL;
    *duration = m_durationNs / 100;
    return S_OK;
}

HRESULT GstGraph::GetCurrentPosition(std::int64_t* position) {
    if (!position)
        return E_POINTER;
    if (!m_built)
        return E_UNEXPECTED;
    gint64 ns = -1;
    // While a seek settles the query can fail for a moment: the last known position stands.
    if (!m_stopped && gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &ns) && ns >= 0)
        m_lastPositionNs = ns;
    *position = m_lastPositionNs / 100;
    return S_OK;
}

HRESULT GstGraph::Seek(std::int64_t positionNs, double rate) {
    if (!m_built)
        return E_UNEXPECTED;
    DropStaleEnd();
    const bool ok = gst_element_seek(m_pipeline.get(), rate, GST_FORMAT_TIME,
                                     GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                     GST_SEEK_TYPE_SET, positionNs, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    return ok ? S_OK : E_FAIL;
}

HRESULT GstGraph::SetPositions(std::int64_t* current, std::uint32_t currentFlags, std::int64_t*,
                               std::uint32_t) {
    if ((currentFlags & AM_SEEKING_AbsolutePositioning) == 0)
        return S_OK;
    if (!current || *current < 0)
        return E_INVALIDARG;
    std::int64_t ns = *current * 100;
    if (m_durationNs >= 0 && ns > m_durationNs)
        ns = m_durationNs;
    const HRESULT hr = Seek(ns, m_rate);
    if (Succeeded(hr))
        m_lastPositionNs = ns;
    if (Succeeded(hr) && m_stopped)
        m_stopped = ns == 0; // a stopped movie sought elsewhere is paused there
    return hr;
}

HRESULT GstGraph::SetRate(double rate) {
    if (!(rate > 0.0) || !std::isfinite(rate))
        return E_INVALIDARG;
    if (rate == m_rate)
        return S_OK;
    std::int64_t position = 0;
    GetCurrentPosition(&position);
    const HRESULT hr = Seek(position * 100, rate);
    if (Succeeded(hr))
        m_rate = rate;
    return hr;
}

// ---- video window

GstRef<GstElement> GstGraph::VideoSink() {
    std::lock_guard lock(m_mutex);
    return m_videoSink;
}

void GstGraph::SetWindowHandle(guintptr handle) {
    m_windowHandle = handle;
    const GstRef<GstElement> sink = VideoSink();
    if (sink && GST_IS_VIDEO_OVERLAY(sink.get())) {
        gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(sink.get()), handle);
        gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink.get()));
    }
}

void GstGraph::Expose() {
    const GstRef<GstElement> sink = VideoSink();
    if (sink && GST_IS_VIDEO_OVERLAY(sink.get()) && GST_STATE(sink.get()) >= GST_STATE_PAUSED)
        gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink.get()));
}

HRESULT GstGraph::put_Owner(WindowHandle owner) {
    if (!m_widget)
        return S_OK; // no window system: there is no window to place
    auto* ownerWidget = static_cast<QWidget*>(owner);
    if (ownerWidget && (ownerWidget == m_widget.data() || ownerWidget == m_fullScreen.data()))
        return E_INVALIDARG;
    if (!ownerWidget)
        m_widget->hide();
    const bool visible = m_widget->isVisible();
    m_widget->setParent(ownerWidget);
    if (visible && ownerWidget)
        m_widget->show();
    // Re-parenting keeps the native window; should the platform have made a new one, the
    // sink follows it.
    if (!m_fullScreen && static_cast<guintptr>(m_widget->winId()) != m_windowHandle.load())
        SetWindowHandle(static_cast<guintptr>(m_widget->winId()));
    return S_OK;
}

HRESULT GstGraph::put_WindowStyle(std::int32_t) {
    return S_OK;
}

HRESULT GstGraph::put_MessageDrain(WindowHandle drain) {
    if (m_widget)
        m_widget->SetDrain(static_cast<QWidget*>(drain));
    if (m_fullScreen)
        m_fullScreen->SetDrain(static_cast<QWidget*>(drain));
    return S_OK;
}

HRESULT GstGraph::SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width,
                                    std::int32_t height) {
    if (width < 0 || height < 0)
        return E_INVALIDARG;
    if (m_widget)
        m_widget->setGeometry(left, top, width, height);
    return S_OK;
}

HRESULT GstGraph::put_Visible(std::int32_t visible) {
    if (m_widget)
        m_widget->setVisible(visible != OAFALSE);
    return S_OK;
}

HRESULT GstGraph::put_FullScreenMode(std::int32_t fullScreen) {
    if (!m_widget)
        return S_OK;
    if (fullScreen != OAFALSE) {
        if (m_fullScreen)
            return S_OK;
        // A window of its own over the whole screen; the child window keeps its place for
        // the way back.
        m_fullScreen = new VideoWidget();
        m_fullScreen->setWindowFlag(Qt::FramelessWindowHint);
        m_fullScreen->SetDrain(m_widget->Drain());
        m_fullScreen->SetExposeHandler([this] { Expose(); });
        m_fullScreen->SetDestroyHandler(
            [this] { SetWindowHandle(m_widget ? static_cast<guintptr>(m_widget->winId()) : 0); });
        m_fullScreen->showFullScreen();
        SetWindowHandle(static_cast<guintptr>(m_fullScreen->winId()));
        return S_OK;
    }
    if (!m_fullScreen)
        return S_OK;
    SetWindowHandle(static_cast<guintptr>(m_widget->winId()));
    VideoWidget* fullScreenWindow = m_fullScreen.data();
    fullScreenWindow->SetDestroyHandler(nullptr);
    m_fullScreen = nullptr;
    delete fullScreenWindow;
    return S_OK;
}

// ---- basic video

HRESULT GstGraph::GetVideoSize(std::int32_t* width, std::int32_t* height) {
    if (!width || !height)
        return E_POINTER;
    GstRef<GstCaps> caps;
    {
        std::lock_guard lock(m_mutex);
        caps = m_lastFrameCaps;
    }
    GstVideoInfo info;
    if (!caps || !gst_video_info_from_caps(&info, caps.get()))
        return E_FAIL;
    *width = GST_VIDEO_INFO_WIDTH(&info);
    *height = GST_VIDEO_INFO_HEIGHT(&info);
    return S_OK;
}

HRESULT GstGraph::GetCurrentImage(std::int32_t* size, std::uint8_t* buffer) {
    if (!size)
        return E_POINTER;
    GstRef<GstBuffer> frame;
    GstRef<GstCaps> caps;
    {
        std::lock_guard lock(m_mutex);
        frame = m_lastFrame;
        caps = m_lastFrameCaps;
    }
    if (!frame || !caps)
        return E_FAIL;
    // The size query and the copy come in pairs: convert once per frame.
    if (frame.get() != m_capturedFrom.get()) {
        m_captured.clear();
        m_capturedFrom.reset();
        GstVideoInfo in;
        if (!gst_video_info_from_caps(&in, caps.get()))
            return E_FAIL;
        const int width = GST_VIDEO_INFO_WIDTH(&in);
        const int height = GST_VIDEO_INFO_HEIGHT(&in);
        const std::size_t dibSize = GetPackedDibSize(width, height, 32);
        if (dibSize == 0)
            return E_FAIL;
        GstVideoInfo out;
        gst_video_info_set_interlaced_format(&out, GST_VIDEO_FORMAT_BGRx, GST_VIDEO_INFO_INTERLACE_MODE(&in),
                                             width, height);
        // The converter changes the pixel format only; timing and shape stay the frame's own.
        GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
        GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
        GST_VIDEO_INFO_PAR_N(&out) = GST_VIDEO_INFO_PAR_N(&in);
        GST_VIDEO_INFO_PAR_D(&out) = GST_VIDEO_INFO_PAR_D(&in);
        GstRef<GstBuffer> converted(gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&out), nullptr),
                                    RefMode::Adopt);
        GstVideoFrame inFrame;
        GstVideoFrame outFrame;
        if (!converted || !gst_video_frame_map(&inFrame, &in, frame.get(), GST_MAP_READ))
            return E_FAIL;
        if (!gst_video_frame_map(&outFrame, &out, converted.get(), GST_MAP_WRITE)) {
            gst_video_frame_unmap(&inFrame);
            return E_FAIL;
        }
        GstVideoConverter* converter = gst_video_converter_new(&in, &out, nullptr);
        if (converter) {
            gst_video_converter_frame(converter, &inFrame, &outFrame);
            gst_video_converter_free(converter);
            m_captured.resize(dibSize);
            PackDib(width, height, 32,
                    static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&outFrame, 0)),
                    static_cast<std::size_t>(GST_VIDEO_FRAME_PLANE_STRIDE(&outFrame, 0)), m_captured.data(),
                    m_captured.size());
            m_capturedFrom = frame;
        }
        gst_video_frame_unmap(&outFrame);
        gst_video_frame_unmap(&inFrame);
        if (!converter)
            return E_FAIL;
    }
    const auto needed = static_cast<std::int32_t>(m_captured.size());
    if (!buffer) {
        *size = needed;
        return S_OK;
    }
    if (*size < needed)
        return E_OUTOFMEMORY;
    std::memcpy(buffer, m_captured.data(), m_captured.size());
    *size = needed;
    return S_OK;
}

// ---- basic audio

HRESULT GstGraph::put_Volume(std::int32_t volume) {
    if (volume < -10000 || volume > 0)
        return E_INVALIDARG;
    std::lock_guard lock(m_mutex);
    m_volumeRaw = volume;
    if (m_volume)
        g_object_set(m_volume.get(), "volume", VolumeFactor(volume), nullptr);
    return S_OK;
}

HRESULT GstGraph::get_Volume(std::int32_t* volume) {
    if (!volume)
        return E_POINTER;
    std::lock_guard lock(m_mutex);
    *volume = m_volumeRaw;
    return S_OK;
}
