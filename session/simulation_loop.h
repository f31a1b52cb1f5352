#pragma once
// The simulator's frame driver: Bucle_Simulacion runs one pass after another until the exit state
// passes 10. Everything that changes in the world changes inside a pass. The values it keeps for
// the flight core (DeltaT, AzarPaso, Rafaga, the triangle wave OndaTriangular and its clipped
// OscilLimitada) live in flight/; those below are the loop's own.
#include <cstdint>

#include "runtime/table.h"
#include "terrain/terrain.h"
#include "session/flight_order_reader.h"
#include "session/form_load.h"
#include "session/sound_list.h"
#include "session/startup.h"

namespace vant {

// Millisecond stamps of the loop's clocks (values of clock_source->milliseconds(); differences
// are taken in 32 bits so the wrap of the clock gives small differences). NowMs, the other
// stamps and PasoOscilacion are set by the start-up (startup.h).
extern uint32_t RelojNMEA, RelojPing;
extern float AmplitudRafaga;      // random amplitude of the slow gust wave
extern float RafagaPrevia;        // gust of the previous pass
extern float AgujaMotor;          // smoothed engine-instrument needle of the own glider
extern int16_t TramoRemolque;     // cleared at the start of every normal pass; the tow pilot reads it
extern int16_t TermicaPropia;     // in accelerated time, the own glider's in-thermal value
extern bool BucleEnMarcha;        // the first pass has completed
extern uint32_t model_clock_ms;   // ms, the flight's clock: 20 a step from 0 at the first pass

// Session values the loop reads or writes that belong to no lower folder.
extern int32_t AvgPing;           // ms, mean ping; the network link keeps it
extern int32_t CuentaEnvio;       // ms, a client's send countdown
extern int16_t IndicadorMotor;    // own type's engine-indicator flag
extern float VelocidadMantener;   // m/s the speed keeping holds
extern int16_t NivelInfo;         // HUD information level 0..4
extern uint32_t ColorHUD;         // ARGB of the HUD text
extern bool VerJugadores;         // players list shown
extern bool VerFrecuencia;        // frame rate shown
extern bool PilotajeTeclado;      // the pilot flies with the keys
extern float TiempoNubes;         // s of cloud life since the session start

// Fixed intervals of the loop, ms.
constexpr int32_t kOscillatorTickMs = 20;
constexpr int32_t kVarioToneMs = 100;
constexpr int32_t kTrackMs = 4000, kTrackAcceleratedMs = 2000;
constexpr int32_t kWeatherMs = 60000;
constexpr int32_t kSnapshotMs = 270000;
// The flight advances in fixed steps of 20 ms of clock, as many as a pass's time holds; the
// clamps, filters and chances of the flight were made for that step. Twelve at most a pass: the
// flight keeps the clock down to 5 passes a second with room for a pass's jitter, and runs slower
// only below that, so that a stall (a window drag, a ground rebuild) does not pile up steps. A
// step of the largest session costs a few milliseconds, so a pass of twelve never makes the next
// pass slower still.
constexpr int32_t kModelStepMs = 20;
constexpr float kModelStepS = 0.02f;
constexpr int32_t kMaxStepsPerPass = 12;
constexpr float kAcceleratedFactor = 20;   // a step flies 0.4 s in accelerated time

// Runs the session: the set-up before the first pass, then passes until EstadoSalida exceeds 10,
// then the form's unload (Form_Unload), which ends the program.
void Bucle_Simulacion();

// The pieces of Bucle_Simulacion, for the session start and for tests that drive passes one at
// a time. prepare_first_pass is everything before the first pass. run_one_pass spins until a
// model step is due (20 ms of scaled time since NowMs with the time carried from the last pass)
// and runs a pass of as many steps as are due; false, without a pass, when the exit state has
// passed 10 at the loop top.
void prepare_first_pass();
bool run_one_pass();

// Wall time of the last pass's drawing (its texture passes and the frame) and of its staged
// terrain work, in microseconds; the terrain time is 0 exactly when no rebuild was under way.
// draws counts the device's draws in that drawing, and passes the passes run to their end, so
// that a benchmark can tell a pass from the waits of a message box shown within one.
// Measured only while time_passes is set, for benchmarks of the running program.
struct PassTiming {
    int64_t drawing_us = 0, terrain_us = 0;
    uint64_t draws = 0, passes = 0;
};
extern bool time_passes;
extern PassTiming last_pass_timing;

// The steps of a pass that other parts' tests name.
void oscillator_tick(uint32_t t);
void vario_tone(uint32_t t);
void engine_needle();
void gust();
void track_point(uint32_t t, int32_t interval_ms);
// NMEA output, the host's ping round and the network block of a pass.
void network_steps(uint32_t t);

void reset_simulation_loop_globals();

}  // namespace vant
