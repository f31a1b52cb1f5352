// The simulator program: installs the real window, device, input, sound, clock and random
// source, then runs the session that "\Flight.txt" in the program folder orders. The session
// ends the program from within; here that end unwinds back to main so the devices close in order.
//
// VANT_SCRIPT=<file> runs the program for tests and benchmarks: a fixed clock advanced by a fixed
// step at every yield, a seeded random source and scripted keys; its messages are printed to
// standard error and the log instead of shown. One directive a line:
//   step <ms>        clock step per yield (20)
//   seed <n>         random seed (1)
//   key <yield> <vk> the virtual key goes down at that yield and up at the next, as the keyboard's:
//                    read by the next pass even when it is up again by then; at consecutive
//                    yields it is held down throughout, repeated at each as a held key is
//   type <yield> <text>  the text after one blank typed as on the keyboard, a character every two
//                    yields from that one: its key goes down with the character and up at the next
//                    yield; \t, \r, \e and \b stand for Tab, Enter, Esc and Backspace
//   capture <yield>  the program's screenshot routine saves the frame at that yield
//   joystick         a joystick 1 with X, Y, Z and slider axes, all centred (5000)
//   axis <yield> <axis> <raw>   from that yield joystick 1's axis (1 X .. 8 slider 1) reads raw
//   state <yield>    one line on standard output: what the start-up built and the own glider;
//                    then "clock <text>", the session's clock as the HUD writes it
//   lines            each state line also gives every glider by roster line, as this program shows
//                    it: "l<line>_x", "_y", "_z", "_tug" (its tow plane's line, -1 the winch),
//                    "_towing" (the line of the glider it tows) and "_crashed"
//   draw <n>         only every n-th pass draws a frame (1), and the passes before each capture
//   realtime         the script's clock keeps the wall clock's pace: a yield ahead of it waits,
//                    and one less than a second behind goes on at once until it has caught up
//                    (a host whose peers run on clocks of their own keeps their pace); one farther
//                    behind, or a program stopped and continued, goes on from where it stood
//   hold <yield> <s> at that yield the program stands, its clock with it, until the session's
//                    clock reads at least <s> seconds of the day (the state lines' session_seconds);
//                    meanwhile it reads its window and the link, so that a client's clock goes on
//                    with its host's relays: a client pressing a key at that yield presses it a set
//                    time after its host on the session's clock, however far behind either runs.
//                    Closing the window ends the wait, the only end of it for a program that no
//                    host relays a clock to.
//   stand <caption>  at the start-up step of that caption (the text after one blank) the program
//                    stands, reading its window, until the window is closed or an end signal
//                    comes: what a start-up does with a close request between its steps can be
//                    seen however fast the machine runs through them
//   timing           at the end, one line a pass on standard output, "timing <yield> <pass us>
//                    <frame us> <rebuild us> <draws>", and "peak_memory_kb <n>" (the session's
//                    VmHWM)
// A directive's line with a value missing, not a number or one too many ends the run before the
// start, with the line, on standard error and in the log (status 1).
// Each caption line the window shows (the start-up's steps, a waiting client's) is printed too,
// as "caption <text>", and each line put on the message line in flight (a chat line, a player's
// start, the host's leaving, the training voice) as "message <text>", a byte that is no character as \xNN. A message box never waits in such a run: its text goes to standard error
// and "\VantNow.log" and the answer is the one closing the box gives. Without VANT_SCRIPT the program runs on the real
// clock and keyboard.
#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input.h"
#include "platform/process/fatal_signals.h"
#include "platform/random/random.h"
#include "platform/sound/openal_sound.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"
#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame_order.h"
#include "frame/hud_text.h"
#include "netlink/netlink.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "session/netlink_services.h"
#include "session/session.h"
#include "session/vantnow_services.h"
#include "terrain/terrain.h"
#include "world/world.h"

namespace {

struct AxisMove {
    size_t at = 0;
    int axis = 0;
    int32_t raw = 0;
};

struct Script {
    uint32_t step_ms = 20;
    uint32_t seed = 1;
    std::vector<std::pair<size_t, int>> keys;
    std::vector<std::pair<size_t, std::string>> typed;
    std::set<size_t> captures;
    bool joystick = false;
    std::vector<AxisMove> axes;
    std::set<size_t> states;
    std::map<size_t, double> holds;   // yield, seconds of the day
    std::string stand_caption;
    size_t draw_every = 1;
    bool timing = false;
    bool realtime = false;
    bool lines = false;
};

// Reads a value of each of `values` from the rest of a script line; false when one is missing or
// is not a number of its kind.
template <typename... T>
bool read_values(std::istringstream& words, T&... values) {
    return static_cast<bool>((words >> ... >> values));
}

// A virtual key as the script writes it: decimal, or hexadecimal after 0x.
bool read_key(std::istringstream& words, int& key) {
    std::string text;
    if (!(words >> text)) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || value < 0 || value > 0xFF) return false;
    key = static_cast<int>(value);
    return true;
}

// False when the file cannot be opened. A line whose directive lacks a value, holds one that is no
// number of its kind or has more than its values leaves `fault` naming it (the first such line) and
// the reading stops there: a run that guessed at the line would fly another flight than its script
// says.
bool read_script(const char* path, Script& script, std::string& fault) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        bool ok = true;
        if (what == "step") ok = read_values(words, script.step_ms);
        else if (what == "seed") ok = read_values(words, script.seed);
        else if (what == "key") {
            size_t at = 0;
            int key = 0;
            ok = read_values(words, at) && read_key(words, key);
            if (ok) script.keys.emplace_back(at, key);
        } else if (what == "type") {
            size_t at = 0;
            ok = read_values(words, at);
            std::string text;
            words.get();
            std::getline(words, text);
            if (ok) script.typed.emplace_back(at, text);
        } else if (what == "capture") {
            size_t at = 0;
            ok = read_values(words, at);
            if (ok) script.captures.insert(at);
        } else if (what == "joystick") {
            script.joystick = true;
        } else if (what == "axis") {
            AxisMove move;
            ok = read_values(words, move.at, move.axis, move.raw);
            if (ok && move.axis >= 1 && move.axis <= vant::kAxisNumbers) script.axes.push_back(move);
        } else if (what == "draw") {
            ok = read_values(words, script.draw_every);
            script.draw_every = std::max<size_t>(script.draw_every, 1);
        } else if (what == "state") {
            size_t at = 0;
            ok = read_values(words, at);
            if (ok) script.states.insert(at);
        } else if (what == "hold") {
            size_t at = 0;
            double seconds = 0;
            ok = read_values(words, at, seconds);
            if (ok) script.holds[at] = seconds;
        } else if (what == "stand") {
            words.get();
            std::getline(words, script.stand_caption);
            ok = !script.stand_caption.empty();
        } else if (what == "timing") {
            script.timing = true;
        } else if (what == "realtime") {
            script.realtime = true;
        } else if (what == "lines") {
            script.lines = true;
        }
        if (!ok || !(words >> std::ws).eof()) {
            fault = "VANT_SCRIPT " + std::string(path) + " line " + std::to_string(number) + " \"" + line +
                    "\": a value is missing, is not a number or is one too many.";
            return true;
        }
    }
    return true;
}

// Set when the program is continued after a stop (SIGCONT): its script clock stood meanwhile.
volatile std::sig_atomic_t continued_after_stop = 0;
void note_continued(int) { continued_after_stop = 1; }

// A yield whose script clock is ahead of the wall clock waits for it. One a little behind (a pass
// that overran, a wake-up a crowded processor gave late) goes on at once until the two clocks
// agree again, as the real clock's longer steps would: set side by side again at every late pass,
// a program lost each pass's lateness for good, and a host fell seconds of its own clock behind
// its peers' blocks on a crowded machine and showed their gliders where they had been. One far
// behind (a long start-up step, a hold, a stop and continue) is not let race to catch up: the two
// clocks are set side by side again from there.
struct WallPace {
    static constexpr std::chrono::milliseconds kMostBehind{1000};
    std::chrono::steady_clock::time_point wall_at{};
    uint32_t script_at = 0;
    bool started = false;
    void keep(uint32_t script_ms) {
        const auto now = std::chrono::steady_clock::now();
        const auto due = wall_at + std::chrono::milliseconds(script_ms - script_at);
        if (!started || continued_after_stop || due < now - kMostBehind) {
            continued_after_stop = 0;
            wall_at = now;
            script_at = script_ms;
            started = true;
            return;
        }
        if (due > now) std::this_thread::sleep_until(due);
    }
};

// A "hold" directive's wait: the session's clock stands with the script's, and only what the link
// reads moves it (a client takes its host's clock from the relays of the host's glider).
void hold_until_session_clock(vant::SimulatorWindow& window, double seconds_of_day) {
    const auto session_seconds = [] { return (vant::FechaVuelo - std::floor(vant::FechaVuelo)) * 86400.0; };
    while (session_seconds() < seconds_of_day && !window.close_requested()) {
        window.pump();
        vant::with_link_state(vant::poll_netlink);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Each character of a "type" directive as the keyboard gives it: its key and the character.
void script_typing(const std::string& text, size_t at, vant::ScriptedInput& input) {
    for (size_t k = 0; k < text.size(); ++k, at += 2) {
        char c = text[k];
        if (c == '\\' && k + 1 < text.size()) {
            const char escaped = text[++k];
            c = escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped == 'e' ? '\x1B' : escaped == 'b' ? '\b' : escaped;
        }
        const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        const bool has_key = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == ' ' || c == '\t' || c == '\r' || c == '\x1B' || c == '\b';
        if (has_key) {
            input.step(at).keys.emplace_back(key, false);
            input.step(at + 1).keys.emplace_back(key, true);
        }
        input.step(at).chars.push_back(c);
    }
}

// Joystick 1 holds each scripted axis position until the next move of that axis.
void script_joystick(const Script& script, vant::ScriptedInput& input) {
    vant::JoystickInfo info;
    info.name = "Scripted stick";
    info.axis_count = 4;
    info.button_count = 4;
    for (const int axis : {1, 2, 3, 7}) info.axis_present[axis] = true;
    input.add_joystick(info);
    std::vector<AxisMove> moves = script.axes;
    std::stable_sort(moves.begin(), moves.end(), [](const AxisMove& a, const AxisMove& b) { return a.at < b.at; });
    vant::JoystickState held;
    for (int32_t& v : held.axes) v = 5000;
    for (const AxisMove& move : moves) {
        held.axes[move.axis - 1] = move.raw;
        input.step(move.at).joysticks[1] = held;
    }
}

// The computer-flown gliders as a club or contest flight asks of them: how many are up, on tow,
// circling, down again after a flight (a landing circuit flown, a task finished or the day
// over) and how many of those at their home airfield, wrecked or home, and the highest any of
// them flies; and the tow planes.
void print_computer_gliders() {
    using namespace vant;
    int gliders = 0, airborne = 0, on_tow = 0, in_thermal = 0, landed = 0, landed_home = 0, crashed = 0, finished = 0;
    int tugs_airborne = 0, tugs_crashed = 0;
    double max_altitude = 0;
    for (int32_t i = 2; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        if (g.PorOrdenador == 0) continue;
        if (g.ClaseMotor == 2) {
            tugs_airborne += g.EnTierra == 0 ? 1 : 0;
            tugs_crashed += g.Estrellado != 0 ? 1 : 0;
            continue;
        }
        ++gliders;
        const bool up = g.EnTierra == 0;
        airborne += up ? 1 : 0;
        on_tow += up && g.Remolcador != 0 ? 1 : 0;
        in_thermal += up && g.EnTermica != 0 ? 1 : 0;
        const bool down_after_flight =
            !up && g.Estrellado == 0 && (g.PuntoTarea < -1 || g.TareaTerminada != 0 || g.Terminado != 0);
        landed += down_after_flight ? 1 : 0;
        // Within the flat disc round the home airfield.
        if (down_after_flight && Bases.contains(g.Base)) {
            const double dx = g.Posicion.x - Bases[g.Base].position.x, dz = g.Posicion.z - Bases[g.Base].position.z;
            landed_home += dx * dx + dz * dz < 3000.0 * 3000.0 ? 1 : 0;
        }
        crashed += g.Estrellado != 0 ? 1 : 0;
        finished += g.TareaTerminada != 0 ? 1 : 0;
        if (up) max_altitude = std::max<double>(max_altitude, g.Posicion.y);
    }
    std::printf(" ai_gliders %d ai_airborne %d ai_on_tow %d ai_in_thermal %d ai_landed %d ai_landed_home %d ai_crashed %d "
                "ai_finished %d ai_max_altitude %.1f tugs_airborne %d tugs_crashed %d own_task_point %d own_finished %d",
                gliders, airborne, on_tow, in_thermal, landed, landed_home, crashed, finished, max_altitude, tugs_airborne,
                tugs_crashed, Gliders[1].PuntoTarea, Gliders[1].TareaTerminada != 0);
}

// The values the session writes for the frame, the panel and the link: the home field's elevation
// (the altimeter above the field reads the own altitude less it), the own x-file model's scale,
// the weather and clouds switches and the drawn cloud base, the HUD's frame-rate line and
// assistance level, the padlock target, the own propeller's angle and engine state, a client's
// measured lag and the no-computer-gliders setting, where the winch cable meets the own glider, and
// the cloud shadows' fade with the ages of its two copies; and the wind the gliders drift with.
void print_session_values() {
    using namespace vant;
    const Glider& own = Gliders[1];
    double hook_gap = -1, hook_agl = -1;
    if (own.Remolcador == -1) {
        const Vector3 hook = winch_hook_point(1);
        hook_gap = std::sqrt(double(hook.x - own.Posicion.x) * (hook.x - own.Posicion.x) +
                             double(hook.y - own.Posicion.y) * (hook.y - own.Posicion.y) +
                             double(hook.z - own.Posicion.z) * (hook.z - own.Posicion.z));
        hook_agl = hook.y - own.CotaSuelo;
    }
    std::printf(" field_elevation %.1f x_scale %.4f weather %d clouds %d cloud_base %.1f frame_rate_shown %d assistance %d "
                "padlock_glider %d propeller %.3f engine_state %d client_lag %.6g no_computers %d winch_hook_gap %.2f "
                "winch_hook_agl %.2f shadow_fade %.2f shadow_age %.2f shadow_age_prev %.2f shadow_period %.2f wind_x %.3f "
                "wind_z %.3f",
                AltitudCampo, xEscalaPropia, MeteoActivo, VerNubes, TechoTermica, VerFrecuencia, NivelInfo, GliderObjetivo,
                AnguloHelice.contains(1) ? AnguloHelice[1] : 0.0f, own.EstadoMotor, RetrasoCliente, SinJugadores, hook_gap,
                hook_agl, FundidoSombras, EdadTexturaShadow, EdadTexturaShadow_Ant, PeriodoSombras, VientoX, VientoZ);
}

// The message line as last printed: a line put anew restarts its time on screen, so the same
// text said twice is printed twice.
struct ShownMessage {
    std::string text;
    float seconds_left = 0;
};

void print_new_message(ShownMessage& shown) {
    using namespace vant;
    // As the frame draws it: a received line over the session's own (the training voice's).
    const std::string& text = MensajeNuevo ? MensajeRecibido : MensajeHUD;
    const bool put = !text.empty() && TiempoMensaje > 0 && (text != shown.text || TiempoMensaje > shown.seconds_left);
    shown.seconds_left = TiempoMensaje;
    if (!put) return;
    shown.text = text;
    std::string line;
    for (unsigned char c : text) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        line += c < 32 || c == 127 ? std::string(escaped) : std::string(1, static_cast<char>(c));
    }
    std::printf("message %s\n", line.c_str());
    std::fflush(stdout);
}

// The terrain commits of the run so far: each one moves the committed lattice's window.
struct CommitCounter {
    int commits = 0;
    bool seen = false;
    vant::OrigenVentana2D last;
    void yield() {
        const vant::OrigenVentana2D now = vant::OrigenVentanaC;
        if (seen && (now.x != last.x || now.z != last.z)) ++commits;
        seen = vant::SimulacionArrancada;
        last = now;
    }
};

// How the own glider last met the ground: its sink and airspeed at the last pass it was still in
// the air, and how many times it has touched down. The hardest of them is kept as well: state
// lines a few passes apart would miss a hard touch-down followed by a gentle bounce.
struct TouchdownWatch {
    bool seen = false, airborne = false;
    double sink = 0, kmh = 0;         // of the last pass in the air
    double touchdown_sink = 0, touchdown_kmh = 0;
    double hardest_sink = 0, hardest_kmh = 0;
    int touchdowns = 0;
    void yield() {
        if (!vant::SimulacionArrancada || !vant::Gliders.contains(1)) return;
        const vant::Glider& own = vant::Gliders[1];
        const bool up = own.EnTierra == 0;
        if (seen && airborne && !up) {
            touchdown_sink = sink;
            touchdown_kmh = kmh;
            if (touchdowns == 0 || sink > hardest_sink) {
                hardest_sink = sink;
                hardest_kmh = kmh;
            }
            ++touchdowns;
        }
        seen = true;
        airborne = up;
        sink = -own.Velocidad.y;
        kmh = own.VelocidadAire * 3.6;
    }
};

// Every glider where this program shows it, by roster line, with its tow links by line and whether
// it is shown crashed: the peers of a session name gliders by line, whatever element each sits at here.
void print_gliders_by_line() {
    using namespace vant;
    auto line_of = [](int16_t element) {
        return element > 0 && Gliders.contains(element) ? int32_t{Gliders[element].Slot} : int32_t{element};
    };
    for (int32_t line = 1; line <= NumGliders; ++line) {
        const int16_t i = glider_of_line(line);
        if (i == 0) continue;
        const Glider& g = Gliders[i];
        std::printf(" l%d_x %.1f l%d_y %.1f l%d_z %.1f l%d_tug %d l%d_towing %d l%d_crashed %d", line, g.Posicion.x, line,
                    g.Posicion.y, line, g.Posicion.z, line, line_of(g.Remolcador), line, g.Remolcado > 0 ? line_of(g.Remolcado) : 0,
                    line, g.Estrellado != 0);
    }
}

// What a test asks of a running session: the things the start-up must have built, and where the
// own glider is and how it flies; the session's time of day, which dates the files it writes (a
// client's is its host's), and how much flight the program has stepped since its first pass.
void print_state(size_t at, int ground_commits, const TouchdownWatch& touchdown, bool by_line) {
    using namespace vant;
    int models = 0;
    for (int32_t t = 0; t <= VB_Modelo.upper(); ++t) models += VB_Modelo[t] != 0 ? 1 : 0;
    for (int32_t m = 1; m <= xNumMaterials.upper(); ++m) models += xNumMaterials[m] > 0 ? 1 : 0;
    int ground_textures = 0;
    for (int32_t t = 1; t <= TexLandscape.upper(); ++t) ground_textures += TexLandscape[t] != 0 ? 1 : 0;
    const int64_t window_cells = CeldasVentana.empty() ? 0
        : int64_t{CeldasVentana.upper1() - CeldasVentana.lower1() + 1} * (CeldasVentana.upper2() - CeldasVentana.lower2() + 1);
    const Glider& own = Gliders[1];
    const AircraftDef& type = GliderTypes[MiAvion];   // which of the world's types the pilot flies
    std::printf("state %zu birds %d models %d window_cells %lld ground_textures %d x %.1f y %.1f z %.1f agl %.1f "
                "speed_kmh %.1f vario %.2f on_ground %d crashed %d automatic %d accelerated %d view %d "
                "session_seconds %.2f flight_seconds %.2f type_mass %.1f type_never_exceed_kmh %.1f x_model %d engine %d panel_type %d "
                "panel_outline %d",
                at, NumAves, models, static_cast<long long>(window_cells), ground_textures, own.Posicion.x,
                own.Posicion.y, own.Posicion.z, own.AlturaSuelo, own.VelocidadAire * 3.6, own.Variometro,
                own.EnTierra != 0, own.Estrellado != 0, own.PorOrdenador != 0, TiempoAcelerado != 0, ViewMode,
                (FechaVuelo - std::floor(FechaVuelo)) * 86400.0, model_clock_ms / 1000.0, type.Masa, type.VelNuncaExceder * 3.6, type.ModeloX > 0,
                own.ClaseMotor, PanelType, PanelOutlineCount);
    // The launch: the own tow link (a tow plane's index, -1 the winch cable, 0 free) and the tow
    // plane of the own airfield, the one on the rope or else the first based there.
    int16_t tug = own.Remolcador > 0 ? own.Remolcador : 0;
    for (int32_t i = 2; tug == 0 && i <= NumGliders; ++i)
        if (Gliders[i].ClaseMotor == 2 && Gliders[i].Base == own.Base) tug = static_cast<int16_t>(i);
    const Glider none;
    const Glider& tow_plane = tug > 0 ? Gliders[tug] : none;
    std::printf(" tow %d tug_x %.1f tug_y %.1f tug_z %.1f tug_agl %.1f tug_kmh %.1f tug_state %d tug_crashed %d "
                "launch_state %d",
                own.Remolcador, tow_plane.Posicion.x, tow_plane.Posicion.y, tow_plane.Posicion.z, tow_plane.AlturaSuelo,
                tow_plane.VelocidadAire * 3.6, tow_plane.PuntoTarea, tow_plane.Estrellado != 0, own.PuntoTarea);
    // The own glider's soaring: its thermal target and whether it circles in one, and how far it
    // is from its home airfield (to tell a field landing from one back home).
    const bool has_base = own.Base >= 0 && own.Base < NumBases;
    const double home_distance = has_base ? std::hypot(own.Posicion.x - Bases[own.Base].position.x,
                                                       own.Posicion.z - Bases[own.Base].position.z)
                                          : -1;
    std::printf(" thermal_target %d in_thermal %d target_x %.1f target_z %.1f home_distance %.1f",
                own.ObjetivoTermica != 0, own.EnTermica != 0, own.Objetivo.x, own.Objetivo.z, home_distance);
    // The own attitude in degrees: right wing down, nose up and clockwise from north positive.
    const auto degrees = [](double radians) { return radians * 180.0 / 3.14159265358979; };
    std::printf(" bank_deg %.1f pitch_deg %.1f heading_deg %.1f", degrees(std::asin(std::clamp(-own.EjeLateral.y, -1.0f, 1.0f))),
                degrees(std::asin(std::clamp(own.EjeFrontal.y, -1.0f, 1.0f))),
                std::fmod(degrees(std::atan2(own.EjeFrontal.x, own.EjeFrontal.z)) + 360.0, 360.0));
    // Its velocity through the air over the ground's axes (the wind carries it on besides).
    std::printf(" speed_assist %d type_least_kmh %.1f stalled %d sink %.2f airbrakes %.2f air_vx %.2f air_vz %.2f",
                own.CabeceoAutomatico != 0, type.VelMinima * 3.6, own.EnPerdida != 0, -own.Velocidad.y, own.Aerofrenos,
                own.Velocidad.x, own.Velocidad.z);
    // On a host, the first two clients' gliders where the host shows them, and their roster lines.
    for (int k = 1; k <= 2; ++k) {
        const bool shown = ModoRed == 1 && NumClientes >= k && Clientes.contains(k) && Gliders.contains(Clientes[k].slot) &&
                           Clientes[k].slot > 1;
        const Vector3 at = shown ? Gliders[Clientes[k].slot].Posicion : Vector3{-1e9f, -1e9f, -1e9f};
        const std::string name = k == 1 ? "client" : "client2";
        std::printf(" %s_slot %d %s_line %d %s_x %.1f %s_y %.1f %s_z %.1f", name.c_str(), shown ? Clientes[k].slot : 0,
                    name.c_str(), shown ? Gliders[Clientes[k].slot].Slot : 0, name.c_str(), at.x, name.c_str(), at.y,
                    name.c_str(), at.z);
    }
    std::printf(" camera_glider %d own_line %d", CameraGlider, Gliders[1].Slot);
    // The other gliders of the session shown crashed.
    int others_crashed = 0;
    for (int32_t i = 2; i <= NumGliders; ++i) others_crashed += Gliders[i].Estrellado != 0 && Gliders[i].Terminado == 0 ? 1 : 0;
    std::printf(" others_crashed %d", others_crashed);
    // What a key may switch besides the view and the flight: the players' line, the ballast dump
    // and the pilot's "ready" of a relaunch.
    std::printf(" players_line %d dumping_ballast %d ready %d", VerJugadores, own.VaciaLastre != 0, own.NuevoTramo != 0);
    // A client's registrations to its host so far, and the host's session data it has taken.
    std::printf(" registrations %u session_data %u", RegistrationsSent, SessionDataTaken);
    std::printf(" touchdowns %d touchdown_sink %.2f touchdown_kmh %.1f hardest_touchdown_sink %.2f hardest_touchdown_kmh %.1f",
                touchdown.touchdowns, touchdown.touchdown_sink, touchdown.touchdown_kmh, touchdown.hardest_sink,
                touchdown.hardest_kmh);
    // How far the camera is from the own glider, and how often the ground round it was rebuilt.
    std::printf(" camera_distance %.1f ground_commits %d", own.DistanciaCamara, ground_commits);
    // The half-width of the ground window the picture draws round the camera, in cells: narrowed
    // in accelerated time, whole again when time runs at its pace.
    std::printf(" cell_window %d", VentanaCeldas);
    // The ground the picture draws under the own glider (the mesh round the camera) and how far
    // the glider is drawn above its flight position to sit on it.
    std::printf(" drawn_ground %.2f flight_ground %.2f drawn_lift %.2f", Altura_Terreno1(own.Posicion.x, own.Posicion.y, own.Posicion.z),
                own.CotaSuelo, drawn_lift(1));
    print_computer_gliders();
    print_session_values();
    if (by_line) print_gliders_by_line();
    std::printf("\nclock %s\n", hud_clock(FechaVuelo).c_str());
    std::fflush(stdout);
}

// A client waits for its host's session data between the program's events; a key press or
// closing the window gives up. The pilot waits on the wall clock: `waited` is told how long each
// round took, for a scripted run's clock to go on meanwhile (no yield of its script passes).
void wait_for_host(vant::SimulatorWindow& window, const std::function<void(uint32_t ms)>& waited) {
    auto last = std::chrono::steady_clock::now();
    while (!vant::SimulacionArrancada) {
        window.pump();
        vant::netlink_idle(vant::clock_source->milliseconds());
        if (window.close_requested()) vant::Form_Unload();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = std::chrono::steady_clock::now();
        waited(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
        last = now;
    }
}

// The last presented frame, for the screenshot routine.
void install_frame_source() {
    vant::install_frame_bitmap_hook([](int& width, int& height, std::vector<uint32_t>& argb) {
        if (vant::gfx_device == nullptr) return false;
        vant::Image frame = vant::gfx_device->read_pixels(0, 0, vant::gfx_device->back_buffer_width(),
                                                          vant::gfx_device->back_buffer_height());
        width = frame.width;
        height = frame.height;
        argb = std::move(frame.pixels);
        return width > 0 && height > 0;
    });
}

// Wall time of each pass, and the session's own measure of its drawing and staged terrain work.
// The script's yield comes once a pass, so the time between two yields is one whole pass, but
// only when the session ended exactly one pass between them: a message box yields while it waits
// inside a pass, and neither those waits nor the pass around them are passes of the loop. Nor are
// the passes from the exit prompt's opening on: the flight stands still under the prompt, and the
// pass that takes the answer begins the session's end.
struct PassTimer {
    using Clock = std::chrono::steady_clock;
    struct Pass {
        size_t yield;
        int64_t pass_us, frame_us, terrain_us;
        uint64_t draws;
    };
    std::vector<Pass> passes;
    Clock::time_point last_yield{};
    uint64_t passes_at_last_yield = 0;
    bool last_yield_ended_a_pass = false;
    bool flying_at_last_yield = true;

    void yield(size_t n) {
        const Clock::time_point now = Clock::now();
        const vant::PassTiming& pass = vant::last_pass_timing;
        const bool ended_a_pass = pass.passes == passes_at_last_yield + 1;
        const bool flying = vant::EstadoSalida == 0;
        if (ended_a_pass && last_yield_ended_a_pass && vant::SimulacionArrancada && flying && flying_at_last_yield)
            passes.push_back({n, std::chrono::duration_cast<std::chrono::microseconds>(now - last_yield).count(),
                              pass.drawing_us, pass.terrain_us, pass.draws});
        // The yield before the first pass starts a clean one too.
        last_yield_ended_a_pass = ended_a_pass || pass.passes == 0;
        passes_at_last_yield = pass.passes;
        flying_at_last_yield = flying;
        last_yield = now;
    }
};

void print_timing(const PassTimer& timer) {
    for (const PassTimer::Pass& p : timer.passes)
        std::printf("timing %zu %lld %lld %lld %llu\n", p.yield, static_cast<long long>(p.pass_us),
                    static_cast<long long>(p.frame_us), static_cast<long long>(p.terrain_us),
                    static_cast<unsigned long long>(p.draws));
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) std::printf("peak_memory_kb %lld\n", std::atoll(line.c_str() + 6));
    std::fflush(stdout);
}

// The software renderer allocates and frees its working blocks with every batch of draws. By
// default the heap gives its top back to the system as soon as it is free and takes large blocks
// from fresh mappings, so the same memory is faulted in and zeroed again pass after pass (a
// staged terrain rebuild more than doubled its time that way). The simulator keeps what it grew
// to: the heap is trimmed only past a quarter gigabyte, grows with room to spare, and large
// blocks come from the heap too.
void keep_heap_between_passes() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace

int main() {
    vant::rasterize_in_drawing_thread();
    keep_heap_between_passes();
    // Start values only: every hook is filled by install_vantnow_services below.
    vant::reset_records_globals();
    vant::reset_flight_globals();
    vant::reset_terrain_globals();
    vant::reset_aircraft_globals();
    vant::reset_world_globals();
    vant::reset_session_globals();

    Script script;
    std::string script_fault;
    const char* script_path = std::getenv("VANT_SCRIPT");
    const bool scripted = script_path != nullptr && read_script(script_path, script, script_fault);
    vant::SteadyClock steady_clock;
    vant::FixedClock fixed_clock;
    fixed_clock.ms = 1000;
    vant::clock_source = scripted ? static_cast<vant::Clock*>(&fixed_clock) : &steady_clock;
    vant::SeededRandom random(scripted ? script.seed : static_cast<uint32_t>(steady_clock.milliseconds()));
    vant::random_source = &random;
    vant::OpenAlSound sound;
    vant::sound_output = &sound;
    vant::SdlInput input;
    vant::ScriptedInput scripted_input;
    vant::input_source = scripted ? static_cast<vant::Input*>(&scripted_input) : &input;
    vant::SimulatorWindow window;
    window.set_input(&input);
    vant::install_vantnow_services(window);
    vant::say_fatal_signals("VantNow", vant::program_path("\\VantNow.log"));
    install_frame_source();
    PassTimer pass_timer;
    if (scripted) {
        // Nobody is there to answer a box: it must not wait, the run goes on as if it were closed.
        vant::set_message_box_hook([](std::string_view text, vant::MessageButtons buttons, std::string_view) {
            return vant::answer_unshown_message(text, buttons);
        });
        vant::startup_hooks.show_caption = [shown = vant::startup_hooks.show_caption, &window,
                                            &script](const std::string& text) {
            shown(text);
            std::printf("caption %s\n", text.c_str());
            std::fflush(stdout);
            if (script.stand_caption.empty() || text != script.stand_caption) return;
            while (!window.close_requested()) {
                window.pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        // A key at consecutive yields is held down from the first to the last and repeated at each
        // yield between, as the keyboard repeats it. Pressed anew at every yield, a held arrow left
        // a press that no pass of a 10 ms clock read, and that press acted as a tap once the other
        // arrow, read first, came up.
        const std::set<std::pair<size_t, int>> scripted_keys(script.keys.begin(), script.keys.end());
        for (const auto& [at, key] : scripted_keys) {
            if (at > 0 && scripted_keys.contains({at - 1, key})) scripted_input.step(at).repeats.push_back(key);
            else scripted_input.step(at).keys.emplace_back(key, false);
            if (!scripted_keys.contains({at + 1, key})) scripted_input.step(at + 1).keys.emplace_back(key, true);
        }
        for (const auto& [at, text] : script.typed) script_typing(text, at, scripted_input);
        if (script.joystick) script_joystick(script, scripted_input);
        // Each capture gets its own number: the fixed clock gives every shot of a run the same minute.
        // The screenshot routine lets events run while it saves: those inner yields are not steps
        // of the script, or the keys due next would go by with no pass to see them.
        vant::time_passes = script.timing;
        if (script.realtime) {
            struct sigaction continued {};
            continued.sa_handler = note_continued;
            sigemptyset(&continued.sa_mask);
            continued.sa_flags = SA_RESTART;
            ::sigaction(SIGCONT, &continued, nullptr);
        }
        vant::set_event_pump_hook([&window, &scripted_input, &fixed_clock, &script, &pass_timer, captured = int16_t{0},
                                   pace = WallPace{}, capturing = false, shown_message = ShownMessage{},
                                   commits = CommitCounter{}, touchdown = TouchdownWatch{}]() mutable {
            window.pump();
            if (capturing) return;
            const size_t n = scripted_input.pumps();
            if (script.timing) pass_timer.yield(n);
            scripted_input.pump();
            fixed_clock.ms += script.step_ms;
            fixed_clock.days += script.step_ms / 86400000.0;
            if (script.realtime) pace.keep(fixed_clock.ms);
            if (const auto hold = script.holds.find(n); hold != script.holds.end() && vant::SimulacionArrancada) {
                hold_until_session_clock(window, hold->second);
                pace = WallPace{};   // the clock stood: it goes on from here, not racing what the wait took
            }
            if (script.captures.erase(n) > 0) {
                capturing = true;
                vant::Captura_Pantalla(++captured);
                capturing = false;
            }
            commits.yield();
            touchdown.yield();
            if (script.states.erase(n) > 0 && vant::SimulacionArrancada) print_state(n, commits.commits, touchdown, script.lines);
            print_new_message(shown_message);
            // The pass after this yield draws when its frame is captured at one of the next two: a
            // pass with the chat line open yields twice, and its second yield would otherwise
            // decide for the frame before the capture.
            vant::skip_drawing = n % script.draw_every != 0 && !script.captures.contains(n + 1) &&
                                 !script.captures.contains(n + 2);
        });
    }
    // Before the session starts any key ends the program; in flight the keys type the chat line.
    input.set_key_press_handler([](uint8_t key) { vant::Form_KeyPress(key); });
    scripted_input.set_key_press_handler([](uint8_t key) { vant::Form_KeyPress(key); });

    int status = 0;
    try {
        if (!script_fault.empty()) vant::cannot_start(script_fault);
        vant::check_vantnow_services();
        vant::Form_Load();
        wait_for_host(window, [&](uint32_t ms) {
            if (!scripted) return;
            fixed_clock.ms += ms;
            fixed_clock.days += ms / 86400000.0;
        });
    } catch (const vant::ProgramEnded& end) {
        status = end.status;
    }
    // A start-up that ended at once may still hold its device: it goes before the window.
    vant::gfx_device = nullptr;
    vant::Dispositivo.reset();
    vant::set_event_pump_hook(nullptr);
    vant::set_message_box_hook(nullptr);
    window.close();
    if (scripted && script.timing) print_timing(pass_timer);
    return status;
}
