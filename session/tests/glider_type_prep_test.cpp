#include <gtest/gtest.h>

#include "session/tests/session_test_support.h"

namespace vant {
namespace {

class GliderTypePrep : public testing::SessionTest {
protected:
    // Two types on one x-file model whose box reaches 7.5 m on x and spans y -1 .. 3.
    void SetUp() override {
        SessionTest::SetUp();
        NumTipos = 2;
        GliderTypes.redim(2);
        size_type_side_tables(2);
        NumxModelos = 1;
        xModelos.redim(1);
        xModelos[1].name = "Swift";
        for (int t = 1; t <= 2; ++t) GliderTypes[t].ModeloX = 1;
        xModelos[1].min_x = -7.5f; xModelos[1].max_x = 7.5f;
        xModelos[1].min_y = -1; xModelos[1].max_y = 3;
    }
    void type(int16_t t, float span, float x1, float x2) {
        AircraftDef& d = GliderTypes[t];
        d.SemiEnvergadura = span / 2;
        DistanciaRueda[t] = x1;
        d.PosicionDelantera = x2;
        d.AlturaRueda = 0.5f;
        d.AlturaDelantera = 0.25f;
        d.AlturaPuntaAla = 1;
        d.DisposicionTren = 0.006f;
        PosicionPiloto[t] = {1, 0.5f, 0.2f, 0};
    }
};

// Expected values by hand: scale = half span / 7.5.
TEST_F(GliderTypePrep, ModelsAreScaledToTheirTypesSpanAndGiveTheContactPoints) {
    type(1, 15, 0.5f, 2.0f);    // scale 1, second contact ahead of the main gear
    type(2, 18, 0.5f, -1.0f);   // scale 1.2, second contact behind it
    scale_x_model(1, 1);
    scale_x_model(2, 1);
    EXPECT_FLOAT_EQ(xModelos[1].value, 1.2f);   // the last type sharing the model wins

    const AircraftDef& a = GliderTypes[1];
    EXPECT_FLOAT_EQ(DistanciaRueda[1], 0.5f);
    EXPECT_FLOAT_EQ(a.DisposicionTren, 0.006f);
    EXPECT_FLOAT_EQ(a.AlturaTrasera, 0.25f);
    EXPECT_FLOAT_EQ(a.PosicionTrasera, 2.0f);
    EXPECT_FLOAT_EQ(a.PosicionDelantera, -2.5f);
    EXPECT_FLOAT_EQ(CentroVerticalModelo[1], 1.0f);

    const AircraftDef& b = GliderTypes[2];
    EXPECT_FLOAT_EQ(DistanciaRueda[2], 0.6f);
    EXPECT_FLOAT_EQ(b.AlturaRueda, 0.6f);
    EXPECT_FLOAT_EQ(b.DisposicionTren, -0.006f);
    EXPECT_FLOAT_EQ(b.PosicionDelantera, -1.2f - 0.6f);
    EXPECT_FLOAT_EQ(b.PosicionTrasera, 9.0f);
    EXPECT_FLOAT_EQ(b.AlturaDelantera, 0.6f);   // the main gear's height
    EXPECT_FLOAT_EQ(b.AlturaPuntaAla, 1.0f);    // not scaled, and above the contact height
    EXPECT_FLOAT_EQ(CentroVerticalModelo[2], 1.2f);
    EXPECT_FLOAT_EQ(PosicionPiloto[2].x, 1.2f);
    EXPECT_FLOAT_EQ(PosicionPiloto[2].y, 0.6f);
}

TEST_F(GliderTypePrep, OwnModelCountsItsPropellerFrames) {
    type(1, 15, 0.5f, 2.0f);
    type(2, 15, 0.5f, 2.0f);
    // The model's frame records are its mesh pieces, one per material.
    size_x_model_tables();
    const char* const names[] = {"FPropL_1", "wing", "fpropr", "sprop"};
    xMaxMaterials = 4;
    xSubsets.redim(1, 2, 0, 4);
    xNumMaterials[1] = 4;
    for (int k = 0; k < 4; ++k) xSubsets(1, k).Nombre = names[k];
    EXPECT_EQ(count_propeller_frames(1), 2);
}

TEST_F(GliderTypePrep, ShadowsAndGunKindsOfEveryType) {
    for (int t = 1; t <= 2; ++t) GliderTypes[t].ModeloX = 0;
    GliderTypes[1].Nombre = "Tug";
    GliderTypes[2].Nombre = "Heavy";
    // Wing loading exactly 20 with an engine keeps the glider shadow; above it, the tow plane's.
    struct Case { float mass, area, power; int16_t engine; int16_t want; };
    const Case cases[] = {{300, 15, 100, 0, 1}, {301, 15, 100, 0, 0}, {301, 15, 0, 0, 1}, {301, 15, 100, 1, 1}};
    for (const Case& c : cases) {
        AircraftDef& d = GliderTypes[2];
        d.Masa = c.mass; d.Superficie = c.area; d.Potencia = c.power; d.TipoMotor = c.engine;
        d.TipoCanon[1] = -1;
        d.TipoCanon[2] = 3;
        NumSombrasTipos = 1;
        Prepara_Tipos();
        EXPECT_EQ(GliderTypes[2].ModoSombra, c.want) << c.mass << " " << c.power << " " << c.engine;
        EXPECT_EQ(GliderTypes[2].TipoCanon[1], 1);
        EXPECT_EQ(GliderTypes[2].TipoCanon[2], 3);
    }
    GliderTypes[2].Potencia = 450;
    GliderTypes[2].TipoCanon[6] = -2;
    Prepara_Tipos();
    EXPECT_EQ(GliderTypes[2].TipoCanon[6], 1);
    GliderTypes[2].Potencia = 451;
    GliderTypes[2].TipoCanon[6] = -2;
    Prepara_Tipos();
    EXPECT_EQ(GliderTypes[2].TipoCanon[6], 2);

    // A type with its own shadow file gets the next shadow entry.
    RecordingDevice recording;
    gfx_device = &recording;
    const std::vector<uint8_t> bmp = vant::test::bmp24(2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
    folder.write("Aircrafts/Misc/ShadowTug.dds", std::string(bmp.begin(), bmp.end()));
    NumSombrasTipos = 1;
    Prepara_Tipos();
    EXPECT_EQ(NumSombrasTipos, 2);
    EXPECT_EQ(GliderTypes[1].ModoSombra, 2);
    EXPECT_NE(SombrasTipos[2], 0u);
    // A shadow file that is not a picture ends the program.
    folder.write("Aircrafts/Misc/ShadowTug.dds", "not a picture");
    EXPECT_THROW(Prepara_Tipos(), ProgramEnded);
}

}  // namespace
}  // namespace vant
