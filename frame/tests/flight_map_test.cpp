#include "frame/flight_map.h"

#include <cmath>
#include <vector>

#include "frame/tests/frame_fixture.h"
#include "platform/clock/clock.h"

namespace vant::test {
namespace {

uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// A flat grid of NX x NZ cells of 1000 m, the eye at the centre of cell (cx, cz).
class FlightMapTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        make_gliders(1);
        clock_source = &clock;
        clock.ms = 5000;
    }
    void TearDown() override {
        clock_source = nullptr;
        FrameTest::TearDown();
    }
    static void grid(int16_t nx, int16_t nz) {
        Celdas_NX = nx, Celdas_NZ = nz;
        TamCeldaX = TamCeldaZ = 1000;
        Celdas.redim(0, nx + 1, 0, nz + 1);
        AlturaMinCeldas = 0, RangoAlturasCeldas = 500;
    }
    static void eye_at_cell(int32_t cx, int32_t cz) {
        PosOjo = {cx * 1000.0f + 500, 800, cz * 1000.0f + 500};
        PosCamara = PosOjo;
    }
    template <class V>
    std::vector<V> contents(VertexBufferHandle vb, int32_t count) {
        std::vector<V> v(static_cast<size_t>(count));
        EXPECT_TRUE(device.read_vertex_buffer(vb, 0, v.data(), static_cast<uint32_t>(count * sizeof(V))));
        return v;
    }

    FixedClock clock;
};

// Hand-worked windows: R = 4 Z, Z made even, R = Round(NX / 2) on a narrow grid; the window
// keeps inside the grid, so an eye near an edge is off centre.
TEST_F(FlightMapTest, TheWindowFitsTheZoomToTheGrid) {
    struct Case {
        int16_t nx, nz, zoom;
        int32_t cx, cz;
        int32_t want_r;
        int16_t want_zoom;
        float want_centre_x, want_centre_z;   // km
        int32_t want_strips;
    };
    const Case cases[] = {
        {300, 300, 12, 150, 150, 48, 12, 150, 150, 48},   // step 2: 96 / 2 strips
        {75, 300, 12, 30, 150, 38, 10, 38, 150, 76},      // R = Round(37.5), Z = 2 trunc(Round(9.5) / 2)
        {300, 300, 12, 10, 290, 48, 12, 48, 253, 48},     // shifted inside at the west and north edges
        {300, 300, 20, 150, 150, 80, 20, 150, 150, 80},   // step Round(2.5) = 2: 160 / 2 strips
    };
    for (const Case& c : cases) {
        grid(c.nx, c.nz);
        eye_at_cell(c.cx, c.cz);
        EscalaMapa = c.zoom;
        InitializeMapa();
        EXPECT_EQ(RadioMapa, c.want_r) << c.nx << " " << c.cx;
        EXPECT_EQ(EscalaMapa, c.want_zoom);
        EXPECT_FLOAT_EQ(CentroMapaX, c.want_centre_x * 1000);
        EXPECT_FLOAT_EQ(CentroMapaZ, c.want_centre_z * 1000);
        EXPECT_EQ(NumTirasMapa, c.want_strips);
        EXPECT_EQ(NowMs, 5001u);
    }
    // A camera at x exactly 0 (not placed yet) changes nothing.
    PosCamara.x = 0;
    RadioMapa = 7;
    InitializeMapa();
    EXPECT_EQ(RadioMapa, 7);
}

TEST_F(FlightMapTest, StripsAndFrameCoverTheWindowWithTheEastOverhang) {
    grid(300, 300);
    eye_at_cell(150, 150);
    EscalaMapa = 12;
    InitializeMapa();
    // x0 = z0 = 102, step 2: the last column is 196, the last row 198; the strips overhang the
    // last column by Z / 2 = 6 cells.
    EXPECT_FLOAT_EQ(MarcoXMin, 102000);
    EXPECT_FLOAT_EQ(MarcoXMax, 202000);
    EXPECT_FLOAT_EQ(MarcoZMin, 102000);
    EXPECT_FLOAT_EQ(MarcoZMax, 198000);
    EXPECT_EQ(NumVertTerreno, 2 * 49 * 48);
}

// Band k holds heights up to t(k) = min + k range / 5; water and land type 4 have their own.
TEST_F(FlightMapTest, CellsAreColouredByHeightBandAndLandType) {
    grid(300, 300);
    eye_at_cell(150, 150);
    struct Case {
        float height;
        int16_t land;
        uint32_t want;
    };
    const Case cases[] = {{-50, 1, rgb(222, 199, 123)}, {100, 1, rgb(222, 199, 123)}, {101, 1, rgb(206, 182, 107)},
                          {450, 2, rgb(173, 125, 74)},  {900, 3, rgb(156, 105, 57)},  {300, 5, rgb(180, 210, 255)},
                          {300, 6, rgb(180, 210, 255)}, {300, 4, rgb(255, 255, 255)}};
    for (const Case& c : cases) {
        Celdas(102, 102).height = c.height;
        Celdas(102, 102).land_type = c.land;
        EscalaMapa = 12;
        InitializeMapa();
        // Vertex B of the first row of the first column is cell (x0, z0).
        const auto v = contents<VerticeLuz>(BufMapaTerreno, 2);
        EXPECT_EQ(v[1].Difuso, c.want) << c.height << " " << c.land;
    }
}

// The scenery's own picture: one quad round the window's centre in picture coordinates, no
// strips drawn, the same frame as without it.
TEST_F(FlightMapTest, TheSceneryPictureReplacesTheStrips) {
    grid(300, 300);
    eye_at_cell(150, 150);
    AnchoTerrenoKm = LargoTerrenoKm = 300;
    InitializeMapa();
    const float frame[] = {MarcoXMin, MarcoXMax, MarcoZMin, MarcoZMax};
    MapaEscenario = -1;
    InitializeMapa();
    EXPECT_EQ(MarcoXMin, frame[0]);
    EXPECT_EQ(MarcoXMax, frame[1]);
    EXPECT_EQ(MarcoZMin, frame[2]);
    EXPECT_EQ(MarcoZMax, frame[3]);
    const auto quad = contents<VerticeLuz>(BufMapaFondo, 4);
    // h = 48 / 300; uc = 0.5, vc = 1 - 0.5.
    EXPECT_FLOAT_EQ(quad[0].TU, 0.5f + 0.16f);
    EXPECT_FLOAT_EQ(quad[0].TV, 0.5f - 0.16f);
    EXPECT_FLOAT_EQ(quad[3].TU, 0.5f - 0.16f);
    EXPECT_FLOAT_EQ(quad[3].TV, 0.5f + 0.16f);
    device.forget_calls();
    Render_Mapa({});
    std::vector<RecordedCall> triangles;
    for (const RecordedCall& c : device.calls_of(Call::DrawPrimitive))
        if (c.a == static_cast<uint32_t>(PrimitiveType::TriangleStrip)) triangles.push_back(c);
    ASSERT_GE(triangles.size(), 1u);
    EXPECT_EQ(triangles[0].d, BufMapaFondo) << "the picture quad first";
    EXPECT_EQ(triangles[0].c, 2u);
    for (const RecordedCall& c : triangles) EXPECT_NE(c.d, BufMapaTerreno);
}

class MapFrameTest : public FlightMapTest {
protected:
    void SetUp() override {
        FlightMapTest::SetUp();
        MarcoXMin = 0, MarcoXMax = 100, MarcoZMin = 0, MarcoZMax = 50;
    }
};

// Cuts by hand: each segment has one end inside; the result is where it crosses the frame.
TEST_F(MapFrameTest, SegmentsAreCutWhereTheyLeaveTheFrame) {
    struct Case {
        float x1, z1, x2, z2, want_x, want_z;
    };
    const Case cases[] = {
        {50, 25, 50, 80, 50, 50},     // straight north
        {50, 25, 50, -10, 50, 0},     // straight south
        {50, 25, 150, 25, 100, 25},   // straight east
        {50, 25, -50, 25, 0, 25},     // straight west
        {50, 25, 150, 35, 100, 30},   // slanting out of the east edge
        {50, 25, 60, 125, 52.5f, 50},  // steep, out of the north edge
        {50, 25, 45, -25, 47.5f, 0},   // steep, out of the south edge
        {50, 25, 0, 25, 0, 25},       // an end on the edge is cut to itself
    };
    for (const Case& c : cases) {
        float xc = -1, zc = -1;
        CorteMarco(c.x1, c.z1, c.x2, c.z2, xc, zc);
        EXPECT_NEAR(xc, c.want_x, 1e-4) << c.x2 << " " << c.z2;
        EXPECT_NEAR(zc, c.want_z, 1e-4) << c.x2 << " " << c.z2;
    }
    EXPECT_TRUE(Dentro(50, 25));
    EXPECT_FALSE(Dentro(0, 25)) << "the edge counts as outside";
}

// Rivers skip unlinked points and links to a point at x = 0; segments with both ends outside
// are dropped even when they cross the map; a river of one segment is not drawn, a road is.
TEST_F(FlightMapTest, LineLayersClipAndMeetTheirThresholds) {
    grid(300, 300);
    eye_at_cell(150, 150);
    NumPuntosRios = 4;
    PuntosRios.redim(4);
    PuntosRios[1] = {1, 2, 150000, 0, 150000};
    PuntosRios[2] = {1, 3, 160000, 0, 150000};   // links to a point at x = 0
    PuntosRios[3] = {1, 9, 0, 0, 0};              // links past the table
    PuntosRios[4] = {0, 1, 155000, 0, 150000};    // line number 0
    NumPuntosCarreteras = 2;
    PuntosCarreteras.redim(2);
    PuntosCarreteras[1] = {1, 2, 90000, 0, 150000};   // west of the frame ...
    PuntosCarreteras[2] = {1, 1, 250000, 0, 150000};  // ... to east of it: both outside
    InitializeMapa();
    EXPECT_EQ(NumVertRios, 2);
    EXPECT_EQ(NumVertCarreteras, 0);
    PuntosCarreteras[1].x = 150000;
    InitializeMapa();
    EXPECT_EQ(NumVertCarreteras, 4);
    const auto road = contents<VerticeColor>(BufMapaCarreteras, 4);
    EXPECT_NEAR(road[1].z, 0.08f * (202000 - 150000) / 48000, 1e-5) << "cut at the east edge";
    EXPECT_EQ(road[0].color, rgb(255, 100, 100));

    device.forget_calls();
    Render_Mapa({});
    int lines = 0;
    for (const RecordedCall& c : device.calls_of(Call::DrawPrimitive))
        lines += c.a == static_cast<uint32_t>(PrimitiveType::LineList);
    EXPECT_EQ(lines, 1) << "the road alone";
}

// No task, no layer; a route whose points are fewer than its count draws the legs it has.
TEST_F(FlightMapTest, TaskLegsOnlyBetweenPointsTheRouteHolds) {
    grid(300, 300);
    eye_at_cell(150, 150);
    NumPuntosRuta = 0;
    Ruta.redim(1);
    Ruta[0] = {140000, 0, 140000};
    Ruta[1] = {160000, 0, 160000};
    InitializeMapa();
    EXPECT_EQ(NumVertTarea, 0);
    NumPuntosRuta = 3;   // a cancelled route left only take-off and one point
    InitializeMapa();
    EXPECT_EQ(NumVertTarea, 2);
}

// The track outside the frame is skipped; the bridge over the gap and the vertex before it take
// the gap colour. Low points red, high points blue.
TEST_F(FlightMapTest, TheTrackBridgesGapsInTheGapColour) {
    grid(300, 300);
    eye_at_cell(150, 150);
    const float alts[] = {1000, 2000, 1500, 1000};
    const float xs[] = {150000, 151000, 250000, 152000};
    NumTraza = 4;
    Traza.redim(4);
    for (int p = 1; p <= 4; ++p) Traza[p] = Tipo_Traza{xs[p - 1], alts[p - 1], 150000, 0, 1};
    InitializeMapa();
    ASSERT_EQ(NumVertTraza, 3);
    const auto v = contents<VerticeColor>(BufMapaTraza, 3);
    // lo = 950, hi = 2050: f(1000) = 1/22.
    EXPECT_EQ(v[0].color, rgb(243, 100, 92));
    EXPECT_EQ(v[1].color, rgb(178, 143, 97));
    EXPECT_EQ(v[2].color, rgb(178, 143, 97));

    device.forget_calls();
    Render_Mapa({0, 0, 0, 1});
    bool strip = false;
    for (const RecordedCall& c : device.calls_of(Call::DrawPrimitive))
        if (c.a == static_cast<uint32_t>(PrimitiveType::LineStrip)) {
            strip = true;
            EXPECT_EQ(c.c, 1u);
        }
    EXPECT_TRUE(strip) << "3 vertices draw 1 line";
    device.forget_calls();
    Render_Mapa({0, 0, 0, 0});
    for (const RecordedCall& c : device.calls_of(Call::DrawPrimitive))
        EXPECT_NE(c.a, static_cast<uint32_t>(PrimitiveType::LineStrip)) << "assistance 0 hides the track";
}

// Airfields on the frame's edge are kept; the symbol size follows the zoom within 0.02..0.045.
TEST_F(FlightMapTest, AirfieldsOnTheEdgeShowAndTheirSymbolFollowsTheZoom) {
    grid(300, 300);
    eye_at_cell(150, 150);
    NumBases = 4;
    Bases.redim(3);
    Bases[0].position = {102000, 0, 150000};   // on the west edge
    Bases[1].position = {101999, 0, 150000};
    Bases[2].position = {150000, 0, 198000};   // on the north edge
    Bases[3].position = {150000, 0, 150000};
    InitializeMapa();
    EXPECT_EQ(NumPuntosBases, 3);
    struct Case {
        int16_t zoom;
        float want;
    };
    for (const Case c : {Case{6, 0.045f}, Case{20, 0.02f}}) {
        EscalaMapa = c.zoom;
        InitializeMapa();
        device.forget_calls();
        Render_Bases();
        ASSERT_EQ(draws(), 1u);
        EXPECT_FLOAT_EQ(dword_to_float(device.draw_states[0].get(RenderState::PointSize)), c.want) << c.zoom;
        EXPECT_EQ(device.state().get(RenderState::PointSpriteEnable), 0u);
    }
}

// By hand: L turns by pi about y and sits at the pilot's point less 0.28 m ahead and 0.3 m
// down, 0.1 m further per radian of view; then the glider's own matrix.
TEST_F(FlightMapTest, TheMapHangsInTheCockpitAndFollowsTheEye) {
    MiAvion = 1;
    PosicionPiloto.redim(1);
    PosicionPiloto[1] = {1, 0.5f, 0.2f, 0};
    CampoVision = 1;
    Glider& g = Gliders[1];
    g.MatrizMundo.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    g.Posicion = {10, 20, 30};
    const Matrix w = map_world_matrix({0.05f, 0.1f, 0.02f, 1});
    const Vec3 origin = vec3_transform_coord({0, 0, 0}, w);
    EXPECT_NEAR(origin.x, 10 + 1 + 0.05f - 0.28f + 0.1f, 1e-5);
    EXPECT_NEAR(origin.y, 20 + 0.5f - 0.3f + 0.1f - 0.02f, 1e-5);
    EXPECT_NEAR(origin.z, 30 - 0.2f, 1e-5);
    const Vec3 east = vec3_transform_normal({0, 0, 1}, w);
    EXPECT_NEAR(east.z, -1, 1e-5) << "map east along model -z";
}

class FlightMapPixels : public FrameDrawingTest {};

// The map drawn on a glider whose axes are the world's, seen from its eye through a narrow view:
// the airfield's white symbol and the task leg's blue-white line at their map positions, and the
// red road cut at the frame's east edge with nothing beyond it.
TEST_F(FlightMapPixels, TheMapShowsAirfieldTaskAndClipsToItsFrame) {
    make_gliders(1);
    Gliders[1].MatrizMundo.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Gliders[1].Posicion = {0, 0, 0};
    MiAvion = 1;
    PosicionPiloto.redim(1);
    Celdas_NX = Celdas_NZ = 300;
    TamCeldaX = TamCeldaZ = 1000;
    Celdas.redim(0, 301, 0, 301);
    RangoAlturasCeldas = 500;
    PosOjo = PosCamara = {150500, 800, 150500};
    NumBases = 1;
    Bases.redim(0);
    Bases[0].position = {170000, 0, 150000};   // 20 km east
    NumPuntosRuta = 1;
    Ruta.redim(2);
    Ruta[0] = {170000, 0, 150000};
    Ruta[1] = {170000, 0, 180000};   // a leg 30 km north
    Ruta[2] = {170000, 0, 150000};
    NumPuntosCarreteras = 2;
    PuntosCarreteras.redim(2);
    PuntosCarreteras[1] = {1, 2, 150000, 0, 130000};
    PuntosCarreteras[2] = {1, 1, 400000, 0, 130000};   // far beyond the east edge
    InitializeMapa();

    // The eye looks along -x at the map, 0.28 m ahead and 0.3 m down (model x = -0.28 here).
    const Vec3 centre{-0.28f, -0.22f, 0};
    const Matrix view = matrix_look_at_lh({0, 0, 0}, centre, {0, 1, 0});
    const Matrix proj = matrix_perspective_fov_lh(0.55f, 1, 0.01f, 100);
    gl_->set_transform(TransformState::View, view);
    gl_->set_transform(TransformState::Projection, proj);
    begin();
    Render_Mapa({});
    const Matrix to_screen = matrix_multiply(matrix_multiply(map_world_matrix({}), view), proj);
    const auto screen = [&](float world_x, float world_z, int& px, int& py) {
        const Vec3 p = vec3_transform_coord({0.001f, (world_z - CentroMapaZ) * 0.08f / (1000 * RadioMapa) + 0.08f,
                                             (world_x - CentroMapaX) * 0.08f / (1000 * RadioMapa)}, to_screen);
        px = static_cast<int>(std::lround((p.x + 1) / 2 * kSize - 0.5f));
        py = static_cast<int>(std::lround((1 - p.y) / 2 * kSize - 0.5f));
    };
    const auto near = [&](int px, int py, auto test) {
        for (int y = py - 1; y <= py + 1; ++y)
            for (int x = px - 1; x <= px + 1; ++x) {
                if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
                const uint32_t p = gl_->read_pixels(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, 1).pixels[0];
                if (test(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF))) return true;
            }
        return false;
    };
    int x = 0, y = 0;
    screen(170000, 165000, x, y);
    EXPECT_TRUE(near(x, y, [](int r, int, int b) { return b > 230 && b > r + 40; })) << "task leg at " << x << "," << y;
    screen(170000, 150000, x, y);
    EXPECT_TRUE(near(x, y, [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; })) << "airfield at " << x << "," << y;
    screen(180000, 130000, x, y);
    EXPECT_TRUE(near(x, y, [](int r, int g, int) { return r > 240 && g < 130; })) << "road inside at " << x << "," << y;
    // Beyond the frame, along the road's line: the cleared background.
    screen(MarcoXMax + 8000, 130000, x, y);
    EXPECT_FALSE(near(x, y, [](int r, int g, int b) { return r + g + b > 30; })) << "outside at " << x << "," << y;
    gl_->end_scene();
    release_flight_map();
}

}  // namespace
}  // namespace vant::test
