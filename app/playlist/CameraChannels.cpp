// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/playlist/CameraChannels.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <unordered_set>

namespace {

// Channels of one moment whose names carry the camera's clock start this close together;
// clips of one channel follow each other a minute or more apart.
constexpr std::int64_t kSameMomentSeconds = 5;

// Each byte goes to toupper as unsigned char, so bytes above 127 never reach it as negative
// values.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

std::optional<CameraChannel> ChannelOfFolder(std::string_view folder) {
    const std::string name = Upper(folder);
    // The whole folder name is compared in any case: "front" and "FRONT" give Front, while
    // "FrontCam" gives nothing.
    if (name == "FRONT" || name == "EXTERIORVIEW") {
        return CameraChannel::Front;
    }
    if (name == "REAR" || name == "BACK") {
        return CameraChannel::Rear;
    }
    if (name == "INTERIOR" || name == "INSIDE" || name == "INTERNALVIEW") {
        return CameraChannel::Interior;
    }
    return std::nullopt;
}

std::optional<CameraChannel> ChannelOfLetter(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'F':
        return CameraChannel::Front;
    case 'R':
        return CameraChannel::Rear;
    case 'I':
        return CameraChannel::Interior;
    default:
        return std::nullopt;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

struct NameMark {
    CameraChannel channel;
    std::size_t length; // characters at the end of the stem
    bool pairOnly;      // A/B: only with a partner of exactly the same name
};

// The channel mark at the end of a file name's stem: "_NF", "_F", "0001F", "0001A".
std::optional<NameMark> FindMark(std::string_view stem) {
    // The length tells Parse how much to cut from the stem: "CLIP_NR" gives Rear and 3, "CLIP-I"
    // Interior and 2, "0001F" Front and 1; "_E" works like "_N".
    const std::size_t n = stem.size();
    if (n >= 4 && stem[n - 3] == '_' &&
        (std::toupper(static_cast<unsigned char>(stem[n - 2])) == 'N' ||
         std::toupper(static_cast<unsigned char>(stem[n - 2])) == 'E')) {
        if (const auto channel = ChannelOfLetter(stem[n - 1])) {
            return NameMark{*channel, 3, false};
        }
    }
    if (n >= 3 && (stem[n - 2] == '_' || stem[n - 2] == '-')) {
        if (const auto channel = ChannelOfLetter(stem[n - 1])) {
            return NameMark{*channel, 2, false};
        }
    }
    // A single letter counts only right after a digit, so a stem like "CHIEF" is not read as
    // marked Front.
    if (n >= 2 && IsDigit(stem[n - 2])) {
        if (const auto channel = ChannelOfLetter(stem[n - 1])) {
            return NameMark{*channel, 1, false};
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(stem[n - 1])));
        // A and B map to Front and Rear but are flagged pairOnly, which makes Parse keep their
        // digits in the key.
        if (letter == 'A' || letter == 'B') {
            return NameMark{letter == 'A' ? CameraChannel::Front : CameraChannel::Rear, 1, true};
        }
    }
    return std::nullopt;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day ends a counted year; e.g. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080,
    // and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    // The -399 makes the division round down for negative years, so each era is a whole 400-year
    // cycle of 146097 days.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

// Only digit runs are passed in, at most four digits per call, so no sign or overflow handling is
// needed.
int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// The camera's clock in a name: 14 digits (year of four) or 12 (year of two), in one run
// or in runs joined by single "_" or "-", that make a valid date and time.
std::optional<std::int64_t> FindNameTime(std::string_view stem) {
    std::vector<std::pair<std::size_t, std::size_t>> runs; // start, end
    // First every run of digits is collected as its start and end offsets in the stem.
    for (std::size_t i = 0; i < stem.size();) {
        if (!IsDigit(stem[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < stem.size() && IsDigit(stem[i])) {
            ++i;
        }
        runs.emplace_back(start, i);
    }
    // From each run, the following runs are joined while exactly one "_" or "-" lies between them;
    // e.g. "2024_0101_120000" grows to 4, 8 and then 14 digits, and the first 12- or 14-digit
    // total that makes a valid time wins.
    for (std::size_t first = 0; first < runs.size(); ++first) {
        std::string digits;
        for (std::size_t j = first; j < runs.size(); ++j) {
            if (j > first) {
                const std::size_t gap = runs[j].first - runs[j - 1].second;
                const char sep = stem[runs[j - 1].second];
                if (gap != 1 || (sep != '_' && sep != '-')) {
                    break;
                }
            }
            digits.append(stem.substr(runs[j].first, runs[j].second - runs[j].first));
            // A total under 12, or of 13, waits for the next run; once past 14 no later run can
            // bring it back, so this start is dropped.
            if (digits.size() != 12 && digits.size() != 14) {
                if (digits.size() > 14) {
                    break;
                }
                continue;
            }
            // e.g. "20240101120000" reads year 2024, month 01, day 01, 12:00:00; "240101120000"
            // reads year 24, made 2024 just below.
            const std::size_t yearDigits = digits.size() == 14 ? 4 : 2;
            const std::string_view all(digits);
            int year = Number(all.substr(0, yearDigits));
            if (yearDigits == 2) {
                year += 2000;
            }
            const std::string_view rest = all.substr(yearDigits);
            const int month = Number(rest.substr(0, 2)), day = Number(rest.substr(2, 2));
            const int hour = Number(rest.substr(4, 2)), minute = Number(rest.substr(6, 2));
            const int second = Number(rest.substr(8, 2));
            // The bounds are fixed ones: day 1 to 31 for any month, hour up to 23, minute up to 59
            // and second up to 60.
            if (year >= 1990 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 &&
                minute < 60 && second < 61) {
                // The result is seconds since 1970-01-01 on the camera's clock, with no time zone
                // applied.
                return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
            }
        }
    }
    return std::nullopt;
}

// A movie as the grouping sees it.
struct Candidate {
    // The path's index in the caller's list, used to break ties and to place the recording in the
    // output.
    std::size_t order = 0;
    std::string path;
    CameraChannel channel = CameraChannel::Front;
    // None when the name, without its mark, carries no clock.
    std::optional<std::int64_t> nameTime;
};

// What channels of one recording share: their folder (the parent of channel folders),
// their name without the mark (with the digits left out where the name carries the
// clock, since the seconds and running numbers of the channels may differ) and extension.
struct Parsed {
    std::string key;
    Candidate candidate;
};

std::optional<Parsed> Parse(const std::string& path, std::size_t order) {
    // Only '/' separates folders; for a bare file name dir is empty, and so are parent and
    // grandparent.
    const std::size_t slash = path.rfind('/');
    const std::string_view dir =
        slash == std::string::npos ? std::string_view() : std::string_view(path).substr(0, slash);
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    // The extension keeps its dot and is uppercased, so ".mp4" and ".MP4" fall into one bucket.
    const std::string ext = dot == std::string_view::npos ? std::string() : Upper(name.substr(dot));

    const std::size_t parentSlash = dir.rfind('/');
    const std::string_view parent = parentSlash == std::string_view::npos ? dir : dir.substr(parentSlash + 1);
    const std::string_view grandparent =
        parentSlash == std::string_view::npos ? std::string_view() : dir.substr(0, parentSlash);
    // parent is the folder the file lies in; when it is a channel folder such as Rear, grandparent
    // is the recording's folder.
    const std::optional<CameraChannel> folderChannel = ChannelOfFolder(parent);
    const std::optional<NameMark> mark = FindMark(stem);
    // A file with neither a channel folder nor a mark is no channel, and the caller lists it on
    // its own.
    if (!folderChannel && !mark) {
        return std::nullopt;
    }

    Parsed parsed;
    parsed.candidate.order = order;
    parsed.candidate.path = path;
    // The mark is cut off before the time is looked for, so "20240101_120000_F" searches
    // "20240101_120000".
    const std::string_view base = mark ? stem.substr(0, stem.size() - mark->length) : stem;
    parsed.candidate.nameTime = FindNameTime(base);
    std::string baseKey(base);
    // e.g. "20240101_120000_F" and "20240101_120003_R" both become "########_######" and share a
    // bucket, where SplitBucket parts moments by time; A/B names keep their digits and so meet
    // only when otherwise identical.
    if (parsed.candidate.nameTime && !(mark && mark->pairOnly)) {
        std::replace_if(baseKey.begin(), baseKey.end(), IsDigit, '#');
    }
    std::string& key = parsed.key;
    // A channel folder wins over a mark in the name. The "\x01" after the slash keeps folder keys
    // apart from name keys: /a/Front/X.MP4 gives "/a/\x01X\x01.MP4", while /a/X_F.MP4 gives
    // "/a/X\x01.MP4".
    if (folderChannel) {
        parsed.candidate.channel = *folderChannel;
        key.append(grandparent).append("/\x01");
    } else {
        parsed.candidate.channel = mark->channel;
        key.append(dir).append("/");
    }
    key.append(baseKey).append("\x01").append(ext);
    // A/B keys get a suffix of their own, so "CLIP0001A" and "CLIP0001_R", whose bases are both
    // "CLIP0001", stay in separate buckets.
    if (mark && mark->pairOnly && !folderChannel) {
        key.append("\x01"
                   "AB");
    }
    return parsed;
}

// Splits one bucket of candidates (same folder, name and extension) into recordings.
void SplitBucket(std::vector<Candidate>& bucket, std::vector<std::vector<Candidate>>& groups) {
    // std::optional orders none before any time, so untimed candidates come first, then timed ones
    // by time, then by input position.
    std::sort(bucket.begin(), bucket.end(), [](const Candidate& a, const Candidate& b) {
        if (a.nameTime != b.nameTime) {
            return a.nameTime < b.nameTime;
        }
        return a.order < b.order;
    });
    // The main channel is the front where the bucket has one.
    CameraChannel mainChannel = CameraChannel::Interior;
    for (const Candidate& c : bucket) {
        mainChannel = std::min(mainChannel, c.channel);
    }
    std::vector<std::vector<Candidate>> local;
    // Every main-channel candidate starts a recording of its own, in the sorted order.
    for (Candidate& c : bucket) {
        if (c.channel == mainChannel) {
            local.push_back({std::move(c)});
        }
    }
    for (Candidate& c : bucket) {
        if (c.path.empty() || c.channel == mainChannel) {
            continue;
        }
        // Each other candidate joins, among the groups still lacking its channel, the one whose
        // main file is nearest in time and at most kSameMomentSeconds away, the earliest group on
        // a tie; e.g. a front at 12:00:00 and a rear at 12:00:03 pair, while a rear at 12:00:10
        // stays alone.
        std::vector<Candidate>* best = nullptr;
        std::int64_t bestDistance = 0;
        for (auto& group : local) {
            const bool taken = std::any_of(group.begin(), group.end(),
                                           [&](const Candidate& g) { return g.channel == c.channel; });
            if (taken) {
                continue;
            }
            std::int64_t distance = 0;
            if (c.nameTime && group.front().nameTime) {
                distance = std::abs(*c.nameTime - *group.front().nameTime);
                if (distance > kSameMomentSeconds) {
                    continue;
                }
            } else if (c.nameTime || group.front().nameTime) {
                continue;
            }
            if (!best || distance < bestDistance) {
                best = &group;
                bestDistance = distance;
            }
        }
        if (best) {
            best->push_back(std::move(c));
        } else {
            // With no group to join the candidate becomes a recording itself, which later
            // candidates of other channels may still join.
            local.push_back({std::move(c)});
        }
    }
    for (auto& group : local) {
        groups.push_back(std::move(group));
    }
}

Recording MakeRecording(std::vector<Candidate> group, const MovieStartReader& readStart) {
    // Sorting by channel puts the main channel at channels[0].
    std::sort(group.begin(), group.end(),
              [](const Candidate& a, const Candidate& b) { return a.channel < b.channel; });
    Recording recording;
    const bool namesTimed =
        std::all_of(group.begin(), group.end(), [](const Candidate& c) { return c.nameTime.has_value(); });
    std::vector<std::optional<std::int64_t>> starts;
    for (const Candidate& c : group) {
        // A lone file needs no offset, so no start is read for it.
        if (group.size() < 2) {
            starts.push_back(std::nullopt);
        } else if (namesTimed) {
            starts.push_back(c.nameTime);
        } else {
            starts.push_back(readStart ? readStart(c.path) : std::nullopt);
        }
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        std::int64_t offset = 0;
        if (starts[0] && starts[i]) {
            // Seconds apart become milliseconds: a rear at 12:00:03 against a front at 12:00:00
            // gets 3000. Without the main's start or its own, the offset stays 0.
            offset = (*starts[i] - *starts[0]) * 1000;
        }
        // A channel without its partners is a movie like any other.
        const CameraChannel channel = group.size() > 1 ? group[i].channel : CameraChannel::Front;
        recording.channels.push_back(ChannelFile{std::move(group[i].path), channel, offset});
    }
    return recording;
}

} // namespace

std::vector<Recording> GroupCameraChannels(const std::vector<std::string>& paths,
                                           const MovieStartReader& readStart) {
    // Each entry keeps the input index of the recording's first file, for the sort at the end.
    std::vector<std::pair<std::size_t, Recording>> recordings; // by the order of their first file
    std::map<std::string, std::vector<Candidate>> buckets;
    // The views point into paths, which outlives the set; only byte-identical paths are caught
    // here.
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!seen.insert(paths[i]).second) {
            continue; // the same path twice is one movie, listed once
        }
        if (std::optional<Parsed> parsed = Parse(paths[i], i)) {
            buckets[parsed->key].push_back(std::move(parsed->candidate));
        } else {
            // An unmarked file becomes a one-channel recording at once, with offset 0.
            recordings.emplace_back(i, Recording{{ChannelFile{paths[i], CameraChannel::Front, 0}}});
        }
    }
    std::vector<std::vector<Candidate>> groups;
    // Buckets are visited in key order; the sort below restores the order the files were given in.
    for (auto& [key, bucket] : buckets) {
        SplitBucket(bucket, groups);
    }
    for (auto& group : groups) {
        // A group's place is the smallest input index among its files.
        std::size_t first = group.front().order;
        for (const Candidate& c : group) {
            first = std::min(first, c.order);
        }
        recordings.emplace_back(first, MakeRecording(std::move(group), readStart));
    }
    // Each input index belongs to one recording at most, so the keys are distinct and the unstable
    // sort still gives one fixed order.
    std::sort(recordings.begin(), recordings.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Recording> result;
    result.reserve(recordings.size());
    for (auto& [order, recording] : recordings) {
        result.push_back(std::move(recording));
    }
    return result;
}

std::optional<CameraChannel> MarkedChannel(const std::string& path) {
    // Uses the same parsing as grouping, so a channel folder outranks a name mark; the order
    // passed does not matter here.
    if (std::optional<Parsed> parsed = Parse(path, 0)) {
        return parsed->candidate.channel;
    }
    return std::nullopt;
}

const char* ChannelLetter(CameraChannel channel) {
    switch (channel) {
    case CameraChannel::Front:
        return "F";
    case CameraChannel::Rear:
        return "R";
    case CameraChannel::Interior:
        return "I";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

std::string ChannelRemarks(const std::vector<ChannelFile>& channels) {
    // A single channel is no multi-lens recording and gets no remark.
    if (channels.size() < 2) {
        return {};
    }
    std::string remarks;
    // Letters follow the channels' order, e.g. Front, Rear, Interior gives "F+R+I".
    for (const ChannelFile& channel : channels) {
        if (!remarks.empty()) {
            remarks += '+';
        }
        remarks += ChannelLetter(channel.channel);
    }
    return remarks;
}
