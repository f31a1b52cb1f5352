#include "records/records.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "runtime/binary_record.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// One element, the way the format lays it out; the tracks are given point by point.
struct ElementLayout {
    int16_t points_used = 2, type = 1, owning_low = 0;
    std::vector<int16_t> values;
    std::vector<float> xs, zs;
};

Tipo_Meteo element(const ElementLayout& e) {
    Tipo_Meteo m;
    m.points_used = e.points_used;
    m.type = e.type;
    m.owning_low = e.owning_low;
    for (size_t k = 0; k < e.values.size(); ++k) m.values[k] = e.values[k];
    for (size_t k = 0; k < e.xs.size(); ++k) m.x_track[k] = e.xs[k];
    for (size_t k = 0; k < e.zs.size(); ++k) m.z_track[k] = e.zs[k];
    m.current_value = m.values[0];
    m.current_x = m.x_track[0];
    m.current_z = m.z_track[0];
    return m;
}

// "Weather.dat" byte by byte: time, count, then per element its 216 bytes in field order.
std::string weather_bytes(float time, int16_t count, const std::vector<ElementLayout>& elements) {
    BinaryWriter w;
    w.put(time);
    w.put(count);
    for (const ElementLayout& e : elements) {
        w.put(e.points_used);
        w.put(e.type);
        w.put(e.owning_low);
        w.put(int16_t{-999});   // the current fields on file are replaced by point 1
        w.put(-9.0f);
        w.put(-9.0f);
        for (size_t k = 0; k < 20; ++k) w.put(k < e.values.size() ? e.values[k] : int16_t{0});
        for (size_t k = 0; k < 20; ++k) w.put(k < e.xs.size() ? e.xs[k] : 0.0f);
        for (size_t k = 0; k < 20; ++k) w.put(k < e.zs.size() ? e.zs[k] : 0.0f);
    }
    return w.bytes();
}

class Weather : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        AnchoTerrenoKm = 160;   // s = AnchoTerrenoKm / 160 = 1 keeps the hand sums short
        Lat0 = 45;
    }
    void use(const std::vector<ElementLayout>& elements) {
        Meteo.redim(static_cast<int32_t>(elements.size()));
        for (size_t k = 0; k < elements.size(); ++k) Meteo[static_cast<int32_t>(k + 1)] = element(elements[k]);
        NumMeteo = static_cast<int16_t>(elements.size());
    }
    testing::TempProgramFolder folder;
};

TEST_F(Weather, RecordIsTwoHundredSixteenBytes) {
    EXPECT_EQ(record_size(Tipo_Meteo{}), kMeteoRecordBytes);
}

// Hand values: value = round(f (v2 - v1) + v1) with halves to even, positions linear.
TEST_F(Weather, ElementsMoveWithTheWeatherTime) {
    struct Case { float t; int16_t value; float x; };
    constexpr Case kCases[] = {{0, 10, 0.1f}, {0.5f, 15, 0.2f}, {0.25f, 12, 0.15f}, {0.75f, 18, 0.25f},
                               {1.5f, 25, 0.4f}, {-3, 10, 0.1f}};
    for (const Case& c : kCases) {
        use({{3, 1, 0, {10, 20, 30}, {0.1f, 0.3f, 0.5f}, {0.2f, 0.2f, 0.6f}}});
        Meteo_Hora(c.t);
        EXPECT_EQ(Meteo[1].current_value, c.value) << "t " << c.t;
        EXPECT_NEAR(Meteo[1].current_x, c.x, 1e-6) << "t " << c.t;
    }
}

TEST_F(Weather, LastDaysAndUnsetPointsDoNotMove) {
    ElementLayout far;
    far.points_used = 20;
    far.values.assign(20, 5);
    far.values[17] = 100;   // point 18
    far.values[18] = 110;   // point 19
    far.values[19] = 120;   // point 20
    far.xs.assign(20, 0.5f);
    far.zs.assign(20, 0.5f);
    use({far, {2, 2, 0, {40, 0}, {0.7f, 0.9f}, {0.7f, 0.9f}}});
    Meteo_Hora(17.9f);
    EXPECT_EQ(Meteo[1].current_value, 109);   // 0.9 x (110 - 100) + 100
    Meteo[1].current_value = 1;
    Meteo_Hora(18.0f);                        // h + 2 = 20: nothing moves
    EXPECT_EQ(Meteo[1].current_value, 1);
    Meteo_Hora(0.5f);                         // element 2's point 2 holds 0: it stays
    EXPECT_EQ(Meteo[2].current_value, 40);
    EXPECT_FLOAT_EQ(Meteo[2].current_x, 0.7f);
}

// Hand values with s = 1: a low of -20 gives 80 d - 20 while negative; a high of 30 gives
// 30 - 50 d - 10 / (d + 1) while positive.
TEST_F(Weather, PressureFieldOfLowsAndHighs) {
    use({{1, 1, 0, {-20}, {0.5f}, {0.5f}}});
    struct Case { float x, z, want; };
    constexpr Case kLow[] = {{0.5f, 0.5f, -20}, {0.6f, 0.5f, -12}, {0.5f, 0.7f, -4}, {0.5f, 0.8f, 0}, {0.9f, 0.5f, 0}};
    for (const Case& c : kLow) EXPECT_NEAR(Meteo_En_Punto(c.x, c.z), c.want, 1e-4) << c.x << ", " << c.z;

    use({{1, 2, 0, {30}, {0.5f}, {0.5f}}});
    constexpr Case kHigh[] = {{0.5f, 0.5f, 20}, {0.6f, 0.5f, 30 - 5 - 10 / 1.1f}, {1.1f, 0.5f, 0}};
    for (const Case& c : kHigh) EXPECT_NEAR(Meteo_En_Punto(c.x, c.z), c.want, 1e-4) << c.x << ", " << c.z;

    use({{1, 3, 1, {-50}, {0.5f}, {0.5f}}, {1, 4, 1, {-50}, {0.5f}, {0.5f}}, {1, 0, 0, {-50}, {0.5f}, {0.5f}}});
    EXPECT_EQ(Meteo_En_Punto(0.5f, 0.5f), 0);   // fronts and free slots add nothing

    AnchoTerrenoKm = 0;
    use({{1, 1, 0, {-20}, {0.5f}, {0.5f}}});
    EXPECT_EQ(Meteo_En_Punto(0.5f, 0.5f), 0);
}

// A low whose track starts left of -2 / s is repeated a track's length (here 4) to each side:
// at (1, 0.5) only the right-hand copy (d = 0) counts.
TEST_F(Weather, LowCrossingTheMapIsRepeatedBesideItself) {
    use({{3, 1, 0, {-20, -20, -20}, {-3, -1, 1}, {0.5f, 0.5f, 0.5f}}});
    EXPECT_NEAR(Meteo_En_Punto(1, 0.5f), -20, 1e-4);
    EXPECT_NEAR(Meteo_En_Punto(-7, 0.5f), -20, 1e-4);
    use({{3, 1, 0, {-20, -20, -20}, {-1.5f, -1, 1}, {0.5f, 0.5f, 0.5f}}});
    EXPECT_EQ(Meteo_En_Punto(1, 0.5f), 0);
}

// A low of -100 at (0.1, 0.3); the wind evaluated at (0.1, 0.1) with the 0.01 differences,
// worked in python3 from the formulas: s = 1 gives 4.401373 m/s from 268.5688 degrees in the
// north, 88.5688 in the south; s = 4 gives 17.605492 m/s.
TEST_F(Weather, WindFollowsTheIsobarsTurnedByHemisphere) {
    use({{1, 1, 0, {-100}, {0.1f}, {0.3f}}});
    float direction = 0;
    EXPECT_NEAR(Viento_En_Punto(0.1f, 0.1f, direction), 4.401373f, 1e-3);
    EXPECT_NEAR(direction, 268.5688f, 0.01);
    Lat0 = -45;
    Viento_En_Punto(0.1f, 0.1f, direction);
    EXPECT_NEAR(direction, 88.5688f, 0.01);
}

TEST_F(Weather, SessionWindAndCloudHalfPeriod) {
    struct Case { float width_km; float speed, semi_period, vx, vz; };
    // By hand as above; a calm field becomes 3 m/s from 0 degrees.
    const Case kCases[] = {{160, 4.401373f, 60, 4.4f, 0.10993f}, {640, 17.605492f, 27.26422f, 17.6f, 0.43973f}};
    for (const Case& c : kCases) {
        AnchoTerrenoKm = c.width_km;
        use({{1, 1, 0, {-100}, {0.1f}, {0.3f}}});
        Actualiza_Meteo();
        EXPECT_NEAR(VientoModulo, c.speed, 2e-3);
        EXPECT_NEAR(PeriodoSombras, c.semi_period, 1e-2);
        EXPECT_NEAR(VientoX, c.vx, 2e-3);
        EXPECT_NEAR(VientoZ, c.vz, 2e-3);
    }
    AnchoTerrenoKm = 160;
    use({{1, 2, 0, {5}, {0.9f}, {0.9f}}});
    Actualiza_Meteo();
    EXPECT_FLOAT_EQ(VientoModulo, 3);
    EXPECT_FLOAT_EQ(VientoRumbo, 0);
    EXPECT_NEAR(VientoX, 0, 1e-6);
    EXPECT_FLOAT_EQ(VientoZ, -3);
    EXPECT_FLOAT_EQ(PeriodoSombras, 60);
}

// 480 / wind, at most 60 s; 60 s in calm air or with a wind that is no number.
TEST(ShadowHalfPeriod, FourHundredEightyMetresOfWindAtMostAMinute) {
    struct Case { float wind, want; };
    const Case kCases[] = {{0, 60}, {-3, 60}, {4, 60}, {16, 30}, {9.6f, 50}, {std::nanf(""), 60}};
    for (const Case& c : kCases) EXPECT_FLOAT_EQ(shadow_half_period(c.wind), c.want) << c.wind;
}

TEST_F(Weather, WeatherTimeFromTheContestDayOrTheFile) {
    struct Case { int16_t kind, network; float stored, want; };
    // Contest day 3 at 12:30: 2 + 12.5 / 24.
    constexpr Case kCases[] = {{10, 0, 0.3f, 2 + 12.5f / 24}, {3, 0, 0.3f, 0.3f}, {3, 1, 0.3f, 2 + 12.5f / 24},
                               {-10, 0, 0.3f, 2 + 12.5f / 24}, {9, 2, 0.3f, 2 + 12.5f / 24}};
    for (const Case& c : kCases) {
        use({{2, 1, 0, {-20, -30}, {0.5f, 0.5f}, {0.5f, 0.5f}}});
        TipoVuelo = c.kind;
        ModoRed = c.network;
        DiaCompeticion = 3;
        FechaVuelo = date_serial(2026, 7, 4) + time_serial(12, 30, 40);
        TiempoMeteo = c.stored;
        Actualiza_Meteo();
        EXPECT_NEAR(TiempoMeteo, c.want, 1e-6) << "kind " << c.kind << " network " << c.network;
    }
    NumMeteo = 0;
    TiempoMeteo = 0.3f;
    Actualiza_Meteo();
    EXPECT_FLOAT_EQ(TiempoMeteo, 0.3f);
}

TEST_F(Weather, ReadsTheScenerysWeatherFile) {
    CarpetaEscenario = program_folder() + "\\Terrain\\Alps\\";
    UsarMeteo = true;
    folder.write("Terrain/Alps/Weather.dat",
                 weather_bytes(1.25f, 2, {{2, 1, 0, {-20, -30}, {0.2f, 0.4f}, {0.3f, 0.5f}},
                                          {1, 3, 1, {7}, {0.6f}, {0.7f}}}));
    ASSERT_TRUE(Lee_Meteo());
    EXPECT_EQ(NumMeteo, 2);
    EXPECT_FLOAT_EQ(TiempoMeteo, 1.25f);
    EXPECT_TRUE(MeteoActivo);
    EXPECT_EQ(Meteo[1].current_value, -20);
    EXPECT_FLOAT_EQ(Meteo[1].current_x, 0.2f);
    EXPECT_FLOAT_EQ(Meteo[1].current_z, 0.3f);
    EXPECT_FLOAT_EQ(Meteo[1].x_at(2), 0.4f);
    EXPECT_EQ(Meteo[2].type, 3);
    EXPECT_EQ(Meteo[2].owning_low, 1);
    EXPECT_EQ(Meteo[2].current_value, 7);

    UsarMeteo = false;
    ASSERT_TRUE(Lee_Meteo());
    EXPECT_FALSE(MeteoActivo);
}

TEST_F(Weather, NoFileOrNoElementsLeavesWeatherOff) {
    CarpetaEscenario = program_folder() + "\\Terrain\\Alps\\";
    UsarMeteo = true;
    EXPECT_TRUE(Lee_Meteo());
    EXPECT_EQ(NumMeteo, 0);
    EXPECT_FALSE(MeteoActivo);
    folder.write("Terrain/Alps/Weather.dat", weather_bytes(2.5f, 0, {}));
    EXPECT_TRUE(Lee_Meteo());
    EXPECT_FALSE(MeteoActivo);
}

// Counts and indexes that would read past the file or the track: the whole file is refused.
TEST_F(Weather, DamagedFilesLeaveNoElements) {
    CarpetaEscenario = program_folder() + "\\Terrain\\Alps\\";
    UsarMeteo = true;
    const ElementLayout low{2, 1, 0, {-20, -30}, {0.2f, 0.4f}, {0.3f, 0.5f}};
    struct Bad { const char* what; std::string bytes; };
    std::string cut = weather_bytes(1, 2, {low, low});
    cut.resize(cut.size() - 1);
    const Bad kBad[] = {
        {"count beyond the records", weather_bytes(1, 3, {low, low})},
        {"negative count", weather_bytes(1, -2, {low})},
        {"last record cut", cut},
        {"no points used", weather_bytes(1, 1, {{0, 1, 0, {-20}, {0.2f}, {0.3f}}})},
        {"21 points used", weather_bytes(1, 1, {{21, 1, 0, {-20}, {0.2f}, {0.3f}}})},
        {"front without its low", weather_bytes(1, 2, {low, {1, 4, 0, {5}, {0.2f}, {0.3f}}})},
        {"front owned by element 3 of 2", weather_bytes(1, 2, {low, {1, 3, 3, {5}, {0.2f}, {0.3f}}})},
        {"header cut", std::string("\0\0", 2)},
    };
    for (const Bad& c : kBad) {
        folder.write("Terrain/Alps/Weather.dat", c.bytes);
        EXPECT_FALSE(Lee_Meteo()) << c.what;
        EXPECT_EQ(NumMeteo, 0) << c.what;
        EXPECT_EQ(TiempoMeteo, 0) << c.what;
        EXPECT_FALSE(MeteoActivo) << c.what;
    }
}

}  // namespace
}  // namespace vant
