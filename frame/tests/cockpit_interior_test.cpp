// The near cockpits (panel boards and pilot figures) and the 2-D overlays' conditions, on the
// recording device: which mesh runs are drawn with which texture and transform.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "flight/training_messages.h"
#include "frame/frame.h"
#include "frame/frame_passes_internal.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "world/world.h"

namespace vant {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class CockpitInteriorTest : public ::testing::Test {
protected:
    RecordingDevice device;

    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_aircraft_globals();
        reset_world_globals();
        install_world_services();
        reset_frame_globals();
        gfx_device = &device;
        Gliders.redim(2);
        NumGliders = 2;
        GliderTypes.redim(2);
        NumTipos = 2;
        size_type_side_tables(2);
        PosPasajero.redim(2);
        for (int i = 1; i <= 2; ++i) {
            Glider& g = Gliders[i];
            g.Tipo = static_cast<int16_t>(i);
            g.EjeFrontal = {0, 0, 1}, g.EjeVertical = {0, 1, 0}, g.EjeLateral = {1, 0, 0};
            for (int k = 0; k < 4; ++k) g.MatrizMundo.m[k * 5] = 1;
            g.Posicion = {100.0f * static_cast<float>(i), 0, 0};
            g.DistanciaCamara = 30;
            PosicionPiloto[i] = {1, 0.5f, 0.2f, 0};
            GliderTypes[i].TipoPiloto = 2;
        }
        VB_Panel3D = 11, VB_Piloto1 = 12, VB_Piloto2 = 13, VB_Piloto3 = 14, VB_Piloto4 = 15, VB_SmallDisc = 16,
        VB_Bufanda = 17;
        TexPanel3D = 21, TexPiloto1 = 22, TexPiloto2 = 23, TexPiloto3 = 24, TexPiloto4 = 25, TexParaca = 26;
        ViewMode = 0, CameraGlider = 1;
    }
    void TearDown() override {
        reset_frame_globals();
        reset_world_globals();
        reset_aircraft_globals();
        gfx_device = nullptr;
    }
    // Draws from one mesh with one texture, as (first vertex, primitives) pairs.
    std::vector<std::pair<uint32_t, uint32_t>> runs(VertexBufferHandle vb, TextureHandle texture) const {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        const std::vector<RecordedCall> draws = device.calls_of(Call::DrawPrimitive);
        for (size_t k = 0; k < draws.size(); ++k) {
            const DeviceState& st = device.draw_states[k];
            if (st.stream_vb == vb && st.textures[0] == texture) out.emplace_back(draws[k].b, draws[k].c);
        }
        return out;
    }
    const DeviceState* first_draw(VertexBufferHandle vb, uint32_t start) const {
        const std::vector<RecordedCall> draws = device.calls_of(Call::DrawPrimitive);
        for (size_t k = 0; k < draws.size(); ++k)
            if (device.draw_states[k].stream_vb == vb && draws[k].b == start) return &device.draw_states[k];
        return nullptr;
    }
};

using Runs = std::vector<std::pair<uint32_t, uint32_t>>;

// The runs each figure kind draws, read off the mesh layouts: four or six body strips of 6
// triangles 8 vertices apart, a head of four 8-triangle strips and a fan 10 apart, the head top,
// and the leg, body and arm pieces of the fifth kind.
TEST_F(CockpitInteriorTest, EachFigureKindDrawsItsMeshRuns) {
    const Runs head48{{48, 8}, {58, 8}, {68, 8}, {78, 8}, {88, 8}};
    const Runs leg{{138, 32}, {172, 32}, {206, 32}, {240, 32}, {274, 32}, {308, 16}, {326, 16}};
    const Runs body5{{344, 32}, {378, 32}, {430, 16}};
    const Runs arm{{0, 32}, {34, 32}, {68, 32}};
    auto join = [](std::initializer_list<Runs> parts) {
        Runs all;
        for (const Runs& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Runs tiras4{{0, 6}, {8, 6}, {16, 6}, {24, 6}};
    const Runs tiras6 = join({tiras4, {{32, 6}, {40, 6}}});
    struct Case {
        int16_t kind;
        float distance;
        VertexBufferHandle body_vb;
        TextureHandle texture;
        Runs body, head;   // head: runs of Pilot3.mod with the figure's head texture
    };
    const Case cases[] = {
        {1, 150, VB_Piloto1, TexPiloto1, tiras4, head48},
        {2, 130, VB_Piloto2, TexPiloto2, join({tiras6, head48}), {}},
        {3, 130, VB_Piloto3, TexPiloto3, join({tiras6, head48}), {}},
        {5, 30, VB_Piloto4, TexPiloto4, join({leg, leg, body5, arm, arm}), head48},
        {5, 45, VB_Piloto4, TexPiloto4, join({leg, leg, body5}), head48},   // no arms beyond 40 m
        {5, 150, VB_Piloto4, TexPiloto4, body5, head48},                    // no legs beyond 50 m
        {1, 170, VB_Piloto1, TexPiloto1, {}, {}},
        {2, 145, VB_Piloto2, TexPiloto2, {}, {}},
        {6, 10, VB_Piloto1, TexPiloto1, {}, {}},   // no such figure
    };
    for (const Case& c : cases) {
        device.forget_calls();
        GliderTypes[2].TipoPiloto = c.kind;
        Gliders[2].DistanciaCamara = c.distance;
        draw_cockpit_interiors();
        EXPECT_EQ(runs(c.body_vb, c.texture), c.body) << "kind " << c.kind << " at " << c.distance;
        const TextureHandle head_texture = c.kind == 1 ? TexPiloto1 : TexPiloto2;
        if (c.kind == 1 || c.kind == 5) {
            EXPECT_EQ(runs(VB_Piloto3, head_texture), c.head) << "kind " << c.kind;
        }
        EXPECT_EQ(runs(VB_SmallDisc, head_texture).size(), c.head.empty() ? 0u : 1u) << "head top, kind " << c.kind;
    }
}

// The own glider is left out only in its own cockpit view; a glider whose type is past the type
// table has nothing drawn for it.
TEST_F(CockpitInteriorTest, OwnFigureOnlyOutsideItsOwnCockpitAndUnknownTypesSkipped) {
    struct Case {
        int16_t view, camera, second_type;
        size_t figures;
    };
    const Case cases[] = {{0, 1, 2, 1}, {0, 2, 2, 2}, {-1, 1, 2, 2}, {-1, 1, 9, 1}};
    for (const Case& c : cases) {
        device.forget_calls();
        ViewMode = c.view, CameraGlider = c.camera, Gliders[2].Tipo = c.second_type;
        draw_cockpit_interiors();
        // One head per figure: the fan of Pilot2.mod at 88.
        size_t heads = 0;
        for (const auto& r : runs(VB_Piloto2, TexPiloto2)) heads += r.first == 88;
        EXPECT_EQ(heads, c.figures) << c.view << " " << c.camera << " " << c.second_type;
    }
}

// Boards: within 40 m, for a type of the program's own model without engine and with a width;
// second pilots: not on the solo training tasks 4 to 8; the scarf: only while moving or motoring.
TEST_F(CockpitInteriorTest, BoardsSecondPilotsAndScarf) {
    AircraftDef& t = GliderTypes[2];
    Glider& g = Gliders[2];
    struct Case {
        const char* what;
        std::function<void()> set;
        size_t boards, second_pilots, scarves;
    };
    const Case cases[] = {
        {"board", [&] { t.ValoresCabina = {0.1f, 0.3f, 0.6f}; }, 1, 0, 0},
        {"board beyond 40 m", [&] { t.ValoresCabina = {0.1f, 0.3f, 0.6f}, g.DistanciaCamara = 40; }, 0, 0, 0},
        {"motor glider: no board", [&] { t.ValoresCabina = {0.1f, 0.3f, 0.6f}, t.Potencia = 30; }, 0, 0, 0},
        {"no board width", [&] { t.ValoresCabina = {0.1f, 0.3f, 0}; }, 0, 0, 0},
        {"second pilot", [&] { PosPasajero[2].w = 1, TipoVuelo = 9; }, 0, 1, 0},
        {"solo task", [&] { PosPasajero[2].w = 1, TipoVuelo = 4; }, 0, 0, 0},
        {"scarf when flying", [&] { t.TipoPiloto = 4, g.VelocidadAire = 20; }, 0, 0, 1},
        {"scarf with the engine on", [&] { t.TipoPiloto = 4, g.EstadoMotor = 2; }, 0, 0, 1},
        {"still, engine off: no scarf", [&] { t.TipoPiloto = 4; }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        device.forget_calls();
        t = AircraftDef{};
        t.TipoPiloto = 2;
        g.DistanciaCamara = 30, g.VelocidadAire = 0, g.EstadoMotor = 0;
        PosPasajero[2].w = 0, TipoVuelo = 9;
        c.set();
        draw_cockpit_interiors();
        EXPECT_EQ(runs(VB_Panel3D, TexPanel3D).size(), c.boards) << c.what;
        EXPECT_EQ(runs(VB_Piloto1, TexPiloto2).size(), c.second_pilots * 9) << c.what;   // 4 strips, a head
        EXPECT_EQ(runs(VB_Bufanda, TexParaca).size(), c.scarves) << c.what;
    }
}

// A board 0.6 m wide and 0.3 high, 0.1 m above a pilot point at x 1 m, y 0.5 m: scaled, then moved
// to (1 - 0.55, 0.6, 0) in the glider, which sits 200 m east of the eye.
TEST_F(CockpitInteriorTest, BoardSitsAheadOfThePilot) {
    GliderTypes[2].ValoresCabina = {0.1f, 0.3f, 0.6f};
    draw_cockpit_interiors();
    const DeviceState* board = first_draw(VB_Panel3D, 0);
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(board->world.m[0][0], 0.6f);
    EXPECT_FLOAT_EQ(board->world.m[1][1], 0.3f);
    EXPECT_FLOAT_EQ(board->world.m[3][0], 200.45f);
    EXPECT_FLOAT_EQ(board->world.m[3][1], 0.6f);
    EXPECT_FLOAT_EQ(board->world.m[3][2], 0);
}

// Intact, a kind-2 head turns at half the head-turn angle about the up axis, 3 cm ahead of the
// pilot point; crashed, it leans pi/6 about z and stops turning. The kind-1 head always turns with
// the whole angle.
TEST_F(CockpitInteriorTest, HeadsTurnAndSlumpInACrash) {
    OscilLimitada = 0.4f;
    struct Case {
        int16_t kind, crashed;
        float cos_turn, sin_lean, x;   // world m[0][0], m[0][1] and x relative to the glider
    };
    const Case cases[] = {
        {2, 0, std::cos(0.2f), 0, 1.03f},
        {2, -1, std::cos(kPi / 6), std::sin(kPi / 6), 0.9f},
        {1, -1, std::cos(0.4f), 0, 1 - 0.004f + 0.1f},
    };
    for (const Case& c : cases) {
        device.forget_calls();
        GliderTypes[2].TipoPiloto = c.kind, Gliders[2].Estrellado = c.crashed;
        draw_cockpit_interiors();
        const DeviceState* head = first_draw(c.kind == 1 ? VB_Piloto3 : VB_Piloto2, 48);
        ASSERT_NE(head, nullptr) << c.kind;
        EXPECT_NEAR(head->world.m[0][0], c.cos_turn, 1e-6f) << c.kind << " " << c.crashed;
        EXPECT_NEAR(head->world.m[0][1], c.sin_lean, 1e-6f) << c.kind << " " << c.crashed;
        EXPECT_NEAR(head->world.m[3][0], 200 + c.x, 1e-4f) << c.kind << " " << c.crashed;
    }
}

}  // namespace
}  // namespace vant
