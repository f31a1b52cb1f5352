#include <gtest/gtest.h>

#include <cstring>

#include "map/map.h"
#include "map/weather.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class WeatherFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_map_globals();
        CarpetaEscenario = program_folder() + "\\Terrain\\Fix\\";
        folder.write("Terrain/Fix/Fix.ter", "");
        messages.install();
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
        reset_map_globals();
        reset_records_globals();
    }
    static void put(int16_t k, int16_t type, int16_t low, int16_t points) {
        if (Meteo.upper() < k) Meteo.redim_preserve(k);
        NumMeteo = std::max(NumMeteo, k);
        Tipo_Meteo& m = Meteo[k];
        m.type = type, m.owning_low = low, m.points_used = points;
        for (int p = 0; p < points; ++p) {
            m.values[static_cast<size_t>(p)] = static_cast<int16_t>(type == 3 ? -1 : -(p + 1));
            m.x_track[static_cast<size_t>(p)] = 0.5f * static_cast<float>(p + 1);
            m.z_track[static_cast<size_t>(p)] = -0.25f * static_cast<float>(p + 1);
        }
    }
    std::string saved() const { return folder.read("Terrain/Fix/Weather.dat"); }
    vant::testing::TempProgramFolder folder;
    RecordedMessages messages;
};

template <class T> T at(const std::string& bytes, size_t offset) {
    T v{};
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

TEST_F(WeatherFileTest, SaveWritesTheLayoutAndTheReaderKeepsEveryIndex) {
    TiempoMeteo = 1.25f;
    put(1, 1, 0, 3);
    put(2, 1, 0, 2);
    put(3, 3, 2, 2);
    Meteo[1].current_value = 7, Meteo[1].current_x = 9.5f, Meteo[1].current_z = -9.5f;
    Combo1_Click("Delete");                      // nothing selected: changes nothing
    MeteoElegido = 1, PuntoElegido = 1;
    Combo1_Click("Delete");                      // frees element 1
    ASSERT_TRUE(MSave_Click());
    const std::string b = saved();
    // Offsets from the file's layout: 6 bytes of head, then 216 per element.
    ASSERT_EQ(b.size(), 6u + 3 * 216);
    EXPECT_EQ(at<float>(b, 0), 0.0f);            // the value box set the time back to day 1
    EXPECT_EQ(at<int16_t>(b, 4), 3);
    EXPECT_EQ(at<int16_t>(b, 6 + 0), 3);         // element 1: points used
    EXPECT_EQ(at<int16_t>(b, 6 + 2), 0);         // freed
    const size_t e3 = 6 + 2 * 216;
    EXPECT_EQ(at<int16_t>(b, e3 + 2), 3);
    EXPECT_EQ(at<int16_t>(b, e3 + 4), 2);        // its low
    EXPECT_EQ(at<int16_t>(b, e3 + 6), -1);       // current value from point 1
    EXPECT_EQ(at<float>(b, e3 + 8), 0.5f);
    EXPECT_EQ(at<int16_t>(b, e3 + 16 + 2), -1);  // value of point 2
    EXPECT_EQ(at<int16_t>(b, e3 + 16 + 4), 0);
    EXPECT_EQ(at<float>(b, e3 + 56 + 4), 1.0f);  // x of point 2
    EXPECT_EQ(at<float>(b, e3 + 136 + 4), -0.5f);

    reset_weather_globals();
    UsarMeteo = true;
    ASSERT_TRUE(Lee_Meteo());
    ASSERT_EQ(NumMeteo, 3);
    EXPECT_EQ(Meteo[1].type, 0);
    EXPECT_EQ(Meteo[3].owning_low, 2);
    EXPECT_EQ(Meteo[3].value_at(2), -1);
    EXPECT_TRUE(MeteoActivo);
}

TEST_F(WeatherFileTest, AShorterTableReplacesALongerFileWhole) {
    put(1, 1, 0, 2);
    put(2, 2, 0, 1);
    put(3, 2, 0, 1);
    ASSERT_TRUE(MSave_Click());
    ASSERT_EQ(saved().size(), 6u + 3 * 216);
    MClear_Click();
    TiempoMeteo = 2.5f;
    ASSERT_TRUE(MSave_Click());
    const std::string b = saved();
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(at<float>(b, 0), 2.5f);
    EXPECT_EQ(at<int16_t>(b, 4), 0);
    UsarMeteo = true;
    ASSERT_TRUE(Lee_Meteo());
    EXPECT_EQ(NumMeteo, 0);
    EXPECT_FALSE(MeteoActivo);
    EXPECT_TRUE(messages.texts.empty());
}

// A count that already undercounts the points (a hand-made file) never reaches 0 on "Delete": the
// reader refuses a file holding an element without points.
TEST_F(WeatherFileTest, DeletingNeverLeavesAnElementWithoutPoints) {
    put(1, 1, 0, 2);
    Meteo[1].points_used = 1;
    MeteoElegido = 1, PuntoElegido = 2;
    Combo1_Click("Delete");
    EXPECT_EQ(Meteo[1].points_used, 1);
    ASSERT_TRUE(MSave_Click());
    EXPECT_TRUE(Lee_Meteo());
    EXPECT_EQ(NumMeteo, 1);
}

TEST_F(WeatherFileTest, AFailedWriteSaysSoAndKeepsWhatWasThere) {
    // A folder where the file should be: the new file cannot take its place.
    folder.write("Terrain/Fix/Weather.dat/keep", "old");
    put(1, 1, 0, 1);
    EXPECT_FALSE(MSave_Click());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Weather.dat"), std::string::npos);
    EXPECT_EQ(folder.read("Terrain/Fix/Weather.dat/keep"), "old");
    // And no temporary file is left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.root() / "Terrain/Fix")) (void)e, ++entries;
    EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace vant
