#include "records/records.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vant {
namespace {

class Utm : public ::testing::Test {
protected:
    void SetUp() override { reset_records_globals(); }
};

// Reference eastings and northings from the Krueger series of the Transverse Mercator (Karney,
// "Transverse Mercator with an accuracy of a few nanometers", J. Geodesy 2011, eqs. 35-36 to
// order n^6) on the International ellipsoid (a = 6378388, f = 1/297), k0 = 0.9996, evaluated
// with python3 outside this code. The tolerance covers the 32-bit storage of E and N.
struct UtmCase {
    float lat, lon_w;
    int16_t forced, zone;
    double easting, northing;
};
constexpr UtmCase kUtmCases[] = {
    {40.0f, 3.7f, 0, 30, 440245.247, 4428067.754},
    {40.3f, 3.2f, 0, 30, 483002.230, 4461151.187},
    {52.0f, 355.0f, 0, 31, 637300.980, 5763046.672},
    {-33.9f, 341.6f, 0, 34, 259572.699, 6245829.780},   // south: false northing added
    {45.5f, 73.6f, 0, 18, 609382.442, 5039544.276},
    {10.0f, 190.0f, 0, 59, 390394.867, 1105591.087},    // lonW 190 is 170 east
    {-20.0f, 179.0f, 0, 1, 290748.188, 7787241.469},
    {0.0f, 358.0f, 0, 31, 388714.970, 0.0},              // on the equator: no false northing
    {-0.5f, 358.0f, 0, 31, 388719.179, 9944725.887},
    {46.0f, 347.5f, 32, 32, 771020.040, 5100102.067},   // forced into the western neighbour
    {46.0f, 347.5f, 0, 33, 306412.241, 5097182.862},
};

TEST_F(Utm, GeographicPointsMatchTheIndependentSeries) {
    for (const UtmCase& c : kUtmCases) {
        float lon_w = c.lon_w, e = 0, n = 0;
        int16_t zone = 0;
        Geo_A_UTM(c.lat, lon_w, e, n, zone, c.forced);
        EXPECT_EQ(zone, c.zone) << "lat " << c.lat << " lonW " << c.lon_w;
        EXPECT_NEAR(e, c.easting, 1.0) << "lat " << c.lat << " lonW " << c.lon_w;
        EXPECT_NEAR(n, c.northing, 1.0) << "lat " << c.lat << " lonW " << c.lon_w;
    }
}

// Zones by hand: zone = Int(lonE / 6 + 31) with lonE = -lonW, or 360 - lonW above 180.
TEST_F(Utm, ZonesFollowTheEastPositiveLongitude) {
    struct ZoneCase { float lon_w; int16_t forced, zone; };
    constexpr ZoneCase kZones[] = {{0, 0, 31}, {180, 0, 1}, {190, 0, 59}, {3.7f, 0, 30}, {359.5f, 0, 31},
                                   {3.7f, -4, 30}, {3.7f, 29, 29}};
    for (const ZoneCase& c : kZones) {
        float lon_w = c.lon_w, e = 0, n = 0;
        int16_t zone = 0;
        Geo_A_UTM(45, lon_w, e, n, zone, c.forced);
        EXPECT_EQ(zone, c.zone) << "lonW " << c.lon_w << " forced " << c.forced;
    }
}

TEST_F(Utm, NegativeWestLongitudeComesBackNormalised) {
    float lon_w = -5, e = 0, n = 0;
    int16_t zone = 0;
    Geo_A_UTM(52, lon_w, e, n, zone, 0);
    EXPECT_FLOAT_EQ(lon_w, 355);
    EXPECT_EQ(zone, 31);
    EXPECT_NEAR(e, 637300.980, 1.0);
}

// The origin at 40 N 3.7 W and the point 40.3 N 3.2 W, both in zone 30: the series above gives
// dE = 42756.982 m and dN = 33083.432 m between them.
TEST_F(Utm, GeographicPointsLandAtTheirUtmOffsetFromTheOrigin) {
    Lat0 = 40.0f;
    Lon0 = 3.7f;
    float lon_w = 3.2f, x = 0, z = 0;
    int16_t zone = 0;
    Geo_A_Mundo(40.3f, lon_w, x, z, zone);
    EXPECT_EQ(zone, 30);
    EXPECT_NEAR(x, 42756.982, 1.0);
    EXPECT_NEAR(z, 33083.432, 1.0);

    // The world origin is the origin's own UTM position.
    float e = 0, n = 0;
    int16_t zone_used = 0;
    EscalaX = 0.77f;
    Mundo_A_UTM(0, 0, e, n, zone_used, 0);
    EXPECT_EQ(zone_used, 30);
    EXPECT_NEAR(e, 440245.247, 1.0);
    EXPECT_NEAR(n, 4428067.754, 1.0);
}

// After calibration the degree formula carries the scenery's corners the nominal extents apart
// in UTM: near the central meridian, where the grid hardly turns, to within a couple of metres.
TEST_F(Utm, CalibrationMakesTheDegreeFormulaMatchUtmAcrossTheScenery) {
    Lat0 = 40.0f;
    Lon0 = 3.7f;
    AnchoTerrenoKm = 150;
    LargoTerrenoKm = 100;
    EscalaX = 1;
    Prepara_Geo(0);
    // cos 40 deg = 0.766; the degree formula's arc minute is 1.85228 km against about 1.852 km.
    EXPECT_NEAR(EscalaX, 0.766, 0.01);
    EXPECT_NEAR(EscalaZ, 1.0, 0.01);

    float e0 = 0, n0 = 0, e1 = 0, n1 = 0;
    int16_t zone0 = 0, zone1 = 0;
    Mundo_A_UTM(0, 0, e0, n0, zone0, 0);
    Mundo_A_UTM(150000, 100000, e1, n1, zone1, zone0);
    EXPECT_NEAR(e1 - e0, 150000, 2.0);
    EXPECT_NEAR(n1 - n0, 100000, 2.0);
}

// Far from the central meridian the grid turns by about 2.5 degrees across the scenery, so the
// fixed fifty rounds leave a residual; it must still be a small part of the error the start
// value (the mean cosine of the southern and northern edge) gives.
TEST_F(Utm, CalibrationTakesTheForcedZone) {
    Lat0 = 46.0f;
    Lon0 = 347.5f;   // 12.5 E: zone 33 by itself
    AnchoTerrenoKm = 60;
    LargoTerrenoKm = 60;
    auto corner_errors = [](float& de, float& dn) {
        float e0 = 0, n0 = 0, e1 = 0, n1 = 0;
        int16_t zone = 0;
        Mundo_A_UTM(0, 0, e0, n0, zone, 32);
        EXPECT_EQ(zone, 32);
        EXPECT_NEAR(e0, 771020.040, 1.0);
        Mundo_A_UTM(60000, 60000, e1, n1, zone, 32);
        de = std::fabs(e1 - e0 - 60000);
        dn = std::fabs(n1 - n0 - 60000);
    };
    const double pi = std::acos(-1.0);
    EscalaX = static_cast<float>((std::cos((46 + 60 / 1.85228 / 60) * pi / 180) + std::cos(46 * pi / 180)) / 2);
    EscalaZ = 1;
    float start_de = 0, start_dn = 0;
    corner_errors(start_de, start_dn);

    Prepara_Geo(32);
    float de = 0, dn = 0;
    corner_errors(de, dn);
    EXPECT_LT(de, 0.1f * start_de);
    EXPECT_LT(dn, 0.1f * start_dn);
    EXPECT_LT(de, 300);
    EXPECT_LT(dn, 300);
}

}  // namespace
}  // namespace vant
