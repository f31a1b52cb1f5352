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
// Once per pass, everywhere: the own glider's last airborne time follows the clock while it is in
// the air, on tow, released or under way on a task, so that the pilot book dates the flight from
// its launch to where it ended (landed, or still in the air when the session ends).
void follow_own_airborne_time();

}  // namespace vant
