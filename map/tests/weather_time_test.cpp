#include <gtest/gtest.h>

#include "map/map.h"
#include "map/weather.h"
#include "map/tests/map_fixture.h"
#include "platform/clock/clock.h"
#include "records/records.h"

namespace vant {
namespace {

// The toolbar's clicks as its state table gives them (the buttons themselves live with the form).
enum class Press { None, Rewind, FastForward, Play, Stop, Loop, GreyLoop };

struct Toolbar {
    std::array<bool, 10> shown{};
    void show(int i, bool on) { shown[static_cast<size_t>(i)] = on; }
    void press(Press p) {
        MeteoElegido = 0;
        switch (p) {
            case Press::Loop: MeteoEnMarcha = MeteoEnBucle = true, show(9, true), show(8, true); break;
            case Press::Rewind:
                MeteoEnMarcha = false;
                show(6, true), show(7, false), show(8, false);
                weather_to_first_day();
                show(5, true);
                break;
            case Press::FastForward:
                DiaFinMeteo = static_cast<int16_t>(DiaMeteo + 1), MeteoEnMarcha = true;
                show(5, true), show(6, false), show(7, false), show(8, true);
                break;
            case Press::Play:
                MeteoEnMarcha = true;
                show(5, true), show(6, true), show(7, false), show(8, true);
                if (MeteoParado) TiempoMeteo = 0;
                break;
            case Press::Stop:
                MeteoEnMarcha = MeteoEnBucle = false;
                show(5, true), show(6, true), show(7, true), show(8, false), show(9, false);
                break;
            case Press::GreyLoop: MeteoEnBucle = false, show(9, false); break;
            case Press::None: break;
        }
    }
    std::string upper() const {
        std::string s;
        for (int i = 5; i <= 9; ++i)
            if (shown[static_cast<size_t>(i)]) s += std::to_string(i);
        return s;
    }
};

struct Step {
    Press press;
    uint32_t after_ms;     // clock advance before the frame
    const char* day_text;  // Label5 of that frame (the time before its advance)
    float time_after;      // TiempoMeteo after the frame
    const char* upper;     // upper buttons shown after the frame
};

// One low with daily points on days 1 to 3: the time can advance up to day index 2, where the
// series ends. One day passes in 10 s.
const Step kSteps[] = {
    {Press::Play, 0, "Day 1 0:00", 0.0f, "568"},
    {Press::None, 5000, "Day 1 0:00", 0.5f, "568"},
    {Press::None, 5000, "Day 1 12:00", 1.0f, "568"},
    {Press::None, 6000, "Day 2 0:00", 1.6f, "568"},
    {Press::None, 4000, "Day 2 14:24", 2.0f, "568"},
    // No day 4: the buttons fall back to stopped while playing stays on and the time stands.
    {Press::None, 5000, "Day 3 0:00", 2.0f, "57"},
    {Press::None, 5000, "Day 3 0:00", 2.0f, "57"},
    // Play after the end starts again at day 1.
    {Press::Play, 2500, "Day 1 0:00", 0.25f, "568"},
    // A gap of 10 s or more (the view was away) advances nothing.
    {Press::None, 12000, "Day 1 6:00", 0.25f, "568"},
    {Press::Stop, 3000, "Day 1 6:00", 0.25f, "567"},
    // Fast forward plays to the start of the next day and stops there.
    {Press::FastForward, 4000, "Day 1 6:00", 0.65f, "58"},
    {Press::None, 4000, "Day 1 15:36", 1.05f, "58"},
    {Press::None, 4000, "Day 2 1:12", 1.05f, "567"},
    // The black loop plays at once; at the end of the series the time starts again at 0.
    {Press::Loop, 5000, "Day 2 1:12", 1.55f, "5689"},
    {Press::None, 5000, "Day 2 13:12", 2.05f, "5689"},
    {Press::None, 1000, "Day 3 1:12", 0.0f, "5689"},
    {Press::None, 1000, "Day 1 0:00", 0.1f, "5689"},
    // The grey loop ends looping and leaves playing on.
    {Press::GreyLoop, 1000, "Day 1 2:24", 0.2f, "568"},
    // Rewind hides play and stop; the next frame shows play again since nothing plays.
    {Press::Rewind, 1000, "Day 1 0:00", 0.0f, "567"},
    {Press::None, 1000, "Day 1 0:00", 0.0f, "567"},
};

class WeatherTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_weather_world();
        P3DWidth = 800, P3DHeight = 500;
        NumMeteo = 1;
        Meteo.redim(1);
        Tipo_Meteo& low = Meteo[1];
        low.type = 1;
        low.points_used = 3;
        low.values = {-10, -20, -30};
        low.x_track = {0, 0.1f, 0.2f};
        low.current_value = -10;
        clock.ms = 1000;
        NowMs = 1000;
        DiaFinMeteo = -1;
    }
    void TearDown() override {
        reset_map_globals();
        reset_records_globals();
    }
    FixedClock clock;
    WeatherLabels labels;
};

TEST_F(WeatherTimeTest, PlaybackFollowsTheToolbarStateTable) {
    Toolbar toolbar;
    for (int i = 0; i <= 5; ++i) toolbar.show(i, true);
    toolbar.show(6, true);
    int n = 0;
    for (const Step& s : kSteps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        toolbar.press(s.press);
        clock.ms += s.after_ms;
        Paso_Tiempo_Meteo(toolbar.shown, clock, labels);
        EXPECT_EQ(labels.Label5, s.day_text);
        EXPECT_NEAR(TiempoMeteo, s.time_after, 1e-5);
        EXPECT_EQ(toolbar.upper(), s.upper);
    }
}

TEST_F(WeatherTimeTest, ElementsFollowTheTimeUnlessOneIsSelected) {
    std::array<bool, 10> shown{};
    TiempoMeteo = 1.5f;
    Paso_Tiempo_Meteo(shown, clock, labels);
    EXPECT_EQ(Meteo[1].current_value, -25);
    EXPECT_FLOAT_EQ(Meteo[1].current_x, 0.15f);
    // A selection freezes the time and the elements; looping then keeps the time at 0.
    MeteoElegido = 1;
    MeteoEnMarcha = MeteoEnBucle = true;
    clock.ms += 2000;
    TiempoMeteo = 0.5f;
    Paso_Tiempo_Meteo(shown, clock, labels);
    EXPECT_TRUE(MeteoParado);
    EXPECT_EQ(TiempoMeteo, 0.0f);
    EXPECT_FLOAT_EQ(Meteo[1].current_x, 0.15f);
    // A clock that wrapped round still gives the true step.
    MeteoElegido = 0;
    MeteoEnBucle = false;
    TiempoMeteo = 0;
    NowMs = static_cast<int32_t>(0xFFFFF000u);
    clock.ms = 0x00000F00u;   // 7936 ms later
    Paso_Tiempo_Meteo(shown, clock, labels);
    EXPECT_NEAR(TiempoMeteo, 0.7936f, 1e-5);
}

TEST(WeatherReadouts, TextsAreRoundedOnce) {
    // Hand values: hours cut, minutes rounded, the last half minute going to the next hour.
    const std::pair<float, const char*> times[] = {
        {1.5f, "Day 2 12:00"},          {0.25f, "Day 1 6:00"},         {0.0f, "Day 1 0:00"},
        {59.6f / 1440, "Day 1 1:00"},  {59.4f / 1440, "Day 1 0:59"}, {1 - 0.2f / 1440, "Day 2 0:00"},
        {17.5f + 0.6f / 1440, "Day 18 12:01"}, {-0.5f, "Day 0 12:00"},
        {1e30f, "Day 30001 0:00"},   // a damaged file's time is held to what a day index can count
    };
    for (const auto& [t, text] : times) EXPECT_EQ(weather_time_text(t), text) << t;
    EXPECT_EQ(wind_text(0, 0), "Wind   0 km/h    0.0");
    EXPECT_EQ(wind_text(10, 45.25f), "Wind  36 km/h   45.3");
    EXPECT_EQ(wind_text(13.9f, 359.96f), "Wind  50 km/h  360.0");
}

}  // namespace
}  // namespace vant
