// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The camera movie decoder beside gst-libav's on each clip of the decoder's conformance test:
// the CPU time the whole process spends (every streaming and decoding thread) to decode the
// clip once, as fast as it goes, into a sink that reads video metas as the player's window
// does, so that neither decoder copies its pictures.
#include "media/gst/VideoDecoder.h"
#include "tests/media/gst/DecoderClips.h"

#include <gst/gst.h>

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void DecodeClip(benchmark::State& state, const std::string& clip, const std::string& decoder) {
    const std::string description = "filesrc location=\"" + clip + "\" ! qtdemux ! " +
                                    (IsH265(clip) ? "h265parse" : "h264parse") + " ! " + decoder +
                                    " ! fakesink name=out sync=false";
    int pictures = 0;
    for (auto _ : state) {
        GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
        if (!pipeline) {
            state.SkipWithError(("no pipeline: " + description).c_str());
            return;
        }
        GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
        ReadVideoMetas(out);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                         GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        const bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        if (message)
            gst_message_unref(message);
        guint64 rendered = 0;
        GstStructure* stats = nullptr;
        g_object_get(out, "stats", &stats, nullptr);
        if (stats) {
            gst_structure_get_uint64(stats, "rendered", &rendered);
            gst_structure_free(stats);
        }
        pictures = int(rendered);
        gst_object_unref(bus);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(out);
        gst_object_unref(pipeline);
        if (!ended) {
            state.SkipWithError("the clip did not play to its end");
            return;
        }
    }
    state.counters["pictures"] = pictures;
}

} // namespace

int main(int argc, char** argv) {
    gst_init(&argc, &argv);
    benchmark::Initialize(&argc, argv);
    if (!RegisterVideoDecoder())
        return 1;
    const fs::path folder =
        fs::temp_directory_path() / ("rovana-decoder-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const DecoderClip& clip : kDecoderClips) {
        const std::string path = MakeDecoderClip(folder, clip);
        if (path.empty())
            continue;
        for (const std::string& decoder : {std::string(kVideoDecoderFactory), LibavDecoder(path)})
            benchmark::RegisterBenchmark((decoder + "/" + clip.name).c_str(), DecodeClip, path, decoder)
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(folder);
    return 0;
}
