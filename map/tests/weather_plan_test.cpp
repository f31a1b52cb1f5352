#include <gtest/gtest.h>

#include <cmath>

#include "map/map.h"
#include "map/weather.h"
#include "map/tests/map_fixture.h"
#include "platform/clock/clock.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"

namespace vant {
namespace {

// The weather plan as the frame asks the device for it, on the recording device.
class WeatherPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_weather_world();
        RamaCarrera = "Clubs";
        TipoVuelo = 9;
        MapDevice = &device;
        P3DWidth = 800, P3DHeight = 400;
        Texturas.Mundo = 17, Texturas.L = 11, Texturas.H = 12, Texturas.Manga = 13, Texturas.WP = 14;
        Texturas.FrenteFrio = 15, Texturas.FrenteCalido = 16, Texturas.WindArrow = 18;
        InitializeWind();
        InitializeArMet();
        MWeather_Click();
        put(1, 1, -100, 2, 0);   // a low with two days
        put(2, 2, 4, 1, 0);      // a high too weak for a symbol
        put(3, 2, 50, 1, 0);
        put(4, 3, -1, 1, 1);     // a cold front of the low
        put(5, 4, -1, 1, 9);     // a warm front naming a low that is not there
        Meteo_Hora(0);
        clock.ms = 1000;
        NowMs = 1000;
    }
    void TearDown() override {
        MapDevice = nullptr;
        reset_map_globals();
        reset_records_globals();
    }
    static void put(int16_t k, int16_t type, int16_t value, int points, int16_t low) {
        Meteo.redim_preserve(k);
        NumMeteo = k;
        Tipo_Meteo& m = Meteo[k];
        m.type = type, m.owning_low = low, m.points_used = static_cast<int16_t>(points);
        for (int p = 0; p < points; ++p) {
            m.values[static_cast<size_t>(p)] = value;
            m.x_track[static_cast<size_t>(p)] = 0.1f * static_cast<float>(k + p);
            m.z_track[static_cast<size_t>(p)] = 0.05f * static_cast<float>(k);
        }
        m.current_value = value;
    }
    // Textured strips drawn with each texture in the last frame (the isobar lines keep whatever
    // texture was set last and do not count).
    int draws_with(TextureHandle texture) const {
        const std::vector<RecordedCall> draws = device.calls_of(Call::DrawPrimitive);
        int n = 0;
        for (size_t i = 0; i < draws.size() && i < device.draw_states.size(); ++i)
            n += draws[i].a == static_cast<uint32_t>(PrimitiveType::TriangleStrip) &&
                 device.draw_states[i].textures[0] == texture;
        return n;
    }
    void frame() {
        device.forget_calls();
        Render_Mapa3D();
    }
    RecordingDevice device;
    FixedClock clock;
};

TEST_F(WeatherPlanTest, WhatAWeatherFrameDraws) {
    clock_source = &clock;
    frame();
    EXPECT_EQ(draws_with(17), 1);   // the world picture
    EXPECT_EQ(draws_with(11), 1);   // one L
    EXPECT_EQ(draws_with(12), 1);   // one H: the weak high has none
    EXPECT_EQ(draws_with(15), 4);   // the cold front's four steps towards its low
    EXPECT_EQ(draws_with(16), 0);   // the warm front's low is not in the table
    EXPECT_EQ(draws_with(13), 1);   // the low's track from day 1 to day 2 (club free flight)
    EXPECT_EQ(draws_with(14), 1);   // and its mark on day 2
    EXPECT_GT(NumVerticesIsobaras, 1);
    int lines = 0;
    for (const RecordedCall& c : device.calls_of(Call::DrawPrimitive))
        lines += c.a == static_cast<uint32_t>(PrimitiveType::LineList);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(weather_labels.Label5, "Day 1 0:00");

    // The world picture: 533376 / 160 scaled, placed at the scenery origin's world-map position.
    const DeviceState& world = device.draw_states.front();
    const float k = 533376.0f / 160;
    EXPECT_NEAR(world.world.m[1][1], k * 332 / 556, 1e-2);
    EXPECT_NEAR(world.world.m[2][2], k * 0.5f, 1e-2);
    EXPECT_FLOAT_EQ(world.world.m[3][1], OrigenMundoZ);
    EXPECT_FLOAT_EQ(world.world.m[3][2], OrigenMundoX * 0.5f);

    // Outside a club free flight no tracks or marks; with a selection not being moved, no rubber
    // band and no new isobars.
    TipoVuelo = 10;
    MeteoElegido = 1, PuntoElegido = 1;
    const int32_t isobars = NumVerticesIsobaras;
    NumVerticesIsobaras = 2;
    frame();
    EXPECT_EQ(draws_with(13), 0);
    EXPECT_EQ(draws_with(14), 0);
    EXPECT_EQ(NumVerticesIsobaras, 2);
    ArrastrandoMeteo = true;
    frame();
    EXPECT_EQ(draws_with(13), 1);   // the rubber band
    NumVerticesIsobaras = isobars;

    // The scenery map draws no weather and leaves the readouts alone.
    MWeather_Click();
    weather_labels.Label5 = "unchanged";
    frame();
    EXPECT_EQ(draws_with(11) + draws_with(12) + draws_with(15) + draws_with(17), 0);
    EXPECT_EQ(weather_labels.Label5, "unchanged");
    clock_source = nullptr;
}

// The two quads of the weather layers: a 0.015 square round the origin, and a strip 1 long up
// from it, texture v 0 at its far end.
TEST_F(WeatherPlanTest, WindAndStripQuadsAndTheWindArrow) {
    struct Corner { float y, z, u, v; };
    const Corner square[] = {{0.0075f, -0.0075f, 0, 0}, {-0.0075f, -0.0075f, 0, 1}, {0.0075f, 0.0075f, 1, 0},
                             {-0.0075f, 0.0075f, 1, 1}};
    const Corner strip[] = {{1, -0.0075f, 0, 0}, {0, -0.0075f, 0, 1}, {1, 0.0075f, 1, 0}, {0, 0.0075f, 1, 1}};
    for (const auto& [buffer, corners] : {std::pair{Buffers.Viento, square}, std::pair{Buffers.ArMet, strip}}) {
        std::array<MapVertex, 4> v{};
        ASSERT_TRUE(device.read_vertex_buffer(buffer, 0, v.data(), sizeof v));
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].x, 0.0f);
            EXPECT_EQ(v[i].y, corners[i].y);
            EXPECT_EQ(v[i].z, corners[i].z);
            EXPECT_EQ(v[i].tu, corners[i].u);
            EXPECT_EQ(v[i].tv, corners[i].v);
            EXPECT_EQ(v[i].ny, 1.0f);
            EXPECT_EQ(v[i].diffuse, 0x00FFFFFFu);
        }
    }
    // The arrow of a wind from 90 degrees turns by 90 + 180 degrees and sits at (0.18, 0.07).
    VientoRumbo = 90;
    device.forget_calls();
    Render_Wind();
    const Matrix& m = device.state().world;
    EXPECT_NEAR(m.m[1][1], std::cos(3 * 3.14159265 / 2), 1e-6);
    EXPECT_NEAR(m.m[1][2], std::sin(3 * 3.14159265 / 2), 1e-6);
    EXPECT_FLOAT_EQ(m.m[3][1], 0.18f);
    EXPECT_FLOAT_EQ(m.m[3][2], 0.07f);
    EXPECT_EQ(device.state().textures[0], Texturas.WindArrow);
    EXPECT_EQ(device.render_state(RenderState::AlphaBlendEnable), 0u);
}

TEST_F(WeatherPlanTest, TheViewSwitchSetsItsStopDayAndButtons) {
    // Opened in a club above; a competition on day 3 stops at day index 2 and shows stop.
    EXPECT_EQ(DiaFinMeteo, -1);
    EXPECT_TRUE(Picture1Visible[5] && Picture1Visible[6]);
    EXPECT_FLOAT_EQ(ZoomMundo, 5);
    MWeather_Click();
    EXPECT_EQ(Picture1Visible, (std::array<bool, 10>{}));
    EXPECT_FLOAT_EQ(ZoomMundo, 0);
    RamaCarrera = "Competitions";
    DiaMapa = 3;
    MWeather_Click();
    EXPECT_EQ(DiaFinMeteo, 2);
    EXPECT_TRUE(Picture1Visible[8]);
    EXPECT_FALSE(Picture1Visible[6]);
    EXPECT_FALSE(weather_entries.shown);
    // The same place gives other world-map units on a scenery of another width.
    const float x160 = xWorld(350) + OrigenMundoX;
    MWeather_Click();
    AnchoTerrenoKm = 80;
    MWeather_Click();
    EXPECT_NEAR(xWorld(350) + OrigenMundoX, 2 * x160, 1e-4);
    EXPECT_NEAR(x160, 5 * 40003.2 * 0.2 / (360 * 160), 1e-5);
}

}  // namespace
}  // namespace vant
