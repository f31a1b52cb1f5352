#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "netlink/tests/netlink_fixture.h"
#include "platform/ui/ui.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant::netlink_testing {
namespace {

using link::Datos_B;
using link::LongDatosB;
using link::LongDatosBCorto;

std::vector<uint8_t> hex(const std::string& text) {
    std::istringstream in(text);
    std::vector<uint8_t> out;
    std::string byte;
    while (in >> byte) out.push_back(static_cast<uint8_t>(std::stoi(byte, nullptr, 16)));
    return out;
}

class StateBlockTest : public NetlinkTest {
protected:
    static int16_t get_int16_at(int at) { return static_cast<int16_t>(Datos_B[at] | (Datos_B[at + 1] << 8)); }
    static void put_single_at(int at, float v) { std::memcpy(&Datos_B[at], &v, 4); }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

size_t lines_of(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(StateBlockTest, ShortBlockMatchesTheHandBuiltLayout) {
    ModoRed = 2;
    Glider& g = Gliders[1];
    g.Posicion = {1.5f, 2.0f, -3.0f};
    g.VelocidadEnviada = {0.25f, 0.75f, -1.0f};
    g.EjeFrontal = {1, 0, 0};
    g.EjeVertical = {0, 1, 0};
    g.Lastre = 125;
    g.Aerofrenos = 0.5f;
    g.Flaps = -0.1f;
    DerivaNubesX = 1.0f;
    DerivaNubesZ = -2.0f;
    g.PuntoTarea = -10;
    g.PuntoTareaGuardado = 1;
    g.Contacto = -1;
    g.EnTierra = -1;
    g.Piloto = "Ann";
    g.Vueltas = 3;
    g.Danos = 5;
    g.Velocidad = {0.25f, 0.75f, 12.34f};
    g.Planeador = "LS4";
    Datos_B.fill(0xEE);

    Prepara_Datos_B(1);

    // Written out by hand from the wire layout: IEEE singles little-endian, Int16 x10 and x1000
    // rounded half to even, +128 bytes, blank-padded texts; EE marks bytes never written.
    const std::vector<uint8_t> expected = hex(
        "01 EE EE EE  00 00 C0 3F  00 00 00 40  00 00 40 C0  02 00 08 00 F6 FF"
        " E8 03 00 00 00 00  00 00 E8 03 00 00  0C B2 76  00 00 80 3F  00 00 00 C0  01"
        " EE EE EE EE EE EE EE EE EE  76 81  04 01 00 00"
        " 41 6E 6E 20 20 20 20 20 20 20 20 20  03 05  02 00 08 00 7B 00"
        " 4C 53 34 20 20 20 20 20 20 20");
    ASSERT_EQ(expected.size(), 91u);
    EXPECT_EQ(std::vector<uint8_t>(Datos_B.begin() + 1, Datos_B.begin() + 92), expected);
    for (int k = 92; k <= 131; ++k) EXPECT_EQ(Datos_B[k], 0xEE) << "byte " << k;
}

TEST_F(StateBlockTest, HumanPackingLeavesTheComputerPilotBytesOfThePreviousOne) {
    ModoRed = 1;
    Gliders[2].Remolcador = 0;
    Gliders[2].Remolcado = 0;
    Prepara_Datos_B(2);
    EXPECT_EQ(Datos_B[128], 128);   // no tug: +128
    EXPECT_EQ(Datos_B[129], 0);     // no towed glider: no shift
    EXPECT_EQ(Datos_B[101], 128);
    std::vector<uint8_t> tail(Datos_B.begin() + 92, Datos_B.end());
    Prepara_Datos_B(1);
    EXPECT_EQ(std::vector<uint8_t>(Datos_B.begin() + 92, Datos_B.end()), tail);
}

TEST_F(StateBlockTest, HostMarksOnlyItsOwnGliderAndNeverBitTwo) {
    ModoRed = 1;
    auto flags = [] { uint32_t f; std::memcpy(&f, &Datos_B[58], 4); return f; };
    Prepara_Datos_B(1);
    EXPECT_TRUE(flags() & kFlagHostGlider);
    Prepara_Datos_B(2);
    EXPECT_FALSE(flags() & kFlagHostGlider);
    ModoRed = 2;
    SinJugadores = true;
    Prepara_Datos_B(1);
    EXPECT_FALSE(flags() & (kFlagHostGlider | kFlagNoComputers | 0x2));
}

TEST_F(StateBlockTest, RunawayValuesAreResetInTheRecord) {
    Bases.redim(0);
    Bases[0].position = {10, 200, 20};
    Gliders[1].Base = 0;
    Gliders[1].Posicion = {5, 1000001, 5};
    Gliders[1].VelocidadEnviada = {2300, 0, -5000};
    Prepara_Datos_B(1);
    EXPECT_EQ(Gliders[1].Posicion, (Vector3{10, 800, 20}));
    EXPECT_EQ(Gliders[1].VelocidadEnviada, (Vector3{1, 0, 1}));

    Gliders[1].Posicion = {5, 1000000, 5};
    Prepara_Datos_B(1);
    EXPECT_EQ(Gliders[1].Posicion, (Vector3{5, 1000000, 5}));
}

TEST_F(StateBlockTest, LongNamesAreCutAndEmptyOnesBlank) {
    Gliders[1].Piloto = "Fifteen chars!!";
    Gliders[1].Planeador = "";
    Prepara_Datos_B(1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&Datos_B[62]), 12), "Fifteen char");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&Datos_B[82]), 10), std::string(10, ' '));
}

TEST_F(StateBlockTest, ComputerGliderRoundTripsToAClient) {
    ModoRed = 1;
    Glider& g = Gliders[3];
    g.Posicion = {1234.5f, 678.25f, -910.75f};
    g.VelocidadEnviada = {10.5f, -0.5f, 22};
    g.Velocidad = {12, -1, 25};
    g.EjeFrontal = {0.6f, 0, 0.8f};
    g.EjeVertical = {0, 1, 0};
    g.Lastre = 80;
    g.Aerofrenos = 0.25f;
    g.Flaps = 0.1f;
    g.Piloto = "Robot";
    g.PuntoTarea = 2;
    g.PuntoTareaGuardado = 1;
    g.Objetivo = {1, 2, 3};
    g.FinRecorrido = {4, 5};
    g.VelocidadObjetivo = 27.5f;
    g.CuentaTermicas = -2;
    g.Aceleracion = {1.5f, -2.5f, 0.5f};
    Prepara_Datos_B(3);
    const auto block = Datos_B;

    // The client's copy of glider 3 is elsewhere and far from its viewer, so it snaps.
    ModoRed = 2;
    set_gliders(4);
    Gliders[3].DistanciaCamara = 1000;
    Gliders[3].PuntoTarea = 2;   // already started, so the relayed start time stands
    Datos_B = block;
    Escribe_Datos_B(LongDatosB, time_serial(11, 0, 0));

    const Glider& r = Gliders[3];
    EXPECT_EQ(r.Posicion, (Vector3{1234.5f, 678.25f, -910.75f}));
    EXPECT_EQ(r.remote_vector_1, r.Posicion);
    EXPECT_NEAR(r.EjeFrontal.x, 0.6f, 1e-6);
    EXPECT_NEAR(r.EjeFrontal.z, 0.8f, 1e-6);
    EXPECT_NEAR(r.VelocidadEnviada.x, 10.5f, 1e-5);
    EXPECT_EQ(r.Lastre, 80);
    EXPECT_NEAR(r.Aerofrenos, 0.25f, 1e-6);
    EXPECT_EQ(r.Piloto, "Robot");
    EXPECT_EQ(r.PuntoTarea, 2);
    EXPECT_EQ(r.Objetivo, (Vector3{1, 2, 3}));
    EXPECT_EQ(r.FinRecorrido, (std::array<float, 2>{4, 5}));
    EXPECT_NEAR(r.VelocidadObjetivo, 27.5f, 1e-6);
    EXPECT_EQ(r.CuentaTermicas, -2);
    EXPECT_NEAR(r.Aceleracion.y, -2.5f, 1e-6);
    EXPECT_TRUE(r.ActualizadoRed);
    EXPECT_NE(r.PorOrdenador, 0);
    EXPECT_DOUBLE_EQ(r.HoraSalida, std::floor(FechaVuelo) + time_serial(11, 0, 0));
}

// A block whose name fields hold bytes that draw nothing still moves its glider; the names keep
// only what can be shown.
TEST_F(StateBlockTest, ControlBytesInABlocksNamesAreLeftOut) {
    ModoRed = 1;
    Gliders[3].Piloto = "Ro\x1B" "b\x01ot";
    Gliders[3].Posicion = {1234, 678, -910};
    Prepara_Datos_B(3);
    const auto block = Datos_B;
    ModoRed = 2;
    set_gliders(4);
    Gliders[3].DistanciaCamara = 1000;
    Datos_B = block;
    Escribe_Datos_B(LongDatosB, time_serial(11, 0, 0));
    EXPECT_EQ(Gliders[3].Piloto, "Robot");
    EXPECT_EQ(Gliders[3].Posicion, (Vector3{1234, 678, -910}));
}

// A client's own glider leaves automatic flight only when the host's first block about it says a
// player flies it; the pilot is then handed the controls, once.
TEST_F(StateBlockTest, AClientsOwnGliderIsHandedBackOnlyByTheHostsPlacingBlock) {
    struct Case { const char* what; int16_t automatic; bool host_computer_flown; int16_t placed; int calls; int16_t after; };
    const Case cases[] = {{"automatic, a player on it at the host", -1, false, 0, 1, 0},
                          {"automatic, the host's computer flies it", -1, true, 0, 0, -1},
                          {"flown by the pilot already", 0, false, 0, 0, 0},
                          {"placed by an earlier block", -1, false, -1, 0, -1}};
    for (const Case& c : cases) {
        SetUp();
        ModoRed = 2;
        Glider& own = Gliders[1];
        own.PorOrdenador = c.host_computer_flown ? -1 : 0;
        own.ActualizadoRed = -1;   // the host's record has heard from the client
        Prepara_Datos_B(1);
        own.PorOrdenador = c.automatic;
        own.ActualizadoRed = c.placed;
        int calls = 0;
        link_hooks.own_glider_handed_back = [&] { ++calls; };
        Escribe_Datos_B(c.host_computer_flown ? LongDatosB : LongDatosBCorto, 0);
        link_hooks.own_glider_handed_back = nullptr;
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(own.PorOrdenador, c.after) << c.what;
    }
}

TEST_F(StateBlockTest, UntrustedBlocksTouchNothingOrOnlyTheMark) {
    ModoRed = 1;
    Prepara_Datos_B(2);
    const Glider before = Gliders[2];
    Datos_B[1] = 0;
    Escribe_Datos_B(LongDatosBCorto, 0);
    EXPECT_EQ(Gliders[2], before);

    // A human glider whose sender has not heard the session yet: only the mark.
    Gliders[2].PorOrdenador = 0;
    Prepara_Datos_B(2);
    Datos_B[5] ^= 0x40;   // a different position
    Gliders[2].ActualizadoRed = 0;
    Escribe_Datos_B(LongDatosBCorto, 0);
    EXPECT_TRUE(Gliders[2].ActualizadoRed);
    EXPECT_EQ(Gliders[2].Posicion, before.Posicion);

    // Tow indexes that name no glider do not reach outside the table.
    Gliders[2].PorOrdenador = -1;
    Prepara_Datos_B(2);
    Datos_B[128] = 200;
    Datos_B[129] = 250;
    Escribe_Datos_B(LongDatosB, 0);
    EXPECT_EQ(Gliders[2].Remolcador, 0);
    EXPECT_EQ(Gliders[2].Remolcado, 0);
}

// A player's block as a peer might send it: each velocity component at 3000 m/s, the engine flag
// set, and its glider far from where the receiver has it. The velocity eases half way with a 1 s
// step, to (1500, 1500, 1500), and is then held to 1500 m/s along the forward axis; the running
// engine gets 0.7 of the density ratio at 1000 m, ((288 - 6.5) / 288)^1.31 x 0.7 = 0.6794; and
// the viewed glider's jump is announced so that the camera and the ground follow it.
TEST_F(StateBlockTest, ReceivedPlayerStateIsHeldToSaneSpeedRunsItsEngineAndAnnouncesASnap) {
    ModoRed = 1;
    Glider& g = Gliders[2];
    g.PorOrdenador = 0;
    g.ActualizadoRed = -1;
    g.EstadoMotor = 2;
    g.ClaseMotor = 1;
    g.Posicion = {0, 1000, 0};
    g.EjeFrontal = {0, 0, 1};
    g.EjeVertical = {0, 1, 0};
    Prepara_Datos_B(2);
    for (int at : {76, 78, 80}) {
        const int16_t v = 30000;
        std::memcpy(&Datos_B[at], &v, 2);
    }
    g.EstadoMotor = 0;
    g.FuerzaMotor = 0;
    g.Velocidad = {};
    g.Posicion = {5000, 1000, 0};
    g.remote_vector_1 = g.Posicion;
    g.DistanciaCamara = 1000;
    std::vector<int16_t> snapped;
    link_hooks.glider_snapped = [&](int16_t i) { snapped.push_back(i); };
    DeltaT = 1;
    Escribe_Datos_B(LongDatosB, 0);
    link_hooks.glider_snapped = nullptr;

    const Vector3& v = g.Velocidad;
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1500, 0.5);
    EXPECT_NEAR(v.z, 1500, 0.5);
    EXPECT_EQ(g.EstadoMotor, 2);
    EXPECT_NEAR(g.FuerzaMotor, 0.6794f, 1e-3);
    EXPECT_EQ(g.Posicion, (Vector3{0, 1000, 0}));
    EXPECT_EQ(snapped, std::vector<int16_t>{2});
}

// A player's crash is his own program's to say: his blocks carry it in their damage byte (0x80)
// beside his damage bits, and a program that receives them shows his glider crashed while they do,
// on any line of a long list, and whole once they no longer do (he relaunched); the bit is no
// damage of the glider. A computer glider's blocks carry none: each program judges its landings.
TEST_F(StateBlockTest, APlayersCrashTravelsWithHisBlocks) {
    set_gliders(100);
    struct Case { const char* what; int16_t glider; int16_t computer; int16_t crashed, damage; uint8_t byte75; };
    const Case cases[] = {
        {"a player crashed", 2, 0, -1, 1, 0x81},
        {"a player on line 90 crashed", 90, 0, -1, 0, 0x80},
        {"a player whole again", 2, 0, 0, 0, 0x00},
        {"a computer glider crashed", 3, -1, -1, 4, 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Glider& g = Gliders[c.glider];
        g.PorOrdenador = c.computer;
        g.ActualizadoRed = -1;
        g.Estrellado = c.crashed;
        g.Danos = c.damage;
        ModoRed = 1;
        Prepara_Datos_B(c.glider);
        EXPECT_EQ(Datos_B[75], c.byte75);
        // A client's record of it, shown the other way before the block.
        ModoRed = 2;
        const int16_t shown = c.crashed != 0 ? 0 : -1;
        g.Estrellado = shown;
        Escribe_Datos_B(c.computer != 0 ? LongDatosB : LongDatosBCorto, 0);
        EXPECT_EQ(g.Estrellado, c.computer != 0 ? shown : c.crashed);
        if (c.glider < 64) {
            EXPECT_EQ(g.Danos, c.damage);
        }
    }
    // The own glider of a client that hears its crash relayed back takes no damage from it.
    Glider& own = Gliders[1];
    own.ActualizadoRed = -1;
    own.Estrellado = -1;
    own.Danos = 1;
    ModoRed = 1;
    Prepara_Datos_B(1);
    ASSERT_EQ(Datos_B[75], 0x81);
    ModoRed = 2;
    own.Danos = 0;
    Escribe_Datos_B(LongDatosBCorto, 0);
    EXPECT_EQ(own.Danos, 1);
    EXPECT_EQ(own.Estrellado, -1);
}

// A client's lag is how many seconds of flight it has stepped fewer than its host: the blocks of
// the host's glider carry the host's clock, and a client whose clock goes 1 s while the host's goes
// 1.2 s is 0.2 s further behind at each; one that goes faster catches up. The blocks that waited in
// the link while the client started its flight (after the session data) set its clock and say
// nothing, nor does one that sets it anew, one read in a pause, or a computer glider's copy however
// far behind; once no block says anything, the lag goes back to 0. Fed by copies of computer
// gliders that the client's own start had placed, and measured from where the last snap put a
// copy, it stood at 7 s for a whole session.
TEST_F(StateBlockTest, AClientsLagIsHowFarItsClockFallsBehindItsHostsClock) {
    // The host's own glider, as the host packs it, is line 1; the client flies line 2, so that the
    // host's glider stands at the client's element 2.
    ModoRed = 1;
    Gliders[1].ActualizadoRed = -1;
    Prepara_Datos_B(1);
    const std::array<uint8_t, LongDatosB + 1> hosts_block = Datos_B;
    Gliders[1].Slot = 2;
    Gliders[2].Slot = 1;
    Gliders[2].PorOrdenador = 0;
    ModoRed = 2;
    const double day = date_serial(2026, 6, 1);
    double host_s = 12 * 3600.0;
    FechaVuelo = day + host_s / 86400;   // as the session data set it
    forget_host_clock();
    // The client's clock goes on by client_s, its host's by host_s; then a block of the host's
    // glider is read, and the link is read to its end unless more wait.
    const auto goes_on = [&](double client_s, double host_go_s, bool more_wait = false) {
        FechaVuelo += client_s / 86400;
        host_s += host_go_s;
        NowMs += static_cast<uint32_t>(client_s * 1000);
        Datos_B = hosts_block;
        Escribe_Datos_B(LongDatosBCorto, host_s / 86400);
        if (!more_wait) link_read_to_its_end();
        settle_client_lag(NowMs);
        EXPECT_NEAR((FechaVuelo - day) * 86400, host_s, 1e-3) << "the client's clock is its host's";
    };
    settle_client_lag(NowMs);
    for (int k = 0; k < 8; ++k) goes_on(k == 0 ? 1 : 0, 1, k < 7);   // 8 s of blocks waited in the link
    EXPECT_EQ(RetrasoCliente, 0) << "the blocks that waited while the client started";
    for (int k = 1; k <= 10; ++k) goes_on(1, 1.2);
    EXPECT_NEAR(RetrasoCliente, 2, 1e-3);
    // A computer glider's copy 60 m behind its block says nothing of it.
    Glider& c = Gliders[3];
    c.ActualizadoRed = -1;
    Prepara_Datos_B(3);
    c.Posicion.z -= 60;
    c.DistanciaCamara = 50;
    for (int k = 0; k < 3; ++k) Escribe_Datos_B(LongDatosB, 0);
    EXPECT_NEAR(RetrasoCliente, 2, 1e-3);
    for (int k = 1; k <= 5; ++k) goes_on(1, 0.8);
    EXPECT_NEAR(RetrasoCliente, 1, 1e-3) << "catching up";
    goes_on(1, 60);
    EXPECT_NEAR(RetrasoCliente, 1, 1e-3) << "a clock set anew";
    goes_on(1, 1);
    Pausa = -1;
    goes_on(0, 1.5);
    Pausa = 0;
    goes_on(1, 1);
    EXPECT_NEAR(RetrasoCliente, 1, 1e-3) << "a pause";
    for (int k = 0; k < 80; ++k) settle_client_lag(NowMs += 500);
    EXPECT_LT(RetrasoCliente, 0.05) << "nothing says it any more";
}

// A glider shown near the viewer that a block puts hundreds of metres from where it is shown (a
// relaunch 600 m over the field it stood on) is shown there at once, human- or computer-flown; a
// step such as it flies between two blocks is eased as before.
TEST_F(StateBlockTest, AGliderMovedFarFromWhereItIsShownIsShownWhereItIs) {
    struct Case { const char* what; int16_t computer; int16_t on_ground; Vector3 shown; bool snap; };
    const Case cases[] = {
        {"player relaunched from the field", 0, -1, {0, 300, 0}, true},
        {"player 500 m along", 0, 0, {500, 900, 100}, true},
        {"computer glider relaunched", -1, -1, {0, 300, 0}, true},
        {"player flying on", 0, 0, {0, 900, 80}, false},
        {"computer glider flying on", -1, 0, {0, 900, 80}, false},
    };
    ModoRed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Glider& g = Gliders[2];
        g.PorOrdenador = c.computer;
        g.ActualizadoRed = -1;
        g.EnTierra = 0;
        g.Posicion = {0, 900, 100};
        g.EjeFrontal = {0, 0, 1};
        g.EjeVertical = {0, 1, 0};
        g.Velocidad = g.VelocidadEnviada = {0, 0, 30};
        Prepara_Datos_B(2);
        g.Posicion = g.remote_vector_1 = c.shown;
        g.EnTierra = c.on_ground;
        g.VelocidadAire = 30;
        g.DistanciaCamara = 50;
        std::vector<int16_t> snapped;
        link_hooks.glider_snapped = [&](int16_t i) { snapped.push_back(i); };
        DeltaT = 0.02f;
        Escribe_Datos_B(LongDatosB, 0);
        link_hooks.glider_snapped = nullptr;
        EXPECT_EQ(snapped, c.snap ? std::vector<int16_t>{2} : std::vector<int16_t>{});
        if (c.snap) {
            EXPECT_EQ(g.Posicion, (Vector3{0, 900, 100}));
            EXPECT_EQ(g.remote_vector_1, (Vector3{0, 900, 100}));
        } else {
            EXPECT_LT(std::fabs(g.Posicion.z - 100), 20);
        }
    }
}

// Each glider's block carries its own velocity: one at or over 1500 m/s goes at 1500 m/s along its
// own direction, one with no direction as none; never what the glider packed before left.
TEST_F(StateBlockTest, EachBlockCarriesItsOwnGlidersCappedVelocity) {
    struct Case { Vector3 velocity; Vector3 sent; };
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{{1500, 0, 0}, {1500, 0, 0}},     {{0, -3000, 0}, {0, -1500, 0}},
                          {{1800, 0, 2400}, {900, 0, 1200}}, {{1e30f, 0, 1e30f}, {1060.7f, 0, 1060.7f}},
                          {{kNaN, 0, 5}, {0, 0, 0}},         {{12, -1, 25}, {12, -1, 25}}};
    for (const Case& c : cases) {
        Gliders[2].Velocidad = {-20, 3, 40};   // the glider packed before
        Prepara_Datos_B(2);
        Gliders[3].Velocidad = c.velocity;
        Prepara_Datos_B(3);
        const Vector3 sent{get_int16_at(76) / 10.0f, get_int16_at(78) / 10.0f, get_int16_at(80) / 10.0f};
        EXPECT_NEAR(sent.x, c.sent.x, 0.1f) << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z;
        EXPECT_NEAR(sent.y, c.sent.y, 0.1f);
        EXPECT_NEAR(sent.z, c.sent.z, 0.1f);
    }
}

// A peer's network velocity of 3200 m/s a component, whether the block snaps its glider or steers
// it, carries the glider on at no more than 1500 m/s; the airspeed is held so as before.
TEST_F(StateBlockTest, TheNetworkVelocityThatCarriesAPeerOnIsCapped) {
    ModoRed = 1;
    Glider& g = Gliders[2];
    g.PorOrdenador = 0;
    for (float viewer_distance : {1000.0f, 100.0f}) {   // snapped; steered toward the block
        g.ActualizadoRed = -1;
        g.Posicion = {0, 1000, 0};
        Prepara_Datos_B(2);
        for (int at : {17, 19, 21}) {
            const int16_t v = 32000;
            std::memcpy(&Datos_B[at], &v, 2);
        }
        g.Posicion = {0, 1000, -5};
        g.remote_vector_1 = g.Posicion;
        g.Velocidad = {0, 0, 30};
        g.DistanciaCamara = viewer_distance;
        Escribe_Datos_B(LongDatosBCorto, 0);
        const Vector3& w = g.VelocidadEnviada;
        EXPECT_LE(std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z), 1500.5f) << viewer_distance;
        EXPECT_GT(std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z), 1000) << viewer_distance;
    }
}

// A computer-flown glider's velocity (its own bytes, not the network state's) is held to the same
// limit: it carries that glider on between blocks just as well.
TEST_F(StateBlockTest, AComputerGlidersVelocityIsCappedToo) {
    ModoRed = 1;
    Glider& g = Gliders[2];
    g.PorOrdenador = -1;
    g.Velocidad = {0, 0, 30};
    Prepara_Datos_B(2);
    for (int at : {76, 78, 80}) {
        const int16_t v = 32000;
        std::memcpy(&Datos_B[at], &v, 2);
    }
    Escribe_Datos_B(LongDatosB, 0);
    const Vector3& v = g.Velocidad;
    EXPECT_LE(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1500.5f);
}

TEST_F(StateBlockTest, HostAnnouncesARisingReadyFlagOnce) {
    ModoRed = 1;
    Gliders[2].ObjetivoFijado = -1;
    Prepara_Datos_B(2);
    Gliders[2].ObjetivoFijado = 0;
    MensajeRecibido.clear();
    Escribe_Datos_B(LongDatosB, 0);
    EXPECT_EQ(MensajeRecibido, "Pilot 2 ready");
    MensajeRecibido.clear();
    Escribe_Datos_B(LongDatosB, 0);
    EXPECT_EQ(MensajeRecibido, "");
}

// Each Single of a relayed computer glider's block that no glider's state can hold: the client keeps
// that field's last good value and takes every other one; the log says it once for each glider.
TEST_F(StateBlockTest, AClientKeepsTheLastGoodValueOfAnImplausibleSingle) {
    vant::testing::TempProgramFolder folder;
    set_program_log(program_path("\\VantNow.log"));
    ModoRed = 2;
    Glider& g = Gliders[2];
    g.DistanciaCamara = 1000;
    const std::array<float*, 7> fields = {&DerivaNubesX,  &DerivaNubesZ,  &g.Objetivo.x,     &g.Objetivo.y,
                                          &g.Objetivo.z, &g.FinRecorrido[0], &g.FinRecorrido[1]};
    constexpr int kAt[7] = {38, 42, 108, 112, 116, 120, 124};   // their bytes in the block
    for (float bad : {kNaN, kInf, -kInf, 3e38f, -2e8f})
        for (size_t k = 0; k < fields.size(); ++k) {
            for (size_t j = 0; j < fields.size(); ++j) *fields[j] = 100.0f + j;   // what the block says
            Prepara_Datos_B(2);
            put_single_at(kAt[k], bad);
            for (size_t j = 0; j < fields.size(); ++j) *fields[j] = static_cast<float>(j);   // the last good
            Escribe_Datos_B(LongDatosB, 0);
            for (size_t j = 0; j < fields.size(); ++j)
                EXPECT_EQ(*fields[j], j == k ? j : 100.0f + j) << "byte " << kAt[k] << " = " << bad << ", field " << j;
        }
    EXPECT_EQ(lines_of(folder.read("VantNow.log")), 1u);

    Gliders[3].DistanciaCamara = 1000;
    Prepara_Datos_B(3);
    put_single_at(38, kNaN);
    Escribe_Datos_B(LongDatosB, 0);
    const std::string log = folder.read("VantNow.log");
    set_program_log({});
    EXPECT_EQ(lines_of(log), 2u) << log;
    EXPECT_NE(log.find("glider 3"), std::string::npos) << log;
}

// A peer's position beyond 1,000,000 m in any axis is taken as its glider's home airfield 600 m up,
// where the sender's own packing would have put it; 1,000,000 m itself stands. A NaN position is no
// place at all: the block is ignored, its glider stays where it was, and the log says so.
TEST_F(StateBlockTest, AReceivedPositionBeyondTheWorldIsTakenAsTheHomeAirfield) {
    vant::testing::TempProgramFolder folder;
    set_program_log(program_path("\\VantNow.log"));
    Bases.redim(1);
    Bases[1].position = {10, 200, 20};
    ModoRed = 2;
    Glider& g = Gliders[2];
    g.Base = 1;
    g.DistanciaCamara = 1000;   // far from the viewer: the block places it outright
    struct Case { Vector3 sent, want; };
    const Case cases[] = {{{1e30f, 500, 0}, {10, 800, 20}},        {{0, 1e30f, 0}, {10, 800, 20}},
                          {{0, 500, -kInf}, {10, 800, 20}},        {{-1000001, 500, 5}, {10, 800, 20}},
                          {{1e6f, 500, -1e6f}, {1e6f, 500, -1e6f}}, {{-3e38f, 3e38f, 3e38f}, {10, 800, 20}}};
    for (const Case& c : cases) {
        g.Posicion = {5000, 700, 5000};
        Prepara_Datos_B(2);
        put_single_at(5, c.sent.x);
        put_single_at(9, c.sent.y);
        put_single_at(13, c.sent.z);
        g.Posicion = {5000, 700, 5000};
        Escribe_Datos_B(LongDatosB, 0);
        EXPECT_EQ(g.Posicion, c.want) << c.sent.x << " " << c.sent.y << " " << c.sent.z;
    }
    EXPECT_EQ(folder.read("VantNow.log"), "") << "the sender's own rule, said by nobody";

    Prepara_Datos_B(2);
    put_single_at(9, kNaN);
    g.Posicion = {5000, 700, 5000};
    g.ActualizadoRed = 0;
    Escribe_Datos_B(LongDatosB, 0);
    const std::string log = folder.read("VantNow.log");
    set_program_log({});
    EXPECT_EQ(g.Posicion, (Vector3{5000, 700, 5000}));
    EXPECT_TRUE(g.ActualizadoRed);
    EXPECT_EQ(lines_of(log), 1u) << log;
}

// A computer tow plane (glider 3) towing a computer glider (2), the pair linked on the client: every
// later block of either still places it where the host has it, and the pair is not linked again
// (which would put the other of the two 50 m off it). Dropped whole, the client flew the pair on as
// its own copy, kilometres from the host's. The release (no tug named) unlinks them.
TEST_F(StateBlockTest, AClientTakesTheBlocksOfALinkedTowPairWithoutLinkingItAgain) {
    ModoRed = 2;
    Glider &glider = Gliders[2], &tug = Gliders[3];
    for (Glider* g : {&glider, &tug}) g->DistanciaCamara = 1000;   // far from the viewer: placed outright
    tug.Remolcado = 2;
    tug.Remolcando = -1;
    glider.Remolcador = 3;
    const Vector3 tug_at{4000, 800, 4000}, glider_at{4000, 795, 3950}, shown{0, 300, 0};
    struct Case { Glider* sent; Vector3 at; };
    for (const Case& c : {Case{&tug, tug_at}, Case{&glider, glider_at}}) {
        c.sent->Posicion = c.at;
        Prepara_Datos_B(c.sent == &tug ? 3 : 2);
        glider.Posicion = tug.Posicion = shown;
        c.sent->ActualizadoRed = 0;
        Escribe_Datos_B(LongDatosB, 0);
        Glider& other = c.sent == &tug ? glider : tug;
        EXPECT_EQ(c.sent->Posicion, c.at) << "glider " << c.sent->Slot << " not where the host has it";
        EXPECT_EQ(other.Posicion, shown) << "glider " << other.Slot << " linked again";
        EXPECT_TRUE(c.sent->ActualizadoRed);
        EXPECT_EQ(tug.Remolcado, 2);
        EXPECT_EQ(glider.Remolcador, 3);
    }
    glider.Remolcador = 0;
    Prepara_Datos_B(2);
    glider.Remolcador = 3;
    Escribe_Datos_B(LongDatosB, 0);
    EXPECT_EQ(glider.Remolcador, 0) << "the release was not taken";
}

// The tow plane's line travels shifted by 128 in a byte: lines 128 to 254 come round below zero
// and were read as no tug; line 255 comes as the winch's -1, and is that tow plane only when it
// tows the glider by its own block.
TEST_F(StateBlockTest, ATowPlaneOnAnyLineOfALongRosterIsNamed) {
    set_gliders(255);
    ModoRed = 2;
    struct Case { int16_t tug; bool tows_it_by_its_block; int16_t want; };
    const Case cases[] = {{-1, false, -1}, {0, false, 0}, {12, false, 12}, {127, false, 127}, {128, false, 128},
                          {200, false, 200}, {254, false, 254}, {255, true, 255}, {255, false, -1}};
    for (const Case& c : cases) {
        Glider& g = Gliders[2];
        g.Remolcador = c.tug;
        Prepara_Datos_B(2);
        g.Remolcador = 0;
        for (int i = 3; i <= 255; ++i) Gliders[i].Remolcado = 0;
        if (c.tows_it_by_its_block) Gliders[255].Remolcado = 2;
        Escribe_Datos_B(LongDatosB, 0);
        EXPECT_EQ(g.Remolcador, c.want) << "tug " << c.tug;
    }
}

}  // namespace
}  // namespace vant::netlink_testing
