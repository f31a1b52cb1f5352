#pragma once
// The frame renderer: what the session calls once a pass to draw the picture, and the overlays
// it draws on top.
#include "frame/flight_computer.h"
#include "frame/attachments.h"
#include "frame/flight_map.h"
#include "frame/hud_text.h"
#include "frame/message_lines.h"
#include "frame/frame_order.h"
#include "frame/speed_to_fly.h"
#include "frame/sprite_instruments.h"
#include "frame/trails.h"

namespace vant {

// Start-up values of every global of the folder.
void reset_frame_globals();

}  // namespace vant
