#pragma once
// The shot table and firing. A shot is made by Dispara; moving, hit-testing and drawing it is the
// shot list's work, which the frame renderer runs each frame.
#include <cstdint>

#include "records/records.h"

namespace vant {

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

// Sizes the shot table for NumGliders gliders, every slot free.
void size_shot_table();
// Fires one shot of the glider: counts it (nothing more past 200), sounds it near the own
// glider, and fills the glider's first free slot (none free: no shot record).
void Dispara(int16_t glider);

void reset_shots_globals();

}  // namespace vant
