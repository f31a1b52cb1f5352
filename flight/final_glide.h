#pragma once
// Once per pass, where this machine flies the computer pilots of a soaring task: the airborne
// time stamp of every glider on a task, and each computer glider's choice between soaring on and
// gliding home.
#include <cstdint>

namespace vant {

// final_glide.cpp
// Does nothing on a network client (ModoRed 2) or in a lap task (NumVueltas above 0). Gliders on
// the ground are skipped; birds are not among 1..NumGliders.
void decide_final_glides();

}  // namespace vant
