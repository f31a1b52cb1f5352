/*
 * Exercises the upkeep of glider shadow textures: a refresh call looks through the gliders from a
 * shared cursor and redraws at most one shadow. Whether a shadow is due depends on the axes stored
 * at its last drawing, compared with the glider's present ones. The fixture sets up five gliders
 * whose shadows are current and replaces the model drawing with a hook that records which glider
 * was drawn. The tests then disturb single gliders and read back the hook's records, the cursor
 * and the restored globals.
 */
#include <cmath>

#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

class GliderShadowTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        folder.write("Aircrafts/Misc/ShadowGlider.dds", picture(128));
        folder.write("Textures/grey0.bmp", picture(4, 0xFF000000));
        folder.write("Textures/grey.bmp", picture(4));
        FormatoPantalla = static_cast<int32_t>(Format::X8R8G8B8);
        GliderTypes.redim(1);
        GliderTypes[1].SemiEnvergadura = 7.5f;
        NumGliders = 5;
        Gliders.redim(5);
        for (int16_t g = 1; g <= 5; ++g) {
            Glider& gl = Gliders[g];
            gl.Tipo = 1;
            gl.EjeFrontal = {0, 0, 1};
            gl.EjeVertical = {0, 1, 0};
            gl.EjeLateral = {1, 0, 0};
            gl.DistanciaCamara = 5000;
            // The stored axes equal the present ones, so no refresh is due until a test changes
            // one of them.
            gl.extra_vector_1 = gl.EjeFrontal;   // shadows already made
            gl.extra_vector_2 = gl.EjeVertical;
        }
        // Comes after the picture files and NumGliders are in place, as loading makes one texture
        // for each glider.
        ASSERT_TRUE(load_glider_shadow_textures());
        glider_shadow_hooks.Render_Glider = [this](int16_t g, bool shadow) {
            rendered.push_back(g);
            EXPECT_TRUE(shadow);
            EXPECT_FLOAT_EQ(OrigenRender.x, Gliders[g].Posicion.x);
            distances.push_back(Gliders[g].DistanciaCamara);
        };
    }
    std::vector<int16_t> rendered;
    std::vector<float> distances;   // the glider's distance while its model is drawn
};

TEST_F(GliderShadowTest, StartUpMakesOneTexturePerGlider) {
    EXPECT_EQ(TexGliderShadow.upper(), 5);
    EXPECT_EQ(device.texture_desc(TexGliderShadow[3]).width, 128u);
    EXPECT_EQ(device.texture_desc(TexShadowTarget).width, 512u);
    EXPECT_EQ(device.texture_desc(TexShadowTarget).usage, usage::RenderTarget);
}

TEST_F(GliderShadowTest, AMarkedGliderIsTakenAtAnyDistanceOnePerPass) {
    // Zeroing the stored up axis marks a shadow as due. Glider 4 is marked first, yet 2 is drawn
    // first because the cursor goes by index; the third pass finds nothing left.
    Gliders[4].extra_vector_2.y = 0;
    Gliders[2].extra_vector_2.y = 0;
    Gliders[2].Posicion = {1234, 500, 99};
    Refresca_Sombras_Gliders();
    Refresca_Sombras_Gliders();
    Refresca_Sombras_Gliders();
    EXPECT_EQ(rendered, (std::vector<int16_t>{2, 4}));
    // The distance reads 50 only while the model is drawn; the 5000 is put back afterwards.
    EXPECT_EQ(distances, (std::vector<float>{50, 50}));
    EXPECT_FLOAT_EQ(Gliders[2].extra_vector_2.y, 1);   // the up axis is remembered
    EXPECT_FLOAT_EQ(Gliders[2].DistanciaCamara, 5000);
    EXPECT_FLOAT_EQ(OrigenRender.x, 0);
}

// Also at the 16-bit edge, where one past the last glider does not fit the cursor.
TEST_F(GliderShadowTest, TheCursorWraps) {
    for (const int16_t last : {int16_t{5}, int16_t{32767}}) {
        rendered.clear();
        NumGliders = last;
        Gliders.redim_preserve(last);
        CursorSombras = last;
        Gliders[1].extra_vector_2.y = 0;
        Refresca_Sombras_Gliders();
        EXPECT_EQ(rendered, (std::vector<int16_t>{1})) << last;
        EXPECT_EQ(CursorSombras, 1) << last;
    }
}

// t = 0.999 - (camera height + distance) / 20000: 100 m up and 200 m away give 0.984.
TEST_F(GliderShadowTest, NearGlidersFollowTheirAttitude) {
    struct Case {
        float distance_m, camera_m, turned_deg;
        bool taken;
    };
    // With 200 and 100 the threshold 0.984 is passed at about 10.3 degrees: cos 11 = 0.982 is
    // taken, cos 9 = 0.988 is not. With 30 and 20 it is 0.9965, about 4.8 degrees. The 40 degree
    // cases fail on range alone, whatever their turn.
    const Case cases[] = {{200, 100, 11, true}, {200, 100, 9, false}, {300, 100, 40, false},
                          {100, 250, 40, false}, {30, 20, 6, true}, {30, 20, 4, false}};
    for (const Case& c : cases) {
        rendered.clear();
        CursorSombras = 0;
        AlturaCamara = c.camera_m;
        // Levels the present and stored axes of all five, so that only glider 1's tilt can make a
        // shadow due.
        for (int16_t g = 1; g <= 5; ++g) Gliders[g].extra_vector_2 = Gliders[g].EjeVertical = {0, 1, 0};
        const float a = c.turned_deg * 3.14159265f / 180;
        Gliders[1].DistanciaCamara = c.distance_m;
        Gliders[1].EjeVertical = {std::sin(a), std::cos(a), 0};
        Refresca_Sombras_Gliders();
        EXPECT_EQ(!rendered.empty(), c.taken) << c.distance_m << " " << c.camera_m << " " << c.turned_deg;
        Gliders[1].DistanciaCamara = 5000;
    }
}

// The sun-side direction's height v.y stretches the shadow by 1 / v.y, at most 3.
TEST_F(GliderShadowTest, LowSunStretchesTheShadow) {
    struct Case {
        Vec3 sun;
        float want;
    };
    // The sun vectors point downward, so v.y is their negated y: 0.5 gives 2, 0.2 would give 5 and
    // is held at 3, and a level sun gives 3 too.
    const Case cases[] = {{{-0.8660254f, -0.5f, 0}, 2}, {{-0.9797959f, -0.2f, 0}, 3}, {{-1, 0, 0}, 3},
                          {{0, -1, 0}, 1}};
    for (const Case& c : cases) {
        terrain_scene_hooks.SolVector = [&c] { return c.sun; };
        CreaShadowGliders(1);
        EXPECT_NEAR(Gliders[1].EscalaSombra, c.want, 1e-4) << c.sun.x;
    }
}

TEST_F(GliderShadowTest, NoGliderNoWork) {
    NumGliders = 0;
    Refresca_Sombras_Gliders();
    EXPECT_TRUE(rendered.empty());
    // The cursor must not wrap to 1 here, as no glider counts as present.
    EXPECT_EQ(CursorSombras, 0);
}

}  // namespace
}  // namespace vant::testing
