// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the logs of three movies next to each other in the playlist (split at
// the byte 0x1E): joining them, their clock, the chart's columns, the map's data and the
// tracks for export must neither crash nor read out of bounds, and the clock must never run
// back within a clip.
#include "gps/GpsLog.h"
#include "map/TripMapData.h"
#include "trip/ChartColumns.h"
#include "trip/TripExport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> logs;
    for (std::size_t at = 0; logs.size() < 3;) {
        const std::size_t cut = input.find('\x1e', at);
        logs.push_back(input.substr(at, cut == std::string_view::npos ? std::string_view::npos : cut - at));
        if (cut == std::string_view::npos)
            break;
        at = cut + 1;
    }
    const std::vector<std::string> paths = {"/c/DCIM/AMBA0001.MOV", "/c/DCIM/AMBA0002.MOV",
                                            "/c/DCIM/AMBA0003.MOV"};
    CTrackCache cache([&](CGpsTrack& track, const std::string& path) {
        const std::size_t index = std::size_t(path[path.size() - 5] - '1');
        if (index < logs.size())
            ParseGpsLog(track, logs[index]);
        else
            track.Clear();
    });
    for (int playing = 0; playing < 3; ++playing) {
        const Trip trip = BuildTrip(paths, playing, cache);
        for (const TripClip& clip : trip.clips)
            for (std::size_t i = 1; i < clip.seconds.size(); ++i)
                if (!(clip.seconds[i] >= clip.seconds[i - 1]) && clip.seconds[i] == clip.seconds[i])
                    std::abort();
        const ChartColumns columns = DecimateTrip(trip, 0, trip.Duration() + 1, 97);
        (void)columns;
        const std::string json = TripMapJson(trip);
        if (json.empty() || json.front() != '{' || json.back() != '}')
            std::abort();
        for (const TripExportTrack& track : TripExportTracks(trip))
            if (!track.track || track.track->count < 0)
                std::abort();
        if (!trip.Empty())
            (void)FixAtTripTime(trip, trip.Duration() / 2);
    }
    return 0;
}
