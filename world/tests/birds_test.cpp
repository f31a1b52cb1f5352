// Bird drawing on the recording device: which runs of the model buffer are drawn, with which
// world matrix, and how the soaring flag and the wing beat follow distance and clock.
#include <cmath>

#include "world_fixture.h"

namespace vant::test {
namespace {

struct Draw {
    uint32_t type, start, count;
    Matrix world;
};

constexpr uint32_t kStrip = 5, kFan = 6;

class BirdsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        NumTipos = 1;
        BirdTypes.redim(1);
        NumBirdTypes = 1;
        BirdTypes[1] = {1, "gull", 0, 0, 1, 0};
        GliderTypes.redim(2);
        // Body 4 sections, an unknown code 5, head 3 sections, wings 4 sections, then the end row;
        // the body row after the end must never be drawn.
        PartesModelo.redim(1, 2, 1, 6);
        const PartRow rows[] = {{0, 4, 9}, {0, 3, 5}, {0, 3, 1}, {0, 4, 20}, {0, 0, 9}, {0, 3, 9}};
        for (int r = 0; r < 6; ++r) PartesModelo(2, r + 1) = rows[r];
        NumGliders = 1;
        Gliders.redim(2);
        Glider& b = Gliders[2];
        b.Tipo = 2;
        for (int i = 0; i < 4; ++i) b.MatrizMundo.m[i * 5] = 1;
        b.DistanciaCamara = 500;
        b.DistanciaObjetivo = 1000;
        OrigenRender = {10, 20, 30};
        NowMs = 0;
    }
    // Every draw since the last forget, with the world matrix in force.
    std::vector<Draw> drawn() const {
        std::vector<Draw> r;
        const auto calls = device.calls_of(Call::DrawPrimitive);
        for (size_t i = 0; i < calls.size(); ++i)
            r.push_back({calls[i].a, calls[i].b, calls[i].c, device.draw_states[i].matrix(TransformState::World)});
        return r;
    }
    std::vector<std::array<uint32_t, 3>> runs() const {
        std::vector<std::array<uint32_t, 3>> r;
        for (const Draw& d : drawn()) r.push_back({d.type, d.start, d.count});
        return r;
    }
    size_t wing_strips() const {
        size_t n = 0;
        for (const Draw& d : drawn()) n += d.count == 7;
        return n;
    }
    std::vector<std::pair<uint32_t, uint32_t>> device_states() const {
        std::vector<std::pair<uint32_t, uint32_t>> r;
        for (const RecordedCall& c : device.calls_of(Call::SetRenderState)) r.push_back({c.a, c.b});
        return r;
    }
    static Vec3 apply(const Matrix& m, Vec3 p) { return vec3_transform_coord(p, m); }

};

// Vertex runs worked by hand: body strips at 0 and 34, fans at 68 and 86; the unknown row moves
// nothing; the head's one side strip at 104 (near viewers only), fans at 138 and 156; three still
// wing strips of 9 vertices at 174, 190, 206.
TEST_F(BirdsTest, GlidingBirdWalksThePartsInFileOrder) {
    Render_Bird(2, 110, 120, 130, 0);
    const std::vector<std::array<uint32_t, 3>> far{{kStrip, 0, 32},   {kStrip, 34, 32}, {kFan, 68, 16},
                                                    {kFan, 86, 16},    {kFan, 138, 16},  {kFan, 156, 16},
                                                    {kStrip, 174, 7},  {kStrip, 190, 7}, {kStrip, 206, 7}};
    EXPECT_EQ(runs(), far);
    const Vec3 origin = apply(drawn()[0].world, {0, 0, 0});
    EXPECT_FLOAT_EQ(origin.x, 100);
    EXPECT_FLOAT_EQ(origin.y, 100);
    EXPECT_FLOAT_EQ(origin.z, 100);

    device.forget_calls();
    Gliders[2].DistanciaCamara = 50;
    Render_Bird(2, 110, 120, 130, 0);
    ASSERT_EQ(drawn().size(), 10u);
    EXPECT_EQ(drawn()[4].start, 104u);
    EXPECT_EQ(drawn()[4].count, 32u);
}

// Head turn 0.5 rad about the up axis (0, 1, 0): (1, 0, 0) goes to (cos 0.5, 0, -sin 0.5) =
// (0.87758, 0, -0.47943) before the translation (100, 100, 100); a flock type keeps it straight.
TEST_F(BirdsTest, HeadTurnsOnlyForSingleBirds) {
    OscilLimitada = 0.5f;
    Render_Bird(2, 110, 120, 130, 0);
    Vec3 p = apply(drawn()[4].world, {1, 0, 0});
    EXPECT_NEAR(p.x, 100.87758, 1e-4);
    EXPECT_NEAR(p.z, 99.52057, 1e-4);

    device.forget_calls();
    BirdTypes[1].flag2 = 1;
    Render_Bird(2, 110, 120, 130, 0);
    p = apply(drawn()[4].world, {1, 0, 0});
    EXPECT_NEAR(p.x, 101, 1e-4);
    EXPECT_NEAR(p.z, 100, 1e-4);
}

// Share 100, rate 1, clock 0, phase pi/2: w = sin 0 + 1 = 1 > 0, f = sin(pi/2) / 2 = 0.5. The body
// bobs down 0.5 / 40 = 0.0125 m; wing groups 4, 5, 5, 2, 2 strips, 16 vertices apart from 174.
// Rotation about x by -0.5 takes (0, 1, 0) to (0, 0.87758, -0.47943), by +0.5 to (0, 0.87758, 0.47943).
TEST_F(BirdsTest, BeatingWingsRiseAndFallTogether) {
    BirdTypes[1].value2 = 100;
    Render_Bird(2, 110, 120, 130, 3.14159265f / 2);
    ASSERT_EQ(drawn().size(), 6u + 18u);
    EXPECT_FLOAT_EQ(apply(drawn()[0].world, {0, 0, 0}).y, 99.9875f);
    EXPECT_EQ(drawn().back().start, 174u + 17u * 16u);
    const int group_starts[] = {6, 10, 15, 20, 22};
    const float expected_z[] = {100, 99.52057f, 100.47943f, 99.52057f, 100.47943f};
    for (int g = 0; g < 5; ++g) {
        const Vec3 p = apply(drawn()[group_starts[g]].world, {0, 1, 0});
        EXPECT_NEAR(p.z, expected_z[g], 1e-4) << "group " << g;
        if (g > 0) {
            EXPECT_NEAR(p.y, 99.9875 + 0.87758, 1e-4) << "group " << g;
        }
    }
    // Blending is switched on for the wings and back off after them.
    const auto states = device_states();
    ASSERT_GE(states.size(), 4u);
    const std::vector<std::pair<uint32_t, uint32_t>> tail(states.end() - 4, states.end());
    const std::vector<std::pair<uint32_t, uint32_t>> want{{27, 1}, {20, 6}, {19, 2}, {27, 0}};
    EXPECT_EQ(tail, want);
}

// Share 50 beats only while sin(NowMs / 2000) > 0; share 0 never beats.
TEST_F(BirdsTest, FlappingShareDecidesWhenTheBirdBeats) {
    const struct {
        float share;
        uint32_t now;
        size_t strips;
    } cases[] = {{50, 3142, 18}, {50, 9425, 3}, {0, 3142, 3}, {100, 0, 18}};
    for (const auto& c : cases) {
        device.forget_calls();
        BirdTypes[1].value2 = c.share;
        NowMs = c.now;
        Render_Bird(2, 110, 120, 130, 0);
        EXPECT_EQ(wing_strips(), c.strips) << c.share << " at " << c.now;
    }
}

// A soaring type within 300 m sets the flag and still beats that frame, glides the next, and
// clears the flag (beating again) once beyond 300 m.
TEST_F(BirdsTest, SoaringFlagFollowsTheThermalDistance) {
    BirdTypes[1].flag1 = 1;
    BirdTypes[1].value2 = 100;
    Gliders[2].DistanciaObjetivo = 200;
    Render_Bird(2, 110, 120, 130, 0);
    EXPECT_EQ(Gliders[2].EnTermica, -1);
    EXPECT_EQ(wing_strips(), 18u);
    device.forget_calls();
    Render_Bird(2, 110, 120, 130, 0);
    EXPECT_EQ(wing_strips(), 3u);
    device.forget_calls();
    Gliders[2].DistanciaObjetivo = 400;
    Render_Bird(2, 110, 120, 130, 0);
    EXPECT_EQ(Gliders[2].EnTermica, 0);
    EXPECT_EQ(wing_strips(), 3u);
    device.forget_calls();
    Render_Bird(2, 110, 120, 130, 0);
    EXPECT_EQ(wing_strips(), 18u);

    // A non-soaring type never sets it.
    BirdTypes[1].flag1 = 0;
    Gliders[2].DistanciaObjetivo = 10;
    Render_Bird(2, 110, 120, 130, 0);
    EXPECT_EQ(Gliders[2].EnTermica, 0);
}

}  // namespace
}  // namespace vant::test
