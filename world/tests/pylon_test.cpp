#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "testing/temp_program_folder.h"
#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

class PylonTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        set_message_box_hook([this](std::string_view text, MessageButtons, std::string_view) {
            messages.emplace_back(text);
            return MessageAnswer::Ok;
        });
        ZBufferMode = 1;
        TexPilon = 50;
    }
    void TearDown() override {
        set_message_box_hook(nullptr);
        WorldTest::TearDown();
    }
    // Extended header: -219, then 107 more values with two part rows (108 + 3 x 2 in all), then
    // `count` vertex records with x = their index.
    void write_pylon(int count, const std::string& tail = {}) {
        std::ostringstream f;
        f << "-219";
        for (int i = 0; i < 32 + 8 + 32 + 1; ++i) f << ",0";
        for (int i = 0; i < 4; ++i) f << ",3,0,0,0";
        f << "\n2";
        for (int i = 0; i < 17 + 6; ++i) f << ",7";
        f << "\n";
        for (int i = 0; i < count; ++i) f << i << ",0,0,-1,0,0,1,0,0,0\n";
        f << tail;
        folder.write("Aircrafts/MODEL/pylon.mod", f.str());
    }

    testing::TempProgramFolder folder;
    std::vector<std::string> messages;
};

// Scale (13, 2, 2) then a quarter turn about z: local x to (0, 13, 0), local y to (-2, 0, 0);
// the foot at (10, 5, 20) minus the origin (4, 0, 0). A mesh from x = 0 to 1 stands 13 m tall.
TEST_F(PylonTest, ColumnStandsUprightOnItsGroundPoint) {
    write_pylon(104);
    ASSERT_TRUE(InitializePylon());
    VerticeLuz v[2];
    ASSERT_TRUE(device.read_vertex_buffer(VBPylon, 0, v, sizeof v));
    EXPECT_EQ(v[0].X, 0.0f);
    EXPECT_EQ(v[1].X, 1.0f);   // the records start right after the header
    OrigenRender = {4, 0, 0};
    device.forget_calls();
    Pone_Pylon(10, 5, 20);
    ASSERT_EQ(draws(), 3u);
    const Matrix& w = device.draw_states[0].matrix(TransformState::World);
    const Vec3 top = vec3_transform_coord({1, 0, 0}, w);
    EXPECT_NEAR(top.x, 6, 1e-4);
    EXPECT_NEAR(top.y, 18, 1e-4);
    EXPECT_NEAR(top.z, 20, 1e-4);
    EXPECT_NEAR(w.m[1][0], -2, 1e-5);
    EXPECT_NEAR(w.m[2][2], 2, 1e-5);
    const auto d = device.calls_of(Call::DrawPrimitive);
    const uint32_t strip = static_cast<uint32_t>(PrimitiveType::TriangleStrip);
    const uint32_t fan = static_cast<uint32_t>(PrimitiveType::TriangleFan);
    EXPECT_EQ(d[0], (RecordedCall{Call::DrawPrimitive, strip, 0, 32, VBPylon}));
    EXPECT_EQ(d[1], (RecordedCall{Call::DrawPrimitive, strip, 34, 32, VBPylon}));
    EXPECT_EQ(d[2], (RecordedCall{Call::DrawPrimitive, fan, 86, 16, VBPylon}));
    EXPECT_EQ(device.draw_states[0].textures[0], 50u);
    EXPECT_EQ(device.draw_states[0].get(RenderState::ZEnable), 1u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PylonTest, BadFileShowsTheMessageAndDrawsNothing) {
    EXPECT_FALSE(InitializePylon());   // missing
    write_pylon(104, "1,2,x\n");
    EXPECT_FALSE(InitializePylon());   // not a number
    write_pylon(50);
    EXPECT_FALSE(InitializePylon());   // short of the drawn cap
    EXPECT_EQ(messages, std::vector<std::string>(3, "wrong pylon definition"));
    EXPECT_EQ(VBPylon, 0u);
    Pone_Pylon(0, 0, 0);
    EXPECT_EQ(draws(), 0u);
}

TEST_F(PylonTest, TheModelLoaderReachesThePylonThroughItsHook) {
    write_pylon(104);
    ASSERT_TRUE(aircraft_hooks.InitializePylon);
    aircraft_hooks.InitializePylon();
    EXPECT_NE(VBPylon, 0u);
}

}  // namespace
}  // namespace vant::test
