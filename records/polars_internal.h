#pragma once
// What a type's ".pla" gave, so that the performance step can tell the pilot what a type without
// a drag table flies on.
#include <cstdint>

namespace vant {

enum class PlaResult {
    NoFile,    // the type keeps the terms of its performance step
    Table,     // drag table, speeds and slopes from the polar
    NoPoint,   // no usable row: as without the file
    NoTable,   // speeds and slopes from the polar but no table (one distinct point, say)
};
// Lee_Polar_Pla with its outcome; Lee_Polar_Pla is true for NoFile and Table.
PlaResult read_pla_drag_table(int16_t type);

}  // namespace vant
