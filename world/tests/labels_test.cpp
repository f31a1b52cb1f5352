// The labels pass: where a label lands on the screen and which labels are written.
#include "world_fixture.h"

namespace vant::test {
namespace {

// Own glider at the origin looking along +z with up +y on a 640 x 480 display; AnguloVision 0.82
// makes f = distance along the view / 500. R = F x U = (-1, 0, 0), D = F x R = (0, -1, 0).
class LabelsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Gliders.redim(3);
        NumGliders = 3;
        Gliders[1].MatrizMundo.m[5] = 1;   // up axis (0, 1, 0)
        CamaraDir = {0, 0, 1};
        AnguloVision = 0.82f;
        AnchoPantalla = 640;
        AltoPantalla = 480;
    }
    void TearDown() override {
        FuenteEtiquetas.reset();
        FuenteReferencias.reset();
        WorldTest::TearDown();
    }
    bool with_fonts() {
        FuenteEtiquetas = Font::create(device, 7, false);
        FuenteReferencias = Font::create(device, 9, true);
        return FuenteEtiquetas && FuenteReferencias;
    }
    size_t texts() const {
        return device.calls_of(Call::DrawPrimitiveUp).size() + device.calls_of(Call::DrawPrimitive).size();
    }
};

// (50, 20, 1000): f = 2, q = (25, 10, 0), sx = -25, sy = 10 -> (345, 230). (5000, 0, 1000): X past
// 0.98 x 640 -> 640 - 30 (text width 30). (-5000, 0, 1000) -> 0.01 x 640 = 6.4. (0, 2000, 1000):
// sy = 1000 -> Y 0.01 x 480 = 4.8. (10, 0, 0): f = 0, nothing.
TEST_F(LabelsTest, PlacementProjectsAndPinsToTheBorder) {
    const struct {
        Vector3 p;
        float x, y;
        bool clamped, shown;
    } cases[] = {
        {{50, 20, 1000}, 345, 230, false, true},   {{5000, 0, 1000}, 610, 240, true, true},
        {{-5000, 0, 1000}, 6.4f, 240, true, true}, {{0, 2000, 1000}, 320, 4.8f, true, true},
        {{10, 0, 0}, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        const LabelPlace at = place_label(c.p, {0, 1, 0}, 30);
        EXPECT_EQ(at.shown, c.shown) << c.p.x << " " << c.p.y;
        if (!c.shown) continue;
        EXPECT_NEAR(at.x, c.x, 1e-3) << c.p.x << " " << c.p.y;
        EXPECT_NEAR(at.y, c.y, 1e-3) << c.p.x << " " << c.p.y;
        EXPECT_EQ(at.clamped, c.clamped) << c.p.x << " " << c.p.y;
    }
    // Behind the viewer the label is always pinned.
    EXPECT_TRUE(place_label({50, 20, -1000}, {0, 1, 0}, 30).clamped);
    // Pinned to the bottom, a line 20 high stays whole: 480 - 20, above 0.98 x 480.
    EXPECT_FLOAT_EQ(place_label({0, -2000, 1000}, {0, 1, 0}, 30, 20).y, 460);
}

TEST_F(LabelsTest, TargetsAreLabelledOnlyAtTheBorder) {
    if (!with_fonts()) GTEST_SKIP() << "no font face";
    Bases.redim(0);
    Bases[0].name = "Field";
    Bases[0].position = {50, 20, 1000};
    BaseObjetivo = 1;
    Pone_Labels();
    EXPECT_EQ(texts(), 0u);
    Bases[0].position = {5000, 20, 1000};
    Pone_Labels();
    EXPECT_GT(texts(), 0u);
}

// Glider labels within the 200 m .. 20000 m band only, both ends excluded.
TEST_F(LabelsTest, GliderLabelsKeepToTheirDistanceBand) {
    if (!with_fonts()) GTEST_SKIP() << "no font face";
    VerEtiquetas = -1;
    for (int i = 2; i <= 3; ++i) {
        Gliders[i].Posicion = {50, 20, 1000};
        Gliders[i].Piloto = "P";
    }
    Gliders[2].DistanciaCamara = 200;
    Gliders[3].DistanciaCamara = 20000;
    Pone_Labels();
    EXPECT_EQ(texts(), 0u);
    Gliders[3].DistanciaCamara = 19999;
    Pone_Labels();
    EXPECT_GT(texts(), 0u);
}

// Reference ranges: 30 km at height 0, 36 km at 700 m (30000 x (1 + 700 / 3500)).
TEST_F(LabelsTest, ReferencesReachFartherWhenHigh) {
    if (!with_fonts()) GTEST_SKIP() << "no font face";
    Pone_GeographicalReference({0, 0, 31000}, {0, 1, 0}, "Hill");
    EXPECT_EQ(texts(), 0u);
    Pone_GeographicalReference({0, 700, 31000}, {0, 1, 0}, "Hill");
    EXPECT_GT(texts(), 0u);
}

}  // namespace
}  // namespace vant::test
