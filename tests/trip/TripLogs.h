// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gps/GpsLog.h"
#include "trip/TrackCache.h"

#include <cstdio>
#include <map>
#include <string>

// A camera log of `fixes` fixes a second apart from date "DD.MM.YY" and time "HH:MM:SS";
// an empty date writes lines whose date and time cannot be read.
inline std::string CameraLog(const std::string& date, const std::string& time, int fixes, double lat = 22.5) {
    int h = 0, m = 0, s = 0;
    std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s);
    int day = 0, month = 0, year = 0;
    std::sscanf(date.c_str(), "%d.%d.%d", &day, &month, &year);
    std::string text;
    for (int i = 0; i < fixes; ++i) {
        int t = h * 3600 + m * 60 + s + i;
        int d = day;
        if (t >= 86400) {
            t -= 86400;
            ++d; // the tables stay inside one month
        }
        char line[128];
        if (date.empty())
            std::snprintf(line, sizeof line, "xx.xx.xx xx:xx:xx A %.6f,N,114.%06d,E\n", lat, 100 + i);
        else
            std::snprintf(line, sizeof line, "%02d.%02d.%02d %02d:%02d:%02d A %.6f,N,114.%06d,E\n", d, month,
                          year, t / 3600, t / 60 % 60, t % 60, lat, 100 + i);
        text += line;
    }
    return text;
}

// A loader over logs kept in memory by movie path, counting what it reads.
struct MemoryLogs {
    std::map<std::string, std::string> logs;
    std::map<std::string, int> reads;

    TrackLoader Loader() {
        return [this](CGpsTrack& track, const std::string& path) {
            ++reads[path];
            const auto found = logs.find(path);
            if (found == logs.end())
                track.Clear();
            else
                ParseGpsLog(track, found->second);
        };
    }
};
