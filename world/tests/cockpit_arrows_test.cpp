// The north and thermal arrows: their place on the border and when the thermal arrow shows.
#include <cmath>

#include "world_fixture.h"

namespace vant::test {
namespace {

constexpr float kPi = 3.14159265f;

// 800 x 600 display, worked by hand: ahead at the top (y 0), behind at 0.93 x 600 = 558, the side
// borders at 0.026 x 800 = 20.8 and 0.97 x 800 = 776. a = pi/4: x = 400 + tan(pi/4) x 300 = 700.
// a = pi/2 - 0.1: x runs past 776, y = 300 - tan(0.1) x 400 = 259.866.
TEST(ArrowBorderPlace, FollowsTheDirectionRoundTheBorder) {
    const struct {
        const char* what;
        float a, x, y;
    } cases[] = {
        {"north at heading 0", 2 * kPi, 400, 0},
        {"south", kPi, 400, 558},
        {"east, north to the left", 3 * kPi / 2, 20.8f, 300},
        {"ahead right", kPi / 4, 700, 0},
        {"behind right", 3 * kPi / 4, 700, 558},
        {"nearly abeam right", kPi / 2 - 0.1f, 776, 259.866f},
    };
    for (const auto& c : cases) {
        const Vec2 p = arrow_border_place(c.a, 800, 600);
        EXPECT_NEAR(p.x, c.x, 0.01) << c.what;
        EXPECT_NEAR(p.y, c.y, 0.01) << c.what;
    }
}

class ArrowsTest : public WorldTest {
protected:
    size_t any_draws() const {
        return device.calls_of(Call::DrawPrimitive).size() + device.calls_of(Call::DrawPrimitiveUp).size();
    }
};

TEST_F(ArrowsTest, ThermalArrowNeedsACloudInTheOwnCell) {
    TexRedArrow = device.create_texture(32, 32, 1, 0, Format::A8R8G8B8, Pool::Managed);
    Gliders.redim(1);
    Gliders[1].CeldaTermica = {1, 1};
    Nubes.redim(0, 2, 0, 2);
    Pone_Flecha_Termica();
    EXPECT_EQ(any_draws(), 0u);
    Nubes(1, 1).state = 2;
    Nubes(1, 1).x = 500;
    Pone_Flecha_Termica();
    EXPECT_GT(any_draws(), 0u);
}

}  // namespace
}  // namespace vant::test
