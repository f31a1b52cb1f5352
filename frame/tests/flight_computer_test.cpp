#include "frame/flight_computer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "flight/flight.h"
#include "frame/frame.h"
#include "platform/gfx/recording_device.h"

namespace vant {
namespace {

constexpr float kPi = 3.14159265f;
using Kind = ComputerItem::Kind;
using Pic = ComputerItem::Image;

struct Line {
    int left, top;
    std::string text;
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "(" << l.left << ", " << l.top << ", \"" << l.text << "\")";
}

// A 600-pixel screen puts the computer's top at y0 = 300, its first row at 365.
class FlightComputerTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_frame_globals();
        Gliders.redim(1);
        GliderTypes.redim(1);
        Gliders[1].Tipo = 1;
        GliderTypes[1].VelCrucero = 25;
        GliderTypes[1].CapacidadAgua = 100;
        MacCready = 2;
    }
    void TearDown() override { reset_frame_globals(); }

    // Take-off and start at the origin, 2 at 10 km north, 3 at 10 km north-east, landing home.
    static void square_task() {
        NumPuntosRuta = 3;
        Ruta.redim(4);
        Ruta[2] = {0, 0, 10000};
        Ruta[3] = {10000, 0, 10000};
        Ruta[4] = {0, 300, 0};
        DistanciaRestante.redim(4);
        DistanciaRestante[4] = 0;
        DistanciaRestante[3] = 14142;
        DistanciaRestante[2] = 24142;
        DistanciaRestante[1] = DistanciaRestante[0] = DistanciaTarea = 34142;
        Glider& g = Gliders[1];
        g.NumPuntos = 3;
        for (int i = 0; i <= 4; ++i) g.PuntosRuta[static_cast<size_t>(i)] = {Ruta[i].x, Ruta[i].y, Ruta[i].z};
    }
    static std::vector<Line> texts(int page) {
        ComputerPage = static_cast<int16_t>(page);
        std::vector<Line> out;
        for (const ComputerItem& it : Contenido_Computer(600))
            if (it.kind == Kind::Text) out.push_back({it.left, it.top, it.text});
        return out;
    }
    static std::vector<ComputerItem> sprites(int page) {
        ComputerPage = static_cast<int16_t>(page);
        std::vector<ComputerItem> out;
        for (const ComputerItem& it : Contenido_Computer(600))
            if (it.kind == Kind::Sprite && it.image != Pic::Screen) out.push_back(it);
        return out;
    }
    static bool has(const std::vector<Line>& lines, const Line& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    }
    static void expect_sprite(const ComputerItem& it, Pic image, Vec2 scale, Vec2 centre, float rotation, Vec2 at) {
        EXPECT_EQ(it.image, image);
        EXPECT_NEAR(it.scaling.x, scale.x, 1e-4);
        EXPECT_NEAR(it.scaling.y, scale.y, 1e-4);
        EXPECT_NEAR(it.centre.x, centre.x, 1e-3);
        EXPECT_NEAR(it.centre.y, centre.y, 1e-3);
        EXPECT_NEAR(std::remainder(it.rotation - rotation, 2 * kPi), 0, 1e-4);
        EXPECT_NEAR(it.translation.x, at.x, 1e-2);
        EXPECT_NEAR(it.translation.y, at.y, 1e-2);
    }
};

TEST_F(FlightComputerTest, TimeOfDayOfADayFraction) {
    EXPECT_EQ(Hora_Del_Dia(1.25), "06:00:00");
    EXPECT_EQ(Hora_Del_Dia(192.0 / 86400), "00:03:12");
    EXPECT_EQ(Hora_Del_Dia(86399.6 / 86400), "00:00:00");
}

// Glider at the origin heading north, next point 2 moved 1 km east (90 degrees to the right);
// wind 5 m/s towards -x, typical speed 25 m/s: W = -(1000 x -5) / 25 = 200 m.
// ET = 3200 m / 24000 / 60 km/h of a day = 192 s; TET = 27142 / 1440000 of a day = 1628.5 s.
TEST_F(FlightComputerTest, NavigationPageTexts) {
    square_task();
    Ruta[2] = {1000, 0, 0};
    Glider& g = Gliders[1];
    g.PuntosRuta[2] = {1000, 0, 0};
    g.PuntoTarea = 2;
    g.DistanciaPunto = 3000;
    VientoX = -5;
    EstSpeed = 60;
    const std::vector<Line> expected = {
        {200, 365, "1(5)"},     {30, 365, "WP_1"},    {30, 383, "WP_2 <"},
        {30, 401, "WP_3"},      {30, 419, "Landing"}, {130, 382, "WP_2"},
        {130, 400, "   90 >>>"}, {130, 418, "MC:   2.0"}, {130, 436, "ET     00:03:12"},
        {130, 454, "TET  00:27:09"}, {130, 472, "Dis    3.0"},
    };
    EXPECT_EQ(texts(0), expected);
    EXPECT_EQ(ComputerWaypoint, 2);
}

TEST_F(FlightComputerTest, NavigationPageFollowsLaunchStatesAndSides) {
    square_task();
    Glider& g = Gliders[1];
    EstSpeed = 60;
    g.PuntoTarea = -1;   // the last turnpoint
    std::vector<Line> t = texts(0);
    EXPECT_TRUE(has(t, {30, 401, "WP_3 <"}));
    EXPECT_TRUE(has(t, {130, 382, "WP_3"}));
    g.PuntoTarea = -10;   // a launch state: the landing area
    t = texts(0);
    EXPECT_TRUE(has(t, {30, 419, "Landing <"}));
    EXPECT_TRUE(has(t, {130, 382, "Landing Area"}));
    g.PuntoTarea = 0;     // free flight: no bearing, no times
    t = texts(0);
    EXPECT_TRUE(has(t, {130, 400, "<<< 0"}));
    EXPECT_TRUE(has(t, {130, 436, "ET     ########"}));
    EXPECT_TRUE(has(t, {130, 454, "TET  ########"}));
    // Point 2 due west of a glider heading north: 90 degrees to the left.
    g.PuntoTarea = 2;
    g.Posicion = {1000, 0, 10000};
    t = texts(0);
    EXPECT_TRUE(has(t, {130, 400, "<<< 90"}));
    // Point 2 dead astern: exactly 180 stays on the left-hand form.
    g.Posicion = {0, 0, 10100};
    EXPECT_TRUE(has(texts(0), {130, 400, "<<< 180"}));
    EstSpeed = 10;   // too slow to estimate
    EXPECT_TRUE(has(texts(0), {130, 436, "ET     ########"}));
    // Without turnpoints only the landing line stands in the left column.
    NumPuntosRuta = 0;
    g.PuntoTarea = -1;
    t = texts(0);
    EXPECT_TRUE(has(t, {30, 365, "Landing"}));
    EXPECT_FALSE(has(t, {30, 365, "WP_1"}));
}

TEST_F(FlightComputerTest, ImperialMacCready) {
    ImperialUnits = true;
    EXPECT_TRUE(has(texts(0), {130, 418, "MC:   3.9"}));
    EXPECT_TRUE(has(texts(1), {120, 383, "  03.9"}));
}

TEST_F(FlightComputerTest, CalculatorPageTexts) {
    Gliders[1].Lastre = 50;
    LD_Calc = 33.333f;
    EstSpeed = 76.19f;
    SpeedToFly = 120;
    const std::vector<Line> expected = {
        {200, 365, "2(5)"},           {30, 365, "L/D Calculator"}, {30, 383, "           MC:"},
        {120, 383, "  02.0"},         {30, 401, "        Water:"}, {120, 401, "    50"},
        {30, 419, "          L/D:"}, {120, 419, "  33.3"},         {30, 437, "    Est speed:"},
        {120, 437, "    76"},         {30, 455, "     S to Fly:"}, {120, 455, "   120"},
    };
    EXPECT_EQ(texts(1), expected);
    GliderTypes[1].CapacidadAgua = 0;   // no water: the label alone
    std::vector<Line> t = texts(1);
    EXPECT_TRUE(has(t, {30, 401, "        Water:"}));
    EXPECT_EQ(t.size(), expected.size() - 1);
}

TEST_F(FlightComputerTest, SummaryPageBeforeAndAfterTheStart) {
    square_task();
    Glider& g = Gliders[1];
    g.PuntoTarea = 1;
    std::vector<Line> expected = {
        {200, 365, "3(5)"},       {30, 365, "Flight Summary"}, {30, 383, "Dist To Go"}, {120, 383, "  34.1"},
        {30, 401, "Dist Flown"},  {120, 401, "   0.0"},        {30, 419, "Elapsed"},    {120, 419, "     0"},
        {30, 437, "        %  Climb"}, {30, 437, "  0"},       {120, 437, "     0"},   {30, 455, "Speed"},
        {120, 455, "######"},
    };
    EXPECT_EQ(texts(2), expected);
    // 40 minutes after the start with 10 minutes climbing, 3 km short of point 2:
    // to go 3000 + 24142 = 27.1 km, flown 7000 m, 25 % climbing, 7 km in 40 min = 10.5 km/h.
    g.PuntoTarea = 2;
    g.DistanciaPunto = 3000;
    FechaVuelo = 45000.5;
    g.HoraSalida = FechaVuelo - 40.0 / 1440;
    g.TiempoTarea = 600;
    expected = {
        {200, 365, "3(5)"},       {30, 365, "Flight Summary"}, {30, 383, "Dist To Go"}, {120, 383, "  27.1"},
        {30, 401, "Dist Flown"},  {120, 401, "   7.0"},        {30, 419, "Elapsed"},    {120, 419, "    40"},
        {30, 437, "        %  Climb"}, {30, 437, " 25"},       {120, 437, "    10"},   {30, 455, "Speed"},
        {120, 455, "  10.5"},
    };
    EXPECT_EQ(texts(2), expected);
    NumPuntosRuta = 0;
    EXPECT_EQ(texts(2), (std::vector<Line>{{200, 365, "3(5)"}}));
}

// Next point 3 (the last turnpoint) 2000 m north of the glider with a 5 m/s north wind:
// W = -(2000 x -5) / 25 = 400; D = 3000 + 14142 + 400 = 17542; at L/D 28: 626.5 + 300 = 926.5.
TEST_F(FlightComputerTest, FinalGlidePage) {
    square_task();
    Glider& g = Gliders[1];
    g.Posicion = {0, 1500, 0};
    g.PuntosRuta[3] = {0, 0, 2000};
    g.PuntoTarea = 3;
    g.DistanciaPunto = 3000;
    g.AscensoMedio = 1.5f;
    g.Lastre = 50;
    g.RumboEje = kPi / 2;
    VientoModulo = 5;
    VientoRumbo = 0;
    VientoZ = -5;
    LD_Calc = 28;
    SpeedToFly = 120;
    const std::vector<Line> expected = {
        {200, 365, "4(5)"}, {30, 365, "Avg"},       {30, 383, "MC"},       {30, 401, "Water"},
        {30, 419, "S to Fly"}, {30, 437, "Alt"},    {30, 455, "Fin"},      {30, 473, "---"},
        {140, 419, "Wind"}, {140, 437, "  at"},     {140, 455, "Brg"},     {80, 365, "   1.5"},
        {80, 383, "   2.0"}, {80, 401, "    50"},   {80, 419, "   120"},   {70, 437, "    1200"},
        {70, 455, "     300"}, {70, 473, "   927"}, {180, 419, "   0.0"},  {180, 437, "    18"},
        {180, 455, "  90.0"},
    };
    EXPECT_EQ(texts(3), expected);
    EXPECT_NEAR(FinalGlideAltitude, 926.5f, 0.1f);
    EXPECT_EQ(ComputerWaypoint, 3);
    // The arrow: the wind comes from the north (0), the nose points east (pi/2).
    const std::vector<ComputerItem> s = sprites(3);
    ASSERT_EQ(s.size(), 1u);
    expect_sprite(s[0], Pic::WindArrow, {0.75f, 0.75f}, {18, 20}, kPi / 2, {150, 370});

    g.PuntoTarea = 2;   // an earlier point: no wind allowance, 3000 + 24142 at 28 + 300
    texts(3);
    EXPECT_NEAR(FinalGlideAltitude, 27142.0f / 28 + 300, 0.1f);
    g.PuntoTarea = 1;   // before the start: the whole task
    texts(3);
    EXPECT_NEAR(FinalGlideAltitude, 34142.0f / 28 + 300, 0.1f);
    LD_Calc = 0;        // no glide ratio: the needed height is beyond the field
    EXPECT_TRUE(has(texts(3), {70, 473, "******"}));
}

TEST_F(FlightComputerTest, FinalGlideWithoutATaskOrWaterInImperialUnits) {
    Ruta.redim(1);
    Ruta[1] = {0, 200, 0};
    Gliders[1].Posicion = {0, 500, 0};
    Gliders[1].AscensoMedio = 1.5f;
    GliderTypes[1].CapacidadAgua = 0;
    SpeedToFly = 120;
    VientoModulo = 5;
    ImperialUnits = true;
    const std::vector<Line> t = texts(3);
    // 1.5 m/s = 2.9 kt; 120 km/h = 64.8 kt; 300 m = 984 ft; 5 m/s = 9.7 kt.
    for (const Line& l : {Line{80, 365, "   2.9"}, Line{80, 401, "     0"}, Line{80, 419, "    65"},
                          Line{70, 437, "     984"}, Line{70, 455, "     984"}, Line{70, 473, "******"},
                          Line{180, 437, "    10"}})
        EXPECT_TRUE(has(t, l)) << l;
    EXPECT_EQ(FinalGlideAltitude, 1e21f);
}

// Point 2 at 10 km north between the start (south) and point 3 (east); FAI sector of 1000 m,
// glider 500 m south of the point heading north. The bisector towards the course is (1, -1),
// 135 degrees, so the sector is not turned (3 pi / 4 - 3 pi / 4); the icon sits 400 / 20 = 20
// pixels below the centre; the leg out points east (pi/2 - pi/2), the leg in south.
TEST_F(FlightComputerTest, TurningPointPageFaiSector) {
    square_task();
    Gliders[1].Posicion = {0, 800, 9500};
    ComputerWaypoint = 2;
    TipoViraje = "FAI_Sector";
    RadioSector = 1000;
    std::vector<Line> t = texts(4);
    EXPECT_EQ(t, (std::vector<Line>{{200, 365, "5(5)"}, {30, 365, "Turning Point WP-2"}, {30, 385, "Dist   0.5"}}));
    std::vector<ComputerItem> s = sprites(4);
    ASSERT_EQ(s.size(), 4u);
    expect_sprite(s[0], Pic::Sector, {0.7f, 0.7f}, {41.3f, 41.3f}, 0, {86, 390});
    expect_sprite(s[1], Pic::GliderIcon, {1, 1}, {3, 3}, 0, {124, 451});
    expect_sprite(s[2], Pic::Line, {1.5f, 0.05f}, {0, 2}, 0, {128, 431});
    expect_sprite(s[3], Pic::Line, {1.5f, 0.05f}, {0, 2}, 3 * kPi / 2, {128, 431});
    EXPECT_EQ(ComputerWaypoint, 2);   // page 4 only reads it

    // Two radii away the icon is left out.
    Gliders[1].Posicion = {0, 800, 8000};
    EXPECT_EQ(sprites(4).size(), 3u);
    // Sector and cylinder of 500 m inside a 1000 m sector: the cylinder at half the scale.
    TipoViraje = "Both";
    RadioCilindro = 500;
    s = sprites(4);
    ASSERT_EQ(s.size(), 4u);
    expect_sprite(s[0], Pic::Sector, {0.7f, 0.7f}, {41.3f, 41.3f}, 0, {88, 392});
    expect_sprite(s[1], Pic::Cylinder, {0.35f, 0.35f}, {20.65f, 20.65f}, 0, {107, 411});
    // An unknown zone kind: no shape, the legs stay.
    TipoViraje = "Circle";
    EXPECT_EQ(sprites(4).size(), 2u);
}

TEST_F(FlightComputerTest, TurningPointPageStartAndFinish) {
    square_task();
    ComputerWaypoint = 0;   // counts as point 1, the start line across a first leg along +z
    TipoSalida = "Line";
    Gliders[1].Posicion = {0, 800, -30000};
    EXPECT_TRUE(has(texts(4), {30, 365, "Turning Point WP-1"}));
    std::vector<ComputerItem> s = sprites(4);
    ASSERT_EQ(s.size(), 2u);   // line and the leg out; far away, no icon
    expect_sprite(s[0], Pic::Line, {2, 0.05f}, {40, 1}, kPi, {88, 431});
    expect_sprite(s[1], Pic::Line, {1.5f, 0.05f}, {0, 2}, kPi / 2, {128, 431});

    ComputerWaypoint = 4;   // the finish: cylinder, only the leg in
    TipoLlegada = "Cylinder";
    RadioLlegada = 0;       // counts as 500 m for the icon: 100 m east is 160 / 20 = 8 px right
    Gliders[1].Posicion = {100, 800, 0};
    EXPECT_TRUE(has(texts(4), {30, 365, "Landing Area"}));
    s = sprites(4);
    ASSERT_EQ(s.size(), 3u);
    expect_sprite(s[0], Pic::Cylinder, {0.7f, 0.7f}, {41.3f, 41.3f}, 0, {86, 390});
    expect_sprite(s[1], Pic::GliderIcon, {1, 1}, {3, 3}, 0, {132, 431});
    // Leg in from point 3 at (10000, 10000): heading 225 degrees.
    expect_sprite(s[2], Pic::Line, {1.5f, 0.05f}, {0, 2}, 3 * kPi / 2 - 5 * kPi / 4, {128, 431});

    NumPuntosRuta = 0;   // no task: the common frame alone
    EXPECT_TRUE(sprites(4).empty());
    EXPECT_EQ(texts(4).size(), 1u);
}

TEST_F(FlightComputerTest, DrawsOnTheDeviceWithFogOff) {
    RecordingDevice device;
    Sprite sprite(device);
    const TextureHandle screen = device.create_texture(256, 256, 1, 0, Format::Unknown, Pool::Managed);
    const TextureHandle arrow = device.create_texture(36, 40, 1, 0, Format::Unknown, Pool::Managed);
    device.set_render_state(RenderState::FogEnable, 1);
    device.forget_calls();
    ComputerPage = 3;
    Show_Computer(device, sprite, nullptr, {screen, arrow, 0, 0, 0, 0});
    EXPECT_EQ(device.render_state(RenderState::FogEnable), 0u);
    std::vector<TextureHandle> drawn;
    TextureHandle bound = 0;
    for (const RecordedCall& c : device.calls) {
        if (c.call == Call::SetTexture && c.a == 0) bound = c.b;
        if (c.call == Call::DrawPrimitiveUp) drawn.push_back(bound);
    }
    EXPECT_EQ(drawn, (std::vector<TextureHandle>{screen, arrow}));
}

}  // namespace
}  // namespace vant
