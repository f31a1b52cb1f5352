#include "frame/attachments.h"

#include <cmath>
#include <vector>

#include "frame/tests/frame_fixture.h"

namespace vant::test {
namespace {

// Glider 2, of text-model type 1, 50 m from the eye; glider 1 far away.
class AttachmentsTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        make_gliders(2);
        GliderTypes.redim(1);
        NumTipos = 1;
        for (auto* t : {&RuedaPrincipal, &SegundaRueda, &PuntoCola, &TrenPata, &TrenRecogido}) t->redim(1);
        for (auto* t : {&EjeHelice, &RadioHelice, &FrenoCentroY, &FrenoCentroZ}) t->redim(1);
        TieneAerofrenos.redim(1);
        VBFrenos.redim(1);
        VBFrenos[1] = 77;
        for (int16_t i = 1; i <= 2; ++i) {
            Gliders[i].Tipo = 1;
            Gliders[i].MatrizMundo.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        }
        Gliders[1].DistanciaCamara = 5000;
        Gliders[2].DistanciaCamara = 50;
        Gliders[2].Posicion = {10, 0, 0};
        ViewMode = -1;
        VB_Rueda = 11, VB_Compuerta = 12, VB_Numero = 13, TexRueda2 = 21, TexCompuerta = 22;
        TexFreno1Arriba = 31, TexFreno1Abajo = 32, TexFreno2Arriba = 33, TexFreno2Abajo = 34;
    }
    std::vector<uint32_t> drawn_streams() {
        std::vector<uint32_t> s;
        for (const DeviceState& st : device.draw_states) s.push_back(st.stream_vb);
        return s;
    }
    std::vector<uint32_t> drawn_textures() {
        std::vector<uint32_t> s;
        for (const DeviceState& st : device.draw_states) s.push_back(st.textures[0]);
        return s;
    }
};

// Gear fully up: no main wheel, door or leg; the second wheel still shows, three draws a wheel.
TEST_F(AttachmentsTest, GearUpLeavesOnlyTheSecondWheel) {
    RuedaPrincipal[1] = {0, -0.5f, 0.8f, 0.3f};
    SegundaRueda[1] = {2, -0.3f, 0, 0.2f};
    Gliders[2].PosicionTren = 0;
    aircraft_attachments_pass({});
    EXPECT_EQ(drawn_streams(), (std::vector<uint32_t>{11, 11, 11}));
    device.forget_calls();
    Gliders[2].PosicionTren = 1;
    aircraft_attachments_pass({});
    EXPECT_EQ(draws(), 9u) << "the main pair and the second wheel";
}

// Half retracted: the hub halfway between the extended and retracted points; a spinning pair
// turns its angle once, the second wheel once more.
TEST_F(AttachmentsTest, WheelsRetractLinearlyAndSpin) {
    RuedaPrincipal[1] = {0, -1, 0.8f, 0.5f};
    TrenRecogido[1] = {0, 0, 0.4f, 0};
    SegundaRueda[1] = {2, -0.3f, 0, 0.2f};
    GliderTypes[1].ValorMotor2 = 1;
    Gliders[2].PosicionTren = 0.5f;
    Gliders[2].VelocidadRuedas = 10;
    DeltaT = 0.02f;
    aircraft_attachments_pass({});
    ASSERT_GE(device.draw_states.size(), 6u);
    // World = RotZ(angle) x scale with the hub translation, then moved by (10, 0, 0).
    EXPECT_FLOAT_EQ(device.draw_states[0].world.m[3][1], -0.5f);
    EXPECT_FLOAT_EQ(device.draw_states[0].world.m[3][2], 0.6f);
    EXPECT_FLOAT_EQ(device.draw_states[3].world.m[3][2], -0.6f) << "the other wheel of the pair";
    EXPECT_FLOAT_EQ(Gliders[2].AnguloRuedas, 0.4f);
}

// Kind 3 shows only the upper paddles, kind 2 takes the second textures; a crashed glider none.
TEST_F(AttachmentsTest, AirbrakePaddlesByKind) {
    Gliders[2].Aerofrenos = 1;
    struct Case {
        int16_t kind;
        std::vector<uint32_t> textures;
    };
    const Case cases[] = {{1, {31, 32, 31, 32}}, {2, {33, 34, 33, 34}}, {3, {31, 31}}};
    for (const Case& c : cases) {
        TieneAerofrenos[1] = c.kind;
        device.forget_calls();
        aircraft_attachments_pass({});
        EXPECT_EQ(drawn_textures(), c.textures) << c.kind;
    }
    Gliders[2].Estrellado = -1;
    device.forget_calls();
    aircraft_attachments_pass({});
    EXPECT_EQ(draws(), 0u);
}

// x scale 3 s / n: 3/4 of the decal size for four characters, mirrored on the far side.
TEST_F(AttachmentsTest, CompetitionNumbersScaleWithTheirLength) {
    GliderTypes[1].ValoresModelo = {1, 0.5f, 0.3f, 2, 0};
    Gliders[2].IdCompeticion = "ABCD";
    aircraft_attachments_pass({});
    ASSERT_EQ(draws(), 2u);
    EXPECT_FLOAT_EQ(device.draw_states[0].world.m[0][0], 1.5f);
    EXPECT_FLOAT_EQ(device.draw_states[1].world.m[0][0], -1.5f);
    EXPECT_FLOAT_EQ(device.draw_states[0].world.m[1][1], 2.6f);
    device.forget_calls();
    Gliders[2].IdCompeticion.clear();
    aircraft_attachments_pass({});
    EXPECT_EQ(draws(), 0u);
}

// A crashed glider within 2000 m has its engine stopped every frame; one beyond keeps it.
TEST_F(AttachmentsTest, ACrashedGlidersEngineStops) {
    for (int16_t i = 1; i <= 2; ++i) Gliders[i].Estrellado = -1, Gliders[i].EstadoMotor = 2;
    Gliders[1].DistanciaCamara = 2000;
    aircraft_attachments_pass({});
    EXPECT_EQ(Gliders[2].EstadoMotor, 0);
    EXPECT_EQ(Gliders[1].EstadoMotor, 2);
}

// A tug's rope within 160 m, and none while the session flies without computer gliders.
TEST_F(AttachmentsTest, NoCablesWithoutComputerGliders) {
    Gliders[2].Remolcando = -1;
    Gliders[2].VelocidadAire = 30;
    Gliders[2].Velocidad = {0, 0, 30};
    aircraft_attachments_pass({true, {}});
    EXPECT_EQ(draws(), 0u);
    device.forget_calls();
    aircraft_attachments_pass({false, {}});
    EXPECT_GT(draws(), 0u);
}

// A glider whose type is not in the tables draws nothing and is not touched.
TEST_F(AttachmentsTest, AGliderOfAnUnknownTypeDrawsNothing) {
    RuedaPrincipal[1] = {0, -0.5f, 0, 0.3f};
    Gliders[2].PosicionTren = 1;
    Gliders[2].Tipo = 5;
    Gliders[2].Estrellado = -1;
    Gliders[2].EstadoMotor = 2;
    aircraft_attachments_pass({});
    EXPECT_EQ(draws(), 0u);
    EXPECT_EQ(Gliders[2].EstadoMotor, 2);
}

// Mast fold 1 shows no mast or engine, but a running engine still shows its discs at the head.
TEST_F(AttachmentsTest, AStowedMastShowsNoEngineButARunningOneItsDiscs) {
    GliderTypes[1].TipoMotor = 1;
    Gliders[2].ClaseMotor = 1;
    Gliders[2].EstadoMotor = 2;
    VB_Helice = 41, VB_Motor = 42;
    aircraft_attachments_pass({false, [](int16_t) { return 1.0f; }});
    EXPECT_EQ(drawn_streams(), (std::vector<uint32_t>{41, 41}));
    device.forget_calls();
    aircraft_attachments_pass({false, [](int16_t) { return 0.0f; }});
    int engine = 0;
    for (uint32_t s : drawn_streams()) engine += s == 42;
    EXPECT_EQ(engine, 4) << "four strips of the engine";
}

// The mast's foot stands half a metre behind the main wheel that the type's model places.
TEST_F(AttachmentsTest, TheMastStandsBehindTheTypesMainWheel) {
    GliderTypes[1].TipoMotor = 1;
    GliderTypes[1].ValorMotor1 = 0.4f;
    Gliders[2].ClaseMotor = 1;
    VB_Helice = 41, VB_Motor = 42;
    DistanciaRueda.redim(1);
    std::vector<float> engine_x;
    for (const float wheel_x : {0.2f, 1.4f}) {
        DistanciaRueda[1] = wheel_x;
        device.forget_calls();
        aircraft_attachments_pass({false, [](int16_t) { return 0.0f; }});
        for (const DeviceState& st : device.draw_states)
            if (st.stream_vb == 42) {
                engine_x.push_back(st.world.m[3][0]);
                break;
            }
    }
    ASSERT_EQ(engine_x.size(), 2u);
    EXPECT_NEAR(engine_x[1] - engine_x[0], 1.2f, 1e-4f);
}

// The wheel of a glider seen from outside through the real device: a white disc under the
// fuselage point, gone with the gear up.
class AttachmentPixels : public FrameDrawingTest {
protected:
    void build_wheel() {
        std::vector<VerticeLuz> v;
        int32_t n = 0;
        for (int k = 0; k < 16; ++k) {
            const float a = 6.2831853f * k / 15, c = std::cos(a), s = std::sin(a);
            Add_Vertice(n, v, c, s, -0.5f, 0xFFFFFFFF, c, s, 0, 0, 0);
            Add_Vertice(n, v, c, s, 0.5f, 0xFFFFFFFF, c, s, 0, 0, 0);
        }
        for (float z : {-0.5f, 0.5f}) {
            Add_Vertice(n, v, 0, 0, z, 0xFFFFFFFF, 0, 0, z, 0, 0);
            for (int k = 0; k < 16; ++k) {
                const float a = 6.2831853f * k / 15;
                Add_Vertice(n, v, std::cos(a), std::sin(a), z, 0xFFFFFFFF, 0, 0, z, 0, 0);
            }
        }
        VB_Rueda = gl_->create_vertex_buffer(static_cast<uint32_t>(v.size()) * TamVertice, 0, fvf::Lit, Pool::Managed);
        gl_->set_vertex_buffer_data(VB_Rueda, 0, v.data(), static_cast<uint32_t>(v.size()) * TamVertice);
    }
};

TEST_F(AttachmentPixels, TheOwnGliderShowsItsWheelFromOutside) {
    build_wheel();
    make_gliders(1);
    GliderTypes.redim(1);
    NumTipos = 1;
    for (auto* t : {&RuedaPrincipal, &SegundaRueda, &PuntoCola, &TrenPata, &TrenRecogido}) t->redim(1);
    RuedaPrincipal[1] = {0, -1, 0, 0.5f};   // a centre wheel 1 m below the reference point
    GliderTypes[1].ValorMotor2 = 1;
    Glider& g = Gliders[1];
    g.Tipo = 1;
    g.MatrizMundo.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    g.Posicion = {0, 1, 10};
    g.DistanciaCamara = 10;
    g.PosicionTren = 1;
    ViewMode = -1;
    look({0, 0, 1});
    begin();
    aircraft_attachments_pass({});
    EXPECT_GT(brightness(kSize / 2, kSize / 2), 300) << "the wheel straight ahead";
    gl_->end_scene();
    g.PosicionTren = 0;
    begin();
    aircraft_attachments_pass({});
    EXPECT_EQ(lit_pixels(), 0) << "gear up: no wheel";
    gl_->end_scene();
    gl_->release_vertex_buffer(VB_Rueda);
    VB_Rueda = 0;
}

}  // namespace
}  // namespace vant::test
