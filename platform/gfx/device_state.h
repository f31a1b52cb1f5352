#pragma once
// The state a device keeps between calls, starting from the original device's defaults. Both the
// GL device and the recording double hold one, so they answer queries alike.
#include <array>

#include "platform/gfx/device.h"

namespace vant {

constexpr int kMaxLights = 8;

struct DeviceState {
    std::array<uint32_t, kRenderStateCount> render{};
    std::array<std::array<uint32_t, kTextureStageStateCount>, kTextureStages> stage{};
    std::array<TextureHandle, kTextureStages> textures{};
    Matrix world, view, projection;
    std::array<Light, kMaxLights> lights{};
    std::array<bool, kMaxLights> light_on{};
    Material material;
    Viewport viewport;
    std::optional<Rect> scissor;
    VertexBufferHandle stream_vb = 0;
    uint32_t stream_stride = 0;
    uint32_t fvf_code = 0;

    explicit DeviceState(uint32_t width = 0, uint32_t height = 0);

    uint32_t get(RenderState s) const { return render[static_cast<uint32_t>(s)]; }
    void set(RenderState s, uint32_t v) { render[static_cast<uint32_t>(s)] = v; }
    float get_float(RenderState s) const;
    uint32_t get(uint32_t st, TextureStageState s) const { return stage[st][static_cast<uint32_t>(s)]; }
    Matrix& matrix(TransformState which);
    const Matrix& matrix(TransformState which) const;
};

}  // namespace vant
