#pragma once
// Helpers shared by the flight core's own files; no other folder includes this.
#include <algorithm>
#include <cmath>
#include <string>

#include "flight/flight.h"
#include "runtime/conversions.h"
#include "flight/vector_math.h"

namespace vant::flight {

constexpr int16_t kTrue = -1;   // 16-bit boolean true of the records
constexpr int16_t kFalse = 0;

inline Glider& glider_at(int32_t i) { return Gliders[i]; }
inline AircraftDef& type_of(const Glider& g) { return GliderTypes[g.Tipo]; }
inline bool is_own(int32_t i) { return i == 1; }
// How far an aircraft is from the viewer, as the flight's shortcuts for far aircraft read it. The
// own glider, and the tow plane pulling it, are flown in full wherever the camera is: a view only
// shows the flight.
inline float detail_distance(int32_t i, const Glider& g) {
    return is_own(i) || g.Remolcado == 1 ? 0.0f : g.DistanciaCamara;
}
// The training tasks whose exercise is the aerotow from the field: the take-off, and the take-off
// and landing.
inline bool training_take_off() { return TipoVuelo == 2 || TipoVuelo == 4; }

inline void play_sound(int16_t slot) {
    if (flight_hooks.Reproduce_Sonido) flight_hooks.Reproduce_Sonido(slot);
}
inline void add_trail(int16_t glider, int16_t flag, float x, float y, float z) {
    Anade_Estela(glider, flag, x, y, z);
}
inline void add_trail2(int16_t glider, float x, float y, float z) {
    Anade_Estela2(glider, x, y, z);
}

// Place 1 of an airfield's launch queue, or null while the queue is not sized.
inline int16_t* queue_head(BaseDef& b) {
    const int32_t k = 1 - b.launch_queue.lower;
    return (k >= 0 && k < static_cast<int32_t>(b.launch_queue.items.size())) ? &b.launch_queue.items[static_cast<size_t>(k)] : nullptr;
}
inline void crash_sound_at(float size, float x, float y, float z) {
    if (flight_hooks.Sonido_Distancia) flight_hooks.Sonido_Distancia(size, x, y, z);
}

// A line on the in-flight message line for `seconds`.
inline void show_message(const std::string& text, float seconds) {
    MensajeHUD = text;
    TiempoMensaje = seconds;
}

inline float sign_of(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The per-type flag the aircraft-description reader sets when the type has an engine: a type
// read from plane.cfg keeps its engine power only when that flag was set.
inline bool powered_ground_flag(const AircraftDef& t) { return t.ModeloX > 0 && t.Potencia > 0; }

// Quantities of one flight-model step, all starting at 0 in every call, shared by its stages.
struct StepState {
    int16_t index = 0;
    float f = 1;        // airspeed factor: flown velocity to ground movement
    float m = 1;        // mass of this step, kg
    float vs = 1;       // stall speed corrected for water, m/s
    float v = 0;        // airspeed at the start of the step
    float vt = 1;       // the type's typical speed
    float gust = 0;     // g
    float pull = 0;     // P, cable pull per unit mass
    V3 pull_dir;      // d
    float cable_yaw = 0, cable_pitch = 0;   // Cy, Cp
    float turbulence = 0;                   // T
    float shake = 0;                        // S
    bool turbulence_on = false;             // F
    float engine_roll = 0, engine_yaw = 0, engine_pitch = 0;   // Er, Ey, Ep
    bool wing_halves = false;               // W
};

// The nearest glider standing on the field (slower than 2 m/s, not yet taken off it) whose wings
// reach into a lane of the glider `index`: the lane runs from `from` along the level unit `along`
// for `reach` m and is as wide as both wings and room between the tips. `across` is its distance
// from the lane's middle, positive to the side of (-along.z, 0, along.x). None: `glider` 0.
// With `rolling_too` a glider still rolling on the field counts as well: a landing lane is flown
// for the seconds it takes to come down, and a glider rolling out in it then stops there.
struct AtRestInLane {
    float ahead = 0, across = 0, room = 0;
    int16_t glider = 0;
};
AtRestInLane glider_at_rest_in_lane(int16_t index, V3 from, V3 along, float reach, bool rolling_too = false);

// The way ahead of aircraft `index` on the ground, from `from` along the level unit `along` for
// `reach` m: the nearest glider or aircraft standing or rolling on the field whose wings reach into
// its lane, one rolling along the lane at `drawing_away` m/s or faster left out. The lane is as wide
// as its own wings and those of the glider it tows or is called to tow, and what is at the other
// end of its rope is never in its way. The one check of every roll on the field: the landing roll,
// the take-off roll on the rope, the tow plane's own rolls and the lineup it makes for.
AtRestInLane way_ahead_on_the_ground(int16_t index, V3 from, V3 along, float reach, float drawing_away = 1e30f);
// How far ahead a roll at `speed` m/s looks: its stopping distance at a landed glider's own braking,
// and a margin beyond.
float rolling_look_ahead(float speed);

// Where aircraft `index`, taxiing from `from` to `to` (x and z), makes for: `to` itself, or, with
// an aircraft at rest in its lane within `look_ahead` m, the point abeam of that one on the side
// the taxiing one is already nearer to, its wings clear. `from` and `to` lie apart.
V3 taxi_way_round(int16_t index, V3 from, V3 to, float look_ahead);
constexpr float kTaxiLookAhead = 40;   // m: how far ahead a taxiing aircraft looks for one at rest

// The pilot's eye position along the fuselage of a type ("[z_pilot]").
float own_pilot_position(int16_t type);

// Stage 2 of the step: the tow rope or the winch cable.
void cable_phase(Glider& g, StepState& s);
// One wing half in the local air velocity: its angle, its stall latch (hysteresis between 7 and
// 12 degrees), its lift per unit mass and its drag.
struct HalfResult {
    float lift = 0;        // per unit mass
    float drag_term = 0;   // per unit mass and speed
    float drag = 0;        // per unit mass
};
HalfResult evaluate_half(int16_t index, Glider& g, const StepState& s, V3 local_air, int16_t& latch);
// The speed a pilot's glider is heading for: its speed plus a little of its acceleration along the
// flight path. Seeking it rather than the speed it has damps the swing of speed and height.
float speed_ahead(const Glider& g, float v);
// Stage 9 of the step: the own human-flown glider's wing halves.
void wing_half_model(Glider& g, StepState& s);

// The ground under a glider as the session last looked it up: its unit normal pointing up (kept
// unscaled and pointing into the ground), and how much it rises per metre along a level unit
// direction (negative where it falls).
V3 upward_ground_normal(const Glider& g);
float ground_rise_along(const Glider& g, V3 level_direction);
// The ground's rise along the glider's path over it (0 when it stands still). Up to
// kLevelGroundRise a metre the ground counts as level for the speed hold's float and roll-out.
float ground_rise_ahead(const Glider& g);
constexpr float kLevelGroundRise = 0.02f;
// How fast the wheel closes on the ground under it: its sink, and over rising ground what the
// ground rises under its path as well, where it rises no more than `steepest` a metre. Over
// falling ground, or steeper rising ground, it is the sink alone.
float sink_toward_ground(const Glider& g, float steepest = 1e9f);

// The landing flare that every pilot flies, the computer's and the speed hold of the keyboard's:
// the height of the main wheel over the ground; whether it is low enough for the flare proper,
// or for the round-out above it; and the rate in rad/s at which the flare raises the nose
// (negative: lowers it) to sink as much as the wheel's height wants and hold off over the ground
// while the speed goes.
float wheel_height(const Glider& g, const AircraftDef& t);
bool within_flare_height(const Glider& g, const AircraftDef& t);
bool within_round_out_height(const Glider& g, const AircraftDef& t);
float flare_nose_up(const Glider& g, const AircraftDef& t);
// The sink the flare flies the glider at, at its wheel's height and speed: the approach's sink
// above the flare height, less and less down to the hold-off below it.
float flare_sink_wanted(const Glider& g, const AircraftDef& t);
// Ground rising more than this a metre along the path is a hillside, no landing ground: the flare
// rounds out onto gentler slopes only.
constexpr float kSteepestField = 0.15f;
// The share of the wing's lift the airbrakes take when full; the least speed a glider can fly at
// with its airbrakes as they stand; and the approach speed a pilot flies with them, that much above
// it, that leaves the round-out the lift to stop the sink.
constexpr float kAirbrakeLiftLoss = 0.5f;
// The keyboard's speed hold with the airbrakes out: the margin over the least speed they leave
// that a glider trimmed clean has, 1.2 times, gives the round-out its lift. The computer's approach
// speed on top of that was speed the landing did not need: with a step or two out low over the
// hills the hold dived for it and met the rising ground at flying speed.
constexpr float kAirbrakeApproachFactor = 1.2f;
float least_speed_with_airbrakes(const Glider& g, const AircraftDef& t);
float approach_speed_with_airbrakes(const Glider& g, const AircraftDef& t);

}  // namespace vant::flight
