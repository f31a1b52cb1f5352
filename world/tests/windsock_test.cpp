#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "testing/temp_program_folder.h"
#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class WindsockTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        set_message_box_hook([this](std::string_view text, MessageButtons, std::string_view) {
            messages.emplace_back(text);
            return MessageAnswer::Ok;
        });
        ZBufferMode = 1;
        TexManga = 40;
        VientoModulo = 25;
        VientoRumbo = 0;
        VientoX = 0;
        VientoZ = -25;
        NowMs = 0;
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
        WorldTest::TearDown();
    }
    // Short-form header (1 + 11 + 8 + 32 + 1 + 4 x 4 values, one part row of 3 after its 13),
    // then `count` vertex records: the mouth (the last but any extra) at x = 0, the rest at x = -1.
    void write_sock(int count) {
        std::ostringstream f;
        f << "1";
        for (int i = 0; i < 11 + 8 + 32 + 1; ++i) f << ",0";
        for (int i = 0; i < 4; ++i) f << ",2,0,0,0";
        f << "\n1";
        for (int i = 0; i < 13 + 3; ++i) f << ",0";
        f << "\n";
        for (int i = 0; i < count; ++i) f << (i == 160 ? 0 : -1) << ",0,0,-1,0,0,1,0,0,0\n";
        folder.write("Aircrafts/MODEL/manga.mod", f.str());
    }
    VerticeLuz bent(int i) const {
        VerticeLuz v;
        EXPECT_TRUE(device.read_vertex_buffer(MangaBuffer, static_cast<uint32_t>(i * sizeof v), &v, sizeof v));
        return v;
    }
    void render(float x, float y, float z) { Render_Manga(x, y, z); }

    testing::TempProgramFolder folder;
    std::vector<std::string> messages;
};

TEST_F(WindsockTest, PoleIsTwoCrossedFacesNineMetresHigh) {
    ASSERT_TRUE(InitializeMangaPole());
    VerticeLuz v[8];
    ASSERT_TRUE(device.read_vertex_buffer(MangaPoleBuffer, 0, v, sizeof v));
    // The pole's layout, by hand.
    const float expected[8][3] = {{0, 9, 0}, {0.1f, 9, 0}, {0, 0, 0}, {0.1f, 0, 0},
                                  {0, 0, -0.1f}, {0, 0, 0.1f}, {0, 9, -0.1f}, {0, 9, 0.1f}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(v[i].X, expected[i][0]) << i;
        EXPECT_EQ(v[i].Y, expected[i][1]) << i;
        EXPECT_EQ(v[i].Z, expected[i][2]) << i;
        EXPECT_EQ(v[i].Difuso, 0x00FFFFFFu);
    }
}

// 25 m/s at time 0: f = 2, g = (0 + 1) x 2 = 2, c = 1; a vertex 1 m behind the mouth has t = 0.5,
// d = 0.75: x -1 + 0.03, y -0.3, z -0.015. Near calm (f about 1, g 1): t = 1, d = 2: x -0.92,
// y -0.8, z -0.04. The mouth stays put.
TEST_F(WindsockTest, NearSockBendsLessInStrongerWind) {
    write_sock(161);
    ASSERT_TRUE(InitializeMangaPole());
    ASSERT_TRUE(InitializeManga());
    EXPECT_EQ(NumVerticesManga, 161);
    render(0, 0, 0);
    EXPECT_NEAR(bent(0).X, -0.97f, 1e-5);
    EXPECT_NEAR(bent(0).Y, -0.3f, 1e-5);
    EXPECT_NEAR(bent(0).Z, -0.015f, 1e-5);
    EXPECT_EQ(bent(160).X, 0.0f);
    EXPECT_EQ(bent(160).Y, 0.0f);
    VientoModulo = 0.0001f;
    render(0, 0, 0);
    EXPECT_NEAR(bent(0).X, -0.92f, 1e-4);
    EXPECT_NEAR(bent(0).Y, -0.8f, 1e-4);
    EXPECT_NEAR(bent(0).Z, -0.04f, 1e-4);
}

// Wind from 0 degrees: the sock turns by 1.5 pi (local x to (0, 0, 1), local z to (-1, 0, 0)),
// 9.5 m up and 6 m along (0, -25) / 25 from the foot.
TEST_F(WindsockTest, PoleOnlyWithinFiveHundredMetresSockEverywhere) {
    write_sock(170);
    ASSERT_TRUE(InitializeMangaPole());
    ASSERT_TRUE(InitializeManga());
    render(500, 2, 500);
    ASSERT_EQ(draws(), 5u);
    EXPECT_EQ(device.draw_states[0].stream_vb, MangaPoleBuffer);
    EXPECT_EQ(device.draw_states[0].matrix(TransformState::World).m[3][0], 500.0f);
    const Matrix& w = device.draw_states[1].matrix(TransformState::World);
    EXPECT_NEAR(w.m[0][0], 0, 1e-5);
    EXPECT_NEAR(w.m[0][2], 0.6f, 1e-5);
    EXPECT_NEAR(w.m[1][1], 0.15f, 1e-5);
    EXPECT_NEAR(w.m[2][0], -0.2f, 1e-5);
    EXPECT_NEAR(w.m[3][0], 500, 1e-4);
    EXPECT_NEAR(w.m[3][1], 11.5f, 1e-4);
    EXPECT_NEAR(w.m[3][2], 494, 1e-4);
    const auto d = device.calls_of(Call::DrawPrimitive);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(d[i].b, 34u * (i - 1)) << describe(d[i]);
        EXPECT_EQ(d[i].c, 32u) << describe(d[i]);
    }
    EXPECT_EQ(device.state().get(RenderState::CullMode), static_cast<uint32_t>(Cull::None));
    EXPECT_EQ(device.state().textures[0], 40u);
    device.forget_calls();
    render(500.1f, 0, 0);
    EXPECT_EQ(draws(), 4u);
}

TEST_F(WindsockTest, MissingOrShortSockFileLeavesOnlyThePole) {
    ASSERT_TRUE(InitializeMangaPole());
    EXPECT_FALSE(InitializeManga());
    write_sock(100);
    EXPECT_FALSE(InitializeManga());
    EXPECT_EQ(messages, (std::vector<std::string>{"wrong manga definition", "wrong manga definition"}));
    EXPECT_EQ(MangaBuffer, 0u);
    render(0, 0, 0);
    EXPECT_EQ(draws(), 1u);
}

}  // namespace
}  // namespace vant::test
