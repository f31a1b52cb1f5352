#include "session/netlink_services.h"

#include <algorithm>
#include <optional>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "flight/session_gliders.h"
#include "flight/trails.h"
#include "netlink/netlink.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "session/camera.h"
#include "session/form_load.h"
#include "session/keyboard.h"
#include "session/flight_order_reader.h"
#include "session/session_end.h"
#include "session/simulation_loop.h"
#include "session/startup_hooks.h"
#include "terrain/terrain.h"

namespace vant {

namespace {

bool join_timer_on = false;
uint32_t last_registration_ms = 0;
// The last registration tick had no address for the host yet (its name was being looked up).
bool registration_waits_for_host = false;
// The waiting caption last shown here; none until the first tick, since the one the window
// opened with was read before the host's name may have been looked up.
std::optional<std::string> shown_caption;
// When the first registration went to the host's address; 0 while none has.
uint32_t first_registration_ms = 0;
// A host that has not answered for this long is full, or not there: the pilot is told so.
constexpr uint32_t kNoAnswerMs = 30000;
bool told_no_answer = false;

// What the waiting screen says once the host has left the registrations unanswered for 30 s.
std::string no_answer_caption() {
    return with_way_out("No answer from " + session_host_named(PuertoHost) + " for 30 s: it may be full or not there");
}

std::string caption_while_waiting(uint32_t now_ms) {
    const bool unanswered = first_registration_ms != 0 && now_ms - first_registration_ms >= kNoAnswerMs;
    // A host name that cannot be found says so instead: the registrations never left.
    if (!unanswered || !session_host_problem().empty()) return waiting_caption();
    if (!told_no_answer) append_to_program_log(no_answer_caption());
    told_no_answer = true;
    return no_answer_caption();
}

// The loop keeps its own copies of the ping and the pending damage flags; the link's are the
// ones the datagrams change.
void sync_from_loop() {
    link::EnvioContinuo = RedCadaPaso;
    for (int32_t i = 1; i <= NumGliders && i < static_cast<int32_t>(EventosPendientes.size()); ++i)
        if (EventoNuevo.contains(i)) EventosPendientes[static_cast<size_t>(i)] = EventoNuevo[i];
}
void sync_to_loop() {
    AvgPing = ModoRed == 1 ? AvgPingHost : LinkAvgPing;
    for (int32_t i = 1; i <= NumGliders && i < static_cast<int32_t>(EventosPendientes.size()); ++i)
        if (EventoNuevo.contains(i)) EventoNuevo[i] = EventosPendientes[static_cast<size_t>(i)];
}

// A free glider that a newly registered player takes goes back on its base for them.
void place_new_player(int16_t s) {
    Inicia_Glider(s);
    Glider& g = Gliders[s];
    g.Posicion.x -= 25.0f * s;
    g.Posicion.z += 250.0f * AzarPaso;
    g.Aceleracion = {};
    Pone_Velocidad(s, g.VelocidadAire, -0.5f);
    g.remote_vector_1 = g.Posicion;
    g.remote_vector_2 = g.EjeFrontal;
    g.PuntoTarea = NumVueltas == 0 ? 1 : 2;
    g.PuntoTareaGuardado = NumVueltas == 0 ? 0 : 1;
    g.ObjetivoFijado = NumVueltas == 0 ? 0 : -1;
    g.Vueltas = 0;
    g.EnTierra = g.Remolcando = g.Estrellado = 0;
    g.Aerofrenos = 0;
    g.TiempoCrucero = 0;
    g.Remolcador = g.Remolcado = 0;
    g.EnPerdida = g.TareaTerminada = 0;
    g.Danos = 0;
    g.ObjetivoTermica = 0;
}

// A snap of the viewed glider since the ground was last rebuilt for one.
bool ground_after_snap = false;

// The viewed glider jumped: the camera and the ground jump with it (but not the fly-by camera,
// which stays where the glider passes). The ground is rebuilt once the datagrams waiting are
// read: watched from the tower or far behind its host, every block of the glider snaps it, and a
// rebuild for each would read the port slower than the host fills it, each block older than the
// last, the client's clock held back by them and the glider snapped again by their age.
void camera_follows_snap(int16_t glider) {
    if (glider != CameraGlider || VistaPasada) return;
    AlturaVistaSuave = 0;
    Pone_Camara();
    ground_after_snap = true;
}

void damage_trails(int16_t glider, int16_t bits) {
    float x = 0, y = 0, z = 0;
    if (bits & 1) {
        int16_t smoke = -1;
        start_kind1_trail(glider, smoke, x, y, z);
    }
    if (bits & 4) start_kind2_trail(glider, x, y, z);
}

}  // namespace

void with_link_state(void (*step)()) {
    sync_from_loop();
    step();
    sync_to_loop();
}

void ground_follows_snaps() {
    if (!ground_after_snap) return;
    ground_after_snap = false;
    OrigenTexturas.x = -1000;
    InitializeGround();
}

void install_netlink_services() {
    startup_hooks.udp_close = [] { udpPeer.reset(); };
    startup_hooks.udp_open = [](const std::string&, int, int) {
        return open_link(make_udp_port()) ? std::string() : udpPeer->why_unbound();
    };
    startup_hooks.join_timer = [](bool enabled) {
        // The registration carries the own type's figures as the lobby shows them, and a text
        // model's are read with the models, after the host has answered.
        if (enabled && GliderTypes.contains(MiAvion) && GliderTypes[MiAvion].ModeloX <= 0) read_model_flight_figures(MiAvion);
        join_timer_on = enabled;
        registration_waits_for_host = false;
        shown_caption.reset();
        first_registration_ms = 0;
        told_no_answer = false;
    };

    link_hooks.start_session = Arranca_Simulacion;
    link_hooks.loop_running = [] { return BucleEnMarcha; };
    link_hooks.session_started = [] { return SimulacionArrancada; };
    link_hooks.end_program = [] { TerminaVantNow(); };
    link_hooks.place_new_player = place_new_player;
    link_hooks.start_trails = damage_trails;
    link_hooks.glider_snapped = camera_follows_snap;
    link_hooks.own_glider_handed_back = own_glider_handed_back;
}

void netlink_idle(uint32_t now_ms) {
    with_link_state(poll_netlink);
    if (!join_timer_on) return;
    // A host name found since the last tick need not wait for the next one.
    const bool host_found = registration_waits_for_host && !session_host_address().empty();
    if (host_found || last_registration_ms == 0 || now_ms - last_registration_ms >= kRegistrationEveryMs) {
        last_registration_ms = now_ms;
        with_link_state(Timer1_Timer);
        registration_waits_for_host = session_host_address().empty();
        if (!registration_waits_for_host && first_registration_ms == 0) first_registration_ms = std::max(now_ms, 1u);
    }
    if (const std::string text = caption_while_waiting(now_ms); text != shown_caption) {
        shown_caption = text;
        if (startup_hooks.show_caption) startup_hooks.show_caption(text);
    }
}

}  // namespace vant
