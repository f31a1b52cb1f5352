/*
 * Tests how the Direct3D device is created and which view, fog, light and projection states are
 * then set on it. SetUp fills the display globals that Crea_Device reads, and create() turns a
 * program end into a false result. The state tests need create() to succeed first, then set
 * colour, sun or view globals before the call under test, and read the result back from the
 * device.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "session/tests/session_test_support.h"

namespace vant {
namespace {

class DeviceSetup : public testing::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        Windowed = true;
        AnchoPantalla = 800;
        AltoPantalla = 600;
        FormatoPantalla = 22;
    }
    // False means that Crea_Device ended the program by throwing ProgramEnded; any other exception
    // passes through and fails the test.
    bool create() {
        try {
            Crea_Device();
        } catch (const ProgramEnded&) {
            return false;
        }
        return true;
    }
};

TEST_F(DeviceSetup, HardwareFirstThenTheReferenceDeviceWithoutAMessage) {
    // Refusing one request turns down the hardware device (false in device_requests), so the
    // second request, for the reference device (true), succeeds and no message is due.
    refuse_devices = 1;
    ASSERT_TRUE(create());
    EXPECT_EQ(device_requests, (std::vector<bool>{false, true}));
    EXPECT_EQ(gfx_device, Dispositivo.get());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(last_parameters.back_buffer_width, 800u);
    EXPECT_EQ(last_parameters.back_buffer_height, 600u);
    EXPECT_EQ(last_parameters.back_buffer_format, Format::X8R8G8B8);
    EXPECT_EQ(last_parameters.depth_format, Format::D24X8);
    EXPECT_EQ(ScreenHeight, 600);
}

TEST_F(DeviceSetup, NoDeviceShowsTheMessageOfTheModeAndEndsWithoutFiles) {
    for (bool windowed : {true, false}) {
        messages.texts.clear();
        Windowed = windowed;
        // Two refusals use up both the hardware and the reference attempt. The count is set again
        // in each round because each mode makes its own two requests.
        refuse_devices = 2;
        EXPECT_FALSE(create());
        ASSERT_EQ(messages.texts.size(), 1u);
        if (windowed) {
            EXPECT_EQ(messages.texts[0], "In windows mode only 16-bit color configuration is allowed");
        } else {
            // rfind with position 0 can match only at the start, so this checks the prefix and
            // leaves the middle of the text free.
            EXPECT_EQ(messages.texts[0].rfind("Error creating Direct3D device. Try this:\r\n\r\n", 0), 0u);
            EXPECT_NE(messages.texts[0].find("Remember that DirectX8 or higher is required."), std::string::npos);
        }
        EXPECT_FALSE(folder.exists("Vant.ini"));
    }
}

TEST_F(DeviceSetup, FirstViewProjectionStatesAndFog) {
    ASSERT_TRUE(create());
    ColorNiebla = 0xFF102030;
    ZBufferMode = 1;
    Init_View();
    const DeviceState& st = device->state();
    // Aspect 600 / 800 = 0.75, field of view pi / 2.3, from the eye (10, 20, -25) at the origin.
    const Matrix want_projection = matrix_perspective_fov_lh(3.14159265f / 2.3f, 0.75f, 0.1f, 100000.0f);
    const Matrix want_view = matrix_look_at_lh({10, 20, -25}, {0, 0, 0}, {0, 1, 0});
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(device->transform(TransformState::Projection).m[i / 4][i % 4], want_projection.m[i / 4][i % 4]) << i;
        EXPECT_FLOAT_EQ(device->transform(TransformState::View).m[i / 4][i % 4], want_view.m[i / 4][i % 4]) << i;
    }
    EXPECT_EQ(st.get(RenderState::ZEnable), 1u);
    EXPECT_EQ(st.get(RenderState::CullMode), 2u);
    EXPECT_EQ(st.get(RenderState::FogColor), 0xFF102030u);
    EXPECT_EQ(st.get(RenderState::FogTableMode), 1u);
    EXPECT_EQ(st.get(RenderState::FogVertexMode), 1u);
    // Render states hold 32-bit integers, so a float state is compared by its bit pattern, not by
    // a rounded number.
    EXPECT_EQ(st.get(RenderState::FogDensity), FloatToDWord(0.00001f));
    EXPECT_EQ(device->texture_stage_state(1, TextureStageState::AddressV), 3u);
    EXPECT_EQ(device->texture_stage_state(1, TextureStageState::MagFilter), 2u);
    SetupVertexFog(3, true);
    EXPECT_EQ(st.get(RenderState::FogStart), FloatToDWord(100));
    EXPECT_EQ(st.get(RenderState::FogEnd), FloatToDWord(8000));
    EXPECT_EQ(st.get(RenderState::RangeFogEnable), 1u);
}

TEST_F(DeviceSetup, SunLightAlwaysPointsDownAndTheRestoredProjectionFollowsTheView) {
    ASSERT_TRUE(create());
    SolVector = {0.3f, 0.8f, 0.5f};
    ColorSol = 0xFF404040;
    Pone_Luces();
    // The sun vector points up to the sun and the light travels the other way: y 0.8 becomes -0.8.
    EXPECT_FLOAT_EQ(device->light(0).direction.y, -0.8f);
    EXPECT_FLOAT_EQ(device->light(0).specular.r, 2);
    EXPECT_TRUE(device->light_enabled(0));
    EXPECT_EQ(device->render_state(RenderState::Ambient), 0xFF404040u);
    EXPECT_FLOAT_EQ(device->material().emissive.g, 0.05f);
    EXPECT_FLOAT_EQ(device->material().power, 100);

    struct Case { int16_t view; float fov; void (*restore)(); float far_plane; };
    // CampoVision stays 1.0 in all three cases. View 0 uses it, while view -1 must ignore it and
    // take pi / 4; the far plane depends on the restore function, 55000 or 2000.
    const Case cases[] = {{0, 1.0f, Recupera_3DInit, 55000}, {-1, 3.14159265f / 4, Recupera_3DInit, 55000},
                          {0, 1.0f, Recupera_3DInit1, 2000}};
    for (const Case& c : cases) {
        ViewMode = c.view;
        CampoVision = 1.0f;
        c.restore();
        const Matrix want = matrix_perspective_fov_lh(c.fov, 0.75f, 0.1f, c.far_plane);
        for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(device->transform(TransformState::Projection).m[i / 4][i % 4], want.m[i / 4][i % 4]);
        EXPECT_EQ(device->render_state(RenderState::CullMode), 1u);
        EXPECT_EQ(device->render_state(RenderState::AlphaBlendEnable), 0u);
    }
    // 1.0f is 0x3F800000 in IEEE 754, which is 1065353216 in decimal.
    EXPECT_EQ(FloatToDWord(1.0f), 1065353216u);
}

}  // namespace
}  // namespace vant
