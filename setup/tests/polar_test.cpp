// Polar files and the sweep: ".pol" number texts, the ".pla" reading and fit, and the sweep of
// the starter world's gliders against their measured polars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "flight/flight.h"
#include "flight/tests/polar_fixture.h"
#include "platform/clock/clock.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "setup/setup.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class PolarTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_setup_globals();
        clock_source = &clock;
        random_source = &random;
        messages.install();
    }
    void TearDown() override {
        clock_source = nullptr;
        random_source = nullptr;
        set_message_box_hook(nullptr);
    }
    testing::TempProgramFolder folder;
    FixedClock clock;
    SeededRandom random{7};
    RecordedMessages messages;
};

TEST_F(PolarTest, PolNumberTexts) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{-0.74f, "-.74"}, {80.0f, "80"}, {72.4f, "72.4"}, {-1.23f, "-1.23"}};
    for (const auto& c : cases) EXPECT_EQ(pol_number_text(c.value), c.text) << c.value;
}

// Rows go out as their table texts read back; a run with no row keeps an earlier polar.
TEST_F(PolarTest, SalvaPolarWritesRowsAndKeepsAnEarlierFileForAnEmptyRun) {
    NombreGlider = "Kite";
    polar_view.List1 = {kPolarHeader, Formatea_Numero(72.4f, "##0.0") + "  " + Formatea_Numero(-0.74f, "###0.00"),
                        Formatea_Numero(80.0f, "##0.0") + "  " + Formatea_Numero(-1.23f, "###0.00")};
    ASSERT_TRUE(Salva_Polar(2));
    EXPECT_EQ(folder.read("Aircrafts/Polars/Kite.pol"), "72.4,-.74\r\n80,-1.23\r\n");
    polar_view.List1 = {kPolarHeader};
    EXPECT_FALSE(Salva_Polar(0));
    EXPECT_EQ(folder.read("Aircrafts/Polars/Kite.pol"), "72.4,-.74\r\n80,-1.23\r\n");
    NombreGlider = "Fresh";
    EXPECT_TRUE(Salva_Polar(0));
    EXPECT_EQ(folder.read("Aircrafts/Polars/Fresh.pol"), "");
}

// A rejected first pair is left out, not kept as a (0, 0) knot: the fit runs through the usable
// points only, and no sample of the curve or the table lies at zero airspeed.
TEST_F(PolarTest, PlaKeepsUsablePairsCompactedAndPlotsNoZeroKnot) {
    folder.write("Aircrafts/Polars/Kite.pla", "0,-0.5\r\n72,-0.7\r\n90,0.2\r\n100,-0.8\r\n130,-1.4\r\n160,-2.3\r\n");
    NombreGlider = "Kite";
    const PlaPoints p = Lee_Pla();
    ASSERT_EQ(p.speeds.size(), 4u);
    EXPECT_FLOAT_EQ(p.speeds[0], 72 / 3.6f);
    EXPECT_FLOAT_EQ(p.sinks[1], -0.8f);
    const PlaResult r = Pinta_Pla(p, 4, PenStyle::Dotted);
    ASSERT_EQ(polar_view.strokes.size(), 1u);
    for (const auto& [v, w] : polar_view.strokes[0].points) {
        EXPECT_GE(v, 72 / 3.6f - 1e-3f);
        EXPECT_LT(w, 0);
    }
    EXPECT_NEAR(r.min_sink, -0.7f, 0.05f);
    EXPECT_GT(r.best_v, 72 / 3.6f);
    EXPECT_GE(polar_view.List1.size(), 20u);
    EXPECT_EQ(polar_view.List1.front().substr(0, 5), Formatea_Numero(72.0f, "##0.0"));
}

TEST_F(PolarTest, TwoPointsGiveAStraightLine) {
    const PlaResult r = Pinta_Pla({{20, 30}, {-0.6f, -1.6f}}, 2, PenStyle::Dotted);
    ASSERT_FALSE(polar_view.strokes.empty());
    for (const auto& [v, w] : polar_view.strokes[0].points) EXPECT_NEAR(w, -0.6f - (v - 20) * 0.1f, 1e-3f);
    EXPECT_NEAR(r.min_sink, -0.6f, 1e-4f);
}

// The starter world's gliders swept with the flight model that flies their measured polars: each
// row's sink against the spline through the ".pla", a ".pol" the simulator reads back, and a stop.
class StarterSweepTest : public PolarTest {
protected:
    void SetUp() override {
        PolarTest::SetUp();
        folder.copy_world(VANT_STARTER_WORLD);
    }
    void choose(const std::string& name) {
        NombreGlider = name;
        reset_one_glider_world(name);
        ASSERT_TRUE(Glider_Tipo1(1, name));
        Define_Prestaciones(1);
        Inicia_Glider(1);
        DeltaT = 0.01f;
        MiAvion = 1;
    }
    // The choice as the designer keeps it, whether or not the definition reads.
    void choose_without_check(const std::string& name) {
        NombreGlider = name;
        Gliders[1].Planeador = name;
        Gliders[1].Tipo = 1;
    }
};

// Each row of the sweep against the natural spline through the ".pla" points, the reference the
// flight model flies within 3 % of; the rows below the polar's slowest point have none.
TEST_F(StarterSweepTest, SweepAgreesWithTheMeasuredPolar) {
    for (const std::string name : {"Trainer", "Club15", "Racer15"}) {
        SCOPED_TRACE(name);
        choose(name);
        ASSERT_GT(GliderTypes[1].NumPuntosPolar, 0);
        const PlaPoints pla = Lee_Pla();
        std::vector<flight::testing::PolarPointKmh> points;
        for (size_t k = 0; k < pla.speeds.size(); ++k) points.push_back({pla.speeds[k] * 3.6, pla.sinks[k]});
        const flight::testing::NaturalSpline spline(points);
        plot_speeds(true);
        ASSERT_GT(last_run_rows(), 3);
        double worst = 0;
        int compared = 0;
        for (int i = 1; i <= last_run_rows(); ++i) {
            const std::string& row = polar_view.List1[static_cast<size_t>(i)];
            const double kmh = std::strtod(row.substr(0, 5).c_str(), nullptr);
            const double w = std::strtod(row.substr(5, 9).c_str(), nullptr);
            if (kmh < spline.slowest() || kmh > spline.fastest()) continue;
            const double off = std::fabs(w / spline.sink(kmh) - 1);
            worst = std::max(worst, off);
            // Beyond the flight model's 3 %, the row's sink is printed to a hundredth of a m/s.
            EXPECT_LT(off, 0.03 + 0.005 / -w) << row;
            ++compared;
        }
        std::printf("sweep %s: %d rows, %d compared, worst sink difference %.1f %%\n", name.c_str(), last_run_rows(),
                    compared, worst * 100);
        EXPECT_GT(compared, 3);
        // The simulator's reader takes the written polar back.
        ASSERT_TRUE(folder.exists("Aircrafts/Polars/" + name + ".pol"));
        GliderTypes[1].Modelo = name + ".mod";
        Gliders[1].Planeador = name;
        EXPECT_TRUE(Lee_Def_Polar());
        EXPECT_EQ(NumPolar + 1, last_run_rows());
    }
}

// A type whose definition can no longer be read when the run starts is not flown: no rows, no
// ".pol" under its name.
TEST_F(StarterSweepTest, AnUnreadableDefinitionGetsNoPolar) {
    choose("Club15");
    folder.write("Aircrafts/Def/Club15.def", "\"Nothing.mod\",\"Std.pnl\",\"Cockpit.bmp\",\"Glass.bmp\",\"PanelStd.bmp\"\r\n");
    std::filesystem::remove_all(folder.root() / "xFiles" / "aircraft" / "Club15");
    ASSERT_FALSE(Glider_Tipo1(1, "Club15"));
    choose_without_check("Club15");
    plot_speeds(true);
    EXPECT_EQ(last_run_rows(), 0);
    EXPECT_TRUE(PolarEnCurso.empty());
    EXPECT_FALSE(folder.exists("Aircrafts/Polars/Club15.pol"));
}

TEST_F(StarterSweepTest, StopRequestEndsTheRunWithoutAPolarFile) {
    choose("Club15");
    int pumps = 0;
    set_event_pump_hook([&] {
        if (++pumps == 3) InterrumpePolar = true;
    });
    plot_speeds(true);
    set_event_pump_hook(nullptr);
    EXPECT_EQ(pumps, 3);
    EXPECT_TRUE(PolarEnCurso.empty());
    EXPECT_FALSE(folder.exists("Aircrafts/Polars/Club15.pol"));
}

}  // namespace
}  // namespace vant
