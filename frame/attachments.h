#pragma once
// The small and moving parts of the aircraft near the viewer that the model drawers leave out:
// airbrake paddles, competition numbers, wheels with their spin and retraction, gear doors and
// legs, winch and tow cables, tail skids, retractable engines, propellers, and the .x body and
// propellers seen from the own cockpit.
#include <cstdint>
#include <functional>

namespace vant {

// What the pass needs of the session: whether it flies without computer-flown gliders (no
// cables are drawn then) and the engine-mast position of a glider (1 stowed .. 0 out; stowed
// when not given).
struct AttachmentInputs {
    bool sin_computadores = false;
    std::function<float(int16_t glider)> mast_position;
};

// Draws the pass for every glider in its range. Advances the wheel angles it draws and stops
// the engine of every crashed glider within 2000 m. A glider whose type is not in the tables
// draws nothing.
void aircraft_attachments_pass(const AttachmentInputs& in);
// One wheel with the current stream and world transform: tyre strip and the two hub fans.
void Dibuja_Rueda();

}  // namespace vant
