/*
 * Checks the cockpit panel in two halves. The loading tests write configuration files, text models
 * and a picture into a temporary folder, run Init_xPanel and look at the tables it fills or the
 * message it leaves. The drawing tests skip the files: they fill the same global tables directly,
 * run Render_xPanel and compare the matrices and render states recorded for each draw. Draw order
 * matters there, because a draw is identified by its index: the dial comes first, then its
 * needles.
 */
#include <cmath>
#include <memory>
#include <string>

#include "aircraft/tests/aircraft_fixture.h"
#include "aircraft/tests/picture_files.h"
#include "platform/gfx/x_file.h"
#include "runtime/paths.h"

namespace vant::test {
namespace {

// A one-triangle model per material, materials named in order; texture "" names none.
std::string x_model(const std::vector<std::string>& textures) {
    // Each material gets its own triangle with three vertices of its own, so three materials give
    // nine vertices and the faces 0,1,2, then 3,4,5, then 6,7,8.
    const size_t n = textures.size();
    std::string s = "xof 0302txt 0032\nMesh M {\n " + std::to_string(3 * n) + ";\n";
    for (size_t i = 0; i < n; ++i) s += " 0;0;0;, 1;0;0;, 0;1;0;" + std::string(i + 1 < n ? "," : ";") + "\n";
    s += " " + std::to_string(n) + ";\n";
    for (size_t i = 0; i < n; ++i)
        s += " 3; " + std::to_string(3 * i) + "," + std::to_string(3 * i + 1) + "," + std::to_string(3 * i + 2) +
             (i + 1 < n ? ";," : ";;") + "\n";
    s += " MeshMaterialList { " + std::to_string(n) + "; " + std::to_string(n) + "; ";
    for (size_t i = 0; i < n; ++i) s += std::to_string(i) + (i + 1 < n ? "," : ";;");
    for (size_t i = 0; i < n; ++i) {
        // The blue channel holds the material's index, which lets a test tell from the loaded
        // colour which material was kept.
        s += " Material Mat" + std::to_string(i) + " { 0.5;0.25;" + std::to_string(i) + ";1;; 5; 0;0;0;; 0;0;0;;";
        if (!textures[i].empty()) s += " TextureFilename { \"" + textures[i] + "\"; }";
        s += " }";
    }
    return s + " }\n}\n";
}

// A failed parse or load is recorded as a test failure, but a mesh is still returned, so the
// caller always gets a non-null pointer.
std::shared_ptr<XMesh> mesh_of(const std::string& text) {
    XFile file;
    EXPECT_TRUE(file.parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    auto mesh = std::make_shared<XMesh>();
    EXPECT_TRUE(load_mesh_from_x(file, *mesh));
    return mesh;
}

// The panel folder holds three instruments that differ on purpose: speed_a has two needles and a
// dial of three materials, Clock lies inside the panel's own folder, and vsi_nodial has a needle
// but no dial model. Together they make four needles. The one missing picture, named by speed_a's
// first needle, must not stop the loading.
class XPanelLoading : public AircraftTest {
protected:
    void SetUp() override {
        AircraftTest::SetUp();
        GliderTypes[1].Panel = "\\Panels\\p1";
        folder.write("xFiles/Panels/p1/panel.cfg",
                     "0,0,0,1,3\r\nspeed_a [name]\r\n1 [xpos]\r\n\\Panels\\p1\\Clock [name]\r\n"
                     "vsi_nodial [name]\r\n");
        folder.write("xFiles/Instruments/speed_a/instrument.cfg", "2\r\n0,0,0,1,0,30,0,3\r\n0,0,0,1,0,70,0,7\r\n");
        folder.write("xFiles/Instruments/speed_a/dial.x", x_model({"", "dial.bmp", ""}));
        folder.write("xFiles/Instruments/speed_a/dial.bmp", solid_bmp(4, 4, 0x808080));
        folder.write("xFiles/Instruments/speed_a/needle0.x", x_model({"missing.bmp"}));
        folder.write("xFiles/Instruments/speed_a/needle1.x", x_model({""}));
        folder.write("xFiles/Panels/p1/Clock/instrument.cfg", "1\r\n0,0,0,1,0,12,0,-6.2831853\r\n");
        folder.write("xFiles/Panels/p1/Clock/dial.x", x_model({""}));
        folder.write("xFiles/Panels/p1/Clock/needle0.x", x_model({""}));
        folder.write("xFiles/Instruments/vsi_nodial/instrument.cfg", "1\r\n0,0,0,1,-5,5,-2,2\r\n");
        folder.write("xFiles/Instruments/vsi_nodial/needle0.x", x_model({""}));
    }
};

TEST_F(XPanelLoading, BoardDialsAndNeedles) {
    ASSERT_TRUE(Init_xPanel());
    EXPECT_TRUE(messages.texts.empty());
    ASSERT_EQ(NumInstrumentos, 3);
    EXPECT_EQ(Instrumentos[1].TipoInstrumento, 2) << "speed_ prefix";
    EXPECT_EQ(Instrumentos[2].TipoInstrumento, 8) << "\\Clock folder, letter case ignored";
    EXPECT_EQ(Instrumentos[3].TipoInstrumento, 0) << "no dial.x: not drawn";
    EXPECT_TRUE(xPanelMesh[1] && xPanelMesh[2]);
    EXPECT_FALSE(xPanelMesh[3]);
    EXPECT_FALSE(xPanelCargado) << "no panel.x: the instruments float without a board";
    // Three materials: the third stays, with the texture of the last one naming a file.
    EXPECT_FLOAT_EQ(xPanelMaterials[1].diffuse.b, 2);
    EXPECT_FLOAT_EQ(xPanelMaterials[1].ambient.b, 2) << "ambient takes the diffuse colour";
    // The only file named among the dial's materials is dial.bmp, on the second one, while the
    // colour checked above comes from the third.
    EXPECT_NE(xPanelTextures[1], 0u);
    ASSERT_EQ(NumAgujas, 4);
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(xNeedleMesh[n]) << "needle " << n << " loaded even when undrawn";
    EXPECT_EQ(xNeedleTextures[1], 0u) << "a needle's missing texture leaves it untextured";
}

TEST_F(XPanelLoading, MissingFilesThatEndTheProgram) {
    struct Case {
        const char* what;
        std::string remove;   // relative to the program folder
        std::string message_path;
    };
    const Case cases[] = {
        {"panel description", "xFiles/Panels/p1/panel.cfg", "\\xFiles\\Panels\\p1\\panel.cfg"},
        {"needle model", "xFiles/Panels/p1/Clock/needle0.x", "\\xFiles\\Panels\\p1\\Clock\\needle0.x"},
        {"dial texture", "xFiles/Instruments/speed_a/dial.bmp", "\\xfiles\\Instruments\\speed_a\\dial.bmp"},
    };
    // Loading must stop at the first missing file, which is why exactly one message is expected.
    for (const Case& c : cases) {
        // Running SetUp again writes back the file that the previous case removed. Without it the
        // second case would still fail on panel.cfg and never reach the needle model.
        SetUp();
        messages.texts.clear();
        std::filesystem::remove(folder.root() / c.remove);
        EXPECT_FALSE(Init_xPanel()) << c.what;
        ASSERT_EQ(messages.texts.size(), 1u) << c.what;
        EXPECT_EQ(messages.texts[0], program_path(c.message_path) + " not found") << c.what;
    }
}

// One instrument with a plain dial and every scale at 1, so that the recorded matrices show only
// the turns and shifts under test. Tests choose the instrument's kind and call needles() before
// drawing.
class XPanelDrawing : public AircraftTest {
protected:
    void SetUp() override {
        AircraftTest::SetUp();
        xEscalaPropia = 1;
        xPanelEscala = 1;
        NumInstrumentos = 1;
        Instrumentos.redim(1);
        Instrumentos[1].Escala = 1;
        Instrumentos[1].PrimeraAguja = 1;
        xPanelMesh.redim(2);
        xPanelMaterials.redim(2);
        xPanelTextures.redim(2);
        xPanelMesh[1] = mesh_of(x_model({""}));
    }
    // Replaces the whole needle table and hands all of it to instrument 1, starting at needle 1.
    // The scale is forced to 1 because needle_pose and z_turn rely on it.
    void needles(std::initializer_list<Needle> list) {
        NumAgujas = static_cast<int16_t>(list.size());
        Instrumentos[1].NumAgujasInstrumento = NumAgujas;
        InstrumentosX.redim(NumAgujas);
        xNeedleMesh.redim(NumAgujas);
        xNeedleMaterials.redim(NumAgujas);
        xNeedleTextures.redim(NumAgujas);
        int n = 1;
        for (Needle needle : list) {
            needle.Escala = 1;
            InstrumentosX[n] = needle;
            xNeedleMesh[n++] = mesh_of(x_model({""}));
        }
    }
    // The needle's turn and place in the board's axes: its world with the cockpit frame taken
    // off, leaving R x SM(s, t); with s = 1 the turn reads negated and t is the last row.
    Matrix needle_pose(size_t draw) const {
        const Matrix frame = matrix_multiply(matrix_rotation_x(3.14159265f), matrix_rotation_y(-3.14159265f / 2));
        Matrix inverse;
        EXPECT_TRUE(matrix_inverse(frame, inverse));
        return matrix_multiply(device.draw_states.at(draw).world, inverse);
    }
    // The unit scale arrives negated, so the first row holds -cos and -sin; negating both gives
    // back the angle. The result lies within half a turn either way, so larger angles come back
    // wrapped.
    static float z_turn(const Matrix& m) { return std::atan2(-m.m[0][1], -m.m[0][0]); }
};

TEST_F(XPanelDrawing, NeedlesFollowTheirScales) {
    struct Case {
        const char* what;
        int16_t kind;
        std::vector<Needle> needles;
        float airspeed, hours;
        std::vector<float> want;   // turn of each drawn needle, in draw order
    };
    auto needle = [](float v0, float v1, float a0, float a1) {
        Needle n;
        n.ValorInicial = v0, n.ValorFinal = v1, n.AnguloInicial = a0, n.AnguloFinal = a1;
        return n;
    };
    // AnguloInicial + (v - ValorInicial)(AnguloFinal - AnguloInicial)/(ValorFinal - ValorInicial), by hand.
    const Case cases[] = {
        {"50 m/s: first at its end, the second shows the limited 30", 2,
         {needle(0, 30, -1, 2), needle(0, 70, 0, 1.4f)}, 50, 0, {2.0f, 0.6f}},
        {"20 m/s within both ranges", 2, {needle(0, 30, -1, 2), needle(0, 70, 0, 1.4f)}, 20, 0, {1.0f, 0.4f}},
        {"below the range", 2, {needle(10, 30, 0.5f, 2.5f)}, 4, 0, {0.5f}},
        {"clock 14:30, hour hand 0..12 per turn", 8, {needle(0, 12, 0, -6.2831853f), needle(0, 1, 0, -6.2831853f)},
         0, 14.5f, {-7.5921822f, -91.106187f}},
    };
    for (const Case& c : cases) {
        device.forget_calls();
        Instrumentos[1].TipoInstrumento = c.kind;
        needles({c.needles[0], c.needles.size() > 1 ? c.needles[1] : Needle{}});
        // A case with one needle was padded with an empty one above; lowering the count keeps the
        // padding from being drawn.
        if (c.needles.size() == 1) {
            Instrumentos[1].NumAgujasInstrumento = 1;
        }
        Gliders[1].VelocidadAire = c.airspeed;
        // The time of day is the fraction of the date, so 14.5 hours adds 14.5 / 24 to the whole
        // days.
        FechaVuelo = 46000 + c.hours / 24.0;
        Render_xPanel();
        ASSERT_EQ(device.draw_states.size(), 1 + c.want.size()) << c.what;
        for (size_t i = 0; i < c.want.size(); ++i) {
            const float got = z_turn(needle_pose(i + 1));
            // Angles are compared up to whole turns, since z_turn cannot tell -7.592 from -1.309.
            EXPECT_NEAR(std::remainder(got - c.want[i], 6.2831853f), 0, 1e-4) << c.what << " needle " << i;
        }
    }
}

TEST_F(XPanelDrawing, SlidersAndTheEngineLag) {
    Instrumentos[1].TipoInstrumento = 11;   // flaps
    Needle n;
    n.ValorInicial = 0, n.ValorFinal = 1, n.AnguloInicial = 0, n.AnguloFinal = 0.1f;
    needles({n});
    Gliders[1].Flaps = 0.5f;
    Render_xPanel();
    // v = -0.5 x 0.68 - 0.1 = -0.44; the needle slides up by map(0.44) = 0.044.
    EXPECT_NEAR(needle_pose(1).m[3][1], 0.044f, 1e-6);
    EXPECT_TRUE(xPanelConFlaps);
    EXPECT_FALSE(xPanelConTrim);

    Instrumentos[1].TipoInstrumento = 3;   // engine speed, fixed pitch, engine stopped
    // Set after the first drawing because Render_xPanel itself advances this value: one call with
    // a step of 0.02 takes it from 1 to 1 / 1.04, and a second call would lower it again.
    RPMMotor = 1;
    DeltaT = 0.02f;
    Render_xPanel();
    EXPECT_NEAR(RPMMotor, 1 / 1.04f, 1e-6);
}

TEST_F(XPanelDrawing, ControlsTurnAboutTheirFrames) {
    // Own type drawn from .x model 1 with four subsets: stick, tow-release cable, gun sight, and
    // a part drawn elsewhere.
    GliderTypes[1].ModeloX = 1;
    xModelos.redim(1);
    xModelos[1].value = 1;
    xMesh.redim(1);
    xMesh[1] = std::move(*mesh_of(x_model({"", "", "", ""})));
    xNumMaterials.redim(1);
    xNumMaterials[1] = 4;
    xMaterials.redim(1, 1, 0, 3);
    xTextures.redim(1, 1, 0, 3);
    xSubsets.redim(1, 1, 0, 3);
    const int16_t parts[] = {30, 44, 47, 12};
    for (int s = 0; s < 4; ++s) xSubsets(1, s).Parte = parts[s];
    xFrameMatrix.redim(1, 1, 1, NumFrameNames);
    // Frames get an offset of 0.2 that the expected cable matrix below leaves out: the cable is
    // moved along its frame's axis, and the frame's own position must not be added.
    for (int p = 1; p <= NumFrameNames; ++p) xFrameMatrix(1, p) = matrix_translation(0.2f, 0, 0);
    xFrameMatrix(1, 30) = matrix_translation(0, 0.5f, 0);
    // With no instruments, the recorded draws are just the model's controls, in subset order.
    NumInstrumentos = 0;
    TexGunSight = 77;
    Gliders[1].Alerones = 1;
    Gliders[1].Profundidad = 0.3f;
    RecorridoPomo = 1.0f;
    DeltaT = 0.02f;
    Render_xPanel();
    ASSERT_EQ(device.draw_states.size(), 3u) << "stick, cable, gun sight";
    const float pi = 3.14159265f;
    // This base transform takes (x, y, z) to (-z, y, -x), so the cable's shift of -0.098 in z ends
    // up as +0.098 in x.
    const Matrix w0 = matrix_multiply(matrix_multiply(matrix_scaling(-1, -1, -1), matrix_rotation_x(pi)),
                                      matrix_rotation_y(-pi / 2));
    // Stick: aileron 1 with the frame 0.5 up turns 0.1 x 0.49 / 0.5 = 0.098 about z; elevator 0.3
    // is held to 0.1, so RotX(-0.2).
    const Matrix stick = matrix_multiply(
        matrix_multiply(matrix_multiply(matrix_translation(0, -0.5f, 0), matrix_rotation_z(0.098f)),
                        matrix_multiply(matrix_rotation_x(-0.2f), matrix_translation(0, 0.5f, 0))),
        w0);
    EXPECT_TRUE(matrices_near(device.draw_states[0].world, stick));
    // Release cable: counted down first, then pushed out by 0.98 / 10 along its frame's z.
    EXPECT_NEAR(RecorridoPomo, 0.98f, 1e-6);
    EXPECT_TRUE(matrices_near(device.draw_states[1].world, matrix_multiply(matrix_translation(0, 0, -0.098f), w0)));
    const DeviceState& sight = device.draw_states[2];
    EXPECT_EQ(sight.textures[0], 77u);
    EXPECT_EQ(sight.get(RenderState::Lighting), 0u);
    EXPECT_EQ(sight.get(RenderState::DestBlend), static_cast<uint32_t>(Blend::SrcAlpha));
    EXPECT_TRUE(xPanelConMira);
    // These read the device after the panel is finished, not the state saved with the draw:
    // lighting, switched off for the gun sight, must be on again for whatever is drawn next.
    EXPECT_EQ(device.state().get(RenderState::Lighting), 1u);
    EXPECT_EQ(device.state().get(RenderState::SpecularEnable), 0u);
    EXPECT_EQ(device.state().get(RenderState::AlphaBlendEnable), 0u);

    // Without a gun-sight part the flag is never raised.
    xPanelConMira = false;
    // Parts 30 to 33 leave out 47, the gun sight. The flag was cleared by hand just before, since
    // the first drawing had raised it.
    for (int s = 0; s < 4; ++s) xSubsets(1, s).Parte = static_cast<int16_t>(30 + s);
    Render_xPanel();
    EXPECT_FALSE(xPanelConMira);
}

}  // namespace
}  // namespace vant::test
