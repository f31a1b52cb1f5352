#include <gtest/gtest.h>

#include <string>

#include "map/map.h"
#include "map/planning.h"
#include "map/tests/map_fixture.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {
namespace {

using vant::testing::TempProgramFolder;

// A file of today's layout (more columns than eleven, runway width before the frequency), quoted
// names and descriptions holding commas and quotes, and a task section after the points. The
// scenery's origin is 45 N, 6 30 E, 40 km wide and 20 km high.
const char* kWaypoints =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
    "\"Corner, SW\",CSW,XX,4500.000N,00630.000E,500m,1,,,,,\"Hill top\",,\r\n"
    "\"Just south\",JS,XX,4459.999N,00630.000E,500m,1,,,,,,,\r\n"
    "\"West of origin\",WO,XX,4505.000N,00629.000E,400m,1,,,,,,,\r\n"
    "\"Lake \"\"Blue\"\", north shore\",LBN,XX,4505.000N,00645.000E,420m,3,090,800m,30m,123.500,\"Beach, kiosk, pier\",x,y.jpg\r\n"
    "ALPHA,A,XX,4501.000N,00631.000E,600m,1,,,,,,,\r\n"
    "\"Far east\",FE,XX,4505.000N,00730.000E,400m,1,,,,,,,\r\n"
    "-----Related Tasks-----\r\n"
    "\"Task 1\",\"Corner, SW\",\"ALPHA\",\"Corner, SW\"\r\n"
    "\"Options\",ALPHA,XX,4502.000N,00632.000E,600m,1,,,,,,,\r\n";

class CupImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::make_fixture_scenery(folder);
        reset_planning_globals();
        Lat0 = 45, Lon0 = 353.5f, EscalaX = 0.7f, AnchoTerrenoKm = 40, LargoTerrenoKm = 20;
    }
    TempProgramFolder folder;
};

TEST_F(CupImportTest, KeepsExactlyThePointsInsideTheScenery) {
    folder.write("WPs/Waypoints.cup", kWaypoints);
    MWP_List_Click();
    EXPECT_TRUE(List3Visible);
    ASSERT_EQ(NumWaypoints, 3);
    EXPECT_EQ(Waypoints[1].name, "Corner, SW");
    EXPECT_EQ(Waypoints[1].code, "CSW");
    EXPECT_EQ(Waypoints[2].name, "Lake \"Blue\", north shore");
    EXPECT_EQ(Waypoints[3].name, "ALPHA");
    // The window's south-west corner is the origin: x and z 0; one minute north is 1852.29 m.
    EXPECT_NEAR(Waypoints[1].x, 0, 0.01);
    EXPECT_NEAR(Waypoints[1].z, 0, 0.01);
    // Within the step of a Single angle: 0.4 m of latitude, 2.4 m of longitude near 713 degrees.
    EXPECT_NEAR(Waypoints[3].z, 1852.29, 0.5);
    EXPECT_NEAR(Waypoints[3].x, 1852.29 * 0.7, 3.0);
    EXPECT_FLOAT_EQ(Waypoints[3].lon, 353.5f - 1.0f / 60 + 360);
    ASSERT_EQ(List3Items.size(), 4u);
    EXPECT_EQ(List3Items[0], "Corner, SW          Hill top            ");
    EXPECT_EQ(List3Items[1], "Lake \"Blue\", north sBeach, kiosk, pier  ");
    EXPECT_EQ(List3Items[2], "ALPHA" + std::string(35, ' '));
    EXPECT_EQ(List3Items[3], "end");
}

TEST_F(CupImportTest, ShowingAgainReloadsOnlyAfterTheEntryHidIt) {
    MWP_List_Click();
    const std::string missing = (folder.root() / "WPs/Waypoints.cup").string() + " not found";
    EXPECT_EQ(List3Items, (std::vector<std::string>{missing, "end"}));
    EXPECT_EQ(NumWaypoints, 0);
    folder.write("WPs/Waypoints.cup", kWaypoints);
    // Hidden by another view (the list keeps its lines), then shown: no reading.
    List3Visible = false;
    MWP_List_Click();
    EXPECT_EQ(List3Items.size(), 2u);
    // Hidden by its entry, then shown: read again.
    MWP_List_Click();
    EXPECT_FALSE(List3Visible);
    EXPECT_FALSE(List3Loaded);
    MWP_List_Click();
    EXPECT_EQ(NumWaypoints, 3);
}

TEST(CupFields, QuotesGroupAndAreRemoved) {
    struct Case { const char* line; std::vector<std::string> fields; };
    const Case cases[] = {
        {"a,b,,c", {"a", "b", "", "c"}},
        {"\"x, y\",\"say \"\"hi\"\"\",z\r", {"x, y", "say \"hi\"", "z"}},
        {"", {""}},
        {"\"open, never closed", {"open, never closed"}},
    };
    for (const Case& c : cases) EXPECT_EQ(cup_fields(c.line), c.fields) << c.line;
}

// The point under the pointer is a 16-bit number: a file with more waypoints on the map than it
// can name used to pick the wrong point (or none) past 32767. Such a file is refused, named.
TEST_F(CupImportTest, MoreWaypointsOnTheMapThanASixteenBitNumberNamesRefuseTheFile) {
    RecordedMessages messages;
    messages.install();
    const std::string header = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n";
    const std::string point = "P,P,XX,4501.000N,00631.000E,600m,1,,,,,\r\n";
    for (const int32_t points : {32767, 32768}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        std::string text = header;
        for (int32_t i = 0; i < points; ++i) text += point;
        const std::string path = folder.write("WPs/Waypoints.cup", text).string();
        messages.texts.clear();
        List3Visible = List3Loaded = false;
        MWP_List_Click();
        const bool kept = points <= 32767;
        EXPECT_EQ(NumWaypoints, kept ? points : 0);
        EXPECT_EQ(List3Items.size(), kept ? static_cast<size_t>(points) + 1 : 1u);
        if (kept) {
            EXPECT_TRUE(messages.texts.empty());
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0],
                  "The waypoint file " + path + " has more than 32767 waypoints on this map: it is not read.");
    }
    set_message_box_hook(nullptr);
}

}  // namespace
}  // namespace vant
