#pragma once
// Wires the frame renderer into the session: the loop's Render_Frame, the camera and view
// selection the frame reads, and the world passes it draws.
namespace vant {

void install_frame_services();

}  // namespace vant
