#pragma once
// Shots of the aircraft whose type carries guns. A shot is made by Dispara; the shot list
// (ShootList, which the frame renderer runs each frame for every aircraft with shots) moves it
// under drag and gravity, ends it after 3 s or on the ground, draws flashes, tracers and puffs,
// leaves gun smoke behind the viewed aircraft, and tests it against the other aircraft: a hit
// advances the victim's damage bits one stage and may credit the shooter with a kill.
#include <cstdint>
#include <functional>

#include "platform/gfx/device.h"
#include "records/records.h"

namespace vant {

// shots.cpp

// One shot; the slot is free while Edad is 0.
struct Tipo_Disparo {
    Vector3 Posicion;       // world metres
    Vector3 Velocidad;      // m/s
    int16_t Tipo = 0;       // gun kind of the shooter's first gun when it fired
    float Edad = 0;         // 0 free; -1 .. -0.85 firing; above 0 s in flight; -4 .. -2 impact puff
};

constexpr int16_t DisparosPorGlider = 24;
constexpr int16_t kMaxShotsPerGlider = 200;   // shots a glider has in a session
constexpr int16_t kSoundGunShot = 38;         // "GunShot.wav"

extern Table2D<Tipo_Disparo> Disparos;   // (1..NumGliders, 1..DisparosPorGlider), sized when a type has guns
extern OneBasedTable<int16_t> Disparando;   // per glider: its trigger is held / its shots fly
// Gun-sound clocks the frame renderer keeps (s; back to 0 after 1/8 s): a shot sounds only on a
// frame on which its clock reads exactly 0.
extern float RelojDisparoPropio;   // the own glider's
extern float RelojDisparoOtros;    // every other glider's

// Sizes the shot table and the per-aircraft shot tables below for NumGliders gliders, every
// slot free. The session start calls it when some glider type carries guns (HayDisparos).
void size_shot_table();
// Fires one shot of the glider: counts it (nothing more past 200), sounds it near the own
// glider, and fills the glider's first free slot (none free: no shot record).
void Dispara(int16_t glider);

void reset_shots_globals();

// shot_list.cpp

extern OneBasedTable<int16_t> DestelloDisparo;   // per aircraft: a shot in its firing phase this frame
extern OneBasedTable<int16_t> EventosGlider;     // per aircraft: copy of the damage bits after a hit

// Gun smoke of the viewed aircraft, entries 1..500; a life of 0 is a free entry. The frame
// renderer ages the puffs and draws them.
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
// Not a hit: a player's glider that his own program has crashed. Set only in the damage byte of
// his state blocks, from his crash state; the other programs show him wrecked by it.
constexpr int16_t Crashed = 0x80;
}  // namespace damage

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

// Once per frame for aircraft `shooter` while its Disparando flag is set: moves its shots,
// draws them, leaves gun smoke when it is the viewed aircraft, and tests the shots against the
// other aircraft. The first hit of a frame advances the victim's damage bits and ends the call;
// when no shot is left, Disparando(shooter) is cleared. Nothing happens while paused.
void ShootList(int16_t shooter, ShotDrawing& drawing);

// One hit on aircraft `victim` by `shooter`'s shot: the victim's damage bits advance one stage
// (a hit that is not close advances only the first two). Starts the trails and credits the
// kill at their stages.
void apply_hit(int16_t shooter, int16_t victim, bool close_hit);

void reset_shot_list_globals();
void size_shot_list_tables();

}  // namespace vant
