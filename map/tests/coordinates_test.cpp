/*
 * Checks the map's conversions between view pixels, world positions, degrees and texts, and the
 * scales of the weather and world views. Pixels and texts are carried there and back; other
 * results are compared with figures worked out beside the call. The fixture resets and fills the
 * shared globals before each of its tests, while the table of texts runs without it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "map/map.h"
#include "records/records.h"

namespace vant {
namespace {

class CoordinatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_map_globals();
        TamCeldaX = 500, TamCeldaZ = 400;
        CeldasVista = 20;
        PosicionCamara = {12000, 0, 9000};
        P3DWidth = 600, P3DHeight = 450;
        // Longitudes grow westward, so 355 is 5 degrees east.
        Lon0 = 355, Lat0 = 38, EscalaX = 0.79f;
        AnchoTerrenoKm = 64, LargoTerrenoKm = 48;
    }
};

TEST_F(CoordinatesTest, ViewAndWorldRoundTrip) {
    for (const float px : {0.0f, 1.0f, 294.1f, 599.0f}) EXPECT_NEAR(PixelAMundoX1(PixelAMundoX(px)), px, 1e-3);
    for (const float py : {0.0f, 220.6f, 449.0f}) EXPECT_NEAR(PixelAMundoZ1(PixelAMundoZ(py)), py, 1e-3);
    // The reference point is (Wo / 2.04, Ho / 2.04); down the screen is south.
    EXPECT_FLOAT_EQ(PixelAMundoX(600 / 2.04f), 12000);
    EXPECT_FLOAT_EQ(PixelAMundoZ(450 / 2.04f), 9000);
    EXPECT_LT(PixelAMundoZ(449), 9000);
}

TEST_F(CoordinatesTest, DegreesAndWorldRoundTrip) {
    const struct { float x, z; } points[] = {{0, 0}, {12345, -6789}, {-40000, 52000}};
    for (const auto& p : points) {
        float lon = 0, lat = 0;
        mundo_a_geo(p.x, p.z, lon, lat);
        // A float near 355 steps by about 0.00003 degrees, some 2.7 m here, hence the wider
        // tolerance; near 38 the step is 0.4 m.
        EXPECT_NEAR((Lon0 - lon) * 60 * 1852.28 * EscalaX, p.x, 2);
        EXPECT_NEAR((lat - Lat0) * 60 * 1852.28, p.z, 0.5);
        // Through the texts and back, to the 0.01 minute the texts keep.
        EXPECT_NEAR(Lee_Latitud(Texto_Latitud(lat)), lat, 0.0002);
        float back = Lee_Longitud(Texto_Longitud(lon));
        // An east longitude may read back negative: -5 becomes 355, the form lon has.
        if (back < 0) back += 360;
        EXPECT_NEAR(back, lon, 0.0002);
    }
}

TEST_F(CoordinatesTest, WeatherViewCentreAndWorldPlane) {
    ZoomMundo = 1.3f;
    // Half the scenery in degrees, at 1.852 km to the minute: 32 km is 17.28 minutes, or 0.288
    // degrees.
    const float klon = 64 / 2.0f / 60 / 1.852f, klat = 48 / 2.0f / 60 / 1.852f;
    EXPECT_FLOAT_EQ(LonW(300, 600, 450), Lon0 - klon);
    EXPECT_FLOAT_EQ(LatW(225, 600, 450), Lat0 + klat);
    EscalaMundo = 2;
    EXPECT_FLOAT_EQ(xWorld(180), -(2 / 360.0f) * 180 * (600.0f / 450));
    // Past 180 the longitude counts as 360 less, here -179.99, so the point jumps to the opposite
    // side.
    EXPECT_FLOAT_EQ(xWorld(180.01f), -(2 / 360.0f) * (180.01f - 360) * (600.0f / 450));
    EXPECT_FLOAT_EQ(yWorld(90), 2 * (332.0f / 556) / 2 * (600.0f / 450));
}

// Longitudes wrap at 360 and those above 180 are written as east: 180.5 gives E179*30.00', 384
// gives W24*00.00', while 180 itself stays west.
TEST(PositionTextsTest, Table) {
    const struct { float value; bool longitude; const char* text; } rows[] = {
        {7.25f, true, "W7*15.00'"},      {357.5f, true, "E2*30.00'"},  {180, true, "W180*00.00'"},
        {180.5f, true, "E179*30.00'"},   {0, true, "W0*00.00'"},       {-0.5f, true, "E0*30.00'"},
        {-33.8f, false, "S33*48.00'"},   {0, false, "N0*00.00'"},      {46.99995f, false, "N46*60.00'"},
        // The world view reaches past the date line on either side.
        {384, true, "W24*00.00'"},      {-200, true, "W160*00.00'"},  {727.25f, true, "W7*15.00'"},
        // Whole degrees a 64-bit integer holds, and past that or not a number at all.
        {1e18f, false, "N999999984306749440*00.00'"},  {-1e18f, false, "S999999984306749440*00.00'"},
        {1e19f, false, "---*--.--'"},   {-3e38f, false, "---*--.--'"},  {NAN, false, "---*--.--'"},
        {INFINITY, false, "---*--.--'"}, {-INFINITY, false, "---*--.--'"}, {NAN, true, "---*--.--'"},
        {INFINITY, true, "---*--.--'"},  {-INFINITY, true, "---*--.--'"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.longitude ? Texto_Longitud(r.value) : Texto_Latitud(r.value), r.text) << r.value;
}

}  // namespace
}  // namespace vant
