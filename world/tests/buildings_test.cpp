#include <cmath>
#include <vector>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

// Twice the signed area of triangle k of a strip seen from `eye`, projected along the view onto
// a plane: positive when its corners run clockwise as seen from the eye (strips alternate, so
// odd triangles are taken with their first two corners swapped, as the device does).
float winding_from(const std::vector<VerticeLuz>& v, int k, Vec3 eye) {
    const VerticeLuz* a = &v[k];
    const VerticeLuz* b = &v[k + 1];
    const VerticeLuz* c = &v[k + 2];
    if (k % 2 == 1) std::swap(a, b);
    const Vec3 p{a->X, a->Y, a->Z}, q{b->X, b->Y, b->Z}, r{c->X, c->Y, c->Z};
    const Vec3 n = vec3_cross(vec3_subtract(q, p), vec3_subtract(r, p));
    // Left-handed, y up: a clockwise triangle seen from the eye has its normal toward the eye.
    return vec3_dot(n, vec3_subtract(eye, p));
}

TEST(BuildingMeshes, StripsHaveTheirSizesAndOnlyTheGableJoinIsDegenerate) {
    reset_vertices_globals();
    ColorEspecular = 0x00505050;
    int32_t count = -1;
    std::vector<VerticeLuz> v;
    struct Case {
        int want_vertices;
        void (*build)(int32_t&, std::vector<VerticeLuz>&);
    };
    const Case cases[] = {
        {16, [](int32_t& n, std::vector<VerticeLuz>& a) { Crea_Casa(n, a, 0, 0, 75, 75, 15, 7); }},
        {6, [](int32_t& n, std::vector<VerticeLuz>& a) { Crea_Tejado(n, a, 0, 0, 75, 75, 15, 7); }},
        {10, [](int32_t& n, std::vector<VerticeLuz>& a) { Crea_Bloque(n, a, 0, 0, 40, 30, 70); }},
        {4, [](int32_t& n, std::vector<VerticeLuz>& a) { Crea_Azotea(n, a, 0, 0, 40, 30, 70); }},
    };
    for (const Case& c : cases) {
        c.build(count, v);
        ASSERT_EQ(count, c.want_vertices);
        ASSERT_EQ(v.size(), static_cast<size_t>(count));
        for (const VerticeLuz& x : v) {
            EXPECT_EQ(x.Difuso, 0x00FFFFFFu);
            EXPECT_EQ(x.Especular, 0x00505050u);   // the colour current when built
        }
    }
    // The hangar walls: of the 14 triangles exactly 7 and 8 (1-based) have no area.
    Crea_Casa(count, v, 0, 0, 75, 75, 15, 7);
    for (int k = 0; k < 14; ++k) {
        const Vec3 p{v[k].X, v[k].Y, v[k].Z}, q{v[k + 1].X, v[k + 1].Y, v[k + 1].Z}, r{v[k + 2].X, v[k + 2].Y, v[k + 2].Z};
        const float area = vec3_length(vec3_cross(vec3_subtract(q, p), vec3_subtract(r, p)));
        EXPECT_EQ(area == 0, k == 6 || k == 7) << "triangle " << k + 1;
    }
    // The block roof: one texel whatever the size.
    Crea_Azotea(count, v, 5, 5, 400, 300, 10);
    for (const VerticeLuz& x : v) {
        EXPECT_FLOAT_EQ(x.TV, 0.001f);
        EXPECT_FLOAT_EQ(x.TU, 0);
    }
}

// Every face of the four strips runs clockwise seen from a point 1000 m out along its outward
// normal, so all of them survive counter-clockwise culling from outside.
TEST(BuildingMeshes, EveryFaceIsAFrontFaceFromOutside) {
    int32_t count = 0;
    std::vector<VerticeLuz> v;
    const auto check = [&](const char* what) {
        for (int k = 0; k + 2 < count; ++k) {
            const VerticeLuz& a = v[k];
            const VerticeLuz& b = v[k + 1];
            const VerticeLuz& c = v[k + 2];
            const Vec3 centre{(a.X + b.X + c.X) / 3, (a.Y + b.Y + c.Y) / 3, (a.Z + b.Z + c.Z) / 3};
            const Vec3 n = vec3_cross(vec3_subtract({b.X, b.Y, b.Z}, {a.X, a.Y, a.Z}),
                                      vec3_subtract({c.X, c.Y, c.Z}, {a.X, a.Y, a.Z}));
            if (vec3_length(n) == 0) continue;
            // Out along the face's own plane normal, on the side the stored normal points to.
            Vec3 out = vec3_normalize(n);
            const Vec3 stored{c.NX, c.NY, c.NZ};
            if (vec3_dot(out, stored) < 0) out = vec3_scale(out, -1);
            EXPECT_GT(winding_from(v, k, vec3_add(centre, vec3_scale(out, 1000))), 0) << what << " triangle " << k + 1;
        }
    };
    Crea_Casa(count, v, 0, 0, 75, 75, 15, 7);
    check("hangar walls");
    Crea_Tejado(count, v, 0, 0, 75, 75, 15, 7);
    check("hangar roof");
    Crea_Bloque(count, v, 0, 0, 40, 30, 70);
    check("block walls");
    Crea_Azotea(count, v, 0, 0, 40, 30, 70);
    check("block roof");
}

// The hangar through the real device: eaves wall x = +w/2 takes the texture's top band (red),
// the far eaves wall the bottom band (green), the roof the middle (blue). Seen from +x with
// counter-clockwise culling only the near wall and the roof may show.
class BuildingPixels : public WorldDrawingTest {
protected:
    void SetUp() override {
        WorldDrawingTest::SetUp();
        if (!gl_) return;
        ColorEspecular = 0x00505050;
        ASSERT_TRUE(InitializeBuildings());
        Image bands;
        bands.width = bands.height = 4;
        bands.pixels.assign(16, 0xFF0000FF);
        for (int x = 0; x < 4; ++x) bands.pixels[x] = 0xFFFF0000, bands.pixels[12 + x] = 0xFF00FF00;
        texture_ = gl_->create_texture_from_image(bands, 1, Format::A8R8G8B8);
        gl_->set_texture_stage_state(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Point));
        gl_->set_texture_stage_state(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Point));
        gl_->set_render_state(RenderState::Lighting, 0);
        gl_->clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF000000, 1, 0);
        ASSERT_TRUE(gl_->begin_scene());
    }
    void TearDown() override {
        if (gl_) {
            gl_->end_scene();
            release_buildings();
        }
        WorldDrawingTest::TearDown();
    }
    TextureHandle texture_ = 0;
};

TEST_F(BuildingPixels, TheHangarShowsItsNearWallAndRoofFromOutside) {
    TexHangar = texture_;
    // Heading 0 turns the hangar a quarter so that its x = +w/2 eaves wall faces -z, toward the
    // eye 25 m up, looking down at the foot of a hangar 60 m ahead.
    look({0, -25, 60}, {0, 1, 0});
    OrigenRender = {0, 25, 0};
    gl_->set_vertex_shader(fvf::Lit);   // as the ground pass leaves it
    Render_StructuresTipo(kKindAirfieldLayout, 0, 0, 60, 0, 1);
    const Rgb wall = pixel(kSize / 2, kSize / 2 + 12);
    EXPECT_GT(wall.r, 200) << "near eaves wall";
    EXPECT_LT(wall.g + wall.b, 50);
    const Rgb roof = pixel(kSize / 2, kSize / 2);
    EXPECT_GT(roof.b, 200) << "near roof slope";
    const Rgb sky = pixel(kSize / 2, 2);
    EXPECT_LT(sky.r + sky.g + sky.b, 30) << "nothing above the ridge";
    int far_wall = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) far_wall += pixel(x, y).g > 200;
    EXPECT_EQ(far_wall, 0) << "the far wall is culled from outside";
}

TEST_F(BuildingPixels, TheBlockShowsItsWallsAndItsOneColourRoof) {
    gl_->set_stream_source(0, VBBloque, TamVertice);
    gl_->set_vertex_shader(fvf::Lit);
    gl_->set_texture(0, texture_);
    // Looking down at 45 degrees on a block 100 m ahead and 100 m below the eye.
    look({0, -1, 1}, {0, 1, 0});
    gl_->set_transform(TransformState::World, matrix_translation(0, -170, 100));
    gl_->draw_primitive(PrimitiveType::TriangleStrip, 0, 8);
    gl_->set_stream_source(0, VBBloqueAzotea, TamVertice);
    gl_->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    const Rgb roof = pixel(kSize / 2, kSize / 2);
    EXPECT_GT(roof.r, 200) << "the roof takes the top-left texel";
    EXPECT_LT(roof.b, 50);
    int walls = 0;
    for (int y = kSize / 2; y < kSize; ++y) walls += pixel(kSize / 2, y).b > 200;
    EXPECT_GT(walls, 0) << "the near wall below the roof";
}

}  // namespace
}  // namespace vant::test
