#pragma once
// The aircraft's steps of a pass: the per-glider dispatch with its bookkeeping of gear, engine,
// laps and ballast, the reduced step of accelerated time, the birds, proximity and contacts, and
// the ground step with the drawing matrices.
#include <cstdint>
#include <functional>

#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

struct Glider;

// Per-glider state the session keeps beside the shared record. The propeller angle is the
// glider drawers' AnguloHelice.
struct GliderSessionState {
    float mast_position = 1;        // engine on a retractable mast: 1 stowed .. 0 out
    double moved_ahead_days = 0;    // last time a bird was moved ahead of the own glider
    Vector3 shadow_axis1, shadow_axis2;   // attitude of the last shadow texture; axis2.y 0: none yet
};
extern OneBasedTable<GliderSessionState> EstadoGliders;   // grows with Gliders
GliderSessionState& session_state_of(int32_t glider);

// Computer players left out (SinPilotosOrdenador; the link's SinComputadores) is the setting SinJugadores.
extern int16_t TurnoProximidad;   // glider whose proximity flag was worked out last

// glider_dispatch.cpp
void step_gliders_normal();
// Ends accelerated time when the own glider drops into a launch or landing state, comes down to
// circuit height in free flight or is on the ground; then the reduced step of every glider and
// the bases with launch activity.
void step_gliders_accelerated();
// The own glider is one that accelerated time hands back (or would not take).
bool own_glider_wants_time_back(const Glider& g);
// assist_keys.cpp
// Back to normal time: the ground rebuilt whole at once, tow traffic at its climbing speed.
void end_accelerated_time();
// glider_systems.cpp
void glider_systems(int16_t glider);
void dump_ballast(int16_t glider);
// birds.cpp
void step_birds();
void reset_bird_draws();
// contacts.cpp
void proximity_round();
void own_contacts();
// ground_step.cpp
void ground_step();
// The world and the aircraft are drawn, and the camera placed, with every aircraft near the ground
// raised or lowered onto the drawn mesh round the camera, which can be coarser than the flight's
// ground; the flight, its records and the instruments keep the flight's heights. Lifting before
// the camera is placed and putting back once the world is drawn (again at the pass's end: a frame
// may be skipped or fail part-way) bracket the drawing; between them Posicion.y is the drawn one.
void lift_to_drawn_ground();
void back_to_flight_ground();
// Metres glider i is drawn above its flight position (0 before any lift).
float drawn_lift(int32_t i);
void reset_drawn_lifts();

void reset_glider_steps_globals();

}  // namespace vant
