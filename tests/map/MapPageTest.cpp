// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapPage.h"

#include "gps/GpsTrack.h"
#include "tests/map/TrackOfFixes.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// A short local name for TrackOfFixes: each pair becomes one record.
CGpsTrack Track(const std::vector<std::pair<double, double>>& fixes) {
    return TrackOfFixes(fixes);
}

// Returns the text between the first `from` and the first `to` after it. For example, "f(1,2);"
// with "(" and ");" gives "1,2". When either piece is missing it returns "<missing>", so the
// comparison fails instead of substr throwing.
std::string Between(const std::string& page, const std::string& from, const std::string& to) {
    const auto a = page.find(from);
    const auto b = page.find(to, a == std::string::npos ? 0 : a + from.size());
    if (a == std::string::npos || b == std::string::npos)
        return "<missing>";
    return page.substr(a + from.size(), b - a - from.size());
}

// Only the array's entries, without the opening line or the closing tab and bracket.
std::string Polyline(const std::string& page) {
    return Between(page, "var flightPlanCoordinates = [\n", "\n\t];");
}

// Coordinates are printed with six decimals. The centre and the start marker take the first fix,
// and the end marker takes the last.
TEST(MapPage, ThreeFixes) {
    const std::string page = BuildMapPage(Track({{22.5, 114.0}, {22.6, 114.1}, {22.7, 114.2}}));
    EXPECT_EQ(Between(page, "var myLatLng = new google.maps.LatLng(", ");\n"), "22.500000,114.000000");
    EXPECT_EQ(Polyline(page), "\t\tnew google.maps.LatLng(22.500000,114.000000),\n"
                              "\t\tnew google.maps.LatLng(22.600000,114.100000),\n"
                              "\t\tnew google.maps.LatLng(22.700000,114.200000)");
    EXPECT_EQ(Between(page, "marker_start = new google.maps.Marker({\n\t\tposition:  new google.maps.LatLng(",
                      "),\n"),
              "22.500000,114.000000");
    EXPECT_EQ(Between(page, "marker_end = new google.maps.Marker({\n\t\tposition:  new google.maps.LatLng(",
                      "),\n"),
              "22.700000,114.200000");
}

TEST(MapPage, FixedTextAroundTheTrack) {
    const std::string page = BuildMapPage(Track({{22.5, 114.0}}));
    // rfind starting at position 0 matches only at the start, so this checks that the page begins
    // with this head.
    EXPECT_EQ(
        page.rfind("<html>\n<head>\n<title>Google Maps JavaScript API v3 Example: Event Closure</title>\n"
                   "<script type=\"text/javascript\" src=\"rovana://maps/maps/api/js?sensor=false\">"
                   "</script>\n",
                   0),
        0u);
    // These pieces may be anywhere in the page, but each must appear byte for byte.
    for (const char* piece : {
             "\timage_start = new google.maps.MarkerImage('rovana://maps/mapfiles/marker' + "
             "String.fromCharCode('S'.charCodeAt(0)) + '.png',\n\t\tnew google.maps.Size(20, 32),\n",
             "\timage_curr = new google.maps.MarkerImage('Skin/position.png',\n\t\tnew google.maps.Size(32, "
             "39),\n"
             "\t\tnew google.maps.Point(0,0),\n\t\tnew google.maps.Point(16, 25)\n\t);\n\n",
             "title:\"Car\"",
             "title:\"Start from here !\"",
             "title:\"End Point!\"",
             "strokeColor: \"#FF0000\",",
             "\t\tzoom: 16,\n",
             "mapTypeId: google.maps.MapTypeId.HYBRID\n",
             "marker_curr.setTitle(\"(\"+x.toString()+\" , \"+y.toString()+\")\");\n}\n\n</script>\n",
             "margin:-15px\xA3\xAC"
             "0\xA3\xAC-20\xA3\xAC-15px;'>\n\t\tLoading...\n\t</div>\n  </body>\n</html>\n",
         })
        EXPECT_NE(page.find(piece), std::string::npos) << piece;
    EXPECT_EQ(Polyline(page), "\t\tnew google.maps.LatLng(22.500000,114.000000)");
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

TEST(MapPage, LeadingRecordsWithoutAPositionAreLeftOff) {
    struct Case {
        int withoutPosition; // leading records with longitude 0
        int total;
        int startRecord;
        int entries;
    };
    // The cases expect one entry per record that has a position. The centre record is the first
    // with a position, but never past total/2. For {3, 4} that gives record 2 with one entry; for
    // {10, 10}, record 5 with none.
    const Case cases[] = {{0, 3, 0, 3}, {2, 10, 2, 8}, {10, 10, 5, 0},
                          {9, 9, 4, 0}, {1, 1, 0, 0},  {3, 4, 2, 1}};
    for (const Case& c : cases) {
        std::vector<std::pair<double, double>> fixes;
        for (int i = 0; i < c.total; ++i)
            fixes.push_back(i < c.withoutPosition ? std::pair(0.0, 0.0) : std::pair(10.0 + i, 100.0 + i));
        const CGpsTrack track = Track(fixes);
        const std::string page = BuildMapPage(track);
        const std::string line = Polyline(page);
        int entries = 0;
        // Searching again from p+1 counts each occurrence once.
        for (auto p = line.find("LatLng("); p != std::string::npos; p = line.find("LatLng(", p + 1))
            ++entries;
        EXPECT_EQ(entries, c.entries) << c.withoutPosition << "/" << c.total;
        // When the chosen record has no position, the centre reads 0,0.
        const std::string start = c.startRecord < c.withoutPosition
                                      ? "0.000000,0.000000"
                                      : std::to_string(10 + c.startRecord) + ".000000," +
                                            std::to_string(100 + c.startRecord) + ".000000";
        EXPECT_EQ(Between(page, "var myLatLng = new google.maps.LatLng(", ");"), start);
        EXPECT_EQ(track.count, c.total) << "the page writer only reads the track";
    }
}

// The folder's entries other than the given ones: a failed write leaves no scrap behind.
std::vector<std::string> OtherEntries(const std::filesystem::path& folder, std::vector<std::string> known) {
    // Returns every name not in `known`. An empty result means the write left no temporary file
    // behind.
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (std::find(known.begin(), known.end(), entry.path().filename()) == known.end())
            others.push_back(entry.path().filename());
    return others;
}

TEST(WriteMapPage, ReplacesTheOldPageWholeKeepingItsMode) {
    TempDir dir;
    const CGpsTrack track = Track({{22.5, 114.0}, {22.6, 114.1}});
    const std::string path = dir.Write("Google-earth.html", "an older page");
    // The mode is changed first, so keeping 0640 shows that the writer carried the old mode over.
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteMapPage(track, path));
    EXPECT_EQ(ReadFileBytes(path), BuildMapPage(track));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));

    // Through a link: the link stays and the page it names is replaced.
    const std::string link = (dir.path() / "link.html").string();
    // Writing through a symlink must replace the file it names and keep the link itself.
    std::filesystem::create_symlink(path, link);
    const CGpsTrack other = Track({{1.5, 2.5}});
    ASSERT_TRUE(WriteMapPage(other, link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(path), BuildMapPage(other));
    EXPECT_EQ(OtherEntries(dir.path(), {"Google-earth.html", "link.html"}), std::vector<std::string>());
}

TEST(WriteMapPage, AFailedWriteLeavesTheOldPageByteForByte) {
    TempDir dir;
    // FullDisk supplies a folder whose file system can be filled, along with the errno a write
    // there is expected to fail with.
    FullDisk full(dir.path() / "full");
    const std::string oldPage = "<html>an older page that the browser shows well</html>\n";
    const std::string onFullDisk = (full.folder() / "Google-earth.html").string();
    // The old page is written before the disk is filled, so it exists and must survive.
    std::ofstream(onFullDisk, std::ios::binary) << oldPage;
    const std::string fifo = (dir.path() / "fifo.html").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (dir.path() / "folder.html").string();
    std::filesystem::create_directory(folder);
    const std::string missingFolder = (dir.path() / "no/such/folder/page.html").string();

    struct Case {
        const char* what;
        std::string path;
        int error;
    };
    // Each case gives the errno expected: EISDIR for a folder, EEXIST for the FIFO and the device,
    // and ENOENT for the missing folder.
    const Case cases[] = {
        {"a full disk", onFullDisk, full.expectedError()},
        {"a folder in the way", folder, EISDIR},
        {"a FIFO, never opened", fifo, EEXIST},
        {"a device", "/dev/full", EEXIST},
        {"a missing folder", missingFolder, ENOENT},
    };
    // A track whose page is far larger than the room left on the full disk.
    const CGpsTrack track = TrackAlongLine(2000, 22.5, 114.0, 0.0001, 0.0001);
    // Filling comes after every other file is made, since later writes in this folder would fail.
    full.Fill();
    for (const Case& c : cases) {
        // A writer that opened the FIFO would wait for a reader for ever.
        auto write = std::async(std::launch::async, [&] {
            // errno belongs to each thread, so it is reset and read inside the thread that calls
            // WriteMapPage.
            errno = 0;
            const bool written = WriteMapPage(track, c.path);
            return std::pair(written, errno);
        });
        // If the writer opened the FIFO, it would block and the future would not be ready within
        // 20 seconds.
        ASSERT_EQ(write.wait_for(std::chrono::seconds(20)), std::future_status::ready) << c.what;
        EXPECT_EQ(write.get(), std::pair(false, c.error)) << c.what;
    }
    // None of the failed writes touched the old page or left a file beside it.
    EXPECT_EQ(ReadFileBytes(onFullDisk), oldPage);
    EXPECT_EQ(OtherEntries(full.folder(), {"Google-earth.html", "filler"}), std::vector<std::string>());
    EXPECT_EQ(OtherEntries(dir.path(), {"full", "fifo.html", "folder.html"}), std::vector<std::string>());
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_FALSE(std::filesystem::exists(missingFolder));

    const std::string untouched = (dir.path() / "empty.html").string();
    // An empty track gives no page, and no file is created.
    EXPECT_FALSE(WriteMapPage(CGpsTrack{}, untouched));
    EXPECT_FALSE(std::filesystem::exists(untouched));
}

TEST(GetMapPagePath, BesideTheProgram) {
    const std::string path = GetMapPagePath();
    // /proc/self/exe names the running test binary; cutting at the last '/' leaves its folder.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(path, exe.substr(0, exe.rfind('/')) + "/Google-earth.html");
}

} // namespace
