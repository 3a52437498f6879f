/*
 * Hands out GStreamer-backed filter graphs and filters through IMediaPlatform. Each factory method
 * checks its out-pointer (E_POINTER), then that GStreamer initialised (E_FAIL), and writes the
 * result only when the Create call succeeds.
 */
#include "media/gst/GstMediaPlatform.h"

#include "media/gst/GstFilter.h"
#include "media/gst/GstGraph.h"

#include <gst/gst.h>

namespace {

class GstMediaPlatform final : public IMediaPlatform {
public:
    HRESULT CreateFilterGraph(std::shared_ptr<IGraphBuilder>* graph) override {
        if (!graph)
            return E_POINTER;
        if (!Initialised())
            return E_FAIL;
        std::shared_ptr<GstGraph> made;
        const HRESULT hr = GstGraph::Create(&made);
        if (Succeeded(hr))
            *graph = std::move(made);
        return hr;
    }

    HRESULT CreateFilter(FilterKind kind, std::shared_ptr<IBaseFilter>* filter) override {
        if (!filter)
            return E_POINTER;
        if (!Initialised())
            return E_FAIL;
        std::shared_ptr<GstFilter> made;
        const HRESULT hr = GstFilter::Create(kind, &made);
        if (Succeeded(hr))
            *filter = std::move(made);
        return hr;
    }

private:
    static bool Initialised() {
        // Initialised once, on the first call from any thread; a failed initialisation is
        // remembered, so every later call fails too.
        static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
        return ready;
    }
};

} // namespace

std::shared_ptr<IMediaPlatform> CreateGstMediaPlatform() {
    return std::make_shared<GstMediaPlatform>();
}
