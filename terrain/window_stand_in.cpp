/*
 * Holds the single definitions of the window globals that the header declares extern.
 */
#include "terrain/window_stand_in.h"

namespace vant {

OrigenVentana2D OrigenVentana;
OrigenVentana2D OrigenTexturas;
OrigenVentana2D EsquinaCeldas;
Table2D<CeldaVentana> CeldasVentana;
Table2D<int16_t> TiposVentana;
BasedTable<TexturaSuelo, -364> TexturasSuelo;

}  // namespace vant
