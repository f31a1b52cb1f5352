// Which step each player glider gets in a pass: by who flies it, its engine class, its task state
// and where it is.
#include <cmath>

#include "flight/vector_math.h"
#include "session/camera.h"
#include "session/glider_steps.h"
#include "session/session_internal.h"
#include "session/simulation_loop.h"
#include "session/world_steps.h"

namespace vant {
using namespace flight;
using namespace session;

OneBasedTable<GliderSessionState> EstadoGliders{"EstadoGliders"};

namespace {

constexpr int16_t kWaitingAtBase = -10, kLeavingBase = -9, kLandedPoint = -6;
constexpr int32_t kCrashedStaleMs = 4000;
constexpr float kFarStepDistance = 1500;
constexpr int16_t kDamageBit4 = 4;

void pilot_glider(int16_t i) {
    Pilota_Glider(i, 0);
}
void model_and_pilot(int16_t i) {
    Modelo_Vuelo(i);
    pilot_glider(i);
}
void model_and(int16_t i, void (*pilot)(int16_t)) {
    Modelo_Vuelo(i);
    pilot(i);
}

bool is_stale(const Glider& g, int32_t limit_ms) { return since(NowMs, static_cast<uint32_t>(g.UltimaRed)) > limit_ms; }

// A type kept level on the ground (its second wheel point has a height): the nose settles as it rolls.
bool held_level(const Glider& g) { return SegundaRueda.contains(g.Tipo) && SegundaRueda[g.Tipo].z != 0; }

void airborne_bookkeeping(int16_t i, Glider& g) {
    if (NumVueltas > 0)
        Comprueba_Ruta(i);
    else
        Comprueba_Llegada(i);
    if (g.EstadoMotor == 0) Analiza_Terreno(i);
    dump_ballast(i);
}

// False when the glider gets no further step this pass.
bool on_ground_bookkeeping(int16_t i, Glider& g) {
    if (g.Estrellado != 0) {
        if (is_stale(g, kCrashedStaleMs)) g.ActualizadoRed = 0;
        g.Velocidad = {};
        return false;
    }
    if (held_level(g)) {
        if (g.VelocidadAire < GliderTypes[g.Tipo].VelMinima) {
            Alinea_En_Pista(i);
        } else {
            V3 side = vec(g.EjeLateral);
            side.y /= 1 + DeltaT;
            side = normalize(side);
            store(g.EjeLateral, side);
            store(g.EjeVertical, cross(vec(g.EjeFrontal), side));
        }
    }
    dump_ballast(i);
    return true;
}

void powered_after_step(int16_t i, Glider& g) {
    if (g.EnTierra == 0) return;
    if (g.PuntoTarea > 0 && g.Velocidad.y > 2) {
        g.EstadoMotor = -1;
        if (i == CameraGlider) play(SonidoParoMotor);
        g.FuerzaMotor = 10;
        g.PuntoTarea = 0;
    } else if (g.PuntoTarea <= 0 && (g.Danos & kDamageBit4) != 0) {
        if (g.Estrellado == 0) {
            Sonido_Distancia(static_cast<float>(g.ClaseMotor), g.Posicion.x, g.Posicion.y + 1, g.Posicion.z);
            g.Posicion.y -= 1;
        }
        g.Estrellado = -1;
    }
}

void powered_aircraft_step(int16_t i, Glider& g) {
    if (g.PuntoTarea == kWaitingAtBase) {
        if (g.EnTierra == 0) g.PuntoTarea = kLeavingBase;
        g.VelocidadAire = 0;
        const float wheels = GliderTypes.contains(g.Tipo) ? GliderTypes[g.Tipo].AlturaRueda : 0.0f;
        if (g.AlturaSuelo + wheels > 2) g.PuntoTarea = 0;
        if (ModoRed != 2) Rueda_Remolcador(i);
    } else if (TipoVuelo == 20) {
        if (g.PuntoTarea < 0) {
            Modelo_Vuelo(i);
            if ((g.Danos & kDamageBit4) != 0)
                g.Alerones = 0.8f;   // a hit aircraft rolls away
            else
                Pilota_Remolcador(i);
        } else {
            model_and(i, Pilota_Decision);
            if (g.EnTierra != 0) g.PuntoTarea = kLandedPoint;
        }
    } else if (NumVueltas > 0) {
        model_and(i, g.PuntoTarea < 0 ? Pilota_Remolcador : Pilota_Ruta);
    } else {
        model_and(i, Pilota_Remolcador);
    }
    powered_after_step(i, g);
}

// Roll-out of a landed computer glider without the flight model: 2 m/s² of braking along its heading.
void roll_out(Glider& g) {
    g.Posicion.x += g.Velocidad.x * DeltaT;
    g.Posicion.z += g.Velocidad.z * DeltaT;
    g.Posicion.y -= DeltaT;
    g.Velocidad.x -= 2 * DeltaT * g.EjeFrontal.x;
    g.Velocidad.z -= 2 * DeltaT * g.EjeFrontal.z;
    g.Velocidad.y = 0;
    g.VelocidadAire = std::hypot(g.Velocidad.x, g.Velocidad.z);
    g.VelocidadObjetivo = g.VelocidadAire;
    g.Variometro = 0;
}

// The own glider on "Automatic" is flown whole wherever the camera is: only the computer's other
// gliders take the reduced movement far from the viewer, and only a view would have sent it there.
void computer_glider_step(int16_t i, Glider& g) {
    if (g.EstadoMotor != 0)
        model_and_pilot(i);
    else if (g.EnTierra != 0 && g.VelocidadAire > 12 && g.PuntoTarea < 0)
        roll_out(g);
    else if (ModoRed != 0 || g.PuntoTarea < -1)
        model_and_pilot(i);
    else if (g.DistanciaCamara > kFarStepDistance && g.Remolcador == 0 && i != 1)
        Mueve_Simplificado(i);
    else
        model_and_pilot(i);
}

void computer_step(int16_t i, Glider& g) {
    if (is_stale(g, CaducidadRed)) g.ActualizadoRed = 0;
    if (g.ClaseMotor == 2)
        powered_aircraft_step(i, g);
    else
        computer_glider_step(i, g);
}

// A silent player glides on straight at most at its type's typical speed and slowly sinks.
void glide_on_when_silent(Glider& g) {
    g.ActualizadoRed = 0;
    const float s = std::hypot(g.VelocidadEnviada.x, g.VelocidadEnviada.z);
    const float typical = GliderTypes[g.Tipo].VelCrucero;
    if (s > typical && s > 0) {
        g.VelocidadEnviada.x *= typical / s;
        g.VelocidadEnviada.z *= typical / s;
    }
    g.VelocidadEnviada.y = -1;
    g.Velocidad = g.VelocidadEnviada;
}

V3 ease(V3 shown, V3 target) { return (shown + DeltaT * target) / (1 + DeltaT); }

// Between the state blocks a remote player is moved by dead reckoning, eased over about a second:
// the link's network display position is carried on by its network velocity, and the glider eases
// toward it and toward the link's network forward axis; the up axis stays square to that.
void remote_player_step(Glider& g) {
    if (is_stale(g, CaducidadRed)) glide_on_when_silent(g);
    if (g.EnTierra != 0) return;
    store(g.remote_vector_1, vec(g.remote_vector_1) + DeltaT * vec(g.VelocidadEnviada));
    store(g.Posicion, ease(vec(g.Posicion), vec(g.remote_vector_1)));
    const V3 a1 = normalize(ease(vec(g.EjeFrontal), vec(g.remote_vector_2)));
    const V3 a2 = normalize(project_out(vec(g.EjeVertical), a1));
    store(g.EjeFrontal, a1);
    store(g.EjeVertical, a2);
    store(g.EjeLateral, cross(a2, a1));
}

void human_step(int16_t i, Glider& g) {
    if (i == 1) {
        if (is_stale(g, CaducidadRed)) g.ActualizadoRed = 0;
        Modelo_Vuelo(1);
    } else {
        remote_player_step(g);
    }
}

bool base_is_launching(const BaseDef& b) {
    for (int16_t v : b.launch_queue.items)
        if (v != 0) return true;
    return b.glider_on_winch != 0 || b.called_tow_plane != 0;
}

}  // namespace

// Accelerated time hands the own glider back before the ground: in a launch or landing state, and
// in free flight once it is down to circuit height (the height the computer pilot goes to land
// from) or on the ground. Flown by the reduced movement, it would glide on into the ground and
// roll on at flying speed with hours of the session passing. On the rope or the cable the launch
// carries it up.
constexpr float kCircuitHeight = 200;

bool own_glider_wants_time_back(const Glider& g) {
    if (g.PuntoTarea < -1) return true;
    return g.Remolcador == 0 && (g.EnTierra != 0 || g.AlturaSuelo < kCircuitHeight);
}

GliderSessionState& session_state_of(int32_t glider) {
    if (!EstadoGliders.contains(glider)) EstadoGliders.redim_preserve(std::max(glider, Gliders.upper()));
    return EstadoGliders[glider];
}

void step_gliders_normal() {
    GliderRound round;
    for (int i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        round.stepping(static_cast<int16_t>(i));
        Glider& g = Gliders[i];
        if (left_out_with_only_players(i)) continue;
        glider_systems(i);
        if (g.EnTierra == 0)
            airborne_bookkeeping(i, g);
        else if (!on_ground_bookkeeping(i, g))
            continue;
        if (g.Terminado != 0) continue;
        if (g.PorOrdenador != 0)
            computer_step(i, g);
        else
            human_step(i, g);
    }
}

void step_gliders_accelerated() {
    if (own_glider_wants_time_back(Gliders[1])) end_accelerated_time();
    TermicaPropia = Gliders[1].EnTermica;
    for (int i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        if (Gliders[i].Terminado != 0) continue;
        Comprueba_Llegada(i);
        Analiza_Terreno(i);
        Mueve_Simplificado(i);
    }
    for (int16_t b = 0; b < NumBases; ++b)
        if (Bases.contains(b) && base_is_launching(Bases[b])) Atiende_Base(b);
}

}  // namespace vant
