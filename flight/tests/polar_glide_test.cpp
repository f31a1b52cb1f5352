// A glider type flies the polar it was given: steady glides of the flight-model step against the
// ".pla" it was read from, and the flight computer's best glide against the flown one.
#include <cmath>
#include <string>
#include <vector>

#include "flight/tests/flight_fixture.h"
#include "flight/tests/polar_fixture.h"

namespace vant::flight::testing {
namespace {

struct GliderCase {
    std::string name;
    double half_span_m, mass_kg, water_kg, area_m2, glide_ratio;
    std::vector<PolarPointKmh> polar;
};

std::vector<double> speeds_from(double first_kmh, double step_kmh, int count) {
    std::vector<double> speeds;
    for (int k = 0; k < count; ++k) speeds.push_back(first_kmh + step_kmh * k);
    return speeds;
}

GliderCase parabolic_case(const std::string& name, double span, double mass, double water, double area,
                          double cd0, double e, const std::vector<double>& speeds) {
    return {name, span / 2, mass, water, area, parabolic_best_glide(span, area, cd0, e),
            parabolic_polar(span, mass, area, cd0, e, speeds)};
}

// Class-typical figures, none of them a real type's: a standard-class glider in 14 points (150 kg
// of its mass water), a two-seat trainer in 11, a short polar of 5; the starter world's three
// gliders in 9 rows each; and the measured polars of the other tests, as hand-written fixtures.
std::vector<GliderCase> polar_cases() {
    return {
        parabolic_case("Standard", 15, 525, 150, 10.5, 0.0104, 0.90, speeds_from(75, 10, 14)),
        parabolic_case("TwoSeater", 18, 620, 0, 16.2, 0.0130, 0.87, speeds_from(75, 12, 11)),
        parabolic_case("Short", 15, 360, 0, 10.5, 0.0112, 0.88, {80, 100, 125, 150, 180}),
        parabolic_case("Trainer", 17, 560, 0, 17.8, 0.0140, 0.85, speeds_from(75, 15, 9)),
        parabolic_case("Club15", 15, 330, 0, 10.5, 0.0108, 0.90, speeds_from(75, 15, 9)),
        parabolic_case("Racer15", 15, 500, 100, 10.0, 0.0098, 0.92, speeds_from(90, 15, 9)),
        {"Fixture", 7.5, 450, 0, 10.5, 42,
         {{70, -0.75}, {80, -0.63}, {90, -0.60}, {100, -0.63}, {120, -0.80}, {140, -1.10}, {160, -1.52},
          {180, -2.05}, {200, -2.75}}},
        {"Kite", 7.5, 300, 0, 10, 38, {{60, -1.30}, {70, -1.10}, {80, -1.15}, {100, -1.60}, {130, -2.60}}},
    };
}

struct Glide {
    double kmh, sink;
    bool settled;
};

class PolarGlideTest : public FlightTest {
protected:
    // Type 1 from its figures and its .pla, as the session start-up derives it.
    void load_type(const GliderCase& c) {
        write_pla(folder, c.name, c.polar);
        AircraftDef& t = GliderTypes[1];
        t.Nombre = c.name;
        t.Masa = static_cast<float>(c.mass_kg);
        t.CapacidadAgua = static_cast<float>(c.water_kg);
        t.Superficie = static_cast<float>(c.area_m2);
        t.FinezaMaxima = static_cast<float>(c.glide_ratio);
        t.SemiEnvergadura = static_cast<float>(c.half_span_m);
        Define_Prestaciones(1);
        ASSERT_EQ(t.Masa, static_cast<float>(c.mass_kg)) << "the derivation must not change the mass";
        ASSERT_GT(t.NumPuntosPolar, 0);
    }

    // Computer-flown glider 2 with full water, wings level and the controls neutral, holding a
    // speed by its trimmed speed alone, for 40 s of 0.02 s steps. The speed hold turns the nose
    // at a rate set by the speed error and so swings about the speed for minutes; the pilot damps
    // it through the trimmed speed with 3 s of the speed's rate of change, a term that is 0 in the
    // steady glide.
    Glide fly_steady(double kmh) {
        Glider& g = Gliders[2];
        const float v = static_cast<float>(kmh / 3.6);
        g.Lastre = GliderTypes[1].CapacidadAgua;
        g.Combustible = GliderTypes[1].CapacidadCombustible;
        g.EjeFrontal = {0, 0, 1};
        g.EjeVertical = {0, 1, 0};
        g.EjeLateral = {1, 0, 0};
        g.Velocidad = {0, 0, v};
        g.VelocidadAire = v;
        g.Aceleracion = {};
        g.AnguloAtaqueFiltrado = 0;
        g.Profundidad = g.Alerones = g.Timon = g.Aerofrenos = g.Flaps = 0;
        DeltaT = 0.02f;
        Rafaga = 0;
        float previous = v, sink_before = 0;
        for (int step = 1; step <= 2000; ++step) {
            g.VelocidadCompensada = v - 3 * (g.VelocidadAire - previous) / DeltaT;
            previous = g.VelocidadAire;
            Modelo_Vuelo(2);
            g.Posicion.y = 1000;
            if (step == 1750) sink_before = g.Velocidad.y;
        }
        return {g.VelocidadAire * 3.6, g.Velocidad.y, std::fabs(g.Velocidad.y - sink_before) < 1e-3};
    }

    vant::testing::TempProgramFolder folder;
};

// At full ballast, every point of a polar the drag table holds whole is flown within 1 %, and
// every 5 km/h over the whole range the flown sink is within 3 % of the natural spline through
// the points.
TEST_F(PolarGlideTest, SteadyGlideSinksAsThePolar) {
    for (const GliderCase& c : polar_cases()) {
        SCOPED_TRACE(c.name);
        load_type(c);
        if (c.polar.size() <= 9) {
            for (const PolarPointKmh& p : c.polar) {
                const Glide flown = fly_steady(p.kmh);
                EXPECT_TRUE(flown.settled) << p.kmh << " km/h";
                EXPECT_NEAR(flown.kmh, p.kmh, 0.05);
                EXPECT_NEAR(flown.sink / p.sink, 1, 0.01) << p.kmh << " km/h: " << flown.sink << " for " << p.sink;
            }
        }
        const NaturalSpline spline(c.polar);
        for (double kmh = spline.slowest(); kmh <= spline.fastest(); kmh += 5) {
            const Glide flown = fly_steady(kmh);
            EXPECT_TRUE(flown.settled) << kmh << " km/h";
            const double want = spline.sink(flown.kmh);
            EXPECT_NEAR(flown.sink / want, 1, 0.03) << kmh << " km/h: " << flown.sink << " for " << want;
        }
    }
}

// The flight computer's best glide, the best sample of the own type's polar spline, against the
// glider flown every 1 km/h over 20 % either side of it: the speed and the glide ratio of the
// best flown glide are within 2 % of the computer's. Between two entries of its drag table the
// glider flies a little above the polar, so its best glide is an entry: the table must hold the
// polar's best glide, and the computer must name it closer than its samples lie apart.
TEST_F(PolarGlideTest, FlightComputerBestGlideIsTheFlownOne) {
    for (const GliderCase& c : polar_cases()) {
        SCOPED_TRACE(c.name);
        load_type(c);
        MiAvion = 1;
        ASSERT_TRUE(Lee_Pla_Spline());
        const auto ratio_of = [](const PolarPoint& p) { return p.speed_kmh / 3.6 / -p.sink_ms; };
        int best = 0;
        for (int j = 1; j <= NumPolar; ++j)
            if (ratio_of(PolarSpline[j]) > ratio_of(PolarSpline[best])) best = j;
        const double computer_kmh = PolarSpline[best].speed_kmh, computer_ratio = ratio_of(PolarSpline[best]);
        EXPECT_EQ(HundimientoMejorPlaneo, PolarSpline[best].sink_ms);

        double flown_best = 0, flown_best_kmh = 0;
        for (double kmh = 0.8 * computer_kmh; kmh <= 1.2 * computer_kmh; kmh += 1) {
            const Glide g = fly_steady(kmh);
            const double r = g.kmh / 3.6 / -g.sink;
            if (r > flown_best) {
                flown_best = r;
                flown_best_kmh = g.kmh;
            }
        }
        EXPECT_NEAR(computer_ratio / flown_best, 1, 0.02) << computer_ratio << ", flown " << flown_best;
        EXPECT_NEAR(computer_kmh / flown_best_kmh, 1, 0.02) << computer_kmh << " km/h, flown " << flown_best_kmh;
    }
}

}  // namespace
}  // namespace vant::flight::testing
