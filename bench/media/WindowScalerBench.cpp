// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window scaler on one decoded picture, from 720p, full HD and 4K down to the player's
// 580 x 360 video area, beside FFmpeg's scaler doing the same in one pass from the whole
// picture (what the element did before it halved large pictures first).
#include "media/gst/WindowScaler.h"

#include <gst/check/gstharness.h>
#include <gst/gst.h>

#include <benchmark/benchmark.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The player's video area that both scalers shrink to: the sink caps and the swscale target both
// use it, so a 1920 x 1080 picture goes to 580 x 360, about 3.3 times smaller across and 3 times
// smaller down.
constexpr int kWindowWidth = 580, kWindowHeight = 360;

// An I420 picture with detail everywhere, so that no shortcut applies.
std::vector<std::uint8_t> Picture(int width, int height) {
    // I420 holds one full-size luma plane and two quarter-size chroma planes, so the picture is
    // width*height*3/2 bytes: 1280 x 720 gives 1,382,400.
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 3 / 2);
    // Each byte depends on both its index and its row (i / width), so no row or plane is uniform.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7 + i / std::size_t(width) * 3);
    return bytes;
}

void WindowScaler(benchmark::State& state) {
    // Sizes gives the arguments: range(0) is the source width and range(1) its height.
    const int width = int(state.range(0)), height = int(state.range(1));
    gst_init(nullptr, nullptr);
    RegisterWindowScaler();
    GstHarness* harness = gst_harness_new(kWindowScalerFactory);
    // I420 goes in at the source size and BGRx is demanded at the window size, so caps negotiation
    // makes the element both convert and scale.
    gst_harness_set_src_caps_str(harness,
                                 ("video/x-raw,format=I420,width=" + std::to_string(width) +
                                  ",height=" + std::to_string(height) + ",framerate=30/1,colorimetry=bt709")
                                     .c_str());
    gst_harness_set_sink_caps_str(harness, ("video/x-raw,format=BGRx,width=" + std::to_string(kWindowWidth) +
                                            ",height=" + std::to_string(kWindowHeight) + ",framerate=30/1")
                                               .c_str());
    const std::vector<std::uint8_t> picture = Picture(width, height);
    // The picture is copied into a buffer once. Each push hands over an extra reference, so the
    // same memory is reused and no allocation or filling is timed.
    GstBuffer* buffer = gst_buffer_new_memdup(picture.data(), picture.size());
    for (auto _ : state) {
        // A refused push ends the run with an error, so a failing path is never timed as if it
        // worked.
        if (gst_harness_push(harness, gst_buffer_ref(buffer)) != GST_FLOW_OK) {
            state.SkipWithError("the scaler refused the picture");
            break;
        }
        // The scaled picture is pulled and dropped each time, so output does not pile up in the
        // harness over iterations.
        gst_buffer_unref(gst_harness_pull(harness));
    }
    gst_buffer_unref(buffer);
    gst_harness_teardown(harness);
}

void FfmpegScalerOnWholePicture(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    // SWS_AREA averages over the source area, in one pass from the full input straight to 580 x
    // 360 BGR0.
    SwsContext* context = sws_getContext(width, height, AV_PIX_FMT_YUV420P, kWindowWidth, kWindowHeight,
                                         AV_PIX_FMT_BGR0, SWS_AREA, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> picture = Picture(width, height);
    std::vector<std::uint8_t> window(std::size_t(kWindowWidth) * kWindowHeight * 4);
    // The I420 planes follow one another: U starts after the width*height luma bytes, and V a
    // quarter of that later, at width*height*5/4.
    std::uint8_t* from[4] = {picture.data(), picture.data() + std::size_t(width) * height,
                             picture.data() + std::size_t(width) * height * 5 / 4, nullptr};
    // I420 chroma rows are half as wide as luma rows.
    const int fromStride[4] = {width, width / 2, width / 2, 0};
    std::uint8_t* to[4] = {window.data(), nullptr, nullptr, nullptr};
    // BGR0 is one packed plane of four bytes a pixel, so the row stride is 580*4 = 2320.
    const int toStride[4] = {kWindowWidth * 4, 0, 0, 0};
    for (auto _ : state) {
        sws_scale(context, from, fromStride, 0, height, to, toStride);
        // Keeps the compiler from dropping the scaled window as unused.
        benchmark::DoNotOptimize(window.data());
    }
    sws_freeContext(context);
}

// Runs both benchmarks at 720p, full HD and 4K, and reports them in milliseconds.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 720})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

BENCHMARK(WindowScaler)->Apply(Sizes);
BENCHMARK(FfmpegScalerOnWholePicture)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
