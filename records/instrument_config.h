#pragma once
// "panel.cfg" of an x-file panel (where its instruments go) and each instrument's
// "instrument.cfg" (its needles).
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/table.h"

namespace vant {

struct Instrument {
    std::string Carpeta;               // instrument folder, relative to "\xFiles"
    int16_t TipoInstrumento = 0;       // 1..14; 0 none matched or no instrument.cfg (not drawn)
    float PosX = 0, PosY = 0, PosZ = 0;
    float Escala = 0;
    int16_t PrimeraAguja = 0;          // its first needle in InstrumentosX
    int16_t NumAgujasInstrumento = 0;
};

struct Needle {
    std::string ModeloAguja;           // instrument folder & "\needle" & number from 0 & ".x"
    int16_t Instrumento = 0;           // its instrument in Instrumentos
    float PosX = 0, PosY = 0, PosZ = 0;
    float Escala = 0;
    float ValorInicial = 0;            // instrument value at the start of the scale
    float AnguloInicial = 0;           // needle angle there
    float ValorFinal = 0;
    float AnguloFinal = 0;
};

extern float xPanelOrigenX, xPanelOrigenY, xPanelOrigenZ;   // panel origin
extern float xPanelEscala;
extern int16_t NumInstrumentos;
extern OneBasedTable<Instrument> Instrumentos;   // 1..NumInstrumentos
extern OneBasedTable<Needle> InstrumentosX;      // 1..NumAgujas, every instrument's needles
extern int16_t NumAgujas;

constexpr int NumTiposInstrumento = 14;
extern const char* const PrefijoInstrumento[NumTiposInstrumento + 1];   // 1..14: "pilot_" ..
extern const char* const CarpetaInstrumento[NumTiposInstrumento + 1];   // 1..14: "\pilot" ..

// Panels hold a dozen instruments; counts in a file beyond these are not followed.
constexpr int kMaxInstruments = 256;
constexpr int kMaxNeedlesPerInstrument = 64;

// Reads panel.cfg at path and every instrument's instrument.cfg. Missing values stay 0; an
// instrument without instrument.cfg gets kind 0. False when panel.cfg cannot be opened.
bool Lee_InstrumentCfg(const std::string& path);
// Kind of an instrument folder: by prefix first, then by folder word (any letter case); 0 none.
int16_t Busca_Instrumento(std::string_view folder);

void reset_instrument_config_globals();

}  // namespace vant
