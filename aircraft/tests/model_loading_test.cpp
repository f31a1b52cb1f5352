#include <cmath>

#include "aircraft/tests/models_fixture.h"

namespace vant::test {
namespace {

// An extended-header glider model written by hand: a translucent body (code 9, 2 sections, 36
// vertices) and ailerons (code 102, 2 sections, 16 vertices), then a terminator row.
std::string extended_model() {
    std::string s;
    s += "-219\r\n";
    s += "1.2,0.5,0.3,1\r\n";                 // strut top, drawn
    s += "0,0,0,0\r\n";                       // retracted wheel: none given
    s += "70\r\n5\r\n1\r\n1\r\n0\r\n0\r\n0.8\r\n1\r\n0\r\n0,0,0\r\n";
    s += "7.5,99,400,100,40,10,1.1,1.2,1.3,50\r\n";
    s += "2\r\n1\r\n";                        // flaps kind, retractable gear
    s += "0.3,0.9,1.1,2.0,0.5,0.2,0.4,0\r\n";
    s += "1,2.0,0.1,3.0\r\n1,0,0,1\r\n2,2.2,0.1,5.0\r\n2,0,0,1\r\n";
    s += "3,6.0,0.8,0.0\r\n3,0,0,1\r\n4,6.2,1.0,0.0\r\n4,0,1,0\r\n";
    s += "1\r\n";                             // airbrake kind
    s += "1,2.0,0.2,1.0\r\n2,2.0,0.2,2.0\r\n3,2.2,0.4,1.0\r\n4,2.2,0.4,2.0\r\n";
    // N, two unused, main wheel (radius 0), second wheel, tail skid x y, propeller x, pilot eye
    s += "3,0,0,1.0,-0.6,0,0,0.5,-0.5,0,0.1,0.5,0.0,0.7,0.6,0.4,0.2,1\r\n";
    s += "1.5,0.5,0.0\r\n";                   // second occupant
    s += "0.02,1,0,0,0,1,1,1\r\n";            // one bar
    s += "0,9,2\r\n36,102,2\r\n0,0,0\r\n";    // part rows: first, code, sections
    for (int i = 0; i < 52; ++i) {
        if (i == 10) s += vertex_line(1, -0.7f, 0);          // lowest on the centre plane
        else if (i == 28) s += vertex_line(3.5f, 0.25f, 0.5f);   // eight before the row after the code-9 run
        else if (i == 40) s += vertex_line(2.5f, 0.9f, 7.0f);    // wing tip
        else if (i == 41) s += vertex_line(2.4f, 0.1f, 5.0f);    // smallest (y + 1) / z above z = 4
        else if (i == 42) s += vertex_line(2.4f, 1.0f, 4.5f);
        else s += vertex_line(1, 0, 0.5f);
    }
    return s;
}

// The same kind of file with an old header: no strut, retracted wheel, bars or second occupant.
std::string old_model() {
    std::string s = "12.5\r\n0,300,0,35,12,1,1,1,0\r\n0\r\n0\r\n0,0,0,0,0,0,0,0\r\n";
    for (int k = 1; k <= 4; ++k) s += "0,0,0,0\r\n0,0,0,1\r\n";
    s += "0\r\n1,0,0,0\r\n2,0,0,0\r\n3,0,0,0\r\n4,0,0,0\r\n";
    s += "1,0,0,2.0,-0.3,0,0.25,4.0,0.1,0.5,0.7,0.3,0.1,0\r\n";
    s += "0,20,2\r\n";
    for (int i = 0; i < 16; ++i) s += vertex_line(0.5f * i, 0.1f, i == 5 ? 6.0f : 0.2f);
    return s;
}

class ModelLoading : public ModelsTest {};

// Expected values worked by hand from the numbers written above.
TEST_F(ModelLoading, ExtendedHeaderFillsTheTypeFieldsAndTables) {
    write_misc_textures();
    folder.write("Aircrafts/MODEL/glider1.mod", extended_model());
    folder.write("Aircrafts/MODEL/old.mod", old_model());
    folder.write("Aircrafts/textures/Testglider.bmp", bmp_bytes(1, 2, 3));
    folder.write("Aircrafts/textures/Oldglider.bmp", bmp_bytes(1, 2, 3));
    make_types({{"Testglider", "glider1.mod"}, {"Oldglider", "old.mod"}, {"Xglider", "x.x"}});
    GliderTypes[3].ModeloX = 1;
    int quads = 0;
    aircraft_hooks.Init_ModelQuads = [&](int16_t type, const Vector3 corners[4]) {
        ++quads;
        if (type == 1) {
            EXPECT_FLOAT_EQ(corners[3].z, 2.0f);
        }
    };
    ASSERT_TRUE(InitializeGliderModels()) << model_load_error;

    const AircraftDef& t = GliderTypes[1];
    EXPECT_FLOAT_EQ(t.VelLimite, 70);
    EXPECT_FLOAT_EQ(t.CapacidadCombustible, -5);
    EXPECT_EQ(t.PasoVariable, -1);
    EXPECT_EQ(t.LineasModelo, 1);
    EXPECT_FLOAT_EQ(t.ValorMotor2, 1);    // a wheel width of 0 becomes 1
    EXPECT_FLOAT_EQ(t.ValorMotor1, 0.8f);
    EXPECT_EQ(t.TipoPiloto, 2);           // 400 / 10 > 20, powered, not a mast engine
    EXPECT_FLOAT_EQ(t.DatoModelo, 7.5f);
    EXPECT_FLOAT_EQ(t.Masa, 400);
    EXPECT_FLOAT_EQ(t.CapacidadAgua, 100);
    EXPECT_FLOAT_EQ(t.FinezaMaxima, 40);
    EXPECT_FLOAT_EQ(t.Superficie, 10);
    EXPECT_FLOAT_EQ(t.FactorCabeceo, 1.3f);
    EXPECT_FLOAT_EQ(t.Potencia, 50);
    EXPECT_EQ(t.Flaps, 2);
    EXPECT_EQ(t.TrenRetractil, -1);
    EXPECT_FLOAT_EQ(t.ValoresCabina[1], 0.9f);
    EXPECT_FLOAT_EQ(t.ValoresModelo[0], 2.0f);
    EXPECT_FLOAT_EQ(t.PuntosModelo1[2].z, 5.0f);   // aileron hinge point
    EXPECT_FLOAT_EQ(t.PuntosModelo2[4].y, 1.0f);   // rudder axis
    EXPECT_FLOAT_EQ(t.DisposicionTren, -0.006f);   // second wheel ahead of the main wheel
    EXPECT_FLOAT_EQ(t.SemiEnvergadura, 7.0f);
    EXPECT_FLOAT_EQ(DistanciaPuntas[1], 2.5f);
    EXPECT_FLOAT_EQ(t.AlturaPuntaAla, 0.1f);       // (0.1 + 1) / 5 = 0.22 is the smallest
    EXPECT_EQ(t.PrimeraLineaModelo, 1);

    EXPECT_EQ(TieneAerofrenos[1], 1);
    EXPECT_EQ(quads, 2);   // every text-model type, airbrakes or not
    EXPECT_FLOAT_EQ(FrenoCentroY[1], 0.3f);
    EXPECT_FLOAT_EQ(FrenoCentroZ[1], 1.5f);
    EXPECT_FLOAT_EQ(TrenPata[1].w, 1);
    // Retracted wheel copied from the main wheel (+0.2 for retractable gear) before the main
    // wheel's y became the fuselage bottom.
    EXPECT_FLOAT_EQ(TrenRecogido[1].y, -0.4f);
    EXPECT_FLOAT_EQ(RuedaPrincipal[1].y, -0.7f);
    EXPECT_FLOAT_EQ(DistanciaRueda[1], 1.6f);       // no main wheel: eye x + 1
    EXPECT_FLOAT_EQ(PosicionPiloto[1].z, -0.2f);
    EXPECT_FLOAT_EQ(EjeHelice[1], 0.7f);
    EXPECT_FLOAT_EQ(PosPasajero[1].x, 1.5f);
    EXPECT_FLOAT_EQ(PuntoCola[1].x, 3.5f);          // vertex 36 - 8
    EXPECT_FLOAT_EQ(PuntoCola[1].y, 0.25f);
    EXPECT_EQ(TotalBarras, 1);
    EXPECT_EQ(Barras[1].Espejo, 1);
    EXPECT_FLOAT_EQ(Barras[1].Extremo2.y, 1);
    EXPECT_EQ(AleronPrimerVertice[1], 36);
    EXPECT_EQ(AleronUltimoVertice[1], 51);          // 16 x 2 + 36 - 17
    EXPECT_EQ(NumVerticesModelo[1], 52);
    EXPECT_EQ(MaxPartesModelo, 3);
    EXPECT_EQ(PartesModelo(1, 2).code, 102);
    EXPECT_EQ(PartesModelo(1, 2).sections, 2);
    EXPECT_NE(VB_Modelo[1], 0u);
    EXPECT_NE(TexGlider[1], 0u);

    // The old header: the first number is the performance line's first value.
    const AircraftDef& o = GliderTypes[2];
    EXPECT_FLOAT_EQ(o.DatoModelo, 12.5f);
    EXPECT_FLOAT_EQ(o.Masa, 300);
    EXPECT_EQ(o.TipoPiloto, 1);
    EXPECT_EQ(o.LineasModelo, 0);
    EXPECT_FLOAT_EQ(PosPasajero[2].w, 0);
    EXPECT_FLOAT_EQ(RuedaPrincipal[2].w, 0.25f);
    EXPECT_FLOAT_EQ(DistanciaRueda[2], 2.0f);
    EXPECT_FLOAT_EQ(o.SemiEnvergadura, 6.0f);
    EXPECT_FLOAT_EQ(DistanciaPuntas[2], 2.5f);
    EXPECT_FLOAT_EQ(PuntoCola[2].w, 1);             // a file x of 1 or more
    EXPECT_EQ(NumVerticesModelo[2], 16);
    EXPECT_EQ(PartesModelo(2, 2).sections, 0);      // rows past its own stay zero

    // The x-file type is skipped entirely; the shared textures are all there.
    EXPECT_EQ(NumVerticesModelo[3], 0);
    EXPECT_FLOAT_EQ(FrenoCentroY[3], 0);
    EXPECT_EQ(NumSombras, 1);
    EXPECT_EQ(NumTexHelice, 1);
    EXPECT_NE(TexPilon, 0u);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ModelLoading, FailuresNameWhatWasBeingLoaded) {
    write_misc_textures();
    make_types({{"Testglider", "glider1.mod"}});
    // Missing file: the full path of the model.
    EXPECT_FALSE(InitializeGliderModels());
    ASSERT_EQ(messages.texts.size(), 1u);
    const std::string model = folder.root().string() + "/Aircrafts/MODEL/glider1.mod";
    EXPECT_EQ(messages.texts[0], "Error reading glider definitions " + model);

    // Cut short inside the vertices: the model file's full path too.
    std::string cut = extended_model();
    cut.resize(cut.size() - 10);
    folder.write("Aircrafts/MODEL/glider1.mod", cut);
    EXPECT_FALSE(InitializeGliderModels());
    EXPECT_EQ(messages.texts.back(), "Error reading glider definitions " + model);

    // A missing skin: its full path.
    folder.write("Aircrafts/MODEL/glider1.mod", extended_model());
    EXPECT_FALSE(InitializeGliderModels());
    EXPECT_EQ(messages.texts.back(),
              "Error reading glider definitions " + folder.root().string() + "/Aircrafts/textures/Testglider.bmp");

    // A model item left empty names the model folder itself, and a model may be a folder: no model
    // file either way, said with the path (a folder read as a file once threw out of the program).
    folder.write("Aircrafts/MODEL/Sub/glider1.mod", extended_model());
    for (const char* name : {"", "Sub"}) {
        GliderTypes[1].Modelo = name;
        EXPECT_FALSE(InitializeGliderModels()) << name;
        EXPECT_EQ(messages.texts.back(),
                  "Error reading glider definitions " + folder.root().string() + "/Aircrafts/MODEL/" + name);
    }
}

TEST_F(ModelLoading, BirdModelReadsTheOldHeader) {
    write_misc_textures();
    make_types({});
    ASSERT_TRUE(InitializeGliderModels());
    folder.write("Aircrafts/MODEL/gull.mod", old_model());
    folder.write("Aircrafts/textures/gull.bmp", bmp_bytes(1, 2, 3));
    const int16_t bird = add_bird_type("gull");
    ASSERT_TRUE(InitializeBirdModel(bird));
    EXPECT_FLOAT_EQ(GliderTypes[bird].FinezaMaxima, 35);
    EXPECT_FLOAT_EQ(GliderTypes[bird].SemiEnvergadura, 6.0f);
    EXPECT_EQ(PartesModelo(bird, 1).code, 20);
    EXPECT_NE(VB_Modelo[bird], 0u);
    EXPECT_NE(TexGlider[bird], 0u);

    folder.write("Aircrafts/MODEL/gull.mod", "12.5,1,2");
    EXPECT_FALSE(InitializeBirdModel(bird));
    EXPECT_EQ(messages.texts.back(), "Error reading birds definitions");
}

// Fixed part files: plain lists, skipped headers with normals x100, PILOT4's exchanged records.
TEST_F(ModelLoading, FixedPartsReadTheirOwnLayouts) {
    std::string engine;
    for (int i = 0; i < 114; ++i) engine += "1,";
    engine += "\r\n" + vertex_line(1, 2, 3, 50, 0, 100);
    folder.write("Aircrafts/MODEL/Engine.mod", engine);
    std::string pilot4;
    for (int i = 0; i < 120; ++i) pilot4 += "0\r\n";
    for (int i = 0; i < 345; ++i) pilot4 += vertex_line(1, 2, 3, 100, 200, 300);
    folder.write("Aircrafts/MODEL/PILOT4.mod", pilot4);
    folder.write("Aircrafts/MODEL/PropBlade.mod", vertex_line(0, 1, 0));
    folder.write("Aircrafts/MODEL/Wheel.mod", "");
    EXPECT_TRUE(InitializeEngine());
    EXPECT_TRUE(InitializePILOT4());
    EXPECT_TRUE(InitializePropBlade());
    EXPECT_FALSE(InitializeWheels());   // GearDoor.mod is missing
    EXPECT_EQ(VB_Rueda, 0u);            // an empty file gives no buffer

    ModelVertex v[345];
    ASSERT_TRUE(device.read_vertex_buffer(VB_Motor, 0, v, 40));
    EXPECT_FLOAT_EQ(v[0].nx, 0.5f);
    EXPECT_FLOAT_EQ(v[0].nz, 1.0f);
    ASSERT_TRUE(device.read_vertex_buffer(VB_Piloto4, 0, v, 345 * 40));
    EXPECT_FLOAT_EQ(v[343].y, 2);   // the last record in the plain order
    EXPECT_FLOAT_EQ(v[344].y, 3);   // y and z exchanged from vertex 344 on
    EXPECT_FLOAT_EQ(v[344].nx, 3);
    EXPECT_FLOAT_EQ(v[344].nz, 1);
    ASSERT_TRUE(device.read_vertex_buffer(VB_Pala, 0, v, 40));
    EXPECT_FLOAT_EQ(v[0].y, 1.05f);

    // Legs90: a 92-number header whose two first part rows give the leg section counts.
    std::string legs = "1,2,3,4,5,6,7,8,9,10,0,0\r\n0,0,0,0,0,0,0,0\r\n";
    for (int k = 0; k < 8; ++k) legs += "0,0,0,0\r\n";
    legs += "0\r\n1,0,0,0\r\n2,0,0,0\r\n3,0,0,0\r\n4,0,0,0\r\n3,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n";
    legs += "0,20,7\r\n36,20,5\r\n0,0,0\r\n" + vertex_line(0, 0, 0, 0, 100, 0);
    folder.write("Aircrafts/MODEL/Legs90.mod", legs);
    EXPECT_TRUE(InitializeLegs90());
    EXPECT_EQ(SeccionesPierna1, 7);
    EXPECT_EQ(SeccionesPierna2, 5);
    ASSERT_TRUE(device.read_vertex_buffer(VB_Piernas, 0, v, 40));
    EXPECT_FLOAT_EQ(v[0].ny, 1);
}

// Fixed vertex lists from the build tables, checked at the points the drawers rely on.
TEST_F(ModelLoading, MeshesBuiltInCode) {
    const std::vector<ModelVertex> drum = compass_drum_vertices();
    ASSERT_EQ(drum.size(), 26u);
    EXPECT_FLOAT_EQ(drum[0].tu, 1);
    EXPECT_FLOAT_EQ(drum[24].tu, 0);
    EXPECT_NEAR(drum[24].x, 0.024f, 1e-6);
    EXPECT_NEAR(drum[24].z, 0.0f, 1e-6);
    const std::vector<ModelVertex> shadow = shadow_quad_vertices();
    EXPECT_FLOAT_EQ(shadow[0].tv, 0.01f);
    EXPECT_FLOAT_EQ(shadow[3].tv, 1);
    const std::vector<ModelVertex> disc = small_disc_vertices();
    ASSERT_EQ(disc.size(), 10u);
    EXPECT_EQ(disc[0].diffuse, 0xFFFFFFFFu);
    EXPECT_NEAR(disc[5].y, 0.06f - 4 / 70.0f, 1e-6);
    const std::vector<ModelVertex> scarf = bufanda_vertices();
    EXPECT_FLOAT_EQ(scarf[3].y, 0);
    EXPECT_FLOAT_EQ(scarf[2].y, -0.1f);
    EXPECT_EQ(bar_vertices().size(), 10u);
    EXPECT_EQ(panel3d_vertices().size(), 18u);
    EXPECT_FLOAT_EQ(needle_vertices()[2].z, -0.002f);
    EXPECT_TRUE(InitializeBar());
    EXPECT_NE(VB_Barra, 0u);
}

}  // namespace
}  // namespace vant::test
