// The staged rebuild of the ground around the camera: one heavy piece per pass.
#include <cmath>

#include "flight/flight.h"
#include "records/records.h"
#include "session/camera.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"

namespace vant {

float TimerTerreno = 0;
bool CosturaPendiente = false;
bool BuffersPendientes = false;
Vector3 CentroNuevo;
Vector3 CentroVentana;
Vector3 OjoConstruccion;
int32_t OrigenForzado = 0;
bool GrabaCamino = false;
bool TerrenoNuevo = false;
int16_t NumTexturasPaisaje = 0, NumTexturasSuelo = 0;

namespace {

constexpr float kRebuildDistance = 1000;
constexpr float kPathPointDistance = 500;
constexpr float kFirstTexturedTexture = 16;

void call(const std::function<void()>& hook) {
    if (hook) hook();
}
void compose(int32_t first, int32_t last) {
    if (session_hooks.CreaTexturaGround) session_hooks.CreaTexturaGround(first, last);
}

Vector3 eye_in_world() {
    return {PosicionOjo.x + DesplazamientoOjo.x, PosicionOjo.y + DesplazamientoOjo.y, PosicionOjo.z + DesplazamientoOjo.z};
}

void rebuild_ground() { call(session_hooks.InitializeGround); }

void commit() {
    CentroVentana = CentroNuevo;
    TimerTerreno = 0.01f;   // while the textures are composed
    compose(NumTexturasPaisaje + 1, 15);
    compose(static_cast<int32_t>(kFirstTexturedTexture), NumTexturasSuelo);
    TimerTerreno = 0;
    call(session_hooks.Recupera_3DInit);
    call(session_hooks.commit_lattice);
    Genera_Campo_Nubes();
    call(session_hooks.CreaTexturaShadow);
    call(session_hooks.CreaTexturaShadow_Ant);
    TerrenoNuevo = true;
    OjoConstruccion = eye_in_world();
}

void count_down_rebuild() {
    TimerTerreno -= DeltaT;
    if (VistaPasada) {
        TimerTerreno = 6;   // the rebuild waits while the fly-by view is on
    } else if (TimerTerreno > 2) {
        if (TimerTerreno < 4) {
            call(session_hooks.InitializeBlendedRivers);
            call(session_hooks.InitializeBlendedRoads);
            TimerTerreno = 2;
        }
    } else if (TimerTerreno > 1) {
    } else if (TimerTerreno > 0.8f) {
        commit();
    } else if (TimerTerreno > 0) {
    } else {
        // Only a step above 0.2 s jumps over the commit window; the lattice stays uncommitted.
        TimerTerreno = 0;
        compose(static_cast<int32_t>(kFirstTexturedTexture), NumTexturasSuelo);
        call(session_hooks.Recupera_3DInit);
    }
}

}  // namespace

void staged_terrain_work() {
    if (CosturaPendiente) {
        call(session_hooks.Cose_Malla_D1);
        CosturaPendiente = false;
        BuffersPendientes = true;
    } else if (BuffersPendientes) {
        call(session_hooks.Crea_GridBuffer);
        BuffersPendientes = false;
    } else if (TimerTerreno > 0) {
        count_down_rebuild();
    } else {
        const Vector3 eye = eye_in_world();
        const float d = std::sqrt((eye.x - OjoConstruccion.x) * (eye.x - OjoConstruccion.x) +
                                  (eye.y - OjoConstruccion.y) * (eye.y - OjoConstruccion.y) +
                                  (eye.z - OjoConstruccion.z) * (eye.z - OjoConstruccion.z));
        if (d > kRebuildDistance) rebuild_ground();
    }
}

void save_altitudes_after_commit() {
    if (!TerrenoNuevo) return;
    for (int32_t i = 1; i <= NumGliders; ++i)
        if (AlturasPrevias.contains(i) && Gliders.contains(i)) AlturasPrevias[i] = Gliders[i].Posicion.y;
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
    OrigenForzado = -1000;
    rebuild_ground();
}

}  // namespace vant
