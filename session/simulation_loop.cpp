// The simulator's frame driver.
#include "session/simulation_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "flight/flight.h"
#include "platform/clock/clock.h"
#include "platform/gfx/device.h"
#include "platform/random/random.h"
#include "platform/shm/shared_block.h"
#include "platform/sound/sound.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "netlink/netlink.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "session/camera.h"
#include "session/device_setup.h"
#include "session/head_tracking.h"
#include "session/joystick.h"
#include "session/keyboard.h"
#include "session/session_end.h"
#include "session/glider_steps.h"
#include "session/session_internal.h"
#include "session/world_steps.h"
#include "world/world.h"

namespace vant {

uint32_t RelojNMEA = 0, RelojPing = 0;
float AmplitudRafaga = 0;
float RafagaPrevia = 0;
float AgujaMotor = 0;
int16_t TramoRemolque = 0;
int16_t TermicaPropia = 0;
bool BucleEnMarcha = false;
uint32_t model_clock_ms = 0;
int32_t AvgPing = 0;
int32_t CuentaEnvio = 0;
int16_t IndicadorMotor = 0;
float VelocidadMantener = 0;
int16_t NivelInfo = 0;
uint32_t ColorHUD = 0;
bool VerJugadores = false;
bool VerFrecuencia = false;
bool PilotajeTeclado = false;
float TiempoNubes = 0;

namespace {

using session::since;

// The block the menu program shares while head tracking is on; open for the whole session.
SharedBlock head_tracking_block;

uint32_t clock_now() { return clock_source->milliseconds(); }

void set_tone(int16_t slot, int32_t hz) {
    if (sound_output && slot >= 0) sound_output->set_frequency(slot, hz);
}

// ----------------------------------------------------------------------------------------------
// Before the first pass.

void open_head_tracking() {
    if (!UsarWebcam) return;
    if (!head_tracking_block.open_existing(shared_block_name)) {
        UsarWebcam = false;   // for this session only; the session end restores the setting
        return;
    }
    VistaMemoria = &head_tracking_block;
    CabezaX = CabezaXRef = head_tracking_block.read_single(0);
    MarcaSeguimiento = 1;   // the menu program grabs webcam frames while it is set
    write_tracking_mark();
}

void prepare_own_glider_and_link() {
    Glider& own = Gliders[1];
    // Without a roll axis the stick reads as full deflection: the automatic flight that the
    // start-up chose for that case stays on, or the glider would roll into a spiral dive.
    if (OpcionesEjes[1] > 0) own.PorOrdenador = 0;
    AvgPing = 300;
    // The peer table is one-based here, so there is no record 0 to point at the own glider.
    if (GliderTypes.contains(MiAvion)) VelocidadMantener = GliderTypes[MiAvion].VelCrucero;
    own.UltimaRed = static_cast<int32_t>(clock_now());
}

void prepare_displays() {
    NivelInfo = 1;
    ColorHUD = 0xFFCCCCFF;
    if (GliderTypes.contains(MiAvion) && GliderTypes[MiAvion].Potencia == 0) RuedaGas = false;
}

void prepare_own_inertias() {
    if (!GliderTypes.contains(MiAvion)) return;
    const float m = GliderTypes[MiAvion].Masa, b = GliderTypes[MiAvion].SemiEnvergadura;
    Inercias[0] = m * (b / 8) * (b / 8);
    Inercias[1] = m * (b / 4) * (b / 4);
    Inercias[2] = std::max(m * (b / 6) * (b / 6), 800.0f);
    Inercias[3] = b / 4;
    Inercias[4] = b / 2;
}

void prepare_network_displays() {
    if (ModoRed != 1) RedCadaPaso = false;
    if (ModoRed > 0) VerJugadores = true;
    VerFrecuencia = false;
}

// ----------------------------------------------------------------------------------------------
// The spin and the frame timing.

// Time due to the flight and not yet stepped, ms of (scaled) clock: the part of a pass's time
// short of a whole step, carried to the next pass. Kept between passes for that.
double carried_ms = 0;

// A client's clock runs faster or slower by the lag the link measures, so that it catches up on
// (or waits for) its host.
double scaled_ms(int32_t clock_ms) {
    return ModoRed == 2 ? clock_ms * (1 + static_cast<double>(RetrasoCliente) / 30) : clock_ms;
}

// Steps due in `due_ms`: a scaled 20 ms that comes out a hair short in binary still counts.
int32_t whole_steps(double due_ms) { return static_cast<int32_t>(std::floor((due_ms + 1e-3) / kModelStepMs)); }

// Spins, yielding each time, until the time since the last pass completes a model step; t is the
// clock of the pass and `steps` the steps its time holds, at most kMaxStepsPerPass: what a stall
// had beyond them is dropped, and the flight runs slower than the clock. False when the exit
// state passed 10 at the loop top.
bool wait_for_pass(uint32_t& t, int32_t& steps) {
    for (;;) {
        if (EstadoSalida > 10) return false;
        pump_events();
        t = clock_now();
        const double due = carried_ms + scaled_ms(since(t, NowMs));
        steps = whole_steps(due);
        if (steps < 1) continue;
        if (steps > kMaxStepsPerPass) {
            steps = kMaxStepsPerPass;
            carried_ms = 0;
        } else {
            carried_ms = std::max(due - steps * kModelStepMs, 0.0);
        }
        return true;
    }
}

float step_seconds() { return TiempoAcelerado != 0 ? kModelStepS * kAcceleratedFactor : kModelStepS; }

// DeltaT of the pass's own work (keys, view, picture, sounds): the time its steps fly. The
// joystick's devices are read once a pass, except in accelerated time; the steps hold the axes.
int32_t set_step_of_pass(uint32_t t, int32_t steps) {
    NowMs = t;
    DeltaT = static_cast<float>(steps) * step_seconds();
    if (TiempoAcelerado != 0) return kTrackAcceleratedMs;
    read_joystick_devices();
    return kTrackMs;
}

// ----------------------------------------------------------------------------------------------
// Steps of a pass.

void weather_sun_and_light(uint32_t t) {
    if (since(t, RelojMeteo) <= kWeatherMs) return;
    if (UsarMeteo && MeteoActivo) Actualiza_Meteo();
    RelojMeteo = t;
    const DateParts now = split_date(FechaVuelo);
    Pos_Sun(static_cast<float>(now.hour), static_cast<float>(now.minute));
    Pone_Luces();
    gfx_device->set_render_state(RenderState::FogColor, ColorNiebla);
    Paso_Bases();
}

void resume_snapshot(uint32_t t) {
    if (since(t, RelojGuardado) <= kSnapshotMs) return;
    RelojGuardado = t;
    Guarda_Sesion(false);   // a failed write is tried again at the next snapshot
}

void age_trails() {
    for (int16_t s = 1; s <= kTrails1; ++s)
        if (FuentesEstela.contains(s) && FuentesEstela[s].IndiceGlider != 0) Actualiza_Estelas(s);
    for (int16_t s = 1; s <= kTrails2; ++s)
        if (FuentesEstela2.contains(s) && FuentesEstela2[s].IndiceGlider != 0) Actualiza_Estelas2(s);
}

void launch_service() {
    for (int16_t b = 0; b < NumBases; ++b) Atiende_Base(b);
}

void normal_pass() {
    FechaVuelo += DeltaT / 86400.0;
    TramoRemolque = 0;
    age_trails();
    engine_needle();
    gust();
    step_gliders_normal();
    step_birds();
    own_contacts();
    launch_service();
}

void accelerated_pass() {
    FechaVuelo += DeltaT / 86400.0;
    step_gliders_accelerated();
}

// One step of the flight, 20 ms of clock: 0.02 s of flight, or 0.4 s in accelerated time, the
// step the reduced movement was made for. Everything whose clamps, filters, chances and clocks
// count steps runs here, so that the flight is the same at any pass rate; the random number of
// the step is drawn first, so the flight's draws never depend on the pass rate either.
void model_step() {
    DeltaT = step_seconds();
    model_clock_ms += kModelStepMs;
    AzarPaso = Rnd();
    // Only a tow plane rolling out in this step holds the runway; left set, every later landing
    // would go around.
    PistaOcupada = 0;
    oscillator_tick(model_clock_ms);
    weather_sun_and_light(model_clock_ms);
    keyboard_flying_step();
    if (TiempoAcelerado == 0) joystick_step();
    Distancia_Gliders();
    cloud_drift();
    proximity_round();
    if (TiempoAcelerado != 0)
        accelerated_pass();
    else
        normal_pass();
    ground_step();
    follow_own_airborne_time();
    decide_final_glides();
    structure_loads();
}

// Nothing flies; the distances, the proximity round and the ground under the gliders still follow
// the camera.
void paused_pass() {
    Distancia_Gliders();
    proximity_round();
    record_camera_path();
}

void end_of_pass(uint32_t t) {
    // A terrain rebuild or the flight map may have set NowMs within the pass: the next pass counts
    // from this one's clock all the same.
    NowMs = t;
    BucleEnMarcha = true;
}

}  // namespace

// ----------------------------------------------------------------------------------------------

void oscillator_tick(uint32_t t) {
    if (since(t, RelojOscilacion) <= kOscillatorTickMs) return;
    RelojOscilacion = t;
    OndaTriangular += PasoOscilacion;
    if (OndaTriangular > 10)
        PasoOscilacion = -0.1f;
    else if (OndaTriangular < -10)
        PasoOscilacion = 0.1f;
    OscilLimitada = std::clamp(OndaTriangular, -0.785f, 0.785f);
}

void vario_tone(uint32_t t) {
    if (since(t, RelojVario) <= kVarioToneMs) return;
    RelojVario = t;
    int32_t climb = 100, sink = 100;
    if (ViewMode == 0 && SonidoVario && Gliders.contains(1)) {
        const float v = Gliders[1].Variometro;
        // Both tones rest inside the silence band; a formula below 0 Hz is passed on as it is.
        const bool silent = v > UmbralVarioBajada && v < UmbralVarioSubida;
        if (!silent && v > 0) climb = round_to_int32(v * 2000.0 + 15000);
        if (!silent && v <= 0) sink = round_to_int32(v * 5000.0 + 47000);
    }
    set_tone(SonidoVarioSube, climb);
    set_tone(SonidoVarioBaja, sink);
}

void engine_needle() {
    const Glider& own = Gliders[1];
    if (!GliderTypes.contains(own.Tipo)) return;
    const float rated = GliderTypes[own.Tipo].FactorEmpuje;
    if (IndicadorMotor != 0) {
        if (own.EstadoMotor == 0)
            AgujaMotor = 0;
        else if (own.EstadoMotor == 2)
            AgujaMotor = rated != 0 ? own.FuerzaMotor / rated * 300 + 4100 : 4100;
        else
            AgujaMotor = own.FuerzaMotor * 410;
    } else if (own.EstadoMotor == 2 && PanelType == 2 && rated != 0) {
        const float r = std::max(own.FuerzaMotor / rated, 0.15f);
        AgujaMotor = (AgujaMotor / 2 + r * 7000 * DeltaT) / (DeltaT + 0.5f);
    }
}

void gust() {
    const double now = model_clock_ms;
    Rafaga = static_cast<float>((std::sin(now / 250 + 3.14159265 / 4) + 2 * AmplitudRafaga * std::sin(now / 1000)) / 1000);
    if (Rafaga <= 0 && RafagaPrevia >= 0) AmplitudRafaga = Rnd();
    RafagaPrevia = Rafaga;
}

void track_point(uint32_t t, int32_t interval_ms) {
    if (since(t, RelojTraza) <= interval_ms) return;
    RelojTraza = t;
    NumTraza += 1;
    if (NumTraza > CapacidadTraza) {
        CapacidadTraza += 100;
        Traza.redim_preserve(CapacidadTraza);
    }
    const Glider& own = Gliders[1];
    Tipo_Traza& p = Traza[NumTraza];
    p.x = own.Posicion.x;
    p.y = own.Posicion.y;
    p.z = own.Posicion.z;
    p.time = FechaVuelo;
    p.flag = own.PorOrdenador != 0 ? 1 : (TiempoAcelerado != 0 ? 2 : 0);
}

void prepare_first_pass() {
    open_head_tracking();
    pump_events();
    prepare_own_glider_and_link();
    prepare_displays();
    prepare_own_inertias();
    prepare_network_displays();
    PeriodoSombras = shadow_half_period(VientoModulo);
    Pos_Stratus();
    // The flight's clock starts at 0, however long the start-up took, and so do the stamps of its
    // periodic work: the flight is then the same whatever the clock read at its start. Its time
    // runs from here: the preparation's yield is no flight time.
    model_clock_ms = RelojOscilacion = RelojMeteo = 0;
    carried_ms = 0;
    NowMs = clock_now();
}

bool time_passes = false;
PassTiming last_pass_timing;

namespace {

using TimingClock = std::chrono::steady_clock;

int64_t us_since(TimingClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(TimingClock::now() - start).count();
}

bool terrain_rebuilding() { return CosturaPendiente || RejillaPendiente || TemporizadorSuelo > 0; }

// A pass's staged terrain work, timed when asked; a pass with no rebuild under way merely checks
// how far the eye moved and counts as none.
void timed_staged_terrain_work() {
    if (!time_passes) return staged_terrain_work();
    const bool before = terrain_rebuilding();
    const auto start = TimingClock::now();
    staged_terrain_work();
    last_pass_timing.terrain_us = before || terrain_rebuilding() ? std::max<int64_t>(us_since(start), 1) : 0;
}

void timed_texture_passes(uint32_t t) {
    if (!time_passes) return texture_passes(t);
    const auto start = TimingClock::now();
    const uint64_t draws = gfx_device != nullptr ? gfx_device->draw_count() : 0;
    texture_passes(t);
    last_pass_timing.drawing_us = us_since(start);
    last_pass_timing.draws = gfx_device != nullptr ? gfx_device->draw_count() - draws : 0;
}

}  // namespace

bool run_one_pass() {
    uint32_t t = 0;
    int32_t steps = 0;
    if (!wait_for_pass(t, steps)) return false;
    const int32_t track_interval = set_step_of_pass(t, steps);
    const float pass_step = DeltaT;
    network_steps(t);
    vario_tone(t);
    clear_key_repeat(t);
    Accion_Tecla();
    // A view key that moved the camera far rebuilt the ground round it, and the rebuild stamps the
    // clock it ended at: the steps of this pass fly on the pass's own clock all the same (the
    // ground roll's bumps read it), whatever the camera did.
    NowMs = t;
    if (Pausa == 0) {
        track_point(t, track_interval);
        resume_snapshot(t);
    }
    if (Pausa != 0) {
        // A paused flight banks no time for later.
        carried_ms = 0;
        paused_pass();
    } else {
        for (int32_t k = 0; k < steps; ++k) model_step();
    }
    DeltaT = pass_step;
    timed_staged_terrain_work();
    // The steps stand the gliders on the flight's ground, which no commit of the mesh moves; a
    // paused flight has no steps.
    if (Pausa != 0) ground_step();
    Mensajes_Entrenamiento();
    lift_to_drawn_ground();
    view_direction_step();   // ends by placing the camera
    timed_texture_passes(t);
    back_to_flight_ground();
    sound_mixing();
    end_of_pass(t);
    if (time_passes) ++last_pass_timing.passes;
    return true;
}

void Bucle_Simulacion() {
    prepare_first_pass();
    while (run_one_pass()) {
    }
    Form_Unload();
}

void reset_simulation_loop_globals() {
    if (VistaMemoria == &head_tracking_block) VistaMemoria = nullptr;
    head_tracking_block.close();
    RelojNMEA = RelojPing = 0;
    AmplitudRafaga = RafagaPrevia = AgujaMotor = 0;
    TramoRemolque = TermicaPropia = 0;
    BucleEnMarcha = false;
    model_clock_ms = 0;
    carried_ms = 0;
    AvgPing = 0;
    CuentaEnvio = 0;
    IndicadorMotor = 0;
    VelocidadMantener = 0;
    NivelInfo = 0;
    ColorHUD = 0;
    VerJugadores = VerFrecuencia = PilotajeTeclado = false;
    TiempoNubes = 0;
}

}  // namespace vant
