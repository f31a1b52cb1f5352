/*
 * Defines the frame's shared view and fog values; a changed initialiser must be repeated in the
 * reset.
 */
#include "world/frame_values.h"

namespace vant {

Vector3 CamaraMira;
Vector3 CamaraDir{0, 0, 1};
float FactorNiebla = 1;
float FactorNieblaAltura = 1;
float FrameRate = 50;

void reset_frame_values_globals() {
    CamaraMira = {};
    CamaraDir = {0, 0, 1};
    FactorNiebla = 1;
    FactorNieblaAltura = 1;
    FrameRate = 50;
}

}  // namespace vant
