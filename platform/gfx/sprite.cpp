#include "platform/gfx/sprite.h"

#include <cmath>

namespace vant {
namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kScreenFvf = fvf::XyzRhw | fvf::Diffuse | fvf::Tex1;

}  // namespace

void Sprite::begin() {
    saved_.save(device_, k2dRenderStates, k2dStageStates);
    set_2d_states(device_);
}

void Sprite::draw(TextureHandle texture, Vec2 scaling, Vec2 centre, float rotation, Vec2 translation, uint32_t colour) {
    TextureDesc desc = device_.texture_desc(texture);
    if (desc.width == 0) return;
    float w = desc.width * scaling.x, h = desc.height * scaling.y;
    float c = std::cos(rotation), s = std::sin(rotation);
    // Scaled quad corners, turned about the centre (screen y runs down, so counter-clockwise
    // on screen takes +x towards -y), then moved. Pixel centres are whole numbers: corners sit
    // half a pixel before them so that an unscaled texture covers its pixels texel for texel.
    auto place = [&](float x, float y, float u, float v) {
        float dx = x - centre.x, dy = y - centre.y;
        float rx = centre.x + dx * c + dy * s, ry = centre.y - dx * s + dy * c;
        return ScreenVertex{rx + translation.x - 0.5f, ry + translation.y - 0.5f, 0, 1, colour, u, v};
    };
    ScreenVertex v[4] = {place(0, 0, 0, 0), place(w, 0, 1, 0), place(0, h, 0, 1), place(w, h, 1, 1)};
    device_.set_texture(0, texture);
    device_.set_vertex_shader(kScreenFvf);
    device_.draw_primitive_up(PrimitiveType::TriangleStrip, 2, v, sizeof(ScreenVertex));
}

void Sprite::end() { saved_.restore(device_); }

}  // namespace vant
