// The staged rebuild of the ground around the camera: one heavy piece per pass.
#include <cmath>

#include "flight/flight.h"
#include "records/records.h"
#include "session/camera.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"

namespace vant {

bool GrabaCamino = false;

namespace {

constexpr float kPathPointDistance = 500;
constexpr int16_t kFullRebuild = -1000;

}  // namespace

// The terrain window does one heavy piece per pass: seams, buffers, rivers and roads, the commit.
void staged_terrain_work() {
    run_staged_terrain_pass();
}

void record_camera_path() {
    if (!(CamaraLibre && GrabaCamino)) return;
    if (NumTerrainWay > 0) {
        const TerrainWayPoint& last = TerrainWay[NumTerrainWay];
        if (std::hypot(PosicionOjo.x - last.x, PosicionOjo.z - last.z) <= kPathPointDistance) return;
    }
    NumTerrainWay += 1;
    TerrainWay.redim_preserve(NumTerrainWay);
    TerrainWay[NumTerrainWay].x = PosicionOjo.x;
    TerrainWay[NumTerrainWay].z = PosicionOjo.z;
    OrigenTexturas.x = kFullRebuild;
    InitializeGround();
}

}  // namespace vant
