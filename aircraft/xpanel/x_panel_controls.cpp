/*
 * Draws the own glider's cockpit controls from its .x model, each placed by the glider's current
 * control values. One pass sets the render state and a base matrix, then walks the model's subsets
 * and picks the movement by part number. Sticks, wheels, handles and levers get a rotation and the
 * release cable a slide, both applied in the part's own frame, while the gun sight is blended in
 * unmoved. The frame's usual state is set again afterwards, even when there was no model to draw.
 */
#include <cmath>

#include "aircraft/cockpit_values.h"
#include "aircraft/panel/panel_internal.h"
#include "aircraft/textures/cockpit_textures.h"
#include "aircraft/xfiles/x_models.h"
#include "aircraft/xpanel/x_panel.h"
#include "flight/flight.h"
#include "records/records.h"

namespace vant {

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
    // Vectors are rows, so the leftmost matrix acts first: the inverse brings the part's pivot to
    // the origin, the turn acts there, and frame and base put it back in the world.
    return matrix_multiply(matrix_multiply(matrix_multiply(inverse, turn), frame), base);
}

// False means the part is not one of these controls, and the caller then leaves its subset
// undrawn.
bool control_turn(int16_t part, const Matrix& frame, float elevator, Matrix& turn) {
    const Glider& own = Gliders[1];
    switch (part) {
        case kStickLeft: case kStickRight: {
            const float height = frame.m[3][1];
            // The roll shrinks as the frame's y offset grows: with Alerones at 1, a height of 0.49
            // gives 0.1 radians and 0.98 gives 0.05. A height of 0, as in an identity frame, would
            // divide by zero and takes a fixed factor instead.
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

void draw_gun_sight_part(XMesh& mesh, uint32_t s, const Matrix& base) {
    dev().set_transform(TransformState::World, base);
    xPanelConMira = true;
    // Unlit and blended for this subset alone; lighting and blending are switched back below
    // because the caller sets them once, before its loop, for all subsets.
    state(RenderState::Lighting, 0);
    state(RenderState::AlphaBlendEnable, 1);
    state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    state(RenderState::DestBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    dev().set_texture(0, TexGunSight);
    mesh.draw_subset(dev(), s);
    state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    state(RenderState::AlphaBlendEnable, 0);
    state(RenderState::Lighting, 1);
}

void restore_frame_state() {
    dev().set_vertex_shader(fvf::Lit);
    dev().set_material(MaterialEstandar);
    dev().set_light(0, LuzSol);
    state(RenderState::SpecularEnable, 0);
    dev().light_enable(0, true);
    state(RenderState::Lighting, 1);
    state(RenderState::Ambient, ColorSol);
}

// The own type's .x model slot; 0 when the own type is drawn from a text model.
int16_t own_x_slot() {
    if (!GliderTypes.contains(MiAvion)) return 0;
    const int16_t m = GliderTypes[MiAvion].ModeloX;
    return m >= 1 && xMesh.contains(m) && xNumMaterials.contains(m) ? m : 0;
}

void draw_controls_of(int16_t m) {
    state(RenderState::AlphaBlendEnable, 0);
    state(RenderState::SpecularEnable, 1);
    state(RenderState::Lighting, 1);
    state(RenderState::ZEnable, ZBufferMode);
    const float sc = xModelos.contains(m) ? xModelos[m].value : 1.0f;
    // The negative scale mirrors all three axes and the half turn about x flips y and z back, so
    // at scale 1 the point (1, 2, 3) becomes (-1, 2, 3) before the turn about y.
    Matrix base = matrix_multiply(matrix_scaling(-sc, -sc, -sc), matrix_rotation_x(kPanelPi));
    base = matrix_multiply(matrix_multiply(base, matrix_rotation_y(-kPanelPi / 2)), own_glider_matrix());
    dev().set_transform(TransformState::World, base);
    float e = Gliders[1].Profundidad;
    // Limits the elevator to 0.1 either way, sign kept: -0.25 becomes -0.1, so a stick tilts by at
    // most 0.2 radians.
    if (std::fabs(e) > 0.1f) e = std::copysign(0.1f, e);
    const auto frame_of = [&](int16_t part) {
        return xFrameMatrix.contains(m, part) ? xFrameMatrix(m, part) : matrix_identity();
    };
    XMesh& mesh = xMesh[m];
    // The first subset lacking an entry in any of the tables ends the loop, and those after it are
    // not drawn.
    for (int32_t s = 0; s < xNumMaterials[m] && xSubsets.contains(m, s) && xMaterials.contains(m, s) &&
                        xTextures.contains(m, s);
         ++s) {
        const int16_t part = xSubsets(m, s).Parte;
        const auto subset = static_cast<uint32_t>(s);
        if (part == kGunSight) {
            draw_gun_sight_part(mesh, subset, base);
            continue;
        }
        Matrix world = base;
        if (part == kReleaseCable) {
            if (RecorridoPomo > 0) {
                // The remaining travel runs down with frame time and sets the offset: 0.5 less a
                // DeltaT of 0.1 leaves 0.4, a shift of -0.04 along the frame's z. Once it is used
                // up, the cable is drawn at rest.
                RecorridoPomo -= DeltaT;
                world = about_frame(frame_of(part), matrix_translation(0, 0, -RecorridoPomo / 10), base);
            }
        } else {
            const Matrix frame = frame_of(part);
            Matrix turn;
            if (!control_turn(part, frame, e, turn)) continue;
            world = about_frame(frame, turn, base);
        }
        dev().set_transform(TransformState::World, world);
        dev().set_material(xMaterials(m, s));
        dev().set_texture(0, xTextures(m, s));
        mesh.draw_subset(dev(), subset);
    }
}

}  // namespace

void draw_x_panel_controls() {
    if (const int16_t m = own_x_slot()) draw_controls_of(m);
    restore_frame_state();
}

void release_x_panel_meshes() {
    // Only the meshes go here; materials, textures and flags stay until the full reset.
    xPanelMesh.clear();
    xNeedleMesh.clear();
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
    xPanelConMira = false;
}

}  // namespace vant
