#include "session/form_load.h"

#include "flight/flight.h"
#include "netlink/netlink.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/blanks.h"
#include "session/device_setup.h"
#include "session/flight_order_reader.h"
#include "session/session_end.h"
#include "session/startup.h"
#include "session/startup_hooks.h"

namespace vant {

bool SimulacionArrancada = false;
using link::IntervaloRed;

namespace {

constexpr int16_t kHost = 1, kClient = 2;
constexpr float kNetworkBlockMs = 50;


void caption(const std::string& text) {
    if (startup_hooks.show_caption) startup_hooks.show_caption(text);
}

// A port that another program holds would be shared with it in silence, the datagrams going to
// either program: the session does not start.
void open_socket(const std::string& remote_host, int remote_port, int local_port) {
    if (!startup_hooks.udp_open) return;
    if (const std::string why = startup_hooks.udp_open(remote_host, remote_port, local_port); !why.empty())
        cannot_start(why + " VantNow cannot fly this network session and ends.");
}

}  // namespace

// Before the session starts any key ends the program: every waiting caption names Esc, the key a
// pilot looks for.
std::string with_way_out(const std::string& what) { return what + ". Press Esc to leave."; }

// A flight order without a host waits for nothing: only the pilot can end it.
std::string no_host_caption() { return with_way_out("The flight order names no host"); }

// Names where the registrations go: a host that listens on another port (its own port base)
// would otherwise look like a host not yet up.
std::string waiting_for_host_caption() { return with_way_out(session_host_waiting_text(PuertoHost)); }

std::string waiting_caption() {
    return trim_blanks(ServidorSesion).empty() ? no_host_caption() : waiting_for_host_caption();
}

void Form_Load() {
    fill_frame_names();
    if (startup_hooks.show_window) startup_hooks.show_window();
    EtiquetasAlternas = -1;
    Lee_Vuelo();
    if (startup_hooks.set_window_size) startup_hooks.set_window_size(AnchoPantalla, AltoPantalla);
    InicioSalidas = FechaVuelo;
    MinutosSalidas = 1.4f * static_cast<float>(NumGliders);
    FechaVuelo += MinutosSalidas / 1440.0;
    Clientes.clear();
    NumClientes = 0;
    if (ModoRed != 0) IntervaloRed = kNetworkBlockMs;

    if (ModoRed == kHost) {
        if (startup_hooks.udp_close) startup_hooks.udp_close();
        open_socket("", PuertoCliente, PuertoHost);
        Arranca_Simulacion();
    } else if (ModoRed == kClient) {
        if (startup_hooks.udp_close) startup_hooks.udp_close();
        open_socket(ServidorSesion, PuertoHost, PuertoCliente);
        caption(waiting_caption());
        if (startup_hooks.join_timer) startup_hooks.join_timer(true);
    } else {
        Arranca_Simulacion();
    }
}

void Arranca_Simulacion() {
    if (SimulacionArrancada) return;
    SimulacionArrancada = true;
    if (startup_hooks.join_timer) startup_hooks.join_timer(false);
    if (Windowed && startup_hooks.set_window_title) startup_hooks.set_window_title("VantNow");
    pump_events();
    VectorArriba = {0, 1, 0};
    Run3D();
    caption("");
    if (startup_hooks.Bucle_Simulacion) startup_hooks.Bucle_Simulacion();
    // The loop ends by unloading the window; a loop that returns ends the session the same way.
    Form_Unload();
}

void reset_form_load_globals() {
    SimulacionArrancada = false;
}

}  // namespace vant
