#pragma once
// A short flight over the fixture scenery for the barograph tests.
#include "testing/temp_program_folder.h"

namespace vant::test {

// The fixture scenery, and six fixes at x = 20 km (ground 500 m) from 12:00:00: the first at
// 50 m (below the lowest ground), then 300, 700, 1100 m 10 s apart, a 10-minute gap to 900 m
// and 500 m 10 s later. One turnpoint reached at fix 3, the landing at fix 5.
void make_barograph_track(const vant::testing::TempProgramFolder& folder);

}  // namespace vant::test
