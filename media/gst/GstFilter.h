#pragma once

#include "media/MediaPort.h"
#include "media/gst/GlibHandles.h"
#include "media/gst/GstRef.h"

#include <gst/gst.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GstGraph;

// A filter of the graph: the elements that one kind stands for. The file reader is a
// filesrc, the WMV parser an asfdemux, the AVI source a filesrc feeding an avidemux whose
// stream pads are its pins.
class GstFilter final : public IBaseFilter,
                        public IFileSourceFilter,
                        public std::enable_shared_from_this<GstFilter> {
public:
    static HRESULT Create(FilterKind kind, std::shared_ptr<GstFilter>* filter);
    ~GstFilter() override;

    HRESULT EnumPins(std::shared_ptr<IEnumPins>* pins) override;
    HRESULT QueryFilterInfo(std::string* name) override;
    HRESULT QueryFileSource(std::shared_ptr<IFileSourceFilter>* source) override;
    HRESULT Load(const std::string& path) override;

    FilterKind Kind() const { return m_kind; }
    // The file it reads, once loaded.
    const std::string& Location() const { return m_location; }
    // Called by the graph; false when the elements could not be put in its pipeline.
    bool JoinGraph(const std::shared_ptr<GstGraph>& graph, GstElement* pipeline, const std::string& name);
    // Takes the filter out of play after a failed attempt: it stays in the graph, inert.
    void Lock();
    bool IsLocked() const { return m_locked; }
    bool IsLinked() const;
    GstElement* Input() const { return m_elements.empty() ? nullptr : m_elements.front().get(); }
    // The AVI source's stream pad gets its data once something downstream takes it.
    void ReleasePad(GstPad* pad);
    // ... and loses it again when that attempt is undone.
    void HoldPad(GstPad* pad);

private:
    explicit GstFilter(FilterKind kind) : m_kind(kind) {}
    static void OnPadAdded(GstElement*, GstPad* pad, gpointer self);
    static void OnNoMorePads(GstElement*, gpointer self);
    static GstPadProbeReturn DropUntilRendered(GstPad*, GstPadProbeInfo*, gpointer);

    FilterKind m_kind;
    std::string m_name;
    std::string m_location;
    std::weak_ptr<GstGraph> m_graph;
    std::vector<GstRef<GstElement>> m_elements; // in stream order; the last one offers the pins
    bool m_locked = false;
    bool m_loaded = false;
    SignalConnection m_padAdded;
    SignalConnection m_noMorePadsSignal;

    std::mutex m_mutex; // the AVI source's pads arrive on its streaming thread
    struct StreamPad {
        GstRef<GstPad> pad;
        PadProbe held; // on until the pad is rendered
    };
    std::vector<StreamPad> m_streamPads;
    bool m_noMorePads = false;
};

class GstFilterPin final : public IPin {
public:
    GstFilterPin(std::shared_ptr<GstFilter> filter, GstRef<GstPad> pad)
        : filter(std::move(filter)), pad(std::move(pad)) {}
    std::shared_ptr<GstFilter> filter;
    GstRef<GstPad> pad;
};
