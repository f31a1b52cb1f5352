#include <gtest/gtest.h>

#include <tuple>

#include "map/map.h"
#include "map/weather.h"
#include "map/tests/map_fixture.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {
namespace {

// A 160 km square scenery at 5 E 38 N; world-map positions then scale as the hand formulas say.
class WeatherEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_weather_world();
        TamCeldaX = TamCeldaZ = 500;
        messages.install();
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
        reset_map_globals();
        reset_records_globals();
    }
    // Element k with n daily points: value -(10 + p) for lows, 10 + p for highs, -1 for fronts;
    // point p at x = p, z = 100 + p.
    static void put_element(int16_t k, int16_t type, int n, int16_t low = 0) {
        if (Meteo.upper() < k) Meteo.redim_preserve(k);
        if (NumMeteo < k) NumMeteo = k;
        Tipo_Meteo& m = Meteo[k];
        m = {};
        m.type = type;
        m.owning_low = low;
        m.points_used = static_cast<int16_t>(n);
        for (int p = 1; p <= n; ++p) {
            const size_t i = static_cast<size_t>(p - 1);
            m.values[i] = type == 1 ? static_cast<int16_t>(-(10 + p)) : type == 2 ? static_cast<int16_t>(10 + p) : -1;
            m.x_track[i] = static_cast<float>(p);
            m.z_track[i] = static_cast<float>(100 + p);
        }
    }
    RecordedMessages messages;
};

// Expected values worked out by hand from the rules of the value boxes.
struct EditCase {
    const char* name;
    int16_t type;
    int points;
    int box;            // 1 Combo1, 2 Combo2, 3 Combo3
    int16_t point;      // PuntoElegido
    const char* choice;
    int16_t count_after;
    int16_t type_after;
    bool box_stays_open;
    std::vector<std::tuple<int, int16_t, float>> points_after;   // point, value, x
};

const EditCase kEditCases[] = {
    {"low: add after point 2", 1, 3, 1, 2, "Add point", 4, 1, false,
     {{1, -11, 1.0f}, {2, -12, 2.0f}, {3, -12, 2.2f}, {4, -13, 3.0f}, {5, 0, 0.0f}}},
    {"front: add after point 1 keeps the count", 3, 3, 3, 1, "Add point", 3, 3, false,
     {{1, -1, 1.0f}, {2, -1, 1.2f}, {3, -1, 2.0f}, {4, -1, 3.0f}}},
    {"low of 20: add after point 5 loses point 20", 1, 20, 1, 5, "Add point", 20, 1, false,
     {{5, -15, 5.0f}, {6, -15, 5.2f}, {7, -16, 6.0f}, {20, -29, 19.0f}}},
    {"add on point 20 is refused", 1, 20, 1, 20, "Add point", 20, 1, true, {{20, -30, 20.0f}}},
    {"high: delete point 1 frees the slot", 2, 3, 2, 1, "Delete", 3, 0, false, {{1, 11, 1.0f}, {2, 12, 2.0f}}},
    {"low: delete point 2", 1, 3, 1, 2, "Delete", 2, 1, false, {{1, -11, 1.0f}, {2, -13, 3.0f}, {3, 0, 0.0f}}},
    {"low of 20: delete point 20", 1, 20, 1, 20, "Delete", 19, 1, false, {{19, -29, 19.0f}, {20, 0, 20.0f}}},
    {"front: delete point 2 keeps the count", 4, 3, 3, 2, "Delete", 3, 4, false, {{2, -1, 3.0f}, {3, 0, 0.0f}}},
    {"low: 980 stores -21", 1, 3, 1, 2, "980", 3, 1, false, {{2, -21, 2.0f}}},
    {"low: 860 stores -141", 1, 1, 1, 1, "860", 1, 1, false, {{1, -141, 1.0f}}},
    {"high: 1000 stores 1", 2, 2, 2, 2, "1000", 2, 2, false, {{2, 1, 2.0f}}},
    {"high: 1140 stores 141", 2, 2, 2, 1, "1140", 2, 2, false, {{1, 141, 1.0f}}},
};

TEST_F(WeatherEditTest, ValueBoxChoicesFollowTheTable) {
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        Meteo.clear();
        NumMeteo = 0;
        put_element(1, 1, 2);   // a bystander: nothing it holds may change
        put_element(2, c.type, c.points, c.type >= 3 ? 1 : 0);
        MeteoElegido = 2;
        PuntoElegido = c.point;
        value_box.open = static_cast<int16_t>(c.box);
        TiempoMeteo = 1.5f;
        if (c.box == 1) Combo1_Click(c.choice);
        if (c.box == 2) Combo2_Click(c.choice);
        if (c.box == 3) Combo3_Click(c.choice);
        const Tipo_Meteo& m = Meteo[2];
        EXPECT_EQ(m.points_used, c.count_after);
        EXPECT_EQ(m.type, c.type_after);
        EXPECT_EQ(value_box.open != 0, c.box_stays_open);
        EXPECT_EQ(MeteoElegido, c.box_stays_open ? 2 : 0);
        for (const auto& [p, value, x] : c.points_after) {
            EXPECT_EQ(m.value_at(p), value) << "point " << p;
            if (value != 0) {
                EXPECT_FLOAT_EQ(m.x_at(p), x) << "point " << p;
            }
        }
        EXPECT_EQ(Meteo[1].value_at(2), -12);
        // The pressure boxes put every element back at day 1; the front box touches no time.
        const bool pressure_box = c.box != 3 && !c.box_stays_open;
        EXPECT_EQ(TiempoMeteo, pressure_box ? 0.0f : 1.5f);
        if (pressure_box) {
            EXPECT_EQ(m.current_value, m.value_at(1));
        }
    }
}

TEST_F(WeatherEditTest, BoxesShowTheirListsAndAStaleSelectionChangesNothing) {
    EXPECT_EQ(Combo1_List().size(), 10u);
    EXPECT_EQ(Combo1_List()[2], "1000");
    EXPECT_EQ(Combo1_List()[9], "860");
    EXPECT_EQ(Combo2_List()[9], "1140");
    EXPECT_EQ(Combo3_List(), (std::vector<std::string>{"Delete", "Add point"}));
    // A toolbar click clears the selection while the box is still open.
    put_element(1, 1, 3);
    MeteoElegido = 0;
    PuntoElegido = 2;
    value_box.open = 1;
    Combo1_Click("Delete");
    EXPECT_EQ(Meteo[1].points_used, 3);
    EXPECT_EQ(Meteo[1].type, 1);
    EXPECT_EQ(value_box.open, 0);
}

TEST_F(WeatherEditTest, ModesClearAndPicking) {
    MHigh_Click();
    EXPECT_EQ(ModoMeteo, 2);
    EXPECT_FALSE(weather_entries.MHigh);
    EXPECT_TRUE(weather_entries.MLow && weather_entries.MColdfront && weather_entries.MWarmfront);
    MWarmfront_Click();
    EXPECT_TRUE(weather_entries.MHigh);
    EXPECT_FALSE(weather_entries.MWarmfront);

    // Picking: lowest index wins a tie, free slots and points after a zero value are ignored.
    put_element(1, 0, 2);                      // free slot right under the pointer
    put_element(2, 1, 3);
    put_element(3, 2, 3);
    Meteo[2].values[1] = 0;                    // point 2 ends element 2's series
    Meteo[3].x_track[2] = 1, Meteo[3].z_track[2] = 101;   // element 3's point 3 on element 2's point 1
    const auto pick_at = [](float x, float z) {
        // Positions are given as world-map points; the pick takes longitude and latitude.
        OrigenMundoX = 0, OrigenMundoZ = 0, EscalaMundo = 1, P3DWidth = P3DHeight = 1;
        const float lon = -x * 360, lat = z * 180 * 556 / 332;
        return iMeteo(lon, lat, 0);
    };
    EXPECT_EQ(pick_at(1.0f, 101.0f), 2);
    EXPECT_EQ(PuntoElegido, 1);
    EXPECT_EQ(pick_at(3.0f, 103.0f), 0);       // element 2's point 3 lies after its zero
    EXPECT_EQ(pick_at(2.02f, 102.0f), 3);
    EXPECT_EQ(PuntoElegido, 2);
    EXPECT_EQ(pick_at(1.05f, 101.05f), 2);
    EXPECT_EQ(PuntoElegido, 1);
    EXPECT_EQ(pick_at(1.1f, 101.1f), 0);       // 0.141 away
    EXPECT_EQ(PuntoElegido, 0);

    // A new element takes the first free slot.
    EXPECT_EQ(pick_at(0, 0), 0);
    EXPECT_EQ(iMeteo(0, 0, 1), 1);
    EXPECT_EQ(NumMeteo, 3);
    EXPECT_EQ(Meteo[1].type, 1);
    EXPECT_EQ(Meteo[1].value_at(1), -100);
    EXPECT_EQ(Meteo[1].value_at(2), 0);

    MClear_Click();
    EXPECT_EQ(NumMeteo, 0);
    EXPECT_EQ(ModoMeteo, 0);
    EXPECT_TRUE(weather_entries.MWarmfront);
    EXPECT_EQ(iMeteo(0, 0, 2), 1);            // the storage is reused from slot 1
    EXPECT_EQ(Meteo[1].value_at(1), 100);
}

TEST_F(WeatherEditTest, AFrontNeedsALow) {
    put_element(1, 2, 1);
    weather_entries.MColdfront = weather_entries.MWarmfront = false;
    EXPECT_EQ(iMeteo(0, 0, 3), 0);
    EXPECT_EQ(NumMeteo, 1);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "no low pressuse found");
    EXPECT_TRUE(weather_entries.MColdfront && weather_entries.MWarmfront);
    // With two lows the front belongs to the one whose first point is nearest.
    put_element(2, 1, 1);
    put_element(3, 1, 1);
    Meteo[3].x_track[0] = 0.01f, Meteo[3].z_track[0] = 0;
    EscalaMundo = 1, P3DWidth = P3DHeight = 1;
    const int16_t front = iMeteo(0, 0, 4);
    EXPECT_EQ(front, 4);
    EXPECT_EQ(Meteo[4].owning_low, 3);
    EXPECT_EQ(Meteo[4].value_at(1), -1);
}

// Only a damaged table names a low outside it; such a front is not drawn. A freed low still
// places its fronts.
TEST_F(WeatherEditTest, AFrontIsDrawnOnlyWithItsLowInTheTable) {
    put_element(1, 1, 1);
    put_element(2, 3, 1, 1);
    put_element(3, 4, 1, 7);
    put_element(4, 4, 1, 0);
    EXPECT_TRUE(front_has_low(2));
    EXPECT_FALSE(front_has_low(3));
    EXPECT_FALSE(front_has_low(4));
    EXPECT_FALSE(front_has_low(1));
    Meteo[1].type = 0;
    EXPECT_TRUE(front_has_low(2));
    NumMeteo = 1;
    EXPECT_FALSE(front_has_low(2));
}

TEST_F(WeatherEditTest, SpinBarsStepTheTaskWind) {
    // From the hand rules: whole km/h and degrees, clamped at 0 and 50 km/h, wrapped at 0 / 360.
    struct Case {
        const char* shown;
        int bar;
        const char* speed_after;
        const char* direction_after;
    };
    const Case cases[] = {{"0", 0, "0", "359"},   {"50", 2, "50", "51"}, {"12", 2, "13", "13"},
                          {"12", 0, "11", "11"},  {"7.4", 2, "8", "8"},  {"359", 2, "50", "360"},
                          {"360", 2, "50", "1"},  {"400", 0, "399", "399"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::string speed = c.shown, direction = c.shown;
        int bar = c.bar;
        HScroll1_Change(speed, bar);
        EXPECT_EQ(speed, c.speed_after);
        EXPECT_EQ(bar, 1);
        EXPECT_FLOAT_EQ(VientoModulo, std::stof(c.speed_after) / 3.6f);
        bar = c.bar;
        HScroll2_Change(direction, bar);
        EXPECT_EQ(direction, c.direction_after);
        EXPECT_FLOAT_EQ(VientoRumbo, std::stof(c.direction_after));
    }
    std::string untouched = "17";
    int rest = 1;
    HScroll1_Change(untouched, rest);
    EXPECT_EQ(untouched, "17");
}

}  // namespace
}  // namespace vant
