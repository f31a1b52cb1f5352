#pragma once
// Shots of the aircraft whose type carries guns: the shot table, the per-aircraft firing flags,
// the gun smoke of the viewed aircraft, the damage bits a hit advances, and the frame's shot
// step ShootList with its drawing.
#include <cstdint>
#include <functional>

#include "platform/gfx/device.h"
#include "records/records.h"

namespace vant {

// One shot of the shot table. age: 0 free; -1 .. -0.85 firing (flashes at the guns); above 0,
// up to 3, seconds in flight; -4 .. -2 the impact puff after hitting the ground.
struct Shot {
    Vector3 position;     // x, altitude, z, world metres
    Vector3 velocity;     // m/s
    int16_t gun_kind = 0; // kind of the shooter's first gun when it fired
    float age = 0;
};

constexpr int16_t DisparosPorGlider = 24;     // shot slots per aircraft
extern Table2D<Shot> Disparos;                // (1..NumGliders, 1..DisparosPorGlider)
extern OneBasedTable<int16_t> Disparando;     // per aircraft: shots in flight (set by whoever fires)
extern OneBasedTable<int16_t> DestelloDisparo;// per aircraft: a shot in its firing phase this frame
extern OneBasedTable<int16_t> EventosGlider;  // per aircraft: copy of the damage bits after a hit

// Gun smoke of the viewed aircraft, entries 1..500; a life of 0 is a free entry. The session
// loop ages the puffs and the frame renderer draws them.
constexpr int16_t kGunSmokeEntries = 500;
extern OneBasedTable<Vector3> HumoDisparoPos;
extern OneBasedTable<float> HumoDisparoVida;  // s
extern int16_t HumoDisparoActivo;             // flag: puffs were added

// s; the impact sound plays only below 0 and then sets it to 0.4. The frame renderer counts it
// down.
extern float TemporizadorImpacto;

// Damage bits of an aircraft (Danos); a hit sets one more, in the order of the stages.
namespace damage {
constexpr int16_t Smoke = 0x01;       // smoke trail: the damage timer grows by 0.2 dt
constexpr int16_t EngineOut = 0x02;   // no thrust
constexpr int16_t Burning = 0x04;     // second trail: the damage timer grows by dt
constexpr int16_t Controls = 0x08;    // the own aircraft's joystick axes are offset
constexpr int16_t Wrecked = 0x10;
constexpr int16_t Holed = 0x20;
constexpr int16_t FirstHit = 0x40;
}  // namespace damage

// Sizes the shot table and the per-aircraft tables for aircraft 1..NumGliders, all free. The
// session start calls it when some glider type carries guns (HayDisparos).
void size_shot_tables();

// Fires one shot of glider `glider` (with the per-step routines of the flight core).
void Dispara(int16_t glider);

// What the frame renderer lends ShootList to draw with: its device, the shot quad and flash fan
// built at start-up, the two shot textures, its camera-facing billboard matrix and world
// origin, and its tracer side, which alternates between 1 and -1 with every tracer so that
// successive tracers come from the left and the right gun. With no device the shots move, hit
// and smoke exactly the same, undrawn.
struct ShotDrawing {
    Device* device = nullptr;
    VertexBufferHandle quad = 0;        // square of side 500, 4 lit vertices, a 2-triangle strip
    VertexBufferHandle flash_fan = 0;   // lit vertices, a 3-triangle fan
    TextureHandle shot_texture = 0;     // "\aircrafts\Misc\Shot.dds"
    TextureHandle impact_texture = 0;   // "\aircrafts\Misc\GroundShot.dds"
    Matrix billboard = matrix_identity();
    Vec3 world_origin;
    int16_t tracer_side = 1;
    // Per glider type: above 0 when its model allows the gun flashes in the cockpit view.
    std::function<float(int16_t type)> cockpit_flash;
};

// Once per frame for aircraft `shooter` while its Disparando flag is set: moves its shots under
// drag and gravity, ends them after 3 s or on the ground, draws flashes, tracers and impact
// puffs, leaves gun smoke when it is the viewed aircraft, and tests the shots against the other
// aircraft. The first hit of a frame advances the victim's damage bits and ends the call; when
// no shot is left, Disparando(shooter) is cleared. Nothing happens while paused.
void ShootList(int16_t shooter, ShotDrawing& drawing);

// One hit on aircraft `victim` by `shooter`'s shot: the victim's damage bits advance one stage
// (a hit that is not close advances only the first two). Starts the trails and credits the
// kill at their stages.
void apply_hit(int16_t shooter, int16_t victim, bool close_hit);

void reset_shots_globals();

}  // namespace vant
