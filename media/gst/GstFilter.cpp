/*
 * Presents GStreamer elements as graph filters with pins: a file reader, a WMV parser and an AVI
 * source, each made of one or two elements created in Create. After JoinGraph puts the elements in
 * the pipeline, Load checks the file and sets the filesrc location; for the AVI source it then
 * waits through the graph until the demuxer signals that all its stream pads exist. Those pads
 * arrive on the streaming thread and are stored under m_mutex, each with a probe that drops its
 * data; ReleasePad removes the probe once the pad is rendered and HoldPad restores it. Lock
 * freezes every element at NULL after a failed attempt.
 */
#include "media/gst/GstFilter.h"

#include "media/gst/GstGraph.h"
#include "media/gst/GstGraphSupport.h"

#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// Hands out a snapshot of pins one at a time; once all are given, Next returns S_FALSE and leaves
// the pointer untouched.
class GstPinList final : public IEnumPins {
public:
    explicit GstPinList(std::vector<std::shared_ptr<IPin>> pins) : m_pins(std::move(pins)) {}
    HRESULT Next(std::shared_ptr<IPin>* pin) override {
        if (!pin)
            return E_POINTER;
        if (m_next >= m_pins.size())
            return S_FALSE;
        *pin = m_pins[m_next++];
        return S_OK;
    }

private:
    std::vector<std::shared_ptr<IPin>> m_pins;
    std::size_t m_next = 0;
};

// The name a filter has until the graph gives it one; the empty string is reached only for a value
// outside the listed kinds.
const char* DefaultName(FilterKind kind) {
    switch (kind) {
    case FilterKind::AsyncReader:
        return "File Source (Async.)";
    case FilterKind::WmvParser:
        return "WMV Parser";
    case FilterKind::AviSource:
        return "AVI Source";
    }
    return "";
}

// Only a regular file that this process can read is handed to the reader: a folder or a
// missing path fails here, and a FIFO or device named like a movie could block for ever.
HRESULT CheckReadableFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a failed status instead of throwing, so a path that cannot
    // be examined counts as not found.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return E_FILE_NOT_FOUND;
    if (!std::filesystem::is_regular_file(status))
        return E_ACCESSDENIED;
    // The descriptor only tests read permission and is closed at once; O_NONBLOCK keeps the open
    // from blocking even if the path stops being a regular file after the status check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return E_ACCESSDENIED;
    ::close(fd);
    return S_OK;
}

// Both single buffers and buffer lists are caught, so a demuxer pushing lists is held as well.
GstPadProbeType HeldData() {
    return GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST);
}

} // namespace

using gstgraph::Make;

HRESULT GstFilter::Create(FilterKind kind, std::shared_ptr<GstFilter>* filter) {
    if (!filter)
        return E_POINTER;
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<GstFilter> made(new GstFilter(kind));
    switch (kind) {
    case FilterKind::AsyncReader:
        made->m_elements.push_back(Make("filesrc"));
        break;
    case FilterKind::WmvParser:
        made->m_elements.push_back(Make("asfdemux"));
        break;
    case FilterKind::AviSource:
        made->m_elements.push_back(Make("filesrc"));
        made->m_elements.push_back(Make("avidemux"));
        break;
    }
    // Make yields null when an element cannot be made; one missing element fails the whole filter,
    // and the half-built one goes with made.
    for (const auto& element : made->m_elements)
        if (!element)
            return E_CLASS_NOT_REGISTERED;
    made->m_name = DefaultName(kind);
    *filter = std::move(made);
    return S_OK;
}

GstFilter::~GstFilter() {
    // The signals go first, so no streaming thread comes back into a filter half gone.
    m_padAdded.reset();
    m_noMorePadsSignal.reset();
    // Clearing the stream pads removes their probes and drops the references taken in OnPadAdded.
    std::lock_guard lock(m_mutex);
    m_streamPads.clear();
}

bool GstFilter::JoinGraph(const std::shared_ptr<GstGraph>& graph, GstElement* pipeline,
                          const std::string& name) {
    // A parent means the element already sits in some bin, so a filter joins only one graph.
    for (const auto& element : m_elements)
        if (GST_OBJECT_PARENT(element.get()) || !gst_bin_add(GST_BIN(pipeline), element.get()))
            return false;
    m_graph = graph;
    m_name = name;
    // Only the AVI source links inside itself, filesrc to avidemux, whose stream pads appear later
    // and are reported through the two signals.
    if (m_kind == FilterKind::AviSource) {
        if (!gst_element_link(m_elements[0].get(), m_elements[1].get()))
            return false;
        m_padAdded =
            SignalConnection(m_elements[1].get(), "pad-added", G_CALLBACK(&GstFilter::OnPadAdded), this);
        m_noMorePadsSignal =
            SignalConnection(m_elements[1].get(), "no-more-pads", G_CALLBACK(&GstFilter::OnNoMorePads), this);
    }
    return true;
}

HRESULT GstFilter::EnumPins(std::shared_ptr<IEnumPins>* pins) {
    if (!pins)
        return E_POINTER;
    std::vector<std::shared_ptr<IPin>> list;
    // Each pin holds the filter by shared pointer, so the filter outlives every pin handed out;
    // this needs the filter to be owned by a shared_ptr already, as Create ensures.
    auto self = shared_from_this();
    switch (m_kind) {
    case FilterKind::AsyncReader:
        list.push_back(std::make_shared<GstFilterPin>(
            self, GstRef<GstPad>(gst_element_get_static_pad(m_elements[0].get(), "src"), RefMode::Adopt)));
        break;
    case FilterKind::WmvParser:
        list.push_back(std::make_shared<GstFilterPin>(
            self, GstRef<GstPad>(gst_element_get_static_pad(m_elements[0].get(), "sink"), RefMode::Adopt)));
        break;
    case FilterKind::AviSource: {
        // Only the pads announced so far are listed, taken under the mutex since they arrive on
        // the streaming thread.
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_streamPads)
            list.push_back(std::make_shared<GstFilterPin>(self, entry.pad));
        break;
    }
    }
    *pins = std::make_shared<GstPinList>(std::move(list));
    return S_OK;
}

HRESULT GstFilter::QueryFilterInfo(std::string* name) {
    if (!name)
        return E_POINTER;
    *name = m_name;
    return S_OK;
}

HRESULT GstFilter::QueryFileSource(std::shared_ptr<IFileSourceFilter>* source) {
    if (!source)
        return E_POINTER;
    // The parser reads no file of its own.
    if (m_kind == FilterKind::WmvParser)
        return E_NOINTERFACE;
    *source = shared_from_this();
    return S_OK;
}

HRESULT GstFilter::Load(const std::string& path) {
    auto graph = m_graph.lock();
    // A filter outside a graph, or locked, cannot load; loading twice is refused too.
    if (!graph || m_locked)
        return E_UNEXPECTED;
    if (m_loaded)
        return E_UNEXPECTED;
    HRESULT hr = CheckReadableFile(path);
    if (Failed(hr))
        return hr;
    // The first element is a filesrc for both kinds that get here.
    g_object_set(m_elements[0].get(), "location", path.c_str(), nullptr);
    m_location = path;
    m_loaded = true;
    if (m_kind != FilterKind::AviSource)
        return S_OK;
    // The AVI source knows its streams only once the demuxer has read the header.
    hr = graph->WaitForStreams([this] {
        // The graph polls this while it waits; OnNoMorePads sets the flag from the streaming
        // thread.
        std::lock_guard lock(m_mutex);
        return m_noMorePads;
    });
    // A failed wait leaves the filter inert, so later attempts pass it over.
    if (Failed(hr))
        Lock();
    return hr;
}

void GstFilter::Lock() {
    // Locked state keeps the elements from following the pipeline's later state changes, so they
    // stay at NULL.
    m_locked = true;
    for (const auto& element : m_elements) {
        gst_element_set_locked_state(element.get(), TRUE);
        gst_element_set_state(element.get(), GST_STATE_NULL);
    }
}

bool GstFilter::IsLinked() const {
    GstElement* last = m_elements.back().get();
    // The parser counts as linked when its input is; the other kinds when any source pad of their
    // last element is, so an AVI source with one of three stream pads linked counts as linked.
    if (m_kind == FilterKind::WmvParser) {
        GstRef<GstPad> sink(gst_element_get_static_pad(last, "sink"), RefMode::Adopt);
        return sink && gst_pad_is_linked(sink.get());
    }
    bool linked = false;
    GstIterator* it = gst_element_iterate_src_pads(last);
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        linked = linked || gst_pad_is_linked(GST_PAD(g_value_get_object(&item)));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return linked;
}

void GstFilter::ReleasePad(GstPad* pad) {
    // Removing the probe lets the pad's data flow downstream.
    std::lock_guard lock(m_mutex);
    for (auto& stream : m_streamPads)
        if (stream.pad.get() == pad)
            stream.held.reset();
}

void GstFilter::HoldPad(GstPad* pad) {
    std::lock_guard lock(m_mutex);
    for (auto& stream : m_streamPads)
        if (stream.pad.get() == pad && !stream.held.IsOn(pad))
            stream.held = PadProbe(pad, HeldData(), &GstFilter::DropUntilRendered, nullptr);
}

// Until a stream pad is rendered its data has nowhere to go; dropping it keeps the demuxer
// from failing with "not linked" while the other streams are being connected.
GstPadProbeReturn GstFilter::DropUntilRendered(GstPad*, GstPadProbeInfo*, gpointer) {
    return GST_PAD_PROBE_DROP;
}

void GstFilter::OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
    auto* filter = static_cast<GstFilter*>(self);
    // The probe goes on before the lock is taken and the pad stored, so the pad's data is dropped
    // from the moment it is announced.
    PadProbe held(pad, HeldData(), &GstFilter::DropUntilRendered, nullptr);
    std::lock_guard lock(filter->m_mutex);
    // The extra reference keeps the entry's pad alive for as long as the filter lists it.
    filter->m_streamPads.push_back({GstRef<GstPad>(pad, RefMode::AddRef), std::move(held)});
}

void GstFilter::OnNoMorePads(GstElement*, gpointer self) {
    auto* filter = static_cast<GstFilter*>(self);
    std::lock_guard lock(filter->m_mutex);
    filter->m_noMorePads = true;
}
