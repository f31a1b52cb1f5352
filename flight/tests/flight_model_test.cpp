#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "flight/tests/flight_fixture.h"
#include "flight/tests/polar_fixture.h"
#include "testing/temp_program_folder.h"

namespace vant::flight::testing {
namespace {

class FlightModelTest : public FlightTest {};

// A measured polar of the fixture's 15 m glider (km/h, m/s).
const std::vector<PolarPointKmh> kPolar = {{70, -0.75}, {80, -0.63}, {90, -0.60}, {100, -0.63}, {120, -0.80},
                                           {140, -1.10}, {160, -1.52}, {180, -2.05}, {200, -2.75}};

// One row of the glider designer's polar table: airspeed and vertical speed, m/s.
struct PolarRow {
    float airspeed, sink;
};

// The glider designer's polar sweep of type 1 with full ballast, as the menu program runs it:
// target speeds from the stall speed up in steps of 0.3 m/s to 0.8 of the dive speed; each one
// from the start state, trimmed for a pass of 1000 steps of 0.01 s (a second pass when the sink
// is not yet the steady glide the formula drag gives), then accepted and tabulated by the
// designer's rules, about one row per 1 m/s of airspeed.
std::vector<PolarRow> designer_sweep() {
    const AircraftDef& t = GliderTypes[1];
    const float dive_speed = Factor_Clase(1);
    const float k = 0.5f / t.FinezaMaxima;
    const float vmin = (t.VelMinima < 12 || t.NumPuntosPolar > 0) ? t.VelMinima : 12.0f;
    DeltaT = 0.01f;
    Glider& g = Gliders[1];
    std::vector<PolarRow> rows;
    float stall_speed = 1e21f;
    for (float v = vmin; v <= 0.8f * dive_speed; v += 0.3f) {
        g.Tipo = 1;
        Inicia_Glider(1);
        g.Profundidad = g.Alerones = g.Timon = 0;
        bool runaway = false;
        for (int pass = 1; pass <= 2 && !runaway; ++pass) {
            for (int step = 0; step < 1000; ++step) {
                g.Profundidad = (3 * g.Profundidad - 2 * (k + g.EjeFrontal.y)) / 5 * g.VelocidadCompensada /
                                g.VelocidadAire;
                g.AnguloAtaqueFiltrado -= g.Aceleracion.y * 0.01f;
                g.Velocidad.y += g.Aceleracion.y * 0.01f;
                if (std::fabs(g.Profundidad) > 1000) {
                    runaway = true;
                    break;
                }
                g.VelocidadCompensada = (1 - g.Profundidad / 2) * v;
                g.EnPerdida = 0;
                g.AlturaSuelo = 99;
                AzarPaso = 0.5f;
                Modelo_Vuelo(1);
            }
            const float steady = Calcula_Resistencia(1) / Comprueba_Perdida(1) * g.VelocidadAire;
            if (std::fabs(steady + g.Velocidad.y) <= 0.01f) break;
        }
        if (runaway) continue;
        const float airspeed = g.VelocidadAire, sink = g.Velocidad.y;
        const float glide = -g.Velocidad.z / sink;
        if (sink < -5 && rows.size() > 2) break;
        if (!(std::fabs(g.VelocidadCompensada - airspeed) < 2 && glide > 10 && sink < 0)) continue;
        if (airspeed > 540) break;
        stall_speed = std::min(stall_speed, airspeed);
        const float n = static_cast<float>(rows.size());
        if (airspeed > std::floor(stall_speed) + n && std::floor(airspeed - stall_speed) != n)
            rows.push_back({airspeed, sink});
    }
    return rows;
}

constexpr double kDegToRad = 3.14159265 / 180;

// The steady glide of the designer's sweep at an airspeed, worked from the measured polar alone:
// the glider flies the polar's glide slope (the spline through its points), and the sweep's trim
// holds the elevator E = -0.5 / 42 - sin(pitch), whose drag factor 1 + 2 |E| steepens that slope.
// The pitch is the angle of attack less the incidence less the glide angle; the lift carries the
// weight at a = i (Vref / v)^2 cos(glide) / (1 - 1/42), i being the glide angle at 100 km/h (the
// smallest), with Vref 100 km/h.
float model_sink(const NaturalSpline& polar, float airspeed) {
    const double i = std::atan(0.63 / (100 / 3.6)) / kDegToRad, vref = 100 / 3.6;
    const double slope = -polar.sink(airspeed * 3.6) / airspeed;
    double glide = std::atan(slope);
    for (int pass = 0; pass < 30; ++pass) {
        const double a = i * (vref / airspeed) * (vref / airspeed) * std::cos(glide) / (1 - 1.0 / 42);
        const double e = -0.5 / 42 - std::sin((a - i) * kDegToRad - glide);
        glide = std::atan(slope * (1 + 2 * std::fabs(e)));
    }
    return static_cast<float>(-airspeed * std::sin(glide));
}

// The drag table makes the swept glider fly the measured polar; the sweep's trim adds its elevator
// to the drag, 2 % near the least sink and 11 % at 200 km/h. The swept rows follow that model
// within 3 % (the table's straight lines between the measured points), and their least sink
// is the measured one's, at 90 km/h.
TEST_F(FlightModelTest, PolarSweepFliesTheMeasuredPolar) {
    vant::testing::TempProgramFolder folder;
    write_pla(folder, "Standard", kPolar);
    Define_Prestaciones(1);
    ASSERT_EQ(GliderTypes[1].NumPuntosPolar, 8);
    flat_grid(20, 0);
    one_airfield(5000, 5000, 0);

    const NaturalSpline polar(kPolar);
    const std::vector<PolarRow> rows = designer_sweep();
    ASSERT_GE(rows.size(), 30u);
    size_t least_sink = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].sink > rows[least_sink].sink) least_sink = r;
    EXPECT_NEAR(rows[least_sink].airspeed * 3.6f, 90, 3.6f);
    for (size_t r = 0; r < rows.size(); ++r) {
        const PolarRow& row = rows[r];
        if (r > 0) {
            EXPECT_NEAR(row.airspeed - rows[r - 1].airspeed, 1, 0.3f) << "a row for about every 1 m/s";
            if (r <= least_sink) EXPECT_GT(row.sink, rows[r - 1].sink) << row.airspeed;
            else EXPECT_LT(row.sink, rows[r - 1].sink) << row.airspeed;
        }
        if (row.airspeed * 3.6f > 200) continue;   // past the last measured point
        EXPECT_NEAR(row.sink / model_sink(polar, row.airspeed), 1, 0.03) << row.airspeed << " m/s: " << row.sink;
    }
}

// A computer glider trimmed for 30 m/s, so that the pitch increment is the speed-seeking term
// (30 - v) / 36 x 0.02 x 4 less the gust of 0.01 when it applies.
TEST_F(FlightModelTest, GustAndPitchAroundTenMetresPerSecond) {
    Rafaga = 0.01f;
    struct Case { float v, pitch; };
    const Case cases[] = {{10, 20.0f / 36 * 0.08f}, {10.5f, 19.5f / 36 * 0.08f - 0.01f}, {9.99f, 0}};
    for (const Case& c : cases) {
        set_gliders(3);
        Glider& g = Gliders[2];
        g.Velocidad = {0, 0, c.v};
        g.VelocidadAire = c.v;
        Modelo_Vuelo(2);
        EXPECT_NEAR(g.IncrementoCabeceo, c.pitch, 1e-6) << c.v;
    }
}

TEST_F(FlightModelTest, WreckOnTheGroundLiesStill) {
    Glider& g = Gliders[2];
    g.EnTierra = -1;
    g.Estrellado = -1;
    g.Posicion = {10, 100, 20};
    g.PosicionAnterior = {0, 0, 0};
    Modelo_Vuelo(2);
    EXPECT_EQ(g.Posicion, (Vector3{10, 100, 20}));
    EXPECT_EQ(g.VelocidadEnviada, (Vector3{}));
    EXPECT_EQ(g.VelocidadAire, 0);
    EXPECT_EQ(g.EjeLateral, (Vector3{0, 1, 0}));
    EXPECT_EQ(g.PosicionAnterior, g.Posicion);
}

TEST_F(FlightModelTest, FallingWreckSinksTowardEightyMetresPerSecond) {
    Glider& g = Gliders[2];
    g.Estrellado = -1;
    g.Velocidad = {10, -20, 0};
    Modelo_Vuelo(2);
    EXPECT_NEAR(g.Velocidad.x, 10 / 1.02f, 1e-5);
    EXPECT_NEAR(g.Velocidad.y, (-20 - 1.6f) / 1.02f, 1e-5);
}

TEST_F(FlightModelTest, OwnGliderBreaksUpTenMetresPerSecondAboveTheFlapLimit) {
    // Never-exceed 75 m/s; flaps at -0.4 raise the limit to 81 m/s, the break-up to 91 m/s.
    struct Case { float v; bool breaks; };
    const Case cases[] = {{89, false}, {93, true}};
    for (const Case& c : cases) {
        set_gliders(3);
        recorded.sounds.clear();
        Glider& g = Gliders[1];
        g.Flaps = -0.4f;
        g.Velocidad = {0, 0, c.v};
        g.VelocidadAire = c.v;
        Modelo_Vuelo(1);
        EXPECT_EQ(g.Estrellado != 0, c.breaks) << c.v;
        EXPECT_EQ(recorded.played(kSoundCrash), c.breaks) << c.v;
    }
}

TEST_F(FlightModelTest, WindDriftGrowsFromTenToFiftyMetres) {
    struct Case { float agl, share; int16_t on_ground_after; };
    const Case cases[] = {{5, 0, -1}, {30, 0.5f, 0}, {80, 1, 0}};
    for (const Case& c : cases) {
        float x[2];
        for (int windy = 0; windy < 2; ++windy) {
            set_gliders(3);
            VientoX = windy ? 10.0f : 0.0f;
            Glider& g = Gliders[2];
            g.AlturaSuelo = c.agl;
            g.EnTierra = c.agl < 10 ? -1 : 0;
            Modelo_Vuelo(2);
            x[windy] = g.Posicion.x;
            EXPECT_EQ(g.EnTierra, c.on_ground_after) << c.agl;
        }
        EXPECT_NEAR(x[1] - x[0], 10 * 0.02f * c.share, 1e-4) << c.agl;
    }
}

TEST_F(FlightModelTest, FlowAlongTheUpAxisGivesAnAngleOf180) {
    Glider& g = Gliders[2];
    g.Velocidad = {0, -9, 0};
    g.VelocidadAire = 9;
    Modelo_Vuelo(2);
    // Lagged 0.1 s: (180 x 0.02 + 0) / 0.12 = 30, limited to 10 for a computer-flown glider.
    EXPECT_FLOAT_EQ(g.AnguloAtaque, 30 + 2.6f);
    EXPECT_FLOAT_EQ(g.AnguloAtaqueFiltrado, 10);
    EXPECT_EQ(g.DireccionSustentacion, (Vector3{0, 1, 0}));
}

TEST_F(FlightModelTest, TypeWithoutDataDoesNotPutNaNIntoTheWorld) {
    AircraftDef& t = GliderTypes[1];
    t.Masa = t.VelCrucero = t.VelMinima = 0;
    for (int pass = 0; pass < 50; ++pass) {
        Modelo_Vuelo(1);
        Modelo_Vuelo(2);
    }
    for (int16_t i = 1; i <= 2; ++i) {
        EXPECT_TRUE(std::isfinite(Gliders[i].Posicion.x + Gliders[i].Posicion.y + Gliders[i].Posicion.z)) << i;
        EXPECT_TRUE(std::isfinite(Gliders[i].EjeFrontal.x + Gliders[i].EjeVertical.y)) << i;
    }
}

// The variometer of a step (time constant 1 s): (dh + previous + E) / 1.02 with
// dh the height change over the airspeed factor and E = (v1^2 - v0^2) / 19.6 the energy term,
// which counts on the winch but not on aerotow.
TEST_F(FlightModelTest, AerotowVariometerHasNoTotalEnergyTerm) {
    for (int aerotow = 0; aerotow < 2; ++aerotow) {
        set_gliders(3);
        one_airfield(0, 0, 0);
        Glider& g = Gliders[2];
        if (aerotow) {
            g.Remolcador = 3;
            Gliders[3].Remolcado = 2;
            Gliders[3].Posicion = {g.Posicion.x, g.Posicion.y + 10, g.Posicion.z + 60};
            Gliders[3].VelocidadAire = 30;
        } else {
            g.Remolcador = -1;
            Bases[0].winch_position = {g.Posicion.x, 0, g.Posicion.z + 2000};
        }
        Modelo_Vuelo(2);   // the airspeed of a step is read before its forces act
        const float y0 = g.Posicion.y, v0 = g.VelocidadAire, before = g.Variometro;
        const float f = std::pow(288 / (288 - 0.0065f * y0), 2.6275f);
        Modelo_Vuelo(2);
        const float dh = (g.Posicion.y - y0) / f;
        const float e = (g.VelocidadAire * g.VelocidadAire - v0 * v0) / 19.6f;
        const float want = aerotow ? (dh + before) / 1.02f : (dh + before + e) / 1.02f;
        EXPECT_NEAR(g.Variometro, want, 1e-4) << (aerotow ? "aerotow" : "winch");
        EXPECT_GT(std::fabs(e), 1e-3f) << "the step changed the airspeed";
    }
}

TEST_F(FlightModelTest, TowPlaneRollsAlongTheLaunchDirection) {
    one_airfield(0, 0, 0);
    Bases[0].launch_direction = {1, 0, 0};
    Glider& tow = Gliders[3];
    tow.Remolcado = 2;
    Gliders[2].Remolcador = 3;
    tow.AlturaSuelo = 2;
    tow.EnTierra = -1;
    tow.EjeLateral = {0.9950372f, 0.0995037f, 0};
    tow.EjeVertical = {-0.0995037f, 0.9950372f, 0};
    Modelo_Vuelo(3);
    // The nose's x moves 0.02 / 1.02 of the way toward east before the step's own turns.
    EXPECT_GT(tow.EjeFrontal.x, 0.0f);
    EXPECT_NEAR(tow.EjeLateral.y, 0, 0.02f) << "wings held level on the roll";
}

// With the lift slopes a derivation gives this type (K0 = 13 m g / (Vref^2 i S) = 2.88 per
// degree), a computer glider trimmed for 30 m/s keeps that speed and glides on for a minute.
TEST_F(FlightModelTest, ComputerGliderHoldsItsTrimmedSpeed) {
    GliderTypes[1].PendienteSust = {2.88f, 2.016f, 1.728f, 1.44f, -0.864f};
    GliderTypes[1].ResistenciaBase = (2.88f - 2.6f) / 42;
    Glider& g = Gliders[2];
    const float y0 = g.Posicion.y;
    for (int pass = 0; pass < 3000; ++pass) Modelo_Vuelo(2);
    EXPECT_NEAR(g.VelocidadAire, 30, 1.5f);
    EXPECT_EQ(g.Estrellado, 0);
    const float sink = (y0 - g.Posicion.y) / 60;
    EXPECT_GT(sink, 0.2f);
    EXPECT_LT(sink, 2.0f);
    EXPECT_NEAR(g.EjeLateral.y, 0, 0.01f) << "wings stay level";
    EXPECT_NEAR(g.EjeFrontal.x, 0, 0.01f) << "heading stays north";
}

// The own glider in the speed hold, the pilot's hands off, trimmed 5 m/s slower than it flies
// (with the lift slopes of the computer glider's test above): at 50 and at the slowest 16 passes
// a second it comes to the trimmed speed within a minute and stays there, neither porpoising nor
// diving.
TEST_F(FlightModelTest, OwnGliderInTheSpeedHoldSettlesAtItsTrimmedSpeedAtAnyStep) {
    GliderTypes[1].PendienteSust = {2.88f, 2.016f, 1.728f, 1.44f, -0.864f};
    GliderTypes[1].ResistenciaBase = (2.88f - 2.6f) / 42;
    for (const float step : {0.02f, 0.06f}) {
        SCOPED_TRACE(step);
        reset_flight_model_state();
        set_gliders(1);
        Glider& g = Gliders[1];
        g.CabeceoAutomatico = -1;
        g.VelocidadCompensada = 25;
        DeltaT = step;
        float least = 1e9f, most = -1e9f;
        for (float t = 0; t < 180 && g.Estrellado == 0; t += step) {
            Modelo_Vuelo(1);
            if (t < 60) continue;
            least = std::min(least, g.VelocidadAire);
            most = std::max(most, g.VelocidadAire);
        }
        EXPECT_EQ(g.Estrellado, 0);
        EXPECT_GT(least, 24);
        EXPECT_LT(most, 26);
    }
}

TEST_F(FlightModelTest, StallBuffetsTheOwnGlidersJoystick) {
    force_feedback_available = -1;
    Glider& g = Gliders[1];
    g.Velocidad = {0, 0, 21};
    g.VelocidadAire = 21;
    Modelo_Vuelo(1);
    ASSERT_EQ(recorded.effects.size(), 1u);
    EXPECT_EQ(recorded.effects[0].magnitude, 730);
    EXPECT_EQ(recorded.effects[0].period, 53100);
    Modelo_Vuelo(2);
    EXPECT_EQ(recorded.effects.size(), 1u) << "only the own glider";
}

// A keyboard pilot's speed hold rounds the glider out and holds it off toward its least speed.
// Over level ground it touches down softly; over ground falling away as fast as it sinks the
// wheel's height never shrinks, and the hold-off raised the nose on and on: the glider floated
// far below the least speed it can fly at. It holds off toward that speed, not past it.
TEST_F(FlightModelTest, TheKeyboardHoldOffNeverFloatsBelowTheLeastSpeed) {
    GliderTypes[1].PendienteSust = {2.88f, 2.016f, 1.728f, 1.44f, -0.864f};
    GliderTypes[1].ResistenciaBase = (2.88f - 2.6f) / 42;
    const AircraftDef& t = GliderTypes[1];
    for (const bool falling : {false, true}) {
        SCOPED_TRACE(falling ? "falling ground" : "level ground");
        reset_flight_model_state();
        set_gliders(1);
        Glider& g = Gliders[1];
        g.CabeceoAutomatico = -1;
        g.VelocidadCompensada = 1.3f * t.VelMinima;
        g.Posicion.y = 3 - t.AlturaRueda;   // the wheel 3 m up
        g.NormalSuelo = {0, 1, 0};
        DeltaT = 0.02f;
        float least = 1e9f, sink = 0;
        for (float time = 0; time < 120 && g.EnTierra == 0; time += DeltaT) {
            g.AlturaSuelo = falling ? std::max(g.Posicion.y, 0.3f - t.AlturaRueda) : g.Posicion.y;
            sink = -g.Velocidad.y;
            Modelo_Vuelo(1);
            g.AlturaSuelo = falling ? std::max(g.Posicion.y, 0.3f - t.AlturaRueda) : g.Posicion.y;
            if (!falling && g.AlturaSuelo < 10) Contacto_Suelo(1);
            if (g.EnTierra == 0) least = std::min(least, g.VelocidadAire);
        }
        EXPECT_EQ(g.Estrellado, 0);
        EXPECT_GT(least, 0.95f * t.VelMinima);
        if (!falling) {
            EXPECT_NE(g.EnTierra, 0) << "never touched down";
            EXPECT_LT(sink, 1.5f);
        }
    }
}

}  // namespace
}  // namespace vant::flight::testing
