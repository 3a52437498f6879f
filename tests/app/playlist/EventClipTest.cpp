// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Clips a camera locked in its event folders: "Event" in the playlist's Remarks.
#include "app/playlist/EventClip.h"

#include "app/playlist/PlayList.h"
#include "tests/app/playlist/FakePlayListView.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Only the folder holding the file, or the one above it as with Event/Front, counts as an event
// folder. An Event folder three levels up, as under /home/me, does not. The names must match
// whole, so Events, EventClips and a file called Event.mp4 stay plain. Relative paths count, and
// an empty path gives false.
TEST(EventClip, TheCamerasEventFoldersInAnyCase) {
    const struct {
        const char* path;
        bool event;
    } cases[] = {
        {"/card/DCIM/Movie/RO/2024_0101_120000_F.MP4", true},
        {"/card/EVENT/20240101_120000.mp4", true},
        {"/card/Event/20240101_120000.mp4", true},
        {"/card/emr/FILE240101-120000F.MP4", true},
        {"/card/Locked/clip.mov", true},
        {"/card/LOCKED/clip.mov", true},
        {"/card/Event/Front/20240101_120000_F.mp4", true}, // the lens folders inside it
        {"/card/Event/Rear/20240101_120000_R.mp4", true},
        {"RO/clip.MP4", true},
        {"/card/DCIM/Movie/2024_0101_120000_F.MP4", false},
        {"/card/Normal/Front/20240101_120000_F.mp4", false},
        {"/card/Events/clip.mp4", false}, // not the camera's name
        {"/card/EventClips/clip.mp4", false},
        {"/card/Event.mp4", false},                  // a file named so, in a plain folder
        {"/home/me/Event/2024/May/clip.mp4", false}, // the user's folder, far above
        {"/card/ro_clip.MP4", false},
        {"clip.MP4", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEventClip(c.path), c.event) << c.path;
}

// Removing every write permission marks the movie as an event clip even outside any event folder.
// The writable neighbour stays plain.
TEST(EventClip, AMovieMarkedReadOnlyIsLockedWhereItLies) {
    TempDir card;
    const std::string locked = (card.path() / "2024_0101_120000_F.MP4").string();
    const std::string plain = (card.path() / "2024_0101_120100_F.MP4").string();
    for (const std::string& name : {locked, plain})
        std::ofstream(name) << "movie";
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    EXPECT_TRUE(IsEventClip(locked));
    EXPECT_FALSE(IsEventClip(plain));
    // The temporary folder itself is never an event clip, whatever its permissions.
    EXPECT_FALSE(IsEventClip(card.path().string())) << "a folder is no clip";
}

// "Event" goes first and is joined to the channel remarks by a single space; with neither, the
// remarks are empty.
TEST(EventClip, RemarksSayEventBeforeTheChannels) {
    EXPECT_EQ(ItemRemarks(false, ""), "");
    EXPECT_EQ(ItemRemarks(true, ""), "Event");
    EXPECT_EQ(ItemRemarks(false, "F+R"), "F+R");
    EXPECT_EQ(ItemRemarks(true, "F+R"), "Event F+R");
}

// The attached fake view records each row, so remarks can be read back per item. The recording's
// path under Event/Front combines with its two channels into "Event F+R", while the movie outside
// RO stays blank.
TEST(EventClip, TheRowOfAnEventClipSaysEvent) {
    CPlayList list;
    auto view = std::make_shared<FakePlayListView>();
    list.Attach(view);
    ASSERT_TRUE(list.AddItem("/card/DCIM/Movie/2024_0101_120000_F.MP4"));
    ASSERT_TRUE(list.AddItem("/card/DCIM/Movie/RO/2024_0101_120300_F.MP4"));
    ASSERT_TRUE(list.AddRecording({{{"/card/Event/Front/20240101_120500_F.mp4", CameraChannel::Front, 0},
                                    {"/card/Event/Rear/20240101_120500_R.mp4", CameraChannel::Rear, 0}}}));
    ASSERT_EQ(view->rows.size(), 3u);
    EXPECT_EQ(view->rows[0].item->remarks, "");
    EXPECT_EQ(view->rows[1].item->remarks, "Event");
    EXPECT_EQ(view->rows[2].item->remarks, "Event F+R");
}

} // namespace
