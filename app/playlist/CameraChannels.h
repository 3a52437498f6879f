// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A camera with two or three lenses writes one movie per lens at the same moment: the
// channels of one recording. It tells them apart by a mark in the name (…F.MP4, …_R,
// …_NF, …A/…B) or by sibling folders (Front/, Rear/, Interior/, ...).
enum class CameraChannel { Front, Rear, Interior };

struct ChannelFile {
    std::string path;
    CameraChannel channel = CameraChannel::Front;
    // How much later than the main channel this one started, in milliseconds (negative
    // when it started earlier): its picture at movie time t shows the main's t + offset.
    std::int64_t offsetMs = 0;

    friend bool operator==(const ChannelFile&, const ChannelFile&) = default;
};

// One recording: channels[0] is the main one (the front where there is a front) and
// becomes the playlist's row; a movie of one lens has one channel.
struct Recording {
    std::vector<ChannelFile> channels;
};

// When a movie started, in seconds of some clock common to a camera's movies (none when
// unknown). Used for channels whose names carry no time.
using MovieStartReader = std::function<std::optional<std::int64_t>(const std::string& path)>;

// Groups the movies added at once into recordings, in the order their first file was
// given. Files whose names differ only in a channel mark, or that have the same name in
// sibling channel folders, join one recording. Names that carry the camera's clock
// (20240101_120000, 2024_0101_120000, 240101-120000) may differ by a few seconds: the
// channels of one moment do not all start in the same second. A and B only pair when
// both names are otherwise the same. Each channel's offset comes from the times in the
// names, or else from readStart.
std::vector<Recording> GroupCameraChannels(const std::vector<std::string>& paths,
                                           const MovieStartReader& readStart);

// The channel a file's name or folder marks it as; none for a movie without a mark.
std::optional<CameraChannel> MarkedChannel(const std::string& path);

// The channels a recording has, for the Remarks column: "F+R", "F+R+I"; empty for one.
std::string ChannelRemarks(const std::vector<ChannelFile>& channels);

// The letter of a channel: "F", "R" or "I".
const char* ChannelLetter(CameraChannel channel);
