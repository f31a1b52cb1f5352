#pragma once
// Saves the device states a 2-D drawer changes and puts them back, so that the passes drawn
// before and after it see the device as they left it.
#include <vector>

#include "platform/gfx/device.h"

namespace vant {

class SavedStates {
public:
    void save(Device& d, const std::vector<RenderState>& render, const std::vector<TextureStageState>& stage0);
    void restore(Device& d);
    bool active() const { return active_; }

private:
    std::vector<std::pair<RenderState, uint32_t>> render_;
    std::vector<std::pair<TextureStageState, uint32_t>> stage0_;
    uint32_t stage1_colour_op_ = 0;
    TextureHandle texture0_ = 0;
    uint32_t fvf_ = 0;
    VertexBufferHandle stream_ = 0;
    uint32_t stride_ = 0;
    bool active_ = false;
};

// The states the sprite and the text drawer set while they draw.
void set_2d_states(Device& d);
extern const std::vector<RenderState> k2dRenderStates;
extern const std::vector<TextureStageState> k2dStageStates;

}  // namespace vant
