#pragma once
// The 2-D sprite: whole textures drawn in back-buffer pixels, scaled about their top-left
// corner, turned about a centre (positive angles counter-clockwise on screen), moved, and tinted.
#include "platform/gfx/device.h"
#include "platform/gfx/state_saver.h"

namespace vant {

struct Vec2 {
    float x = 0, y = 0;
};

class Sprite {
public:
    explicit Sprite(Device& device) : device_(device) {}
    // begin sets the states the sprite needs (alpha blending, no lighting, depth or culling);
    // end puts back what was set before.
    void begin();
    // The quad is the texture's size times scaling; the colour modulates it (0xFFFFFFFF: as is).
    void draw(TextureHandle texture, Vec2 scaling = {1, 1}, Vec2 rotation_centre = {0, 0}, float rotation_rad = 0,
              Vec2 translation = {0, 0}, uint32_t color_argb = 0xFFFFFFFF);
    void end();

private:
    Device& device_;
    SavedStates saved_;
};

}  // namespace vant
