#include <gtest/gtest.h>

#include "map/map.h"
#include "map/tests/map_fixture.h"
#include "platform/gfx/recording_device.h"
#include "records/records.h"

namespace vant {
namespace {

using vant::testing::TempProgramFolder;

class LayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::make_fixture_scenery(folder);
        MapDevice = &device;
        Lee_Bases();
        Lee_Rios();
        Lee_Carreteras();
    }
    void TearDown() override { reset_map_globals(); }
    void view(float x0, float z0, float x1, float z1) { VistaXMin = x0, VistaZMin = z0, VistaXMax = x1, VistaZMax = z1; }
    TempProgramFolder folder;
    RecordingDevice device;
};

TEST_F(LayersTest, CutAtTheViewRectangle) {
    view(0, 0, 100, 100);
    const struct { float x1, z1, x2, z2, xo, zo; } rows[] = {
        {50, 50, 50, 150, 50, 100},     // vertical, leaves north
        {50, 50, 50, -20, 50, 0},       // vertical, leaves south
        {50, 50, 150, 50, 100, 50},     // horizontal, leaves east
        {50, 50, -30, 50, 0, 50},       // horizontal, leaves west
        {50, 50, 150, 100, 100, 75},    // diagonal through the east edge
        {50, 50, 60, 150, 55, 100},     // steep: through the north edge
        {50, 50, 40, -50, 45, 0},       // steep: through the south edge
    };
    for (const auto& r : rows) {
        float xo = 0, zo = 0;
        Corte(r.x1, r.z1, r.x2, r.z2, xo, zo);
        EXPECT_FLOAT_EQ(xo, r.xo) << r.x2 << "," << r.z2;
        EXPECT_FLOAT_EQ(zo, r.zo) << r.x2 << "," << r.z2;
    }
    EXPECT_FALSE(Dentro(100, 50));   // an edge is outside
    EXPECT_TRUE(Dentro(99.9f, 0.1f));
}

TEST_F(LayersTest, RiverAndRoadKeepOnlySegmentsTouchingTheView) {
    ZoomMapa = 4;
    PosicionCamara = {13000, 0, 12000};
    ASSERT_TRUE(InitializeMapa());
    InitializeRios();
    InitializeCarreteras();
    // Window x from 5000 m: both river segments touch it; the road at x = 24000 lies beyond.
    EXPECT_EQ(NumVerticesRios, 4);
    EXPECT_EQ(NumVerticesCarreteras, 0);
    LineVertex v[4];
    ASSERT_TRUE(device.read_vertex_buffer(Buffers.Rios, 0, v, sizeof v));
    EXPECT_FLOAT_EQ(v[0].z, 0.1f * (VistaXMin - CentroVistaX) / (500 * CeldasVista));   // cut at the west edge
    EXPECT_EQ(v[0].diffuse, 0x00B4D2FFu);
}

TEST_F(LayersTest, PointLayersFilterByKindAndWindow) {
    view(0, 0, 32000, 32000);
    CentroVistaX = CentroVistaZ = 16000;
    CeldasVista = 32;
    GliderTypes.redim(2);
    GliderTypes[2].Potencia = 180;   // the tow plane gets no dot
    NumGliders = 3;
    Gliders.redim(3);
    Gliders[1].Tipo = 1, Gliders[1].Posicion = {1000, 0, 1000}, Gliders[1].EnTierra = -1;
    Gliders[2].Tipo = 2, Gliders[2].Posicion = {2000, 0, 2000};
    Gliders[3].Tipo = 1, Gliders[3].Posicion = {40000, 0, 2000};   // outside
    InitializeGliders_Dot();
    ASSERT_EQ(NumGlidersDot, 1);
    LineVertex dot;
    device.read_vertex_buffer(Buffers.GlidersDot, 0, &dot, sizeof dot);
    EXPECT_EQ(dot.diffuse, 0x00FF0000u);   // on the ground
    EXPECT_FLOAT_EQ(dot.x, 0.001f);
    InitializeBasesMapa();
    EXPECT_EQ(NumBasesMapa, 1);
    List3Visible = false;
    NumWaypoints = 1;
    Waypoints.redim(1);
    InitializePuntos();
    EXPECT_EQ(NumPuntosVista, 0);
}

TEST_F(LayersTest, ScaleBarBandByViewWidth) {
    TamCeldaX = 500;
    const struct { int32_t cells; float band_v; } rows[] = {
        {151, 0.0f}, {150, 0.25f}, {80, 0.5f}, {20, 0.75f},   // widths 151 km, 150 km, 80 km, 20 km
    };
    for (const auto& r : rows) {
        CeldasVista = r.cells;
        InitializeEscala();
        MapVertex v[4];
        ASSERT_TRUE(device.read_vertex_buffer(Buffers.Escala, 0, v, sizeof v));
        EXPECT_FLOAT_EQ(v[0].tv, r.band_v) << r.cells;
    }
}

TEST_F(LayersTest, HeightColoursClampToTheLastBand) {
    Celdas(3, 3).height = 5000;   // above the top limit (a cell left out of the statistics)
    EXPECT_EQ(ColorAltura(3, 3), ColoresAltura[5]);
    EXPECT_EQ(ColorAltura(0, 0), ColoresAltura[0]);
    EXPECT_EQ(ColorAltura(42, 42), 0x00B4D2FFu);   // the lake
}

TEST_F(LayersTest, MeshWindowStaysInsideTheGrid) {
    const struct { int16_t zoom; float cx; int16_t zoom_after; int32_t n; float centre; } rows[] = {
        {3, 16000, 2, 12, 16000},     // odd level goes one down
        {4, 500, 4, 16, 8000},        // west edge: window from column 0
        {40, 16000, 8, 32, 16000},    // wider than the grid: narrowed to half of it
    };
    for (const auto& r : rows) {
        ZoomMapa = r.zoom;
        PosicionCamara = {r.cx, 0, 16000};
        ASSERT_TRUE(InitializeMapa());
        EXPECT_EQ(ZoomMapa, r.zoom_after) << r.zoom;
        EXPECT_EQ(CeldasVista, r.n) << r.zoom;
        EXPECT_FLOAT_EQ(PosicionCamara.x, r.centre) << r.zoom;
    }
}

TEST_F(LayersTest, SpiralVisitsEveryCellOnceEndingAtTheCentre) {
    int16_t a = -1, b = -1;
    std::vector<std::pair<int, int>> seen;
    for (;;) {
        seen.emplace_back(a, b);
        if (Espiral_Paso2(a, b)) break;
    }
    const std::vector<std::pair<int, int>> want = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1},
                                                   {1, 0},   {1, -1}, {0, -1}, {0, 0}};
    EXPECT_EQ(seen, want);
}

TEST_F(LayersTest, ZonesAndRouteSkipPointsThatAreNotThere) {
    CeldasVista = 20;
    NumPuntosRuta = 2;
    Ruta.redim(2);   // a cancelled drawing: no landing point
    Ruta[1] = {8000, 0, 16000};
    Ruta[2] = {8000, 0, 16000};   // zero-length first leg
    TipoSalida = "Arc";
    RadioSalida = 0;
    InitializeWP();
    EXPECT_FLOAT_EQ(RadioSalida, 1000);
    EXPECT_EQ(NumVerticesSalida, 0);   // no arc without a first leg
    InitializeRuta();
    EXPECT_EQ(NumVerticesRuta, 4);   // 1 -> 2 and back to the start
    Render_WP();                      // must not reach for point 3
}

TEST_F(LayersTest, PanAndZoomKeepTheClamps) {
    PosicionCamara = {16000, 0, 16000};
    ZoomMapa = 2;
    CZoomPlus_Click();
    EXPECT_EQ(ZoomMapa, 2);
    for (int i = 0; i < 10; ++i) CZoomMinus_Click();
    EXPECT_EQ(CeldasVista, 32);   // the whole grid, however often "Zoom -" is pressed
    ZoomMapa = 4;
    for (int i = 0; i < 20; ++i) P3D_KeyDown(37);
    EXPECT_FLOAT_EQ(VistaXMin, 0);   // stopped at the west edge
    CaptionMWeather = "Map";
    const float x = PosicionCamara.x;
    P3D_KeyDown(39);
    EXPECT_FLOAT_EQ(PosicionCamara.x, x);
    CaptionMWeather = "Weather";
    CaptionM3DView = "2D View";
    DistanciaCamara = 10.5f;
    P3D_KeyDown(109);
    EXPECT_FLOAT_EQ(DistanciaCamara, 10);
    DistanciaCamara = 49000;
    P3D_KeyDown(107);
    EXPECT_FLOAT_EQ(DistanciaCamara, 50000);
}

TEST_F(LayersTest, DaySwitchReadsTheDayAndRecentres) {
    folder.write("Competitions/FixCup.task",
                 "2\r\nDay 1\r\nd1\r\nA              Start: Line Turn: FAI_Sector Finish: Line\r\n"
                 "2) WP2           E5*10.00' N38*10.00'   12.3km\r\n"
                 "3) WP3           E5*20.00' N38*05.00'   15.9km\r\n"
                 "4) WP4           E5*10.00' N38*02.00'   15.9km\r\nWind 18, 90\r\n"
                 "Day 2\r\nd2\r\nB              Start: FAI Turn: Both Finish: Cylinder 1000 5000 500 1000\r\n");
    RamaCarrera = "Competitions";
    NombreClub = "FixCup";
    NumDiasTarea = 2;
    DiaMapa = 2;
    PosicionCamara = {1000, 0, 1000};
    EXPECT_FALSE(List2_Click(1));   // the day already shown
    IgnoraCambioDia = true;
    EXPECT_FALSE(List2_Click(0));
    IgnoraCambioDia = false;
    ASSERT_TRUE(List2_Click(0));
    EXPECT_EQ(DiaMapa, 1);
    EXPECT_EQ(NumPuntosRuta, 4);
    EXPECT_GT(NumVerticesRuta, 0);
    EXPECT_FALSE(CBarographEnabled);
    // The view is framed on the day's task: each of its points inside it.
    for (int32_t i = 1; i <= NumPuntosRuta; ++i) {
        EXPECT_LT(std::abs(Ruta[i].x - CentroVistaX), TamCeldaX * CeldasVista) << i;
        EXPECT_LT(std::abs(Ruta[i].z - CentroVistaZ), TamCeldaZ * CeldasVista) << i;
    }
    const DayChoiceTexts t = zone_and_wind_texts();
    EXPECT_EQ(t.turnpoint_tip, "Radius = 5000 meters");
    EXPECT_EQ(t.wind_kmh, "18");
    EXPECT_EQ(t.wind_deg, "90");
    ASSERT_TRUE(List2_Click(1));
    EXPECT_EQ(zone_and_wind_texts().turnpoint_tip, "Radius = 5000 & 500 meters");
}

}  // namespace
}  // namespace vant
