#pragma once
// The session's sound table: one entry per loaded wave file, played, stopped and tuned by its
// index, and the crash bang with its debris burst.
#include <array>
#include <cstdint>
#include <string>

#include "frame/trails.h"
#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

struct Tipo_Sonido {
    bool Buffer = false;            // a buffer was made for the entry (the platform keeps it)
    std::string Estado;             // "empty", "Stopped", "playing", "stopped"; for information only
    bool CtrlVolumen = false;
    bool CtrlFrecuencia = false;
    bool CtrlPan = false;
    bool Repetir = false;           // play looping
    bool CtrlAviso = false;
    std::string NombreFichero;      // relative to "\Sounds\"
    bool DeFichero = false;
    bool DeRecurso = false;         // kept; the file always wins
    bool Libre = true;              // free for the next load
};

// sound_table.cpp
extern ZeroBasedTable<Tipo_Sonido> Sonidos;   // grows one entry at a time; index = the platform slot

// The debris bursts Sonido_Distancia starts (Explosiones) belong to the frame that draws them.

// The table as the start-up begins it: the single free entry 0.
void reset_sound_table();
// Takes the first free entry (or appends one), marks it used and loads "\Sounds\" & file into
// it. A missing file leaves the entry used without a buffer. Returns the entry's index.
int16_t Carga_Sonido(const std::string& file, bool DeFichero, bool DeRecurso, bool CtrlAviso,
                     bool CtrlFrecuencia, bool CtrlPan, bool CtrlVolumen, bool Repetir);
// Each acts on a used entry with a buffer only (and with the control it needs); else nothing.
void Reproduce_Sonido(int16_t i);   // from the start, looping when Repetir
void Para_Sonido(int16_t i);        // stop and rewind
void Frecuencia_Sonido(int16_t i, int32_t frequency_hz);
void Volumen_Sonido(int16_t i, int32_t hundredths_db);
// Crash bang at (x, y, z): "Bomb.wav" quieter with distance from the camera by factor k (the
// crashing aircraft's engine class), and a debris burst of size k in the first free record.
void Sonido_Distancia(float k, float x, float y, float z);

void reset_sound_table_globals();

}  // namespace vant
