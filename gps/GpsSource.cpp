// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gps/GpsSource.h"

#include "gps/GpsLog.h"
#include "gps/mp4/BlackVueGps.h"
#include "gps/mp4/FreeGps.h"
#include "gps/mp4/FreeGpsScan.h"
#include "gps/mp4/Gpmf.h"
#include "gps/mp4/Gps0Track.h"
#include "gps/mp4/LigoGpsTrailer.h"
#include "gps/mp4/NovatekRecord.h"
#include "gps/mp4/SeventyMaiList.h"
#include "gps/mp4/SeventyMaiProBox.h"
#include "gps/mp4/SsmdTrack.h"
#include "gps/mp4/ThinkwareText.h"
#include "gps/mp4/VueroidTrack.h"
#include "gps/sidecar/GpxFile.h"
#include "gps/sidecar/NmeaLog.h"
#include "gps/ts/NovatekTsGps.h"
#include "gps/ts/TransportStream.h"
#include "mp4/Bytes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// A sidecar is text the camera writes beside a movie: anything larger is not one.
constexpr std::size_t kMaxSidecarBytes = std::size_t(256) << 20;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string Extension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return Lower(path.substr(dot));
}

// A record of the track is a fix of its own, somewhere on the earth.
bool HasFix(const CGpsTrack& track) {
    for (int i = 0; i < track.count; ++i)
        if (track.HasOwnFix(i) && (track.records[i].latitude != 0 || track.records[i].longitude != 0))
            return true;
    return false;
}

bool Fill(CGpsTrack& track, const std::vector<GpsFix>& fixes) {
    return FillTrackFromFixes(track, fixes);
}

} // namespace

const char* GpsSourceName(GpsSourceKind kind) {
    switch (kind) {
    case GpsSourceKind::kTextLog:
        return "text log";
    case GpsSourceKind::kFreeGps:
        return "freeGPS";
    case GpsSourceKind::kGps0:
        return "gps0";
    case GpsSourceKind::kGpmf:
        return "GPMF";
    case GpsSourceKind::kGpmfGps9:
        return "GPMF GPS9";
    case GpsSourceKind::kGpmfKarma:
        return "GPMF Karma";
    case GpsSourceKind::kSsmd:
        return "SigmaStar ssmd";
    case GpsSourceKind::kThinkware:
        return "Thinkware tx3g";
    case GpsSourceKind::kVueroid:
        return "Vueroid tvxt";
    case GpsSourceKind::kSeventyMai:
        return "70mai gps";
    case GpsSourceKind::kSeventyMaiPro:
        return "70mai Pro GPS";
    case GpsSourceKind::kBlackVue:
        return "BlackVue NMEA";
    case GpsSourceKind::kFreeGpsScan:
        return "freeGPS, no index";
    case GpsSourceKind::kNovatekTs:
        return "Novatek TS";
    case GpsSourceKind::kLigoGps:
        return "LigoGPS";
    case GpsSourceKind::kVantrue:
        return "Vantrue freeGPS";
    case GpsSourceKind::kNmea:
        return "NMEA";
    case GpsSourceKind::kGpsNmea:
        return ".gps NMEA";
    case GpsSourceKind::kGpx:
        return "GPX";
    case GpsSourceKind::kNone:
        break;
    }
    return "none";
}

GpsSourceKind ReadEmbeddedGps(const CByteSource& bytes, CGpsTrack& track) {
    track.Clear();
    // A transport stream has no boxes: its GPS rides a stream of its own.
    if (TsPacketSize(bytes) != 0) {
        if (Fill(track, ReadNovatekTsGps(bytes)))
            return GpsSourceKind::kNovatekTs;
        track.Clear();
        return GpsSourceKind::kNone;
    }
    const std::optional<Mp4Box> moov = FindBox(bytes, 0, bytes.Size(), FourCc("moov"));
    if (moov && Fill(track, ReadFreeGps(bytes, *moov)))
        return GpsSourceKind::kFreeGps;
    if (Fill(track, ReadGps0(bytes)))
        return GpsSourceKind::kGps0;
    GpmfGps gpmf = GpmfGps::kGps5;
    if (moov && Fill(track, ReadGpmf(bytes, *moov, &gpmf)))
        return gpmf == GpmfGps::kGps9   ? GpsSourceKind::kGpmfGps9
               : gpmf == GpmfGps::kGlpi ? GpsSourceKind::kGpmfKarma
                                        : GpsSourceKind::kGpmf;
    if (moov && Fill(track, ReadSsmd(bytes, *moov)))
        return GpsSourceKind::kSsmd;
    if (moov && Fill(track, ReadThinkware(bytes, *moov)))
        return GpsSourceKind::kThinkware;
    if (moov && Fill(track, ReadVueroid(bytes, *moov)))
        return GpsSourceKind::kVueroid;
    if (moov && Fill(track, ReadSeventyMaiList(bytes, *moov)))
        return GpsSourceKind::kSeventyMai;
    if (Fill(track, ReadBlackVueGps(bytes)))
        return GpsSourceKind::kBlackVue;
    if (Fill(track, ReadSeventyMaiPro(bytes)))
        return GpsSourceKind::kSeventyMaiPro;
    if (Fill(track, ReadLigoGps(bytes).fixes))
        return GpsSourceKind::kLigoGps;
    // Last, as it may have to read through the movie's video to find the blocks.
    std::uint32_t recordLength = 0;
    if (Fill(track, ReadUnindexedFreeGps(bytes, &recordLength)))
        return recordLength == kVantrueLength ? GpsSourceKind::kVantrue : GpsSourceKind::kFreeGpsScan;
    track.Clear();
    return GpsSourceKind::kNone;
}

GpsSource LoadEmbeddedGps(CGpsTrack& track, const std::string& moviePath) {
    track.Clear();
    const CFileBytes bytes(moviePath);
    if (!bytes.IsOpen())
        return {};
    const GpsSourceKind kind = ReadEmbeddedGps(bytes, track);
    if (kind == GpsSourceKind::kNone) {
        // The track is there but cannot be read: better said than "no GPS".
        if (const LigoGps ligo = ReadLigoGps(bytes); ligo.trailer && !ligo.plain)
            return {GpsSourceKind::kNone, moviePath, "encrypted GPS"};
        return {};
    }
    return {kind, moviePath};
}

GpsSource LoadSidecarGps(CGpsTrack& track, const std::string& path) {
    track.Clear();
    const std::string extension = Extension(path);
    GpsSourceKind kind = GpsSourceKind::kNone;
    if (extension == ".nmea")
        kind = GpsSourceKind::kNmea;
    else if (extension == ".gps")
        kind = GpsSourceKind::kGpsNmea;
    else if (extension == ".gpx")
        kind = GpsSourceKind::kGpx;
    else
        return {};
    const CFileBytes file(path);
    if (!file.IsOpen() || file.Size() > kMaxSidecarBytes)
        return {};
    const std::string text = file.ReadString(0, std::size_t(file.Size()));
    std::string problem;
    std::vector<GpsFix> fixes;
    if (kind == GpsSourceKind::kGpx) {
        GpxTrack gpx = ReadGpx(text);
        problem = GpxProblem(gpx);
        fixes = JoinSegments(std::move(gpx));
    } else {
        fixes = ParseNmea(text);
    }
    if (!Fill(track, fixes))
        return {GpsSourceKind::kNone, problem.empty() ? std::string() : path, problem};
    return {kind, path, problem};
}

GpsSource LoadMovieGps(CGpsTrack& track, const std::string& moviePath) {
    const std::string log = LocateGpsLog(moviePath);
    track.Clear();
    // A movie whose name has none of the extensions the camera uses names itself as its
    // log: reading the movie as text would only make a track of noise.
    if (log != moviePath)
        LoadGpsLog(track, log);
    if (HasFix(track))
        return {GpsSourceKind::kTextLog, log};
    // A log whose lines give not a single fix (the camera never saw the sky) gives way to
    // the movie's other sources; its records stand only where none has a fix.
    CGpsTrack fixless = std::move(track);
    track.Clear();
    auto orTheLog = [&](GpsSource none) {
        if (fixless.IsEmpty())
            return none;
        track = std::move(fixless);
        return GpsSource{GpsSourceKind::kTextLog, log};
    };
    GpsSource embedded = LoadEmbeddedGps(track, moviePath);
    if (embedded.kind != GpsSourceKind::kNone)
        return embedded;
    // The sidecar has the movie's name with another extension.
    const std::size_t slash = moviePath.rfind('/');
    const std::size_t dot = moviePath.rfind('.');
    const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? moviePath.substr(0, dot)
                                 : moviePath;
    // Why there is no track, where the movie or a sidecar can tell.
    GpsSource broken = std::move(embedded);
    for (const char* extension : {".nmea", ".NMEA", ".gps", ".GPS", ".gpx", ".GPX"}) {
        GpsSource sidecar = LoadSidecarGps(track, base + extension);
        if (sidecar.kind != GpsSourceKind::kNone)
            return sidecar;
        if (broken.problem.empty())
            broken = std::move(sidecar);
    }
    track.Clear();
    return orTheLog(std::move(broken));
}
