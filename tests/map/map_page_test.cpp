/*
 * Checks the map page writer against GPS tracks built from fixes. BuildMapPage turns a track into
 * the text of an HTML page whose script draws it on a map, WriteMapPage puts that text in a file
 * and reports whether it could, and GetMapPagePath names where the file goes. The tests cut slices
 * out of the page text with Between and compare them to the coordinates they expect, formatted
 * with six decimals.
 */
#include "GpsTrack.h"
#include "MapPage.h"
#include "TempDir.h"
#include "TrackOfFixes.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

CGpsTrack Track(const std::vector<std::pair<double, double>>& fixes) {
    return TrackOfFixes(fixes);
}

// Returns the text after the first `from` up to the next `to` after it, or "<missing>" if either
// is absent. For example, Between("f(1,2);", "(", ");") gives "1,2".
std::string Between(const std::string& page, const std::string& from, const std::string& to) {
    const auto a = page.find(from);
    const auto b = page.find(to, a == std::string::npos ? 0 : a + from.size());
    if (a == std::string::npos || b == std::string::npos)
        return "<missing>";
    return page.substr(a + from.size(), b - a - from.size());
}

// The polyline's entries, one LatLng per line, without the newline before the closing bracket.
std::string Polyline(const std::string& page) {
    return Between(page, "var flightPlanCoordinates = [\n", "\n\t];");
}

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
    // rfind starting at position 0 can only match at 0, so this checks that the page begins with
    // this head.
    EXPECT_EQ(
        page.rfind("<html>\n<head>\n<title>Google Maps JavaScript API v3 Example: Event Closure</title>\n"
                   "<script type=\"text/javascript\" src=\"http://maps.google.com/maps/api/js?sensor=false\">"
                   "</script>\n",
                   0),
        0u);
    // Each piece may appear anywhere in the page and is matched byte for byte, including its
    // non-ASCII bytes.
    for (const char* piece : {
             "\timage_start = new google.maps.MarkerImage('http://www.google.com/mapfiles/marker' + "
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
    // The page must end right after the closing tag and its newline.
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

TEST(MapPage, LeadingRecordsWithoutAPositionAreLeftOff) {
    struct Case {
        int withoutPosition; // leading records with longitude 0
        int total;
        int startRecord;
        int entries;
    };
    // In all six cases, startRecord is the lesser of the leading records without a position and
    // half the total. For example, {3, 4} gives min(3, 2) = 2, a record at 0, 0 with one entry
    // after it. Also, {10, 10} gives record 5 and no entries.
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
        for (auto p = line.find("LatLng("); p != std::string::npos; p = line.find("LatLng(", p + 1))
            ++entries;
        EXPECT_EQ(entries, c.entries) << c.withoutPosition << "/" << c.total;
        // A start record that is one of the zero records shows as 0, 0.
        const std::string start = c.startRecord < c.withoutPosition
                                      ? "0.000000,0.000000"
                                      : std::to_string(10 + c.startRecord) + ".000000," +
                                            std::to_string(100 + c.startRecord) + ".000000";
        EXPECT_EQ(Between(page, "var myLatLng = new google.maps.LatLng(", ");"), start);
        // The page is built from a const track, and its record count must stay as made.
        EXPECT_EQ(track.count, c.total) << "the page writer only reads the track";
    }
}

TEST(WriteMapPage, WritesThePageOrReportsThatItCouldNot) {
    TempDir dir;
    const CGpsTrack track = Track({{22.5, 114.0}, {22.6, 114.1}});
    const std::string path = (dir.path() / "Google-earth.html").string();
    // The old file is longer than needed so that a write which does not truncate would leave its
    // tail and fail the comparison below.
    dir.Write("Google-earth.html", "an older page, longer than nothing at all ...........................");
    ASSERT_TRUE(WriteMapPage(track, path));
    EXPECT_EQ(ReadFileBytes(path), BuildMapPage(track));

    EXPECT_FALSE(WriteMapPage(track, (dir.path() / "no/such/folder/page.html").string()));
    EXPECT_FALSE(WriteMapPage(track, dir.path().string())); // a folder
    // On Linux, writes to /dev/full fail for lack of space, so the writer must check the write and
    // not only the open.
    EXPECT_FALSE(WriteMapPage(track, "/dev/full")) << "a full disk is a failure, not a written page";

    const std::string untouched = (dir.path() / "empty.html").string();
    // A track without records writes nothing, not even an empty file.
    EXPECT_FALSE(WriteMapPage(CGpsTrack{}, untouched));
    EXPECT_FALSE(std::filesystem::exists(untouched));
}

TEST(GetMapPagePath, BesideTheProgram) {
    const std::string path = GetMapPagePath();
    // On Linux, /proc/self/exe links to the running program. The page is expected in that
    // program's folder.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(path, exe.substr(0, exe.rfind('/')) + "/Google-earth.html");
}

} // namespace
