#pragma once
// Birds: computer-flown gliders of the scenery's bird types, created once at start-up after the
// session's gliders, and drawn with a beating-wing animation from their type's model buffer.
#include <cstdint>

namespace vant {

// The head-turn angle of the pilot figure and of the birds (GiroCabeza) is flight's OscilLimitada,
// which the session loop keeps in step with its oscillator.

// Adds one glider type per bird type after the players' types and the birds after the players'
// gliders (NumAves of them), scattered over the 5 km square toward +x and +z of the own glider.
// False when a bird model could not be read: the message was shown and the program must end.
bool Inicia_Birds();

// Draws bird k at (x, y, z) with wing-beat phase `phase` (radians) from the type's model buffer,
// which the caller has bound with its texture. Only the bird's soaring flag (EnTermica) changes.
void Render_Bird(int16_t k, float x, float y, float z, float phase);


}  // namespace vant
