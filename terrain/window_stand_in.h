#pragma once
// Stand-in for the terrain window's records until that branch lands; removed at the merge.
#include <cstdint>

#include "records/geometry.h"
#include "records/terrain_height.h"
#include "runtime/table.h"

namespace vant {

struct CeldaVentana {
    float X = 0, Y = 0, Z = 0;
    Vector3 Normal;
    int16_t Clase = 0;
    int16_t TexturaBloque = 0;
    int16_t Diagonal = 0;
    int16_t ArbolesPendientes = 0;
};

struct TexturaSuelo {
    int16_t Textura = 0;
    int16_t Buffer = 0;
    int16_t BufferSombra = 0;
    int16_t Banco = 0;
};

extern OrigenVentana2D OrigenVentana;
extern OrigenVentana2D OrigenTexturas;
extern OrigenVentana2D EsquinaCeldas;
extern Table2D<CeldaVentana> CeldasVentana;
extern Table2D<int16_t> TiposVentana;
extern BasedTable<TexturaSuelo, -364> TexturasSuelo;

}  // namespace vant
