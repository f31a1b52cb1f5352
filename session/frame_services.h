#pragma once
// Wires the frame renderer to the session: the loop's Render_Frame, and what the frame reads of
// the session (view selection, HUD values, near projection, the gasp's volume).
namespace vant {

void install_frame_services();

}  // namespace vant
