#include <gtest/gtest.h>

#include <cmath>

#include "map/map.h"
#include "map/planning.h"
#include "records/records.h"

namespace vant {
namespace {

constexpr double kDegree = 60 * 1852.28;   // metres per degree of the degree formula

class MapCoordinatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_planning_globals();
        Lat0 = 45, Lon0 = 353.5f, EscalaX = 1, EscalaZ = 1, MarcaProyeccion = 0;
    }
};

// Degrees to IGC texts, hand-made: the thousandths round half away from zero, and a rounding
// that reaches 1000 carries into the minutes and from 60 minutes into the degrees.
TEST_F(MapCoordinatesTest, DegreesToIgcTextsRoundAndCarry) {
    struct Case { float lat; const char* text; float left; };
    const Case latitudes[] = {
        {45.5f, "4530000N", 45.5f},
        {-45.5f, "4530000S", 45.5f},
        {45 + 12.3456f / 60, "4512346N", 45 + 12.3456f / 60},   // 345.6 thousandths -> 346
        {45 + 12.99996f / 60, "4513000N", 45 + 12.99996f / 60},   // carry into the minutes
        {45 + 59.99996f / 60, "4600000N", 45 + 59.99996f / 60},   // and on into the degrees
        {0, "0000000N", 0},
    };
    for (const Case& c : latitudes) {
        float arg = c.lat;
        EXPECT_EQ(IGClat(arg), c.text) << c.lat;
        EXPECT_FLOAT_EQ(arg, c.left) << c.lat;
    }
    struct LonCase { float lon; const char* text; float left; };
    const LonCase longitudes[] = {
        {353.5f, "00630000E", 6.5f},
        {180, "18000000W", 180},
        {6.9999995f, "00700000W", 6.9999995f},   // 59.99997 minutes carry into 7 degrees
        {12.25f, "01215000W", 12.25f},
    };
    for (const LonCase& c : longitudes) {
        float arg = c.lon;
        const std::string text = IGClon(arg);
        EXPECT_EQ(text, c.text) << c.lon;
        EXPECT_EQ(text.size(), 9u);
        EXPECT_FLOAT_EQ(arg, c.left) << c.lon;
    }
}

// An angle with no whole number of degrees a 64-bit integer holds keeps the texts' widths, its
// digits dashed, so an IGC reader skips the fix.
TEST_F(MapCoordinatesTest, IgcTextsOfAnAngleBeyondANumber) {
    struct Case { float angle; bool longitude; const char* text; };
    const Case cases[] = {
        {NAN, false, "-------N"},      {INFINITY, false, "-------N"},   {-INFINITY, false, "-------S"},
        {1e19f, false, "-------N"},    {NAN, true, "--------W"},        {INFINITY, true, "--------E"},
        {-INFINITY, true, "--------E"}, {-3e38f, true, "--------E"},
    };
    for (const Case& c : cases) {
        float arg = c.angle;
        EXPECT_EQ(c.longitude ? IGClon(arg) : IGClat(arg), c.text) << c.angle;
    }
}

// Texts to world metres with the origin at 45 N, 6.5 E (hand calculation).
TEST_F(MapCoordinatesTest, IgcTextsToWorldMetres) {
    struct Case { const char* text; double want; };
    const Case lat[] = {{"4530000N", 0.5 * kDegree}, {"4530000S", (-45.5 - 45) * kDegree}, {"45AB000N", -45 * kDegree}};
    for (const Case& c : lat) EXPECT_NEAR(zLat(c.text), c.want, 1.0) << c.text;   // a Single of 10^7 m
    // The scenery's north-south scale stretches the latitude's metres.
    EscalaZ = 1.0245f;
    EXPECT_NEAR(zLat("4530000N"), 0.5 * kDegree * 1.0245, 0.05);
    EscalaZ = 1;
    Lon0 = -7;   // treated as 353, left as it is
    EXPECT_NEAR(xLon("00630000E"), -0.5 * kDegree, 0.05);
    EXPECT_NEAR(xLon("00730000E"), 0.5 * kDegree, 0.05);
    EXPECT_EQ(Lon0, -7);
    double lon = 0;
    EXPECT_TRUE(igc_longitude_degrees("00630000E", lon));
    EXPECT_DOUBLE_EQ(lon, 353.5);
    EXPECT_FALSE(igc_longitude_degrees("0063000", lon));
    EXPECT_FALSE(igc_latitude_degrees("45 0000N", lon));
}

TEST_F(MapCoordinatesTest, WaypointFileTexts) {
    struct Case { const char* text; bool latitude; float want; };
    const Case cases[] = {
        {"00630.500E", false, -6.5083333f}, {"00630.500W", false, 6.5083333f}, {"4530.000N", true, 45.5f},
        {"4530.000S", true, -45.5f},        {"xx", true, 0},                   {"", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.latitude ? MiLat(c.text) : MiLon(c.text), c.want, 1e-5) << c.text;
}

// World -> degrees -> texts -> world gives the point back within a thousandth of a minute, the
// scenery's north-south scale taken both ways.
TEST_F(MapCoordinatesTest, DegreeGridRoundTrip) {
    EscalaX = 0.7f, EscalaZ = 1.01f;
    const float points[][2] = {{0, 0}, {12345, 6789}, {-4000, 55000}, {91234.5f, -1500}};
    for (const auto& p : points) {
        double lat = 0, lon = 0;
        world_to_degrees(p[0], p[1], lat, lon);
        EXPECT_NEAR(lat, Lat0 + p[1] / 1852.28 / 60 / 1.01, 1e-5);
        double lat_arg = lat, lon_arg = lon;
        const std::string lat_text = IGClat(lat_arg), lon_text = IGClon(lon_arg);
        // Half a thousandth of a minute: 0.65 m east-west, 0.94 m north-south.
        EXPECT_NEAR(xLon(lon_text), p[0], 0.7) << lon_text;
        EXPECT_NEAR(zLat(lat_text), p[1], 1.0) << lat_text;
    }
}

TEST_F(MapCoordinatesTest, ProjectedInverseFindsTheOriginAndStops) {
    Lat0 = 46, Lon0 = 352;   // 8 E
    float e = 0, n = 0, lat = 0, lon = 0;
    int16_t zone = 0;
    XZ_A_LatLon_Proyectada(0, 0, e, n, zone, lat, lon);
    EXPECT_FLOAT_EQ(lat, 46);
    EXPECT_FLOAT_EQ(lon, 352);
    EXPECT_EQ(zone, 32);
    // A point of the scenery: the forward conversion of the result lands on it.
    float e0 = 0, n0 = 0, lon0 = Lon0;
    int16_t z0 = 0;
    Geo_A_UTM(Lat0, lon0, e0, n0, z0, 0);
    XZ_A_LatLon_Proyectada(30000, -20000, e, n, zone, lat, lon);
    EXPECT_NEAR(e - e0, 30000, 15);
    EXPECT_NEAR(n - n0, -20000, 15);
    // Far beyond any scenery the passes still end.
    XZ_A_LatLon_Proyectada(3e7f, 3e7f, e, n, zone, lat, lon);
    SUCCEED();
}

// Points of a task length (hand calculation: 5 points per km minus 250, halves to even).
TEST(PuntosDistancia, Table) {
    struct Case { float metres; int16_t points; };
    const Case cases[] = {{100000, 250}, {100100, 250}, {100300, 252}, {50000, 1000}, {30000, 1000},
                          {250000, 1000}, {249900, 1000}, {60000, 50}, {0, 1000}};
    for (const Case& c : cases) EXPECT_EQ(Puntos_Distancia(c.metres), c.points) << c.metres;
}

}  // namespace
}  // namespace vant
