// Camera placement of the flight session.
#include "session/camera.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "flight/flight.h"
#include "flight/vector_math.h"
#include "platform/gfx/device.h"
#include "records/records.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace vant {
using namespace flight;

bool Candado = false;
bool CandadoBase = false;
bool CandadoRuta = false;
bool VistaObjetivo = false;
bool VistaTorre = false;
bool VistaF4 = false;
bool VistaF6 = false;
bool VistaPasada = false;
bool CamaraLibre = false;
int16_t RitmoZoom = 0;
Vector3 PuntoPasada;
float AlturaVista = 0;
float AlturaVistaSuave = 0;
float CabezaX = 0, CabezaXRef = 0, DesvioCabeza = 0, DesvioCabezaPrevio = 0, RitmoCabeza = 0;
Vector3 DesplazamientoOjo;
Vector3 PuntoVista;
float SueloVista = 0;
bool mouse_moved_vertically = false;

namespace {

constexpr float kMinViewDistance = 13, kMaxViewDistance = 10000;
constexpr float kNetworkViewDistance = 50;

// Indexes without a check. Pone_Camara tests that CameraGlider exists before any helper here runs,
// so a new caller must do the same.
Glider& viewed() { return Gliders[CameraGlider]; }

void follow_padlock_target() {
    if (!Candado) {
        VistaObjetivo = false;
        return;
    }
    // With no such glider, PuntoCandado keeps its last position and the view flags stay as they
    // are.
    if (!Gliders.contains(GliderObjetivo)) return;
    const V3 g = vec(Gliders[GliderObjetivo].Posicion);
    if (VistaObjetivo) {
        store(PuntoCandado, g);
        return;
    }
    // The farther the target has run ahead, the faster the point catches up.
    const V3 p = vec(PuntoCandado);
    const float k = 0.3f * length(g - p);
    // A weighted mean of the old point and the target, so it cannot overshoot however long the
    // pass is. With DeltaT 0.02 and a gap of 100 m, k is 30 and the point closes 30 / (50 + 30),
    // or 37.5 %, of the gap; at 10 m, k is 3 and it closes about 6 %.
    store(PuntoCandado, (p / DeltaT + k * g) / (1 / DeltaT + k));
}

void place_cockpit_eye() {
    const Glider& v = viewed();
    // OjoAdelante is subtracted along EjeFrontal, so a larger value moves the eye backwards.
    const V3 offset = V3{0.001f, 0.001f, 0.001f} - OjoAdelante * vec(v.EjeFrontal) + OjoArriba * vec(v.EjeVertical) +
                      OjoLado * vec(v.EjeLateral);
    store(PosicionOjo, offset);
    // In the cockpit PosicionOjo is only an offset, and this base turns it into a world position
    // when publish_for_terrain adds the two.
    DesplazamientoOjo = v.Posicion;
    store(PuntoVista, offset + vec(v.Posicion));
    SueloVista = Altura_Terreno1(PuntoVista.x, 0, PuntoVista.z);
    // Only the viewpoint is lifted to 0.3 m above the terrain; PosicionOjo keeps the plain offset.
    if (SueloVista + 0.3f > PuntoVista.y) PuntoVista.y = SueloVista + 0.3f;
}

void keep_view_distance() {
    // Outside, PosicionOjo is already a world position, so the base must be zero or the sum in
    // publish_for_terrain would count the glider twice.
    DesplazamientoOjo = {};
    if (RitmoZoom != 0) {
        DistanciaVista += RitmoZoom * DeltaT * 100;
        if (DistanciaVista < kMinViewDistance || DistanciaVista > kMaxViewDistance) RitmoZoom = 0;
    }
    const float d = viewed().DistanciaCamara;
    // A camera that has come too near is pushed out by the shortfall: at 10 m from the glider,
    // DistanciaVista grows by 3.
    if (d < kMinViewDistance) DistanciaVista += kMinViewDistance - d;
    DistanciaVista = std::clamp(DistanciaVista, kMinViewDistance, kMaxViewDistance);
    // Applied after the general clamp, so the shorter network limit wins.
    if (ModoRed != 0) DistanciaVista = std::min(DistanciaVista, kNetworkViewDistance);
}

// The view direction carried by the viewed glider's drawing matrix (rows -axis 1, axis 2, -axis 3).
V3 turned_with_glider() {
    // DireccionVista is brought back to length 1 first, so that multiplying the result by
    // DistanciaVista gives a true distance.
    store(DireccionVista, normalize(vec(DireccionVista)));
    const Matrix4& m = viewed().MatrizMundo;
    const V3 d = vec(DireccionVista);
    return {d.x * m.m[0] + d.y * m.m[4] + d.z * m.m[8], d.x * m.m[1] + d.y * m.m[5] + d.z * m.m[9],
            d.x * m.m[2] + d.y * m.m[6] + d.z * m.m[10]};
}

void update_fly_by_point() {
    const Glider& v = viewed();
    // Both limits must be passed before the point jumps. At 30 m/s the 200 m limit decides; at 60
    // m/s the glider has to be more than 240 m away.
    if (!(v.DistanciaCamara > 200 && v.DistanciaCamara > 4 * v.VelocidadAire)) return;
    // The new point lies 3.7 s ahead on the present velocity and 1 m up, about 111 m ahead at 30
    // m/s, so the glider then flies towards it.
    store(PuntoPasada, vec(v.Posicion) + 3.7f * vec(v.Velocidad) + V3{0, 1, 0});
    if (TemporizadorSuelo > 0) {
        OrigenTexturas.x = -1000;
        InitializeGround();
    }
}

// The first active view in this order gives the eye, so the order of the tests is the priority
// between flags that are set together. A tower view whose airfield does not exist falls through to
// the plain view round the glider.
V3 outside_eye() {
    const Glider& v = viewed();
    const V3 pos = vec(v.Posicion);
    if (VistaF4) return pos + DistanciaVista * turned_with_glider();
    if (VistaF6) {
        if (v.DistanciaCamara < 7) DistanciaVista += 7 - v.DistanciaCamara;
        const V3 d = turned_with_glider();
        const float w = (mouse_moved_vertically ? 0.5f : 2.0f) / DeltaT;
        // Height follows with a lag of about 2 s, or 0.5 s while the mouse moves vertically. With
        // DeltaT 0.02, w is 100 and each pass closes 1/101 of the gap; with the mouse, w is 25 and
        // it closes 1/26. The vertical part of the direction counts half.
        const float y = (w * PosicionOjo.y + pos.y + DistanciaVista * d.y / 2) / (w + 1);
        return {pos.x + DistanciaVista * d.x, y, pos.z + DistanciaVista * d.z};
    }
    if (VistaPasada) {
        if (CamaraLibre) return vec(PosicionOjo);
        update_fly_by_point();
        return vec(PuntoPasada);
    }
    store(DireccionVista, normalize(vec(DireccionVista)));
    if (VistaObjetivo) return vec(PuntoCandado) + DistanciaVista * vec(DireccionVista);
    if (VistaTorre && Bases.contains(BaseObjetivo - 1)) return vec(Bases[BaseObjetivo - 1].position) + V3{0, 1.65f, 0};
    return pos + DistanciaVista * vec(DireccionVista);
}

void keep_eye_above_ground(V3& eye) {
    const Glider& v = viewed();
    SueloVista = Altura_Terreno1(eye.x, 0, eye.z);
    // An intact glider's eye, and the free camera's, need only 1 m of clearance. Round a wreck the
    // minimum grows with horizontal distance: 100 m away, the eye is at least 11 m above the
    // ground.
    if (v.Estrellado == 0 || (VistaPasada && CamaraLibre)) {
        if (eye.y - SueloVista < 1) eye.y = SueloVista + 1;
    } else {
        // A wreck is seen from above.
        const float h = std::hypot(eye.x - v.Posicion.x, eye.z - v.Posicion.z);
        eye.y = std::max(eye.y, SueloVista + 0.11f * h);
    }
}

void place_outside_eye() {
    keep_view_distance();
    V3 eye = outside_eye();
    keep_eye_above_ground(eye);
    store(PosicionOjo, eye);
    if (VistaTorre && Bases.contains(BaseObjetivo - 1))
        store(PuntoVista, vec(Bases[BaseObjetivo - 1].position) + V3{0, 20, 0});
    else
        store(PuntoVista, eye);
}

void smooth_view_height() {
    // Zero marks a fresh start, so the first pass takes the height as it is instead of climbing to
    // it from the ground.
    if (AlturaVistaSuave == 0) {
        AlturaVistaSuave = AlturaVista;
        return;
    }
    // The target is capped at TechoTermica, and a viewpoint below the terrain counts by its depth,
    // so the target is not negative. The lag is about 1 s.
    const float target = AlturaVista > TechoTermica ? TechoTermica : std::fabs(AlturaVista);
    AlturaVistaSuave = (AlturaVistaSuave / DeltaT + target) / (1 / DeltaT + 1);
}

void set_fog_of_pass() {
    // Near the ground the sum is 0.8 and the clamp gives 1.4; k starts to rise only above about
    // 16,270 m and reaches 2 near 23,000 m.
    const float k = std::clamp((AlturaVista / 21000) * (AlturaVista / 21000) + 0.8f, 1.4f, 2.0f);
    FactorNiebla = (1.8f - RangoAlturasCeldas * 0.25f / 3300) * k;   // the relief (DesnivelTerreno)
    // Falls in a straight line from FactorNiebla at height 0 to 0.1 at BaseNubes; the next line
    // holds it at 0.1 above that. A zero BaseNubes is kept out of the division.
    FactorNieblaAltura = BaseNubes != 0 ? FactorNiebla - (FactorNiebla - 0.1f) / BaseNubes * AlturaVistaSuave : FactorNiebla;
    FactorNieblaAltura = std::max(FactorNieblaAltura, 0.1f);
    if (gfx_device) gfx_device->set_render_state(RenderState::FogDensity, std::bit_cast<uint32_t>(FactorNiebla * 0.00012f));
}

// The terrain window follows the camera through these.
void publish_for_terrain() {
    OjoCamara = PosicionOjo;
    ReferenciaCabina = DesplazamientoOjo;
    store(CameraEye, vec(PosicionOjo) + vec(DesplazamientoOjo));
    SueloBajoOjo = SueloVista;
    FlyByCamera = VistaPasada ? -1 : 0;
    TargetCamera = VistaObjetivo ? -1 : 0;
    TowerCamera = VistaTorre ? -1 : 0;
}

}  // namespace

// The order matters: the padlock point moves before the eye is placed round it, and placing the
// eye sets PuntoVista and SueloVista, from which the height and then the fog are worked out. If
// the viewed glider does not exist, the values of the last pass stay.
void Pone_Camara() {
    if (!Gliders.contains(CameraGlider)) return;
    follow_padlock_target();
    if (ViewMode == 0)
        place_cockpit_eye();
    else
        place_outside_eye();
    PosicionCamara = PuntoVista;
    AlturaVista = PuntoVista.y - SueloVista;
    publish_for_terrain();
    smooth_view_height();
    set_fog_of_pass();
}

void Vision_Frontal() {
    // Must be tested before the flags are cleared below: only a press made when the plain cockpit
    // view is already active re-centres the head.
    if (!Candado && !VistaObjetivo && !CandadoBase && !CandadoRuta && !VistaTorre && ViewMode == 0) {
        CabezaXRef = CabezaX;
        DesvioCabeza = DesvioCabezaPrevio = RitmoCabeza = 0;
    }
    CameraGlider = 1;
    Candado = VistaObjetivo = CandadoBase = CandadoRuta = VistaTorre = VistaF4 = VistaF6 = false;
    // Leaving the fly-by view drops its distance. The value is under the outside minimum, so
    // keep_view_distance raises it to 13 at the next outside pass.
    if (VistaPasada) DistanciaVista = 10;
    VistaPasada = CamaraLibre = false;
    ViewMode = 0;
    GiroVista = InclinacionVista = 0;
}

void reset_camera_globals() {
    Candado = CandadoBase = CandadoRuta = VistaObjetivo = VistaTorre = false;
    VistaF4 = VistaF6 = VistaPasada = CamaraLibre = false;
    RitmoZoom = 0;
    DesplazamientoOjo = PuntoPasada = PuntoVista = {};
    SueloVista = AlturaVista = AlturaVistaSuave = 0;
    CabezaX = CabezaXRef = DesvioCabeza = DesvioCabezaPrevio = RitmoCabeza = 0;
    mouse_moved_vertically = false;
}

}  // namespace vant
