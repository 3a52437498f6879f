#include "gps/TrackSpeed.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kEarthRadiusMetres = 6371008.8; // the mean radius
// Half the window of fixes that a derived speed is taken over: at one fix a second, five
// seconds of driving, enough to smooth a few metres of jitter without hiding a braking.
constexpr int kHalfWindow = 2;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace

double DistanceMetres(double latitude1, double longitude1, double latitude2, double longitude2) {
    const double dLat = Radians(latitude2 - latitude1);
    const double dLon = Radians(longitude2 - longitude1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(Radians(latitude1)) * std::cos(Radians(latitude2)) * std::sin(dLon / 2) *
                         std::sin(dLon / 2);
    return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(1.0, a)));
}

std::vector<double> TrackSpeedsKmh(const CGpsTrack& track) {
    const int n = track.count;
    std::vector<double> speeds(static_cast<std::size_t>(n), std::numeric_limits<double>::quiet_NaN());
    const GpsRecord* r = track.records.get();
    if (n == 0 || !r)
        return speeds;
    if (track.knows & kKnowsSpeed) {
        for (int i = 0; i < n; ++i)
            speeds[i] = r[i].channel1 / 100.0;
        return speeds;
    }
    // Cumulative distance along the track, so any window's path length is one subtraction.
    std::vector<double> along(static_cast<std::size_t>(n), 0.0);
    for (int i = 1; i < n; ++i)
        along[i] = along[i - 1] + DistanceMetres(r[i - 1].latitude, r[i - 1].longitude, r[i].latitude, r[i].longitude);
    for (int i = 0; i < n; ++i) {
        const int first = std::max(0, i - kHalfWindow);
        const int last = std::min(n - 1, i + kHalfWindow);
        const double seconds = double(r[last].timeSeconds) - double(r[first].timeSeconds);
        if (last > first && seconds > 0)
            speeds[i] = (along[last] - along[first]) / seconds * 3.6;
    }
    return speeds;
}

std::optional<std::int64_t> FixUnixSeconds(const CGpsTrack& track, int index) {
    if (!(track.knows & kKnowsDateTime) || index < 0 || index >= track.count || !track.records)
        return std::nullopt;
    return track.firstFixUnixSeconds + track.records[index].timeSeconds - track.records[0].timeSeconds;
}
