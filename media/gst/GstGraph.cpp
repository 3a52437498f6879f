// GstGraph: making the pipeline, building it from files and pins, and the interfaces it hands out.
#include "media/gst/GstGraph.h"

#include "media/gst/GstFilter.h"
#include "media/gst/GstGraphSupport.h"
#include "media/gst/GstSinks.h"
#include "media/gst/PostedErrorWatch.h"
#include "media/gst/VideoWidget.h"

#include <QWidget>
#include <gst/video/video.h>

#include <chrono>
#include <malloc.h>

using namespace gstgraph;

namespace {

// Building never waits longer than this for a file to give up its streams or to preroll:
// a hostile file ends the attempt instead of hanging the player.
constexpr auto kBuildTimeout = std::chrono::seconds(5);

// The application message that wakes a waiting build when an element posts an error.
constexpr char kPostedErrorWake[] = "rovana-posted-error";

} // namespace

struct GstGraph::Branch {
    std::vector<GstRef<GstElement>> elements;
    // Connections to the elements above; they go with the attempt when it fails.
    std::vector<SignalConnection> connections;
    std::vector<PadProbe> probes;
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
    if (!made->m_bus)
        return E_FAIL;
    made->m_events = std::make_unique<BusReader>(made->m_bus.get());
    GstGraph* self = made.get();
    gst_bus_set_sync_handler(made->m_bus.get(), &GstGraph::OnSyncMessage, self, nullptr);
    PostedErrorWatch::Watch(made->m_pipeline.get(), [self](GstElement* element, GstMessage* error) {
        self->OnPostedError(element, error);
    });
    self->Keep(SignalConnection(made->m_pipeline.get(), "deep-element-added",
                                G_CALLBACK(&GstGraph::OnElementAdded), self));
    if (HasVideoWindowSystem()) {
        // The sink draws into this window from its first frame on; until an owner takes it,
        // it is an unmapped window of its own, so no stray window ever appears.
        made->m_widget = made->MakeVideoWidget();
        made->m_windowHandle = static_cast<guintptr>(made->m_widget->winId());
    }
    *graph = std::move(made);
    return S_OK;
}

GstGraph::~GstGraph() {
    // Stop listening, bring every streaming thread to a halt, then let go.
    if (m_pipeline)
        PostedErrorWatch::Unwatch(m_pipeline.get());
    if (m_bus)
        gst_bus_set_sync_handler(m_bus.get(), nullptr, nullptr, nullptr);
    if (m_pipeline)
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
        m_signals.clear();
        m_probes.clear();
        m_videoSink.reset();
        m_volume.reset();
        m_lastFrame.reset();
        m_lastFrameCaps.reset();
    }
    ForgetPostedErrors();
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
    if (!gstFilter->JoinGraph(shared_from_this(), m_pipeline.get(), filterName))
        return E_FAIL;
    if (gstFilter->Kind() == FilterKind::WmvParser)
        Keep(SignalConnection(gstFilter->Input(), "pad-added", G_CALLBACK(&GstGraph::OnParserPad), this));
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

std::shared_ptr<GstFilter> GstGraph::FreeParser() const {
    for (const auto& other : m_filters)
        if (other->Kind() == FilterKind::WmvParser && !other->IsLocked() && !other->IsLinked())
            return other;
    return nullptr;
}

HRESULT GstGraph::RenderPad(const std::shared_ptr<GstFilter>& filter, GstPad* pad) {
    const bool plainReader = filter->Kind() == FilterKind::AsyncReader && !FreeParser();
    if (plainReader) {
        if (const auto it = m_rejectedFiles.find(filter->Location()); it != m_rejectedFiles.end()) {
            GST_INFO("%s was rejected before: 0x%08x", it->first.c_str(), static_cast<unsigned>(it->second));
            filter->Lock();
            return it->second;
        }
    }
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
        if (std::shared_ptr<GstFilter> parser = FreeParser()) {
            GstRef<GstPad> sink(gst_element_get_static_pad(parser->Input(), "sink"), RefMode::Adopt);
            linked = gst_pad_link(pad, sink.get()) == GST_PAD_LINK_OK;
            if (linked)
                branch.parser = std::move(parser);
        }
    }
    if (!linked) {
        GstRef<GstElement> decoder = Make("decodebin");
        if (decoder && gst_bin_add(GST_BIN(m_pipeline.get()), decoder.get())) {
            ConnectDecodedPads(decoder.get());
            branch.elements.push_back(decoder);
            GstRef<GstPad> sink(gst_element_get_static_pad(decoder.get(), "sink"), RefMode::Adopt);
            linked = gst_pad_link(pad, sink.get()) == GST_PAD_LINK_OK;
            if (running)
                gst_element_sync_state_with_parent(decoder.get());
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
        if (Succeeded(hr) && (branch.video || branch.audio)) {
            std::move(branch.connections.begin(), branch.connections.end(), std::back_inserter(m_signals));
            std::move(branch.probes.begin(), branch.probes.end(), std::back_inserter(m_probes));
            m_built = true;
            return S_OK;
        }
    }
    GST_INFO("rendering from %s failed: 0x%08x", GST_OBJECT_NAME(pad), static_cast<unsigned>(hr));
    Undo(branch);
    if (Succeeded(hr))
        hr = E_CANNOT_RENDER;
    // What the file itself caused: an error, or no stream to play. Running out of time may
    // be the machine's doing, and is tried again.
    if (plainReader && linked && hr != E_TIMEOUT)
        m_rejectedFiles.emplace(filter->Location(), hr);
    return hr;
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
    return AwaitBuild(GST_MESSAGE_ASYNC_DONE, nullptr);
}

HRESULT GstGraph::WaitForStreams(const std::function<bool()>& announced) {
    FlushBus();
    HRESULT hr = E_FAIL;
    if (gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE)
        hr = AwaitBuild(GST_MESSAGE_UNKNOWN, announced);
    if (Failed(hr)) {
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
        FlushBus();
    }
    return hr;
}

HRESULT GstGraph::AwaitBuild(GstMessageType readyType, const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + kBuildTimeout;
    const auto watched =
        GstMessageType(readyType | GST_MESSAGE_ERROR | GST_MESSAGE_EOS | GST_MESSAGE_APPLICATION);
    for (;;) {
        if (ready && ready())
            return S_OK;
        if (Failed(CheckPostedErrors()))
            return E_FAIL;
        if (std::chrono::steady_clock::now() >= deadline) {
            GST_WARNING("building timed out");
            return E_TIMEOUT;
        }
        GstRef<GstMessage> message(gst_bus_timed_pop_filtered(m_bus.get(), 20 * GST_MSECOND, watched),
                                   RefMode::Adopt);
        if (!message)
            continue;
        switch (GST_MESSAGE_TYPE(message.get())) {
        case GST_MESSAGE_ERROR:
            ForgetPostedError(message.get());
            LogError(message.get());
            return E_FAIL;
        case GST_MESSAGE_EOS:
            GST_INFO("the stream ended before anything played");
            return E_FAIL;
        case GST_MESSAGE_APPLICATION:
            break; // an error was posted somewhere in the pipeline: looked at on the next round
        default:
            if ((GST_MESSAGE_TYPE(message.get()) & readyType) != 0)
                return S_OK;
            break;
        }
    }
}

// ---- errors that no bin passed on (posted on any thread)

void GstGraph::OnPostedError(GstElement* element, GstMessage* error) {
    {
        std::lock_guard lock(m_postedMutex);
        m_posted.push_back(
            {GstRef<GstElement>(element, RefMode::AddRef), GstRef<GstMessage>(error, RefMode::AddRef)});
    }
    // Wakes a build that waits on the bus; the error itself is judged there.
    gst_bus_post(m_bus.get(), gst_message_new_application(GST_OBJECT(m_pipeline.get()),
                                                          gst_structure_new_empty(kPostedErrorWake)));
}

HRESULT GstGraph::CheckPostedErrors() {
    std::lock_guard lock(m_postedMutex);
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        GstElement* element = it->element.get();
        GstState current = GST_STATE_VOID_PENDING;
        GstState pending = GST_STATE_VOID_PENDING;
        if (!gst_object_has_as_ancestor(GST_OBJECT(element), GST_OBJECT(m_pipeline.get())) ||
            gst_element_get_state(element, &current, &pending, 0) == GST_STATE_CHANGE_FAILURE) {
            it = m_posted.erase(it); // taken out again, or failing so that its bin tries another
            continue;
        }
        if (pending != GST_STATE_VOID_PENDING) {
            ++it; // still coming up: judged once it is up or has failed
            continue;
        }
        LogError(it->message.get());
        m_posted.erase(it);
        return E_FAIL;
    }
    return S_OK;
}

void GstGraph::ForgetPostedError(GstMessage* error) {
    std::lock_guard lock(m_postedMutex);
    std::erase_if(m_posted, [error](const PostedError& posted) { return posted.message.get() == error; });
}

void GstGraph::ForgetPostedErrors() {
    std::lock_guard lock(m_postedMutex);
    m_posted.clear();
}

// ---- the streams decodebin finds (streaming threads)

void GstGraph::OnParserPad(GstElement*, GstPad* pad, gpointer self) {
    static_cast<GstGraph*>(self)->AttachDecoder(pad);
}

void GstGraph::OnDecodedPad(GstElement*, GstPad* pad, gpointer self) {
    static_cast<GstGraph*>(self)->AttachStream(pad);
}

void GstGraph::AttachDecoder(GstPad* pad) {
    GstRef<GstElement> decoder = Make("decodebin");
    if (!decoder)
        return; // the parser's stream stays unlinked: it fails, and with it the attempt
    ConnectDecodedPads(decoder.get());
    AddChain({decoder}, pad);
}

void GstGraph::ConnectDecodedPads(GstElement* decoder) {
    Keep(SignalConnection(decoder, "pad-added", G_CALLBACK(&GstGraph::OnDecodedPad), this));
}

void GstGraph::Keep(SignalConnection connection) {
    std::lock_guard lock(m_mutex);
    (m_branch ? m_branch->connections : m_signals).push_back(std::move(connection));
}

void GstGraph::Keep(PadProbe probe) {
    std::lock_guard lock(m_mutex);
    (m_branch ? m_branch->probes : m_probes).push_back(std::move(probe));
}

bool GstGraph::AddChain(const std::vector<GstRef<GstElement>>& chain, GstPad* from) {
    bool linked = true;
    std::vector<GstElement*> added;
    for (const auto& element : chain) {
        if (!element || !gst_bin_add(GST_BIN(m_pipeline.get()), element.get())) {
            linked = false;
            break;
        }
        added.push_back(element.get());
    }
    for (std::size_t i = 1; linked && i < added.size(); ++i)
        linked = gst_element_link(added[i - 1], added[i]);
    if (linked) {
        GstRef<GstPad> sink(gst_element_get_static_pad(added.front(), "sink"), RefMode::Adopt);
        linked = sink && gst_pad_link(from, sink.get()) == GST_PAD_LINK_OK;
    }
    // Downstream first, so no element pushes into one that is not ready.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        gst_element_sync_state_with_parent(*it);
    std::lock_guard lock(m_mutex);
    if (m_branch)
        for (GstElement* element : added)
            m_branch->elements.emplace_back(element, RefMode::AddRef);
    return linked;
}

// A chain that plays a stream marks the attempt as one that plays something.
void GstGraph::AddPlayedChain(const std::vector<GstRef<GstElement>>& chain, GstPad* from,
                              bool Branch::*plays) {
    const bool linked = AddChain(chain, from);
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
    if (takeVideo && AttachVideo(pad))
        return;
    if (takeAudio && AttachAudio(pad))
        return;
    {
        // A stream that could not be given its elements counts as not played.
        std::lock_guard lock(m_mutex);
        m_hasVideo = m_hasVideo && !takeVideo;
        m_hasAudio = m_hasAudio && !takeAudio;
    }
    GstRef<GstElement> discard = Make("fakesink");
    if (!discard)
        return; // left unlinked, the stream fails the attempt
    g_object_set(discard.get(), "sync", FALSE, "async", FALSE, nullptr);
    AddChain({discard}, pad);
}

bool GstGraph::AttachVideo(GstPad* pad) {
    GstRef<GstElement> queue = Make("queue");
    std::vector<GstRef<GstElement>> chain;
    GstRef<GstElement> sink;
    if (m_windowHandle.load() != 0) {
        // Scaling to the window comes before the colour conversion, so that conversion
        // works on the window's pixels rather than on every pixel of a large movie.
        GstRef<GstElement> scale = Make("videoscale");
        GstRef<GstElement> convert = Make("videoconvert");
        sink = Make(ChooseVideoSinkFactory().c_str());
        if (queue && scale && convert && sink) {
            // Frames are copied for snapshots as they pass the queue: the sink need not keep
            // its own last one.
            g_object_set(sink.get(), "handle-events", FALSE, "enable-last-sample", FALSE, nullptr);
            chain = {queue, scale, convert, sink};
        }
    }
    if (chain.empty()) {
        // No window to draw into: the movie plays against the clock all the same.
        sink = Make("fakesink");
        if (!queue || !sink)
            return false;
        g_object_set(sink.get(), "sync", TRUE, "enable-last-sample", FALSE, nullptr);
        chain = {queue, sink};
    }
    // A few decoded frames are enough to ride out a slow one; a full-HD frame is 3 MB.
    g_object_set(queue.get(), "max-size-buffers", 3, "max-size-bytes", 0, "max-size-time", guint64(0),
                 nullptr);
    GstRef<GstPad> frames(gst_element_get_static_pad(queue.get(), "src"), RefMode::Adopt);
    Keep(PadProbe(frames.get(), GST_PAD_PROBE_TYPE_BUFFER, &GstGraph::OnVideoFrame, this));
    {
        std::lock_guard lock(m_mutex);
        m_videoSink = sink;
    }
    AddPlayedChain(chain, pad, &Branch::video);
    return true;
}

bool GstGraph::AttachAudio(GstPad* pad) {
    // autoaudiosink falls back to a sink that keeps real time when no sound device opens,
    // so a machine without a sound card still plays the movie at its own pace.
    const std::vector<GstRef<GstElement>> chain{Make("queue"), Make("audioconvert"), Make("audioresample"),
                                                Make("volume"), Make("autoaudiosink")};
    for (const auto& element : chain)
        if (!element)
            return false;
    const GstRef<GstElement>& volume = chain[3];
    {
        std::lock_guard lock(m_mutex);
        m_volume = volume;
        g_object_set(volume.get(), "volume", VolumeFactor(m_volumeRaw), nullptr);
    }
    AddPlayedChain(chain, pad, &Branch::audio);
    return true;
}

// Decoders that decodebin plugs anywhere in the pipeline.
void GstGraph::OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer self) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "avdec_h264") != 0)
        return;
    GstRef<GstPad> input(gst_element_get_static_pad(element, "sink"), RefMode::Adopt);
    if (input)
        static_cast<GstGraph*>(self)->Keep(
            PadProbe(input.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &GstGraph::OnDecoderCaps, nullptr));
}

// One thread decodes an H.264 movie of up to full HD at several times its frame rate. The
// decoder's own choice, a thread per core each with frames of its own in flight, holds some
// 17 MB more of a full-HD movie and spends more time handing frames between threads than it
// saves; larger pictures keep it. Set before the decoder opens, which it does on these caps.
GstPadProbeReturn GstGraph::OnDecoderCaps(GstPad* pad, GstPadProbeInfo* info, gpointer) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
        return GST_PAD_PROBE_OK;
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    const GstStructure* shape =
        caps && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    int width = 0;
    int height = 0;
    if (shape && gst_structure_get_int(shape, "width", &width) &&
        gst_structure_get_int(shape, "height", &height)) {
        GstRef<GstElement> decoder(gst_pad_get_parent_element(pad), RefMode::Adopt);
        const bool fullHdOrLess = std::int64_t(width) * height <= std::int64_t(1920) * 1088;
        if (decoder)
            g_object_set(decoder.get(), "max-threads", fullHdOrLess ? 1 : 0, nullptr);
    }
    return GST_PAD_PROBE_OK;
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
    case GST_MESSAGE_APPLICATION:
        if (gst_message_has_name(message, kPostedErrorWake))
            return GST_BUS_PASS;
        break;
    case GST_MESSAGE_WARNING: {
        const MessageText text = ParseMessageText(message);
        GST_INFO("warning from %s: %s", text.source.c_str(), text.message.c_str());
        break;
    }
    default:
        break;
    }
    // Nobody reads anything else; keeping it would only fill the queue.
    gst_message_unref(message);
    return GST_BUS_DROP;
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
