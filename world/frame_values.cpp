#include "world/frame_values.h"

namespace vant {

Vector3 CamaraMira;
Vector3 CamaraDir{0, 0, 1};
float FactorNiebla = 1;
float FactorNieblaAltura = 1;
float BaseNubesEfectiva = 1000;
int32_t AnilloNubes = 4;
float FrameRate = 50;
bool ConNubes = true;
bool ConMeteo = false;
float EscalaMapaX = 1, EscalaMapaZ = 1;
float PosicionPanelInterno = 0;

void reset_frame_values_globals() {
    CamaraMira = {};
    CamaraDir = {0, 0, 1};
    FactorNiebla = 1;
    FactorNieblaAltura = 1;
    BaseNubesEfectiva = 1000;
    AnilloNubes = 4;
    FrameRate = 50;
    ConNubes = true;
    ConMeteo = false;
    EscalaMapaX = EscalaMapaZ = 1;
    PosicionPanelInterno = 0;
}

}  // namespace vant
