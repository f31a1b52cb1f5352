#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "map/map.h"
#include "map/map_form.h"
#include "map/weather.h"
#include "map/tests/map_fixture.h"
#include "map/tests/map_window.h"
#include "map/weather_form.h"
#include "menu/forms.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// The world view of a 900 x 700 map window: P3D is 0.98 x 900 wide and 0.7 x 700 high (489 as
// the layout truncates it).
constexpr double kW = 882, kH = 489;
// On the 64 km starter scenery the view opens at zoom 800 / 64; each pixel from the middle
// spans 0.1 x (12.5 + 0.24) / 0.24 / (kH / 2) world-map units across, 0.84 times that upwards
// scaled by 332 / 556 (worked out by hand from the view's geometry).
constexpr double kF = (800.0 / 64 + 0.24) / 0.24;
double map_x(double px) { return 0.1 * (1 + (px - kW / 2) / (kH / 2) * kF); }
double map_z(double py) { return 0.2 * 332 / 556 * (1 + 0.84 * (kH / 2 - py) / (kH / 2) * kF); }

// The pressure field of the weather elements as the simulator's reader describes it: a low is a
// cone min(0, 80 s d + value), a high a dome max(0, value - 50 s d - 10 / (s d + 1)), s = 64 / 160.
double field(double x, double z) {
    const double s = 64.0 / 160;
    double p = 0;
    for (int32_t k = 1; k <= NumMeteo; ++k) {
        const Tipo_Meteo& m = Meteo[k];
        const double d = std::hypot(x - m.current_x, z - m.current_z), v = m.current_value;
        if (m.type == 1) p += std::min(0.0, 80 * s * d + v);
        if (m.type == 2) p += std::max(0.0, v - 50 * s * d - 10 / (s * d + 1));
    }
    return p;
}

class WeatherViewTest : public test::MapWindowTest {
protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        if (IsSkipped()) return;
        reset_records_globals();
        reset_map_globals();
        folder.copy_world(VANT_STARTER_WORLD);
        ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
        RamaCarrera = "Clubs";
        NombreClub = "VantiaClub";
        TipoVuelo = 9;
        DiaCompeticion = 1;
        clock_source = &clock;
    }
    void TearDown() override {
        MapWindowTest::TearDown();
        clock_source = nullptr;
        reset_records_globals();
    }
    void click(Qt::MouseButton b, int x, int y) {
        QTest::mouseClick(form->P3D, b, {}, QPoint(x, y));
        QApplication::processEvents();
    }
    // Lets the window's events run until the condition holds (a loaded machine draws slowly).
    static bool wait_for(const std::function<bool()>& condition) {
        for (int i = 0; i < 500 && !condition(); ++i) QTest::qWait(20);
        return condition();
    }
    // Chooses an entry of an open value box in its drop-down list, as a person would.
    void choose(QComboBox* box, const QString& entry) {
        ASSERT_TRUE(box->isVisible());
        const int index = box->findText(entry);
        ASSERT_GE(index, 0);
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(wait_for([list] { return list->isVisible(); }));
        const QRect r = list->visualRect(box->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_TRUE(wait_for([box] { return !box->isVisible(); }));
    }
    FixedClock clock;
    FMapa* form = nullptr;
};

TEST_F(WeatherViewTest, PlaceDragValueAndSaveOnTheStarterWorld) {
    form = open_loaded_map();
    ASSERT_TRUE(form->loaded());
    ASSERT_GT(NumMeteo, 0);   // the starter world's own weather
    WeatherControls& w = *form->weather;
    EXPECT_FALSE(w.MLow->isVisible());

    w.MWeather->trigger();
    ASSERT_EQ(CaptionMWeather, "Map");
    EXPECT_EQ(w.MWeather->text(), "Map");
    ASSERT_EQ(form->P3D->width(), kW);
    ASSERT_EQ(form->P3D->height(), kH);
    EXPECT_TRUE(w.MLow->isVisible() && w.MSave->isVisible());
    EXPECT_TRUE(w.Label5->isVisible());
    EXPECT_FALSE(form->CZoomPlus->isVisible());

    w.MClear->trigger();
    EXPECT_EQ(NumMeteo, 0);
    w.MLow->trigger();
    EXPECT_FALSE(w.MLow->isEnabled());
    click(Qt::LeftButton, 441, 244);         // the low, day 1
    click(Qt::LeftButton, 461, 240);         // day 2
    click(Qt::RightButton, 10, 10);
    w.MHigh->trigger();
    click(Qt::LeftButton, 300, 245);
    click(Qt::RightButton, 10, 10);
    w.MColdfront->trigger();
    click(Qt::LeftButton, 480, 280);         // the front, day 1
    click(Qt::LeftButton, 500, 285);         // day 2
    click(Qt::RightButton, 10, 10);
    ASSERT_EQ(NumMeteo, 3);
    EXPECT_TRUE(w.MLow->isEnabled());

    // Drag the low's second day.
    QTest::mousePress(form->P3D, Qt::LeftButton, {}, QPoint(461, 240));
    QTest::mouseMove(form->P3D, QPoint(470, 230));
    QTest::mouseRelease(form->P3D, Qt::LeftButton, {}, QPoint(470, 230));
    QApplication::processEvents();

    click(Qt::RightButton, 441, 244);
    EXPECT_EQ(w.Combo1->currentText(), "900");
    choose(w.Combo1, "980");
    EXPECT_FALSE(w.Combo1->isVisible());
    click(Qt::RightButton, 300, 245);
    EXPECT_EQ(w.Combo2->currentText(), "1100");
    choose(w.Combo2, "1040");
    click(Qt::RightButton, 480, 280);
    EXPECT_EQ(w.Combo3->currentText(), "Cold front");
    click(Qt::LeftButton, 5, 5);             // only closes the box
    EXPECT_FALSE(w.Combo3->isVisible());

    // The hand geometry places every point within float rounding.
    const Tipo_Meteo &low = Meteo[1], &high = Meteo[2], &front = Meteo[3];
    EXPECT_NEAR(low.x_at(1), map_x(441), 1e-4);
    EXPECT_NEAR(low.z_at(1), map_z(244), 1e-4);
    EXPECT_NEAR(low.x_at(2), map_x(470), 1e-4);
    EXPECT_NEAR(low.z_at(2), map_z(230), 1e-4);
    EXPECT_EQ(low.value_at(1), -21);
    EXPECT_EQ(low.value_at(2), -100);
    EXPECT_EQ(high.value_at(1), 41);
    EXPECT_EQ(front.owning_low, 1);
    EXPECT_EQ(front.points_used, 2);
    EXPECT_NEAR(front.x_at(2), map_x(500), 1e-4);

    // The next frames draw the isobars of the new field and write the readouts.
    EXPECT_TRUE(wait_for([] { return NumVerticesIsobaras > 1; }));
    EXPECT_TRUE(wait_for([&w] { return w.Label5->text() == "Day 1 0:00"; })) << from_qt(w.Label5->text());

    w.MSave->trigger();
    const std::string saved = folder.read("Terrain/Vantia/Weather.dat");
    ASSERT_EQ(saved.size(), 6u + 3 * 216);
    std::ifstream golden_file(std::string(VANT_TEST_DATA) + "/weather_golden.dat", std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(golden_file)), std::istreambuf_iterator<char>());
    if (saved != golden) std::ofstream("weather_actual.dat", std::ios::binary) << saved;
    EXPECT_TRUE(saved == golden) << "the saved file differs from the golden file (written as weather_actual.dat)";

    // The simulator's reader gives the same elements and the wind of the field.
    const OneBasedTable<Tipo_Meteo> edited = Meteo;
    reset_weather_globals();
    UsarMeteo = true;
    ASSERT_TRUE(Lee_Meteo());
    ASSERT_EQ(NumMeteo, 3);
    for (int32_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(Meteo[k].type, edited[k].type);
        EXPECT_EQ(Meteo[k].values, edited[k].values);
        EXPECT_EQ(Meteo[k].x_track, edited[k].x_track);
        EXPECT_EQ(Meteo[k].z_track, edited[k].z_track);
        EXPECT_EQ(Meteo[k].owning_low, edited[k].owning_low);
    }
    Meteo_Hora(TiempoMeteo);
    const Tipo_Meteo &low_read = Meteo[1], &high_read = Meteo[2];
    const std::pair<double, double> points[] = {
        {low_read.x_at(1) + 0.3, low_read.z_at(1)}, {low_read.x_at(1), low_read.z_at(1) - 0.4},   // in the low
        {high_read.x_at(1) + 0.5, high_read.z_at(1)},                                            // high's flank
        {-20, -20},                                                          // far from all: calm
    };
    for (const auto& [x, z] : points) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
        const double dx = field(x + 0.01, z) - field(x, z), dz = field(x, z + 0.01) - field(x, z);
        const double speed = 5.5 * std::hypot(dx, dz);
        float direction = -1;
        EXPECT_NEAR(Viento_En_Punto(static_cast<float>(x), static_cast<float>(z), direction), speed, 1e-3);
        // North of the equator the wind comes from along the isobars, low pressure on its left.
        double expected = speed == 0 ? 0 : std::atan2(dz, -dx) * 180 / 3.14159265;
        if (expected < 0) expected += 360;
        EXPECT_NEAR(direction, expected, 0.05);
    }

    w.MWeather->trigger();
    EXPECT_EQ(CaptionMWeather, "Weather");
    EXPECT_EQ(form->P3D->width(), form->P3D->height());
    EXPECT_FALSE(w.MLow->isVisible());
    EXPECT_EQ(ZoomMundo, 0);
    form->close();
    QTest::qWait(10);
}

}  // namespace
}  // namespace vant
