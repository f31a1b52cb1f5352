#include <cmath>
#include <cstdio>

#include "flight/tests/flight_fixture.h"
#include "testing/temp_program_folder.h"

namespace vant::flight::testing {
namespace {

class FlightModelTest : public FlightTest {};

// A measured polar of the fixture's 15 m glider (km/h, m/s).
constexpr float kPolar[][2] = {{70, -0.75f}, {80, -0.63f}, {90, -0.60f}, {100, -0.63f}, {120, -0.80f},
                               {140, -1.10f}, {160, -1.52f}, {180, -2.05f}, {200, -2.75f}};

float polar_sink(float speed_ms) {
    const float kmh = speed_ms * 3.6f;
    for (size_t i = 1; i < std::size(kPolar); ++i) {
        if (kmh <= kPolar[i][0]) {
            const float t = (kmh - kPolar[i - 1][0]) / (kPolar[i][0] - kPolar[i - 1][0]);
            return kPolar[i - 1][1] + t * (kPolar[i][1] - kPolar[i - 1][1]);
        }
    }
    return kPolar[std::size(kPolar) - 1][1];
}

struct SweepPoint {
    float airspeed = 0, sink = 0;
    bool settled = false;
};

// The glider designer's sweep at one trimmed speed: the start state, then passes of 0.01 s with
// the designer's elevator law until the glider settles.
SweepPoint sweep_at(float speed) {
    Inicia_Glider(1);
    Glider& g = Gliders[1];
    g.Profundidad = g.Alerones = g.Timon = 0;
    const float c = 0.5f / GliderTypes[1].FinezaMaxima;
    DeltaT = 0.01f;
    for (int pass = 0; pass < 3000; ++pass) {
        g.Profundidad = ((3 * g.Profundidad - 2 * (c + g.EjeFrontal.y)) / 5) * g.VelocidadCompensada / g.VelocidadAire;
        g.AnguloAtaqueFiltrado -= 0.01f * g.Aceleracion.y;
        g.Velocidad.y += 0.01f * g.Aceleracion.y;
        g.VelocidadCompensada = (1 - g.Profundidad / 2) * speed;
        g.EnPerdida = 0;
        g.AlturaSuelo = 99;
        AzarPaso = 0.5f;
        Modelo_Vuelo(1);
        if (std::fabs(g.Profundidad) > 1000) return {};
    }
    return {g.VelocidadAire, g.Velocidad.y, true};
}

// The step's lift curve is fixed by the reference speed, while its drag table gives each polar
// point's glide angle as an angle of attack: the swept curve meets the measured one around the
// reference speed (100 km/h here) and lies above it toward the slow end.
TEST_F(FlightModelTest, PolarSweepFollowsTheMeasuredPolarAroundTheReferenceSpeed) {
    vant::testing::TempProgramFolder folder;
    std::string pla;
    for (const auto& p : kPolar) pla += std::to_string(p[0]) + "," + std::to_string(p[1]) + "\r\n";
    folder.write("Aircrafts/Polars/Standard.pla", pla);
    Lee_Polar_Pla(1);
    ASSERT_GT(GliderTypes[1].NumPuntosPolar, 0);
    flat_grid(20, 0);
    one_airfield(5000, 5000, 0);
    for (float speed : {28.0f, 31.0f}) {
        const SweepPoint p = sweep_at(speed);
        ASSERT_TRUE(p.settled) << speed;
        EXPECT_NEAR(p.airspeed, speed, 0.5f);
        EXPECT_NEAR(p.sink / polar_sink(p.airspeed), 1, 0.07) << speed << " m/s: " << p.sink;
    }
    float last_sink = 0;
    for (float speed = 22; speed <= 52; speed += 3) {
        const SweepPoint p = sweep_at(speed);
        ASSERT_TRUE(p.settled) << speed;
        EXPECT_NEAR(p.sink / polar_sink(p.airspeed), 1, 0.35) << speed << " m/s: " << p.sink;
        if (speed > 28) {
            EXPECT_LT(p.sink, last_sink) << "sink grows with speed past the best glide";
        }
        last_sink = p.sink;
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

}  // namespace
}  // namespace vant::flight::testing
