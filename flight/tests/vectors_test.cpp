/*
 * Checks the vector helpers against values worked by hand. The first three tests write axes or a
 * position straight into glider 2 of the fixture's shared state, call Reinicia_Ejes(2) and read
 * the same glider back. The last two call Arco_Coseno and Proyecta_Vector with plain values and
 * need no fixture.
 */
#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

using VectorsTest = FlightTest;

// Headings worked by hand: radians from +z toward +x.
struct HeadingCase {
    Vector3 forward;
    float heading;
};
constexpr float kPiF = 3.14159265f;
// Headings run from 0 up to 2 pi, so -x reads 3 pi / 2 and not -pi / 2. The 0.2 in y must not
// change the result.
const HeadingCase kHeadings[] = {
    {{1, 0, 0}, kPiF / 2},   {{-1, 0, 0}, 3 * kPiF / 2},
    {{0, 0, 1}, 0},          {{0, 0, -1}, kPiF},
    {{0.7071f, 0.2f, 0.7071f}, kPiF / 4}, {{-0.7071f, 0, 0.7071f}, 7 * kPiF / 4},
};

TEST_F(VectorsTest, HeadingFollowsTheForwardAxis) {
    for (const HeadingCase& c : kHeadings) {
        Gliders[2].EjeFrontal = c.forward;
        Reinicia_Ejes(2);
        EXPECT_NEAR(Gliders[2].RumboEje, c.heading, 1e-5) << c.forward.x << "," << c.forward.z;
    }
}

TEST_F(VectorsTest, AxesAreResetOnlyBeyondTwo) {
    Glider& g = Gliders[2];
    // The limit acts on a component, not on the length: this vector is about 2.06 long and still
    // stays as it is.
    g.EjeFrontal = {2.0f, 0, 0.5f};
    Reinicia_Ejes(2);
    EXPECT_EQ(g.EjeFrontal.x, 2.0f);

    g.EjeFrontal = {2.01f, 0, 0.5f};
    Reinicia_Ejes(2);
    EXPECT_EQ(g.EjeFrontal, (Vector3{0, 0, 1}));
    EXPECT_EQ(g.EjeLateral, (Vector3{1, 0, 0}));
    EXPECT_EQ(g.EjeVertical, (Vector3{0, 1, 0}));
    EXPECT_EQ(g.VelocidadAire, GliderTypes[1].VelCrucero);
    EXPECT_EQ(g.Velocidad, (Vector3{0, 0, GliderTypes[1].VelCrucero}));
    EXPECT_EQ(g.VelocidadLateral, (Vector3{}));
    EXPECT_EQ(g.Estrellado, 0);
}

TEST_F(VectorsTest, NotFiniteStateCrashesWhereTheGliderLastWas) {
    Glider& g = Gliders[2];
    g.PosicionAnterior = {5, 600, 7};
    // A NaN in an axis and an infinity in the position arrive together, and one call must mend
    // both.
    g.EjeVertical.y = std::nanf("");
    g.Posicion.x = INFINITY;
    Reinicia_Ejes(2);
    EXPECT_EQ(g.Estrellado, -1);
    EXPECT_EQ(g.Posicion, (Vector3{5, 600, 7}));
    EXPECT_EQ(g.Velocidad, (Vector3{}));
    EXPECT_EQ(g.EjeVertical, (Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(g.RumboEje, 0);
}

TEST(ArcoCoseno, KnownValues) {
    EXPECT_DOUBLE_EQ(Arco_Coseno(1), 0);
    EXPECT_NEAR(Arco_Coseno(-1), 3.14159265358979, 1e-12);
    EXPECT_NEAR(Arco_Coseno(0), 3.14159265358979 / 2, 1e-12);
    EXPECT_NEAR(Arco_Coseno(0.5), std::acos(0.5), 1e-12);
}

TEST(ProyectaVector, RemovesTheNormalComponentEvenInPlace) {
    Vector3 v{3, 4, 5};
    const Vector3 n{0, 1, 0};
    // The output is also the first input: the 4 along n is taken off.
    Proyecta_Vector(v, v, n);
    EXPECT_EQ(v, (Vector3{3, 0, 5}));
    Vector3 r;
    Proyecta_Vector(r, Vector3{0, -7, 0}, n);
    EXPECT_EQ(r, (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace vant::flight::testing
