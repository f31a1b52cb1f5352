// Keys that change who flies the own glider and how: automatic flight and the two assists (A),
// keep-speed (J), accelerated time (S) and relaunch or readiness (R).
#include <algorithm>
#include <cmath>

#include "records/terrain_file.h"
#include "session/glider_steps.h"
#include "session/keys_internal.h"

namespace vant {

namespace {

bool roll_axis() { return OpcionesEjes[1] > 0; }
bool pitch_axis() { return OpcionesEjes[2] > 0; }
bool rudder_axis() { return OpcionesEjes[3] > 0; }

float horizontal_distance_to_home(const Glider& g) {
    if (!Bases.contains(g.Base)) return 1e21f;
    const Vector3& b = Bases[g.Base].position;
    return std::hypot(g.Posicion.x - b.x, g.Posicion.z - b.z);
}

void clear_stick_controls(Glider& g) { g.Alerones = g.Timon = g.Profundidad = 0; }

// One step of the assist cycle (Shift+A). With every axis assigned the HUD walks
// none -> Speed -> Rudder -> Rudder & Speed -> none.
void assist_cycle(Glider& g) {
    g.ObjetivoFijado = 0;
    const bool rudder = g.TimonAutomatico != 0, speed = g.CabeceoAutomatico != 0;
    if (g.PorOrdenador != 0) {
        g.TimonAutomatico = g.CabeceoAutomatico = -1;
    } else if (rudder && speed) {
        if (rudder_axis()) g.TimonAutomatico = 0;
        if (pitch_axis()) g.CabeceoAutomatico = 0;
    } else if (speed) {
        g.TimonAutomatico = -1;
        if (pitch_axis()) g.CabeceoAutomatico = 0;
    } else if (rudder) {
        g.TimonAutomatico = g.CabeceoAutomatico = -1;
    } else {
        g.CabeceoAutomatico = -1;
        if (rudder_axis()) g.TimonAutomatico = 0;
    }
    if (roll_axis()) g.PorOrdenador = 0;
    clear_stick_controls(g);
}

// A while the arrow keys fly the glider: the axes take over again where they exist.
void automatic_from_keyboard_flying(Glider& g, bool shift) {
    if (pitch_axis()) PilotajeTeclado = 0;
    if (rudder_axis()) g.TimonAutomatico = 0;
    if (pitch_axis()) g.CabeceoAutomatico = 0;
    clear_stick_controls(g);
    if (shift) {
        if (g.PorOrdenador != 0) {
            g.PorOrdenador = 0;
            g.CabeceoAutomatico = 0;
        } else if (g.CabeceoAutomatico != 0) {
            g.PorOrdenador = -1;
            g.CabeceoAutomatico = 0;
        } else {
            g.CabeceoAutomatico = -1;
        }
    } else if (!roll_axis() && g.PorOrdenador == 0 && !networked()) {
        Conmuta_Automatico();
    } else {
        g.PorOrdenador = 0;
    }
}

// Out of automatic flight, a pilot without a roll axis flies with the arrow keys, helped by both
// assists (the speed one only while the engine is off); without them the missing axes would read
// as full deflection.
void hand_controls_back(Glider& g) {
    if (roll_axis()) return;
    PilotajeTeclado = -1;
    g.TimonAutomatico = -1;
    g.CabeceoAutomatico = g.EstadoMotor == 0 ? -1 : 0;
}

}  // namespace

void own_glider_handed_back() {
    Glider& g = own();
    hand_controls_back(g);
    g.Alerones = g.Profundidad = 0;
    g.IncrementoCabeceo = 0;
    // The host placed it in steady flight at its airspeed: the speed assist starts from that
    // speed, not from the computer pilot's last target, which would pitch it into a dive first.
    if (g.EnTierra == 0) g.VelocidadCompensada = g.VelocidadAire;
}

void Conmuta_Automatico() {
    Glider& g = own();
    g.ObjetivoFijado = 0;
    g.TiempoCrucero = 0;
    if (g.AlturaSuelo < 100 && g.Remolcador == 0 && g.EnTierra == 0 && NumVueltas == 0 &&
        horizontal_distance_to_home(g) < 4000 && g.PuntoTarea > -6)
        g.PuntoTarea = -6;
    if (g.PorOrdenador != 0) {
        g.PorOrdenador = 0;
        hand_controls_back(g);
    } else if (!networked()) {
        g.PorOrdenador = -1;
        if (g.Aerofrenos > 0) g.Aerofrenos = 0;
        g.Flaps = 0;
        if (g.AlturaSuelo > 50 && own_type().TrenRetractil != 0) g.MovimientoTren = -1;
        if (g.ObjetivoTermica == 0 && g.ClaseMotor < 2 && g.PuntoTarea >= 0) {
            Busca_Termica(1, 0, 0);
        }
    }
    g.Alerones = g.Profundidad = 0;
    g.IncrementoCabeceo = 0;
}

KeyResult automatic_key() {
    if (CamaraLibre != 0) {
        PosicionOjo.x += 20 * DireccionVista.x;
        PosicionOjo.z += 20 * DireccionVista.z;
        return KeyResult::Return;
    }
    const bool shift = down(vk::Shift);
    release_key(0x41);
    if (Tecla_Repetida(0x41)) return KeyResult::Return;
    Glider& g = own();
    if (VelocidadMantener == 0) VelocidadMantener = own_type().VelCrucero;
    MantenerVelocidad = 0;
    if (g.EstadoMotor == 2) {
        const float thrust = Calcula_Empuje(1, g.VelocidadAire, g.Posicion.y);
        if (thrust != 0) g.Gases = g.FuerzaMotor / thrust;
        g.TiempoCrucero = 0;
    }
    if (PilotajeTeclado != 0) {
        automatic_from_keyboard_flying(g, shift);
        return KeyResult::Return;
    }
    if (shift) assist_cycle(g);
    else Conmuta_Automatico();
    return KeyResult::Continue;
}

KeyResult keep_speed_key() {
    release_key(0x4A);
    if (Tecla_Repetida(0x4A)) return KeyResult::Return;
    Glider& g = own();
    auto front_view = [&g] {
        Vision_Frontal();
        g.Profundidad = 0;
    };
    if (MantenerVelocidad != 0) {
        MantenerVelocidad = 0;
        CandadoVelocidad = false;
        if (pitch_axis()) g.CabeceoAutomatico = 0;
        front_view();
    } else if (g.CabeceoAutomatico != 0) {
        if (pitch_axis()) g.CabeceoAutomatico = 0;
        CandadoVelocidad = false;
        front_view();
    } else if (CandadoVelocidad) {
        CandadoVelocidad = false;
        front_view();
    } else {
        CandadoVelocidad = true;
    }
    return KeyResult::Continue;
}

namespace {

void start_accelerated_time(Glider& g) {
    if (!(g.VelocidadAire > 0.1f || g.AlturaSuelo > 20)) return;
    // Handed back in its first step, the end would set the glider down where it is: one rolling
    // out on its field stopped dead, or turned onto its runway at the touch-down.
    if (own_glider_wants_time_back(g)) return;
    TiempoAcelerado = -1;
    // Time runs twenty times faster: a smaller window, rebuilt whole each time, keeps up.
    VentanaCeldas = VentanaCeldasReducida;
    InitializeGround();
    if (CamaraLibre == 0) {
        CameraGlider = 1;
        if (g.PorOrdenador == 0) {
            // A point far ahead on the heading: the computer pilot of accelerated time flies on.
            g.Objetivo.x = g.Posicion.x + 1000000 * g.EjeFrontal.x;
            g.Objetivo.z = g.Posicion.z + 1000000 * g.EjeFrontal.z;
            if (g.DistanciaObjetivo > 150) g.ObjetivoTermica = 0;
        }
        ViewMode = 0;
        VistaPasada = 0;
    }
    if (VistaTorre != 0 || VistaObjetivo != 0) force_camera_change();
    Candado = 0;
    if (g.ObjetivoTermica == 0 && g.PuntoTarea > 0) g.ObjetivoFijado = -1;
}

}  // namespace

void end_accelerated_time() {
    TiempoAcelerado = 0;
    VentanaCeldas = VentanaCeldasNormal;
    rebuild_ground();
    Coloca_En_Base();
    // Tow traffic that flew on in accelerated time gets its climbing speed back. The tests are
    // made on each glider itself.
    for (int k = 1; k <= NumGliders; ++k) {
        const Glider& g = Gliders[k];
        if (g.Terminado != 0 || g.EnTierra != 0 || g.VelocidadAire <= 1) continue;
        if (g.Remolcando != 0 || g.Remolcador > 0 || g.ClaseMotor == 2) Pone_Velocidad(k, 104 / 3.6f, 1.8f);
    }
    Glider& own_glider = own();
    own_glider.Objetivo.x = own_glider.Posicion.x;
    own_glider.Objetivo.z = own_glider.Posicion.z;
}

KeyResult accelerated_time_key() {
    release_key(0x53);
    if (Tecla_Repetida(0x53)) return KeyResult::Return;
    RecorridoAutomatico = 0;
    if (networked() || TipoVuelo < 9) return KeyResult::Continue;
    if (CamaraLibre != 0 && GrabaCamino != 0) return path_point_key();
    Glider& g = own();
    DeltaT = 0.001f;
    MantenerVelocidad = 0;
    ReferenciaAltura = g.AlturaSuelo;
    OrigenTexturas.x = -1000;   // the next InitializeGround rebuilds everything at once
    if (TiempoAcelerado == 0) start_accelerated_time(g);
    else end_accelerated_time();
    return KeyResult::Continue;
}

namespace {

bool needs_relaunch(const Glider& g) {
    if (!networked()) return g.Danos != 0;
    return g.AlturaSuelo < own_type().SemiEnvergadura || g.EnTierra != 0 || g.Contacto != 0 ||
           g.Estrellado != 0;
}

// Relaunched gliders start on lanes side by side along the relaunch heading (+z), this far apart:
// two players who pressed R a moment apart were put at one point, and the faster, catching up
// through the slower, crashed into it.
constexpr float kLaneSpacing = 60;   // m: two of the widest wings pass with room to spare
// Nine lanes side by side span 480 m, over the field; further lanes lie a level higher each. A
// lane a line, all side by side, put a glider of line 40 1.2 km aside of the field.
constexpr int kLanesAcross = 9;
constexpr float kLaneLevel = 100;   // m: well above the height within which a glider takes a lane
// Five levels, 45 lanes, at most 400 m over the relaunch point, for lines 1 to 45; each further 45
// lines have a block of lanes of their own, the next to the right of the field's, the one after
// to the left, and so on outward, so that every line of a session has a lane no other line has.
constexpr int kLaneLevels = 5;
constexpr int kLanesInBlock = kLanesAcross * kLaneLevels;
constexpr float kBlockSpacing = kLaneSpacing * (kLanesAcross + 0.5f);   // a wider gap between blocks
// Another glider this near a lane's start, across it, in height and along it, ahead or behind,
// takes that start; the glider then starts farther along its own lane, ahead or behind by twice
// that, never on another line's lane.
constexpr float kLaneReach = 300, kLaneHeight = 60;
constexpr int kStartsAlongLane = 9;

// Where lane `lane` starts from the relaunch point `start`: on it, then right and left in turn
// farther out, then the same a level higher; past the first block's 45, in the blocks aside.
Vector3 on_lane(const Vector3& start, int lane) {
    const int block = lane / kLanesInBlock, in_block = lane % kLanesInBlock;
    const int across = in_block % kLanesAcross, level = in_block / kLanesAcross;
    auto outward = [](int n) { return static_cast<float>((n + 1) / 2) * (n % 2 == 1 ? 1.0f : -1.0f); };
    return {start.x + kLaneSpacing * outward(across) + kBlockSpacing * outward(block),
            start.y + kLaneLevel * static_cast<float>(level), start.z};
}

bool lane_taken(const Vector3& start) {
    for (int i = 2; i <= NumGliders; ++i) {
        const Glider& o = Gliders[i];
        if (o.Terminado != 0 || o.EnTierra != 0) continue;
        if (std::fabs(o.Posicion.x - start.x) < kLaneSpacing / 2 && std::fabs(o.Posicion.y - start.y) < kLaneHeight &&
            std::fabs(o.Posicion.z - start.z) < kLaneReach)
            return true;
    }
    return false;
}

// Where a glider relaunched over `start` begins: on its own lane where no other glider flies.
// Players of a session may press R in the same pass, before any sees another's glider move: each
// starts on the lane of his roster line, which no other line shares, and moves only along it, so
// that they part whatever each knows and however many they are. Lines 45 apart once shared a
// lane, and two such players were put at one point.
Vector3 clear_relaunch_place(const Glider& g, const Vector3& start) {
    const Vector3 lane = on_lane(start, networked() ? std::max(g.Slot - 1, 0) : 0);
    for (int k = 0; k < kStartsAlongLane; ++k) {
        const float along = 2 * kLaneReach * static_cast<float>((k + 1) / 2) * (k % 2 == 1 ? 1.0f : -1.0f);
        const Vector3 at{lane.x, lane.y, lane.z + along};
        if (!lane_taken(at)) return at;
    }
    return lane;
}

void relaunch(Glider& g) {
    const AircraftDef& t = own_type();
    const bool computer_flown = g.PorOrdenador != 0;
    if (TipoVuelo != 20 && Bases.contains(g.Base)) g.Posicion = Bases[g.Base].position;
    if (t.TrenRetractil != 0) g.PosicionTren = 0;
    const float v = t.VelCrucero;
    g.VelocidadAire = v;
    g.Compensador = 0;
    g.Velocidad = Vector3{0, 0, v};
    g.EjeFrontal = Vector3{0, 0, v > 0 ? 1.0f : 0.0f};
    g.EjeVertical = Vector3{0, 1, 0};
    // Second row x first row: (0, 1, 0) x (0, 0, 1) = (1, 0, 0), the right wing.
    g.EjeLateral = Vector3{g.EjeVertical.y * g.EjeFrontal.z - g.EjeVertical.z * g.EjeFrontal.y,
                           g.EjeVertical.z * g.EjeFrontal.x - g.EjeVertical.x * g.EjeFrontal.z,
                           g.EjeVertical.x * g.EjeFrontal.y - g.EjeVertical.y * g.EjeFrontal.x};
    g.Contacto = 0;
    g.Danos = 0;
    EventoNuevo[1] = -1;   // the link announces the cleared damage to the others
    g.NumDisparos = 0;
    if (g.ClaseMotor > 0) {
        Borra_Estela1(1);
        Borra_Estela2(1);
        g.Combustible = t.CapacidadCombustible;
        g.EstadoMotor = 2;
        g.TiempoDano = 0;
        g.Gases = 1;
        int16_t glider = 1, flag = 0;
        float x = 0, y = 0, z = 0;
        if (t.TipoMotor >= 2) Anade_Estela(glider, flag, x, y, z);
        if (t.TipoMotor == 1) g.EstadoMotor = 0;
    }
    g.Terminado = g.ObjetivoTermica = 0;
    g.Lastre = t.CapacidadAgua;
    g.Flaps = g.Aerofrenos = 0;
    g.Vueltas = 0;
    if (NumVueltas > 0) {
        g.NuevoTramo = -1;
        g.Posicion.y += 100;
        PuntoMostrado = 3;
        g.PuntoTarea = 2;
        g.PuntoTareaGuardado = 1;
    } else {
        g.NuevoTramo = 0;
        g.Posicion.y += 600;
        PuntoMostrado = 2;
        g.PuntoTarea = 1;
        g.PuntoTareaGuardado = 0;
    }
    if (TipoVuelo != 20) g.Posicion = clear_relaunch_place(g, g.Posicion);
    g.AlturaSuelo = 600;
    g.PosicionAnterior = g.Posicion;
    g.Aceleracion = Vector3{};
    g.IncrementoGuinada = g.IncrementoCabeceo = g.IncrementoAlabeo = 0;
    g.Profundidad = g.Alerones = g.Timon = g.Compensador = 0;
    NumTraza = 0;
    start_in_steady_flight(1);
    reset_keyboard_bank();
    AlabeoTeclado = ProfundidadTeclado = 0;
    // Whoever flew the glider flies it on. Automatic flight cleared would leave a pilot without a
    // stick to nobody (in a network session A cannot switch it on again): with the ailerons and
    // elevator at rest it rolled over into a spiral dive and broke up within seconds. The keys
    // start from wings level, the speed hold from the new speed.
    if (computer_flown) {
        g.TiempoCrucero = 0;
        g.ObjetivoFijado = 0;
        if (g.ClaseMotor < 2 && g.PuntoTarea >= 0) Busca_Termica(1, 0, 0);
    } else {
        hand_controls_back(g);
    }
    force_camera_change();
}

}  // namespace

KeyResult relaunch_key() {
    release_key(0x52);
    if (Tecla_Repetida(0x52)) return KeyResult::Return;
    RecorridoAutomatico = 0;
    Glider& g = own();
    if (needs_relaunch(g)) relaunch(g);
    if (ViewMode != 0) return KeyResult::Continue;
    if (g.NuevoTramo == 0) {
        g.NuevoTramo = -1;
        play(SonidoJugadorListo);
        MensajeHUD = "# # #  Player ready to start";
        TiempoMensaje = 8;
    }
    if (g.PuntoTarea == 0 && g.NumPuntos > 0) g.PuntoTarea = 1;
    return KeyResult::Continue;
}

}  // namespace vant
