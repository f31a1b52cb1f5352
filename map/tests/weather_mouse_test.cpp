#include <gtest/gtest.h>

#include "map/map.h"
#include "map/weather.h"
#include "map/tests/map_fixture.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {
namespace {

constexpr float kW = 800, kH = 500;   // the view, pixels
constexpr int kLeft = 1, kRight = 2;

// The world-map point under a pixel, worked out by hand from the view's geometry: the view's
// middle is the scenery's middle (0.1, 0.2 x 332/556 for a square scenery), and each pixel away
// from it spans 0.1 x zoom factor / half the height, the zoom factor being (800 / 160 + 0.24) / 0.24.
constexpr double kZoomFactor = (5 + 0.24) / 0.24;
double expected_x(float px) { return 0.1 * (1 + (px - kW / 2) / (kH / 2) * kZoomFactor); }
double expected_z(float py) { return 0.2 * 332 / 556 * (1 + 0.84 * (kH / 2 - py) / (kH / 2) * kZoomFactor); }

class WeatherMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_weather_world();
        TamCeldaX = TamCeldaZ = 500;
        RamaCarrera = "Clubs";
        TipoVuelo = 9;
        P3DWidth = static_cast<int32_t>(kW), P3DHeight = static_cast<int32_t>(kH);
        messages.install();
        MWeather_Click();
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
        reset_map_globals();
        reset_records_globals();
    }
    RecordedMessages messages;
};

TEST_F(WeatherMouseTest, PlaceValueDragAndCloseBoxes) {
    ASSERT_EQ(CaptionMWeather, "Map");
    EXPECT_TRUE(weather_entries.shown);
    TiempoMeteo = 2.5f;
    MLow_Click();
    weather_mouse_down(kLeft, 400, 250);
    ASSERT_EQ(NumMeteo, 1);
    EXPECT_EQ(TiempoMeteo, 0.0f);
    EXPECT_NEAR(Meteo[1].x_at(1), expected_x(400), 1e-5);
    EXPECT_NEAR(Meteo[1].z_at(1), expected_z(250), 1e-5);
    EXPECT_EQ(Meteo[1].current_value, -100);

    weather_mouse_down(kLeft, 420, 230);                // the low's second day
    EXPECT_EQ(Meteo[1].points_used, 2);
    EXPECT_EQ(Meteo[1].value_at(2), -100);
    EXPECT_NEAR(Meteo[1].x_at(2), expected_x(420), 1e-4);
    EXPECT_NEAR(Meteo[1].z_at(2), expected_z(230), 1e-4);
    weather_mouse_down(kRight, 0, 0);                   // ends the placing
    EXPECT_EQ(ModoMeteo, 0);
    EXPECT_EQ(MeteoElegido, 0);
    EXPECT_TRUE(weather_entries.MLow);

    weather_mouse_down(kRight, 401, 251);               // a fresh low's box shows 900
    EXPECT_EQ(value_box.open, 1);
    EXPECT_EQ(value_box.text, "900");
    EXPECT_EQ(value_box.x, 401);
    const float x2 = Meteo[1].x_at(2);
    weather_mouse_down(kLeft, 420, 230);                // only closes the box
    weather_mouse_up(500, 300);
    EXPECT_EQ(value_box.open, 0);
    EXPECT_EQ(Meteo[1].x_at(2), x2);

    weather_mouse_down(kLeft, 421, 231);                // drag day 2 away
    EXPECT_EQ(MeteoElegido, 1);
    EXPECT_EQ(PuntoElegido, 2);
    weather_mouse_up(440, 260);
    EXPECT_NEAR(Meteo[1].x_at(2), expected_x(440), 1e-4);
    EXPECT_NEAR(Meteo[1].z_at(2), expected_z(260), 1e-4);
    EXPECT_EQ(MeteoElegido, 0);
    EXPECT_FALSE(ArrastrandoMeteo);

    weather_mouse_down(kLeft, 700, 40);                 // a drag that hit nothing moves nothing
    weather_mouse_up(400, 250);
    EXPECT_NEAR(Meteo[1].x_at(2), expected_x(440), 1e-4);

    MHigh_Click();
    weather_mouse_down(kLeft, 300, 250);
    for (int k = 0; k < 25; ++k) weather_mouse_down(kLeft, 300 + k, 260);
    EXPECT_EQ(Meteo[2].points_used, 20);
    EXPECT_EQ(Meteo[2].value_at(20), 100);
    EXPECT_NEAR(Meteo[2].x_at(20), expected_x(324), 1e-4);
    weather_mouse_down(kRight, 0, 0);
    weather_mouse_down(kRight, 300, 250);
    EXPECT_EQ(value_box.open, 2);
    EXPECT_EQ(value_box.text, "1100");
    weather_mouse_down(kLeft, 0, 0);

    MColdfront_Click();
    weather_mouse_down(kLeft, 380, 250);
    ASSERT_EQ(NumMeteo, 3);
    EXPECT_EQ(Meteo[3].owning_low, 1);
    weather_mouse_down(kRight, 0, 0);
    weather_mouse_down(kRight, 380, 250);
    EXPECT_EQ(value_box.open, 3);
    EXPECT_EQ(value_box.text, "Cold front");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WeatherMouseTest, AFrontWithoutALowEndsThePlacingAndTheReadoutReadsTheField) {
    MColdfront_Click();
    weather_mouse_down(kLeft, 400, 250);
    EXPECT_EQ(NumMeteo, 0);
    EXPECT_EQ(ModoMeteo, 0);
    EXPECT_TRUE(weather_entries.MLow && weather_entries.MHigh && weather_entries.MColdfront &&
                weather_entries.MWarmfront);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "no low pressuse found");

    weather_mouse_move(400, 250);
    // The middle of the view is the middle of the scenery: 0.72 degrees (80 km) east of 5 E.
    EXPECT_EQ(weather_labels.Label4, "E5*43.20'  N38*43.20' 1000mBar");
    MLow_Click();
    weather_mouse_down(kLeft, 400, 250);
    weather_mouse_move(400, 250);
    EXPECT_EQ(weather_labels.Label4, "E5*43.20'  N38*43.20'  900mBar");
}

}  // namespace
}  // namespace vant
