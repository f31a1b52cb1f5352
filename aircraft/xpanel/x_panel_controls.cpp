#include <cmath>

#include "aircraft/cockpit_values.h"
#include "aircraft/panel/panel_internal.h"
#include "aircraft/textures/cockpit_textures.h"
#include "aircraft/xpanel/x_panel.h"
#include "flight/flight.h"
#include "records/records.h"

namespace vant {

XPanelHooks xpanel_hooks;
bool xPanelConMira = false;

namespace {

// Part numbers in the model's part-name list.
enum Part : int16_t {
    kStickLeft = 30, kStickRight = 31, kWheelLeft = 32, kWheelRight = 33, kBrakeHandle = 42, kTrimHandle = 43,
    kReleaseCable = 44, kThrottle = 45, kMixture = 46, kGunSight = 47
};

Device& dev() { return *gfx_device; }
void state(RenderState s, uint32_t v) { dev().set_render_state(s, v); }

// The control's turn about its own frame: out of the frame, turned, back into it.
Matrix about_frame(const Matrix& frame, const Matrix& turn, const Matrix& base) {
    Matrix inverse;
    // A frame that cannot be inverted leaves its control drawn unmoved.
    if (!matrix_inverse(frame, inverse)) return base;
    return matrix_multiply(matrix_multiply(matrix_multiply(inverse, turn), frame), base);
}

bool control_turn(int16_t part, const Matrix& frame, float elevator, Matrix& turn) {
    const Glider& own = Gliders[1];
    switch (part) {
        case kStickLeft: case kStickRight: {
            const float height = frame.m[3][1];
            const float r = height != 0 ? own.Alerones * 0.1f * 0.49f / height : -0.1f * own.Alerones;
            turn = matrix_multiply(matrix_rotation_z(r), matrix_rotation_x(-2 * elevator));
            return true;
        }
        case kWheelLeft: case kWheelRight: turn = matrix_rotation_z(-0.4f * own.Alerones); return true;
        case kBrakeHandle: turn = matrix_rotation_x(-0.8f * own.Aerofrenos); return true;
        case kTrimHandle: turn = matrix_rotation_x(own.Compensador / 4); return true;
        case kThrottle: case kMixture: turn = matrix_rotation_x(own.Gases); return true;
        default: return false;
    }
}

void draw_gun_sight_part(OwnXModel& model, uint32_t s, const Matrix& base) {
    dev().set_transform(TransformState::World, base);
    xPanelConMira = true;
    state(RenderState::Lighting, 0);
    state(RenderState::AlphaBlendEnable, 1);
    state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    state(RenderState::DestBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    dev().set_texture(0, TexGunSight);
    model.mesh->draw_subset(dev(), s);
    state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    state(RenderState::AlphaBlendEnable, 0);
    state(RenderState::Lighting, 1);
}

void restore_frame_state() {
    dev().set_vertex_shader(fvf::Lit);
    dev().set_material(MaterialEscena);
    dev().set_light(0, LuzSol);
    state(RenderState::SpecularEnable, 0);
    dev().light_enable(0, true);
    state(RenderState::Lighting, 1);
    state(RenderState::Ambient, ColorSol);
}

}  // namespace

void draw_x_panel_controls() {
    OwnXModel model;
    const bool has_model = xpanel_hooks.own_x_model && xpanel_hooks.own_x_model(model) && model.mesh != nullptr;
    if (has_model) {
        state(RenderState::AlphaBlendEnable, 0);
        state(RenderState::SpecularEnable, 1);
        state(RenderState::Lighting, 1);
        state(RenderState::ZEnable, ZBufferMode);
        const float sc = model.Escala;
        Matrix base = matrix_multiply(matrix_scaling(-sc, -sc, -sc), matrix_rotation_x(kPanelPi));
        base = matrix_multiply(matrix_multiply(base, matrix_rotation_y(-kPanelPi / 2)), own_glider_matrix());
        dev().set_transform(TransformState::World, base);
        float e = Gliders[1].Profundidad;
        if (std::fabs(e) > 0.1f) e = std::copysign(0.1f, e);
        const auto frame_of = [&](int16_t part) { return model.frame_matrix ? model.frame_matrix(part) : matrix_identity(); };
        const auto subsets = static_cast<uint32_t>(model.subset_part.size());
        for (uint32_t s = 0; s < subsets; ++s) {
            const int16_t part = model.subset_part[s];
            if (part == kGunSight) {
                draw_gun_sight_part(model, s, base);
                continue;
            }
            Matrix world;
            if (part == kReleaseCable) {
                world = base;
                if (TiempoSuelta > 0) {
                    TiempoSuelta -= DeltaT;
                    world = about_frame(frame_of(part), matrix_translation(0, 0, -TiempoSuelta / 10), base);
                }
            } else {
                Matrix turn;
                const Matrix frame = frame_of(part);
                if (!control_turn(part, frame, e, turn)) continue;
                world = about_frame(frame, turn, base);
            }
            dev().set_transform(TransformState::World, world);
            if (s < model.materials.size()) dev().set_material(model.materials[s]);
            dev().set_texture(0, s < model.textures.size() ? model.textures[s] : 0);
            model.mesh->draw_subset(dev(), s);
        }
    }
    restore_frame_state();
}

void reset_x_panel_globals() {
    xPanelMesh.clear();
    xPanelMaterials.clear();
    xPanelTextures.clear();
    xPanelCargado = false;
    xNeedleMesh.clear();
    xNeedleMaterials.clear();
    xNeedleTextures.clear();
    xPanelConFlaps = xPanelConTrim = false;
    xpanel_hooks = {};
    xPanelConMira = false;
}

}  // namespace vant
