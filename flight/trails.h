#pragma once
// Trails: small particle systems on a glider or at a fixed place (dumped water, engine exhaust,
// smoke of a damaged glider, dust and smoke of ground contacts, crashes and hits). Two kinds,
// each in a fixed table: kind 1 with 20 trails of 100 particles living 10 s, kind 2 with 10
// trails of 20 particles living 3 s that chase their glider. The frame renderer draws them.
//
// Callers start trails through records' Anade_Estela and Anade_Estela2, which reach the two
// starters below once install_trail_services has run.
#include <cstdint>

#include "records/records.h"

namespace vant {

struct Tipo_FuenteEstela {
    int16_t IndiceGlider = 0;   // carrying glider; 0 = slot free; negative = fixed place
    float X = 0, Y = 0, Z = 0;  // world metres
    float Edad = 0;             // s since started or restarted
    int16_t Humo = 0;           // smoke of a damaged glider (kind 1)
    int16_t Parada = 0;         // told to stop emitting (kind 1)
};

struct Tipo_Estela {
    float X = 0, Y = 0, Z = 0;     // world metres
    float VX = 0, VY = 0, VZ = 0;  // m/s, exhaust particles only
    float Escala = 0;              // the renderer's scale factor
    float Azar = 0;                // random factor drawn at birth; scales the opacity
    float Edad = 0;                // s; below 0 waiting to be born, -1 never born again
};

constexpr int16_t kTrails1 = 20, kParticles1 = 100;
constexpr int16_t kTrails2 = 10, kParticles2 = 20;

extern OneBasedTable<Tipo_FuenteEstela> FuentesEstela;   // 1..20
extern Table2D<Tipo_Estela> Estelas;                     // (1..20, 1..100): particle n of trail s
extern OneBasedTable<Tipo_FuenteEstela> FuentesEstela2;  // 1..10
extern Table2D<Tipo_Estela> Estelas2;                    // (1..10, 1..20)

// Starts or restarts glider g's kind-1 trail (g < 0: a fixed trail at x, y, z). For g > 0 the
// smoke flag becomes -1 while the glider has event bits, and x, y, z its position, both written
// back. With every slot taken by other gliders nothing happens.
void start_kind1_trail(int16_t& glider, int16_t& smoke, float& x, float& y, float& z);
// Starts glider g's kind-2 trail unless it has one (g < 0: fixed at x, y, z).
void start_kind2_trail(int16_t& glider, float& x, float& y, float& z);
// Installs the two starters as records' Anade_Estela and Anade_Estela2 (the program's
// installation calls it).
void install_trail_services();

void Borra_Estela(int16_t glider);    // the same as Borra_Estela1
void Borra_Estela1(int16_t glider);   // every kind-1 trail of the glider stops emitting
void Borra_Estela2(int16_t glider);   // every kind-2 trail of the glider vanishes at once
// Age one trail by one pass; the main loop calls them for every slot in use.
void Actualiza_Estelas(int16_t slot);
void Actualiza_Estelas2(int16_t slot);

// Empties both tables (all slots free).
void reset_trails_globals();

}  // namespace vant
