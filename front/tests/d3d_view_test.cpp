// The 3D views of the menu draw through the device layer in a QOpenGLWidget of the main window.
#include <QTest>

#include "front/tests/menu_window_fixture.h"

namespace vant::test {

// A draw callback paints a blue clear and a red quad through the global device, and the test reads
// the frame back to check pixels, window size and mode selection. Deleting the view must then
// leave no device. The plain tests below need no window: they cover the aspect ratio and a release
// without a start.
struct ScreenVertex {   // XyzRhw | Diffuse
    float x, y, z, rhw;
    uint32_t diffuse;
};

using D3DViews = MenuWindowFixture;

TEST_F(D3DViews, AViewInTheMenuWindowShowsTheClearAndAQuad) {
    auto* menu = new FVantMenu();
    auto* view = new D3DView(menu);
    view->setGeometry(10, 10, 64, 48);
    view->draw = [] {
        Device& d = *D3DDevice;
        d.clear(clear_flags::Target | clear_flags::ZBuffer, 0xFF0000FF, 1.0f, 0);
        d.set_render_state(RenderState::Lighting, 0);
        d.set_render_state(RenderState::ZEnable, 0);
        // With culling off, the winding of the strip's triangles cannot hide the quad.
        d.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        d.set_texture(0, 0);
        // XyzRhw positions are already in pixels, so no transform applies and the vertices map
        // straight onto the 64x48 view.
        d.set_vertex_shader(fvf::XyzRhw | fvf::Diffuse);
        const uint32_t red = 0xFFFF0000;
        const ScreenVertex quad[4] = {{16, 12, 0.5f, 1, red}, {48, 12, 0.5f, 1, red}, {16, 36, 0.5f, 1, red},
                                      {48, 36, 0.5f, 1, red}};
        // A strip of 4 vertices makes 2 triangles, covering x 16 to 48 and y 12 to 36.
        d.draw_primitive_up(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
    };
    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The grab renders the view, so the device is checked only afterwards.
    const QImage frame = view->grabFramebuffer();
    ASSERT_TRUE(view->device_ready());
    ASSERT_EQ(frame.size(), QSize(64, 48));
    EXPECT_EQ(frame.pixelColor(2, 2), QColor(0, 0, 255));
    // (32, 24) is the quad's centre; the other two samples lie outside it.
    EXPECT_EQ(frame.pixelColor(32, 24), QColor(255, 0, 0));
    EXPECT_EQ(frame.pixelColor(60, 44), QColor(0, 0, 255));
    EXPECT_EQ(WindowWidth, 64);
    EXPECT_EQ(WindowHeight, 48);
    // The screens Qt reports are the adapters; a full-screen mode chosen goes to the settings.
    ASSERT_FALSE(Adapters.empty());
    if (!Adapters[0].modes.empty()) {
        const DisplayMode mode = Adapters[0].modes[0];
        D3DInit_SelectMode(0);
        EXPECT_EQ(AnchoPantalla, static_cast<int32_t>(mode.width));
        EXPECT_EQ(AltoPantalla, static_cast<int32_t>(mode.height));
        EXPECT_EQ(FormatoPantalla, static_cast<int32_t>(mode.format));
    }
    delete view;
    EXPECT_EQ(D3DDevice, nullptr);   // the view's end releases the device
}

TEST(D3DSetup, AspectIsHeightOverWidthAndOneForAnEmptyView) {
    // 600 / 800 = 0.75; a zero side gives 1 instead of a zero or infinite ratio.
    EXPECT_FLOAT_EQ(scene_aspect(800, 600), 0.75f);
    EXPECT_FLOAT_EQ(scene_aspect(0, 600), 1.0f);
    EXPECT_FLOAT_EQ(scene_aspect(800, 0), 1.0f);
}

TEST(D3DSetup, ReleaseWithoutAStartClearsEverything) {
    D3DInit_Release();
    EXPECT_EQ(D3DDevice, nullptr);
    EXPECT_EQ(gfx_device, nullptr);
    EXPECT_TRUE(Adapters.empty());
}

TEST_F(D3DViews, TheStartUpProbeFindsADevice) { EXPECT_TRUE(probe_3d_device()); }

}  // namespace vant::test
