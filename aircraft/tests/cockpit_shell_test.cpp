#include "aircraft/tests/models_fixture.h"

namespace vant::test {
namespace {

class CockpitShell : public ModelsTest {
protected:
    // Own type 1: a canopy (code 6, 3 sections: 70 vertices at x = 0.01 i) and a cockpit
    // section (code 5, 4 sections: 6 vertices).
    void SetUp() override {
        ModelsTest::SetUp();
        make_types({{"Own", "own.mod"}});
        MiAvion = 1;
        PartesModelo.redim(1, 1, 1, 3);
        PartesModelo(1, 1) = {0, 3, 6};
        PartesModelo(1, 2) = {70, 4, 5};
        PartesModelo(1, 3) = {76, 0, 0};
        for (int i = 0; i < 70; ++i) model.push_back({0.01f * i, 1, 0.2f, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0});
        const float cockpit[6][3] = {{0, 1, 0.3f}, {0.2f, 1, -0.3f}, {0.5f, 1.1f, 0.35f},
                                     {1, 1, 0.25f}, {1.5f, 0.9f, 0.005f}, {2, 0.8f, 0.3f}};
        for (const auto& c : cockpit) model.push_back({c[0], c[1], c[2], 0, 1, 0, 0xFFFFFFFF, 0, 0, 0});
        cockpit_layout.PanelX = 0.6f;
        cockpit_layout.PanelY = 0.5f;
        cockpit_layout.PanelTexTop = 0.55f;
        cockpit_layout.PanelRimCut = 1;
        cockpit_layout.PanelArcKind = 1;
        cockpit_layout.PanelArcX = 0.7f;
    }
    std::vector<ModelVertex> read(VertexBufferHandle vb, size_t n) {
        std::vector<ModelVertex> out(n);
        EXPECT_TRUE(device.read_vertex_buffer(vb, 0, out.data(), static_cast<uint32_t>(n * 40)));
        return out;
    }
    std::vector<ModelVertex> model;
};

// Expected values worked by hand from the vertices above.
TEST_F(CockpitShell, GlassFromTheCanopyPart) {
    ASSERT_TRUE(InitializeGlass(76, model));
    EXPECT_EQ(NumGlassSections, 3);
    const std::vector<ModelVertex> g = read(VB_Glass, 54);
    EXPECT_FLOAT_EQ(g[0].x, 0.24f);             // ring point 13 of band 0 is vertex 24
    EXPECT_FLOAT_EQ(g[0].tu, 0);
    EXPECT_FLOAT_EQ(g[0].tv, 0.24f / 0.68f);    // Len = x(68) - x(0)
    EXPECT_FLOAT_EQ(g[0].nx, 60);               // Len2 = 0 is below 0.8
    EXPECT_FLOAT_EQ(g[16].tu, 1);
    EXPECT_FLOAT_EQ(g[18].x, 0.34f);            // the first cap's hub, vertex 69 - 35
    EXPECT_FLOAT_EQ(g[18].nx, -60);
    EXPECT_FLOAT_EQ(g[19].tu, -8.625f);
    EXPECT_FLOAT_EQ(g[53].x, 0.69f);
}

// A cockpit ahead of the model origin, as most seats are: the front of its opening bounds the eye
// from ahead, so the seat's own eye point stays where it is instead of going to the rear limit.
TEST_F(CockpitShell, TheSeatEyeAheadOfTheOriginStaysInPlace) {
    for (size_t i = 70; i < model.size(); ++i) model[i].x -= 2;
    cockpit_layout.PanelX -= 2;
    cockpit_layout.PanelArcX -= 2;
    ASSERT_TRUE(InitializeCockpit(76, model));
    EXPECT_FLOAT_EQ(CabinaMinX, -2);
    EXPECT_FLOAT_EQ(CabinaMaxX, -0.6f);
    PosicionPiloto.redim(1);
    PosicionPiloto[1] = {-1.45f, 0.45f, 0, 1};
    DesplazaPanelX = 0.1f;
    DesplazaPanelY = -0.1f;
    Lee_Panel();
    EXPECT_FLOAT_EQ(OjoAdelante, -1.35f);
    EXPECT_FLOAT_EQ(OjoArriba, 0.35f);
}

TEST_F(CockpitShell, ProfileShellAndArcFromTheCockpitPart) {
    ASSERT_TRUE(InitializeCockpit(76, model));
    EXPECT_EQ(NumCockpitPoints, 5);           // four kept points and the rear point
    EXPECT_FLOAT_EQ(CabinaMaxX, 1.4f);
    const std::vector<ModelVertex> s = read(VB_Cockpit, 72);
    ASSERT_EQ(CockpitShellPoints.size(), s.size());   // kept for the rows the shell covers
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_TRUE(CockpitShellPoints[i].x == s[i].x && CockpitShellPoints[i].y == s[i].y && CockpitShellPoints[i].z == s[i].z) << i;
    EXPECT_FLOAT_EQ(s[0].y, 0.95f);           // cut to 0.1 below the panel top
    EXPECT_FLOAT_EQ(s[0].nx, 10);             // near the panel
    EXPECT_FLOAT_EQ(s[2].y, 0.95f);
    EXPECT_FLOAT_EQ(s[6].x, 1.5f);
    EXPECT_FLOAT_EQ(s[6].nz, -10);
    EXPECT_FLOAT_EQ(s[8].x, 5.0f);
    EXPECT_FLOAT_EQ(s[10].z, -0.005f);        // the mirrored pass starts at point 3
    EXPECT_FLOAT_EQ(s[10].nz, 10);
    EXPECT_FLOAT_EQ(s[55].z, -0.1f);          // floor layer, lower vertex of point 0
    EXPECT_FLOAT_EQ(s[55].y, 0.25f);
    EXPECT_FLOAT_EQ(s[55].tu, 1);
    const std::vector<ModelVertex> a = read(VB_PanelArc, 26);
    EXPECT_FLOAT_EQ(a[0].x, 0.7f);
    EXPECT_NEAR(a[0].y, 1.1f * (0.97f - 0.04f), 1e-5);
    EXPECT_NEAR(a[0].z, 0.23f, 1e-6);
    EXPECT_NEAR(a[13].x, 0.7f - 0.6f * 0.19f, 1e-5);   // k = 6, inner point
    EXPECT_NEAR(a[12].y, 1.1f * (0.97f + 0.23f - 0.04f), 1e-5);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(CockpitShell, NoCockpitPartIsReported) {
    PartesModelo(1, 2).code = 20;
    ASSERT_TRUE(InitializeCockpit(76, model));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "wrong cockpit section defined");
    EXPECT_EQ(VB_Cockpit, 0u);
    EXPECT_EQ(VB_PanelArc, 0u);
}

}  // namespace
}  // namespace vant::test
