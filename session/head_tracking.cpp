/*
 * Turns one mouse reading into the direction the camera looks. view_direction_step clips the
 * reading, lets a held button, an outside view or the cockpit claim the pass, and then places the
 * camera. In the cockpit the padlocks, the return to the front and the head offset first move the
 * angles GiroVista and InclinacionVista, and the look direction is then built from those angles.
 * The padlock flags, RetornoVista and TiempoRaton carry over between passes and decide which
 * source moves the angles next.
 */
#include "session/head_tracking.h"

#include <cmath>
#include <cstdlib>

#include "flight/flight.h"
#include "session/camera.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"
#include "platform/clock/clock.h"
#include "platform/gfx/gfx_math.h"
#include "platform/input/input.h"
#include "terrain/terrain_window.h"
#include "world/world.h"

namespace vant {

SharedBlock* VistaMemoria = nullptr;

namespace {

constexpr float kPi = 3.14159265f;

Vec3 v3(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 from(Vec3 v) { return {v.x, v.y, v.z}; }
Vector3 turned(const Vector3& v, Vec3 axis, float angle) {
    return from(vec3_transform_normal(v3(v), matrix_rotation_axis(axis, angle)));
}

// A large jerk of the mouse counts as 50 counts, drops every padlock and gives the mouse the
// view for a while (3 s sideways, 1 s up or down).
void limit_mouse_jerk(int32_t& m, float hold_s) {
    // At 500 counts a radian, the clip holds one pass to 0.1 rad of mouse turn.
    if (std::abs(m) <= 50) return;
    m = m > 0 ? 50 : -50;
    RetornoVista = 0;
    TiempoRaton = hold_s;
    Candado = CandadoBase = CandadoRuta = 0;
}

// Every padlock and outside-view flag has to go together with ViewMode, or the next pass would not
// take the free cockpit path.
void back_to_own_cockpit() {
    CameraGlider = 1;
    Candado = VistaObjetivo = CandadoBase = CandadoRuta = VistaTorre = VistaF4 = VistaF6 = 0;
    VistaPasada = CamaraLibre = 0;
    ViewMode = 0;
    GiroVista = InclinacionVista = AlturaVistaSuave = 0;
    Pone_Camara();
    OrigenTexturas.x = -1000;   // the next InitializeGround rebuilds everything at once
    InitializeGround();
}

// A hand-held camera that sways less the farther it is; still on the ground.
void turn_outside_view(const MouseState& m) {
    const Glider& viewed = Gliders[CameraGlider];
    float a = 0, b = 0;
    // The sway angle falls with distance: the sideways part peaks at 0.01 rad at distance 1 and
    // 0.001 rad at distance 10. Distance zero would divide by zero.
    if (viewed.EnTierra == 0 && DistanciaVista != 0) {
        const double t = NowMs;   // the pass time, as every other motion of the pass
        a = static_cast<float>(std::sin(t / 1000) / DistanciaVista / 100);
        b = static_cast<float>((std::sin(t / 500 + kPi / 4) + std::sin(t / 1000)) / DistanciaVista / 100);
    }
    const float yaw = (VistaF4 != 0 ? -m.x : m.x) / 500.0f + a;
    DireccionVista = turned(DireccionVista, {0, 1, 0}, yaw);
    // Never over the vertical: near it, only a move away from it turns the view.
    const float vy = DireccionVista.y;
    // A positive m.y lowers the view, so equal signs mean a move away from the vertical the view
    // is close to.
    const bool same_sign = (m.y > 0 && vy > 0) || (m.y < 0 && vy < 0) || (m.y == 0 && vy == 0);
    if (same_sign || std::fabs(vy) < 0.999f) {
        const Vec3 axis = vec3_cross(v3(DireccionVista), {0, 1, 0});
        DireccionVista = turned(DireccionVista, axis, -m.y / 500.0f + b);
    }
    DistanciaVista += m.z / 100.0f;
}

// Closes a tenth of the remaining angle per call: towards 1 rad from 0 the view goes to 0.1, 0.19,
// 0.271. Setting RetornoVista makes aim_cockpit ease the view back to the front once the padlock
// is dropped.
void aim_at(const Vector3& target) {
    float y = 0, p = 0;
    Rota_Vector(y, p, target);
    GiroVista = 0.9f * GiroVista + 0.1f * y;
    InclinacionVista = 0.9f * InclinacionVista + 0.1f * p;
    RetornoVista = 1000;
}

// The change of the head offset drives the view, not the offset itself: RitmoCabeza smooths the
// change and GiroVista adds it up, so a head held still soon stops turning the view.
void head_tracking() {
    CabezaX = VistaMemoria ? VistaMemoria->read_single(0) : 0.0f;
    DesvioCabeza = (CabezaX - CabezaXRef) / 30 * (1 - ZonaMuerta / 10);
    if (std::fabs(DesvioCabeza) < 0.15f) DesvioCabeza = 0;
    float d = DesvioCabeza - DesvioCabezaPrevio;
    if (InvertirWebcam) d = -d;
    if (TiempoAcelerado != 0) {
        // Accelerated time uses a fixed weight and a fixed 0.06 step in place of DeltaT.
        RitmoCabeza = (5 * RitmoCabeza + d) / 6;
        if (std::fabs(RitmoCabeza) > 0.005f) GiroVista += RitmoCabeza * 0.06f * 20;
    } else {
        RitmoCabeza = (0.6f * RitmoCabeza + d * DeltaT) / (DeltaT + 0.6f);
        if (std::fabs(RitmoCabeza) > 0.002f) GiroVista += RitmoCabeza * DeltaT * 20;
    }
    DesvioCabezaPrevio = DesvioCabeza;
}

// The first source that applies wins: base, route, target, return to front, webcam, drift. A base
// padlock whose number is not in Bases falls through to the next. BaseObjetivo and PuntoMostrado
// count from 1, hence the minus one.
void aim_cockpit() {
    Glider& o = Gliders[1];
    if (CandadoBase != 0 && Bases.contains(BaseObjetivo - 1)) {
        aim_at(Bases[BaseObjetivo - 1].position);
    } else if (CandadoRuta != 0) {
        if (PuntoMostrado > 0 && PuntoMostrado - 1 < 11) aim_at(o.PuntosRuta[static_cast<size_t>(PuntoMostrado - 1)]);
        else if (Bases.contains(o.Base)) aim_at(Bases[o.Base].position);
    } else if (Candado != 0) {
        float y = 0, p = 0;
        Rota_Vector(y, p, PuntoCandado);
        const float dx = PuntoCandado.x - o.Posicion.x, dy = PuntoCandado.y - o.Posicion.y,
                    dz = PuntoCandado.z - o.Posicion.z;
        // Beyond a distance of 100 the view follows with a time constant of 0.6; nearer, where the
        // bearing swings fast, with 6.
        const float tau = dx * dx + dy * dy + dz * dz > 10000 ? 0.6f : 6.0f;
        GiroVista = (tau * GiroVista + y * DeltaT) / (DeltaT + tau);
        InclinacionVista = (tau * InclinacionVista + p * DeltaT) / (DeltaT + tau);
        RetornoVista = 1000;
    } else if (RetornoVista > 0) {
        InclinacionVista = InclinacionVista * 0.5f / (DeltaT + 0.5f);
        GiroVista = GiroVista * 0.5f / (DeltaT + 0.5f);
        // Until both angles are under 0.1 the return keeps its turn, and webcam tracking waits.
        if (std::fabs(InclinacionVista) < 0.1f && std::fabs(GiroVista) < 0.1f) RetornoVista = 0;
    } else if (UsarWebcam && TiempoRaton < 0) {
        head_tracking();
    } else if (MapaVisible == 0 && std::fabs(GiroVista) < 0.5f && std::fabs(InclinacionVista) < 0.5f) {
        // A slow drift back to the front.
        if (std::fabs(GiroVista) > 0.006f) GiroVista += GiroVista > 0 ? -0.005f : 0.005f;
        // The step is smaller than the 0.006 threshold, so the drift stops short of zero and
        // cannot swing across it.
        if (std::fabs(InclinacionVista) > 0.006f) InclinacionVista += InclinacionVista > 0 ? -0.005f : 0.005f;
    }
}

void cockpit_look_direction(const MouseState& m) {
    const Glider& o = Gliders[1];
    // The cast drops the fraction, so an airspeed below 1 counts as standing; a velocity near zero
    // gives no usable direction, and the nose axis stands in.
    if (static_cast<int32_t>(o.VelocidadAire) == 0 && o.EnTierra != 0) {
        DireccionVista = Vector3{o.EjeFrontal.x, 0.00001f, o.EjeFrontal.z};
    } else {
        DireccionVista = o.Velocidad;
    }
    // In radians, for the upward limit below: at 6 degrees a is about 0.105, and with GiroVista at
    // 0.4 the limit is 0.6 - 0.2 - 0.105 = 0.295.
    float a = o.AnguloAtaqueFiltrado * kPi / 180;
    if (std::fabs(a) > 0.6f) a = 0.6f;
    InclinacionVista = std::max(InclinacionVista + m.y / 500.0f, -2.5f);
    // The canopy frame of a built-in model limits the look upwards, more when looking sideways
    // and at a high angle of attack.
    if (GliderTypes[MiAvion].ModeloX <= 0)
        InclinacionVista = std::min(InclinacionVista, 0.6f - std::fabs(GiroVista) * 0.5f - a);
    DireccionVista = turned(DireccionVista, v3(o.EjeLateral), InclinacionVista);
    if (!UsarWebcam || TiempoRaton > 0) GiroVista += m.x / 500.0f;
    GiroVista = std::clamp(GiroVista, -2.0f, 2.0f);
    // The vector still has the length of the velocity here, so it is normalized after the last
    // turn.
    DireccionVista = from(vec3_normalize(vec3_transform_normal(
        v3(DireccionVista), matrix_rotation_axis(v3(o.EjeVertical), GiroVista))));
}

void wheel_throttle(const MouseState& m) {
    Glider& o = Gliders[1];
    if (!RuedaGas || o.PorOrdenador != 0) return;
    // The clamp acts even with the wheel at rest, so a throttle below 0.15 is raised to it.
    o.Gases = std::clamp(o.Gases + 0.05f * m.z / 100, 0.15f, 1.0f);
    if (std::abs(m.z) > 1) TiempoPalanca = 2;
}

void cockpit_path(const MouseState& m) {
    // Must run before the look direction, which reads the angles set here.
    aim_cockpit();
    TiempoRaton -= DeltaT;
    cockpit_look_direction(m);
    wheel_throttle(m);
}

}  // namespace

void view_direction_step() {
    MouseState m = input_source->read_mouse();
    mouse_moved_vertically = m.y != 0;
    limit_mouse_jerk(m.x, 3);
    // Runs second, so a jerk on both axes leaves a hold of 1 s, not 3.
    limit_mouse_jerk(m.y, 1);
    if (m.buttons[0] > 0) {
        if (ViewMode == 0) {
            GliderObjetivo = Glider_En_Mira();
            if (GliderObjetivo > 0) {
                PuntoCandado = Gliders[GliderObjetivo].Posicion;
                Candado = -1;
            }
        }
    } else if (m.buttons[1] > 0) {
        if (ViewMode != 0) {
            back_to_own_cockpit();
        } else {
            GiroVista = InclinacionVista = 0;
            Candado = 0;
        }
    } else if (Candado != 0 && ViewMode != 0) {
        // A padlocked outside view ignores mouse turns; the wheel still changes the distance,
        // except in the tower view.
        if (VistaTorre == 0) DistanciaVista += m.z / 100.0f;
    } else if (ViewMode != 0) {
        turn_outside_view(m);
    } else {
        cockpit_path(m);
    }
    Pone_Camara();
    Reinicia_Ejes(1);
}

void write_tracking_mark() {
    // The block opens before the first pass; without it the mark has nowhere to go.
    if (VistaMemoria && VistaMemoria->is_open()) VistaMemoria->write_byte(8, MarcaSeguimiento);
}

void reset_head_tracking_globals() {
    VistaMemoria = nullptr;
}

}  // namespace vant
