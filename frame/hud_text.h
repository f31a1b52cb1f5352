#pragma once
// The HUD's text lines over the finished picture: frame rate, one status word or the players,
// the time or autopilot mode, the clock, the data and name lines of the glider the camera shows
// (or the free camera's line), the sprite instruments of the higher assistance levels and, in
// the outside views, the task or padlock line on the right. Values kept by the session (which
// comes after the frame renderer) arrive in HudValues; the rest are read from the flight core.
#include <cstdint>
#include <functional>
#include <string>

#include "frame/message_lines.h"
#include "records/geometry.h"

namespace vant {

struct HudValues {
    float point_size = 10;          // of the HUD font
    uint32_t color_hud = 0xFFCCCCFF;
    bool show_frame_rate = false;
    int32_t frame_rate = 0;
    int32_t avg_ping = 0;            // ms
    bool show_players = false;
    int16_t assistance_level = 1;    // 0..4
    bool height_above_base = false;  // heights above the home airfield instead of sea level
    float base_elevation = 0;        // m, the own glider's home airfield
    bool retractable_gear = false;   // the own glider's type
    bool free_camera = false;
    bool record_path = false;
    Vector3 eye_absolute;            // the free camera's eye, y in m above sea level
    Vector3 camera_position;
    Vector3 view_direction;
    float cell_size_x = 1, cell_size_z = 1;
    int32_t cells_per_tile = 16;
    bool padlock = false;            // a padlock view is on
    bool labels = false;             // labels shown in the cockpit or in general
    // Called when set.
    std::function<void(int)> instrument_sprite;   // 1 variometer, 2 airspeed indicator
    std::function<void()> message_lines;
    std::function<void()> put_labels;
};

// "###0.0 Km" of metres, or miles of 1609 m with imperial units.
std::string hud_distance(float metres);
// The hours, minutes and seconds of the time of day, two digits each ("09:05:07"): "11:17:3"
// would read as half a minute later.
std::string hud_clock(double date);
// Draws the HUD lines in order, then the message lines and the labels.
void draw_hud_text(const OverlayTarget& target, const HudValues& v);

}  // namespace vant
