#include <cmath>

#include "terrain/tests/terrain_fixture.h"

namespace vant::test {
namespace {

// T = 8 (500 m cells), M = 16, 160 x 160 cells; the camera over cell (100, 100) puts the window
// origin at cell -7 and the local origin at (50000, 0, 50000).
class GroundRebuildTest : public TerrainTest {
protected:
    void SetUp() override {
        TerrainTest::SetUp();
        make_scenery(8, 16, 160);
        put_camera(100 * 500 + 250, 100 * 500 + 250);
    }
    void full_rebuild() {
        OrigenTexturas = {-1000, -1000};
        InitializeGround();
    }
    int buffers_created(Pool pool) {
        int n = 0;
        for (const RecordedCall& c : device.calls_of(Call::CreateVertexBuffer)) n += c.c == static_cast<uint32_t>(pool);
        return n;
    }
};

TEST_F(GroundRebuildTest, CentreCellZeroSnapsLikeTheFirstTile) {
    // By hand: 0 - ((0 - 1) Mod 8) - 104 = -103 = 1 - 13 T, as for centre cells 1..8.
    for (float x : {250.0f, 500.0f, 3750.0f}) {
        put_camera(x, 250);
        full_rebuild();
        EXPECT_EQ(OrigenVentana.x, -103) << "x = " << x;
    }
}

TEST_F(GroundRebuildTest, FullRebuildCommitsEveryCentralTileAtOnce) {
    clock.ms = 5000;
    full_rebuild();
    EXPECT_EQ(OrigenVentana.x, -7);
    EXPECT_EQ(OrigenVentanaC.x, -7);
    EXPECT_EQ(CentroSuelo[0], 50000.0f);
    EXPECT_TRUE(SueloCambiado);
    EXPECT_EQ(NowMs, 5001u);
    EXPECT_EQ(TemporizadorSuelo, 0.0f);
    EXPECT_EQ(buffers_created(Pool::Managed), 289);
    EXPECT_EQ(TexturasSuelo[0].Buffer, 365);
    EXPECT_EQ(TexturasSuelo[-27 * 8 - 8].Buffer, 27 * 5 + 5 + 1);
    EXPECT_EQ(TexturasSuelo[9].Buffer, 0);
    // Flat ground: every tile is one square of two triangles.
    for (int k = 1; k <= 729; ++k) EXPECT_EQ(TriangulosSuelo[k], VBSuelo[k] ? 2 : 0) << k;
    EXPECT_EQ(AlturasMalla(30, 40), Alturas(30, 40));
}

TEST_F(GroundRebuildTest, FarTileIsOneSquareOnItsCorners) {
    set_height(161, 161, 90);   // corner (21, 21): tile (8, 8) begins at cell 161
    full_rebuild();
    const VertexBufferHandle vb = VBSuelo[27 * 21 + 21 + 1];
    ASSERT_NE(vb, 0u);
    VerticeLuz v[6];
    ASSERT_TRUE(device.read_vertex_buffer(vb, 0, v, sizeof v));
    // By hand: corner X0 = 161 x 500 - 50000 = 30500; the 9 x 9 block's corner is cell 136, so
    // the tile starts 3 tiles in: u0 = 3/9, v0 = 1 - 3/9, a ninth per tile. A (90 m) is higher
    // than B and C, so the square splits along B-C: (A, C, B), (C, D, B).
    struct Want { float x, y, z, u, v; };
    const Want want[6] = {{30500, 90, 30500, 3.f / 9, 6.f / 9}, {30500, 0, 34500, 3.f / 9, 5.f / 9},
                          {34500, 0, 30500, 4.f / 9, 6.f / 9},  {30500, 0, 34500, 3.f / 9, 5.f / 9},
                          {34500, 0, 34500, 4.f / 9, 5.f / 9},  {34500, 0, 30500, 4.f / 9, 6.f / 9}};
    for (int n = 0; n < 6; ++n) {
        EXPECT_FLOAT_EQ(v[n].X, want[n].x) << n;
        EXPECT_FLOAT_EQ(v[n].Y, want[n].y) << n;
        EXPECT_FLOAT_EQ(v[n].Z, want[n].z) << n;
        EXPECT_NEAR(v[n].TU, want[n].u, 1e-6) << n;
        EXPECT_NEAR(v[n].TV, want[n].v, 1e-6) << n;
        EXPECT_EQ(v[n].Difuso, 0xFFFFFFu);
    }
}

TEST_F(GroundRebuildTest, UnmovedWindowOnlyRefreshesTheCells) {
    full_rebuild();
    device.forget_calls();
    clock.ms = 9000;
    const uint32_t now_before = NowMs;
    put_camera(100 * 500 + 1200, 100 * 500 + 250);   // same tile
    InitializeGround();
    EXPECT_EQ(NowMs, now_before);
    EXPECT_EQ(TemporizadorSuelo, 0.0f);
    EXPECT_TRUE(device.calls_of(Call::CreateVertexBuffer).empty());
    EXPECT_FLOAT_EQ(OjoSuelo[0], 100 * 500 + 1200);
}

TEST_F(GroundRebuildTest, StagedRebuildBuildsInFiftyFivePassesAndCommitsAtOnce) {
    for (int x = 0; x <= 161; ++x)
        for (int z = 0; z <= 161; ++z) set_height(x, z, static_cast<float>((x * 13 + z * 7) % 90));
    full_rebuild();
    SueloCambiado = false;
    device.forget_calls();
    const VertexBufferHandle old_centre = VBSuelo[365];
    put_camera(100 * 500 + 250 + 4000, 100 * 500 + 250);   // one tile east
    FlyByCamera = 0;
    ViewMode = 1;
    TargetCamera = 1;   // still not leading the flight
    InitializeGround();
    EXPECT_EQ(OrigenVentana.x, 1);
    EXPECT_EQ(OrigenVentanaC.x, -7);
    EXPECT_EQ(TemporizadorSuelo, 6.0f);
    ASSERT_TRUE(CosturaPendiente);
    EXPECT_TRUE(run_staged_terrain_pass());   // the stitching alone
    EXPECT_FALSE(CosturaPendiente);
    int walk_passes = 0;
    while (RejillaPendiente) {
        run_staged_terrain_pass();
        ++walk_passes;
    }
    EXPECT_EQ(walk_passes, 55);
    EXPECT_EQ(buffers_created(Pool::Default), 289);
    EXPECT_EQ(VBSuelo[365], old_centre);
    DeltaT = 0.05f;
    int timer_passes = 0;
    while (!SueloCambiado && timer_passes < 1000) {
        run_staged_terrain_pass();
        ++timer_passes;
    }
    ASSERT_TRUE(SueloCambiado);
    // By hand, in steps of 0.05 s: 41 passes from 6 s to 3.95 s (rivers and roads, back to 2 s),
    // then 20 passes to 1 s, the commit window (0.8, 1].
    EXPECT_EQ(timer_passes, 61);
    EXPECT_EQ(OrigenVentanaC.x, 1);
    EXPECT_NE(VBSuelo[365], old_centre);
    EXPECT_EQ(AlturasMalla(70, 70), Alturas(70, 70));
    EXPECT_FALSE(run_staged_terrain_pass());   // idle again
}

TEST_F(GroundRebuildTest, FlightCoreMarkerForcesAFullRebuild) {
    full_rebuild();
    device.forget_calls();
    MarcaTexturasSuelo = -1000;
    InitializeGround();
    EXPECT_EQ(buffers_created(Pool::Managed), 289);
    EXPECT_EQ(MarcaTexturasSuelo, 0);
}

}  // namespace
}  // namespace vant::test

namespace vant::test {
namespace {

// The height on the drawn triangles of a tile's buffer under local (x, z); NAN when none covers it.
float drawn_height(RecordingDevice& device, VertexBufferHandle vb, int32_t triangles, float x, float z) {
    std::vector<VerticeLuz> v(static_cast<size_t>(3 * triangles));
    if (!device.read_vertex_buffer(vb, 0, v.data(), static_cast<uint32_t>(v.size() * sizeof(VerticeLuz)))) return NAN;
    for (size_t t = 0; t < v.size(); t += 3) {
        const VerticeLuz &a = v[t], &b = v[t + 1], &c = v[t + 2];
        const float det = (b.Z - c.Z) * (a.X - c.X) + (c.X - b.X) * (a.Z - c.Z);
        const float wa = ((b.Z - c.Z) * (x - c.X) + (c.X - b.X) * (z - c.Z)) / det;
        const float wb = ((c.Z - a.Z) * (x - c.X) + (a.X - c.X) * (z - c.Z)) / det;
        const float wc = 1 - wa - wb;
        if (wa >= -1e-5f && wb >= -1e-5f && wc >= -1e-5f) return wa * a.Y + wb * b.Y + wc * c.Y;
    }
    return NAN;
}

TEST_F(GroundRebuildTest, HeightQueriesAnswerTheGroundThatIsDrawn) {
    // (cells per tile, lattice steps per tile, grid cells, camera cell): 500 m cells with 16
    // steps, and 250 m cells with 32 steps (five quadtree levels).
    struct Case { int16_t t, m, cells; int camera_cell; };
    for (const Case c : {Case{8, 16, 160, 100}, Case{16, 32, 320, 200}}) {
        make_scenery(c.t, c.m, c.cells);
        const float w = 4000.0f / c.t;
        for (int x = 0; x <= c.cells + 1; ++x)
            for (int z = 0; z <= c.cells + 1; ++z)
                set_height(x, z, 500 + 350 * std::sin(x * 0.9f * 8 / c.t) * std::cos(z * 0.4f * 8 / c.t) + 20 * ((x * z) % 7));
        put_camera(c.camera_cell * w + w / 2, c.camera_cell * w + w / 2);
        full_rebuild();
        int compared = 0;
        for (int ti : {-4, 0, 1, 4})
            for (int tj : {-3, 0, 2, 4}) {
                const int slot = 27 * (tj + 13) + (ti + 13) + 1;
                // Points spread over the tile (local metres), away from the exact grid lines.
                const float x0 = (OrigenVentana.x + (ti + 13) * c.t) * w - OrigenLocal.x;
                const float z0 = (OrigenVentana.z + (tj + 13) * c.t) * w - OrigenLocal.z;
                for (int n = 0; n < 40; ++n) {
                    const float x = x0 + 37.3f + 97.1f * n, z = z0 + 11.9f + 83.7f * ((n * 7) % 40);
                    const float drawn = drawn_height(device, VBSuelo[slot], TriangulosSuelo[slot], x, z);
                    ASSERT_FALSE(std::isnan(drawn)) << ti << "," << tj << " point " << n;
                    EXPECT_NEAR(Altura_Terreno1(x + OrigenLocal.x, 0, z + OrigenLocal.z), drawn, 0.05f)
                        << "M = " << c.m << ", tile " << ti << "," << tj << ", point " << n;
                    ++compared;
                }
            }
        EXPECT_EQ(compared, 640);
    }
}

}  // namespace
}  // namespace vant::test

namespace vant::test {
namespace {

class StagedTimerTest : public GroundRebuildTest {
protected:
    // A staged rebuild one tile east, run through its stitching and buffer walk.
    void stage_one_tile_east() {
        full_rebuild();
        SueloCambiado = false;
        put_camera(100 * 500 + 250 + 4000, 100 * 500 + 250);
        InitializeGround();
        while (CosturaPendiente || RejillaPendiente) run_staged_terrain_pass();
    }
};

TEST_F(StagedTimerTest, FlyByCameraHoldsTheCommit) {
    stage_one_tile_east();
    DeltaT = 0.05f;
    for (int n = 0; n < 200; ++n) run_staged_terrain_pass();
    EXPECT_EQ(TemporizadorSuelo, 6.0f);
    EXPECT_FALSE(SueloCambiado);
    EXPECT_EQ(OrigenVentanaC.x, -7);
}

TEST_F(StagedTimerTest, AStepOverTheCommitWindowKeepsTheOldWindow) {
    stage_one_tile_east();
    FlyByCamera = 0;
    TargetCamera = 1;
    // By hand, 0.45 s steps: 5.55 5.1 4.65 4.2 3.75 (back to 2) 1.55 1.1 0.65 0.2 -0.25: never in (0.8, 1].
    DeltaT = 0.45f;
    for (int n = 0; n < 10; ++n) run_staged_terrain_pass();
    EXPECT_EQ(TemporizadorSuelo, 0.0f);
    EXPECT_FALSE(SueloCambiado);
    EXPECT_EQ(OrigenVentanaC.x, -7);
    EXPECT_EQ(OrigenVentana.x, 1);
}

TEST_F(StagedTimerTest, AcceleratedTimeRebuildsAtOnceWithTheSmallWindow) {
    full_rebuild();
    device.forget_calls();
    TiempoAcelerado = -1;
    VentanaCeldas = 30;
    put_camera(100 * 500 + 250 + 4000, 100 * 500 + 250);
    InitializeGround();
    EXPECT_EQ(OrigenVentanaC.x, 1);
    EXPECT_EQ(EsquinaCeldas.x, 108 - 30);
    EXPECT_EQ(TemporizadorSuelo, 0.0f);
    EXPECT_EQ(device.calls_of(Call::CreateVertexBuffer).size(), 289u);
}

}  // namespace
}  // namespace vant::test
