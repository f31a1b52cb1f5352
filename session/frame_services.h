#pragma once
// Wires the frame renderer to the session: what the frame reads of the session (view selection,
// HUD values, near projection, the gasp's volume).
namespace vant {

void install_frame_services();

}  // namespace vant
