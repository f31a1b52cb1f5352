/*
 * Draws the 3D instrument panel: the board first, then each dial with its needles, then the panel
 * controls. Positions are worked out in panel space as a Placement, a scale and an offset, and the
 * cockpit frame then carries them onto the own glider. draw_instrument picks the needle routine by
 * TipoInstrumento, and most of those routines turn a flight value into an angle or a shift with
 * needle_map. The tables filled by Init_xPanel have to be loaded first; a model without a mesh is
 * skipped.
 */
#include <algorithm>
#include <cmath>

#include "aircraft/cockpit_values.h"
#include "aircraft/panel/panel_internal.h"
#include "aircraft/xpanel/x_panel.h"
#include "flight/flight.h"
#include "records/records.h"

namespace vant {

// Set by draw_slider when the panel has a loaded flap or trim needle.
bool xPanelConFlaps = false, xPanelConTrim = false;

namespace {

// The numbers are compared with TipoInstrumento, so their order must not change. They run from 1
// to 14; 0 is an instrument without a dial.
enum Kind : int16_t {
    kPilot = 1, kSpeed, kRpm, kFuel, kAlt, kVsi, kCompass, kClock, kHorizon, kTurn, kFlaps, kTrim, kGear, kAdf
};

Device& dev() { return *gfx_device; }
void depth(bool on) { dev().set_render_state(RenderState::ZEnable, on ? ZBufferMode : 0); }

// Scales by -s on every axis and then moves by t.
Matrix negative_scale_at(float s, Vector3 t) {
    Matrix m = matrix_scaling(-s, -s, -s);
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

// The frame of the cockpit: the .x model's axes turned onto the glider's.
Matrix cockpit_frame() {
    // Translations sit in the last matrix row, so the left factor acts first: a half turn about X,
    // a quarter turn about Y, then the glider's own matrix.
    const Matrix b = matrix_multiply(matrix_rotation_x(kPanelPi), matrix_rotation_y(-kPanelPi / 2));
    return matrix_multiply(b, own_glider_matrix());
}

Vector3 panel_position() {
    return PosicionPanel.contains(MiAvion) ? PosicionPanel[MiAvion] : Vector3{};
}

struct Placement {
    float s = 0;
    Vector3 t;
};

// The panel scale e applies to the instrument's position but not to the aircraft's panel offset p;
// k applies to both. With e = 2, k = 0.5, PosX = 3 and p.x = 1, t.x is -(6 + 1) * 0.5 = -3.5. The
// signs are negative to match the mirroring in negative_scale_at.
Placement place_instrument(const Instrument& ins) {
    const float e = xPanelEscala, k = xEscalaPropia;
    const Vector3 p = panel_position();
    return {e * ins.Escala * k,
            {-(e * ins.PosX + p.x) * k, -(e * ins.PosY + p.y) * k, -(e * ins.PosZ + p.z) * k}};
}

// Puts the needle's position through the dial's own transform, which takes a point v to t - s * v.
// With s = 2, t.x = 10 and PosX = 3 the needle lands at x = 4.
Placement place_needle(const Placement& inst, const Needle& n) {
    return {inst.s * n.Escala,
            {inst.t.x - inst.s * n.PosX, inst.t.y - inst.s * n.PosY, inst.t.z - inst.s * n.PosZ}};
}

bool needle_loaded(int n) { return xNeedleMesh.contains(n) && xNeedleMesh[n] && InstrumentosX.contains(n); }

void draw_needle(int n, const Matrix& rotation, const Placement& at, const Matrix& frame) {
    if (!needle_loaded(n)) return;
    // The rotation comes first so that the needle turns about its own origin; after the move it
    // would swing around the panel's origin.
    dev().set_transform(TransformState::World, matrix_multiply(matrix_multiply(rotation, negative_scale_at(at.s, at.t)), frame));
    dev().set_material(xNeedleMaterials[n]);
    dev().set_texture(0, xNeedleTextures[n]);
    // Subset 0 alone is drawn, in line with the single material and texture kept per model.
    xNeedleMesh[n]->draw_subset(dev(), 0);
}

// Engine-speed value; advances the lagged needle state only in frames that draw the panel.
float engine_value(const Glider& own, float first_max) {
    if (GliderTypes[MiAvion].PasoVariable != 0) return RPMMotor;   // variable pitch (HeliceVariable)
    const float r0 = RPMMotor;
    if (own.EstadoMotor == 2) {
        const float thrust = GliderTypes[MiAvion].FactorEmpuje;
        float q = thrust != 0 ? own.FuerzaMotor / thrust : 0;
        // While EstadoMotor is 2 the target does not fall below 0.15, so the needle stays off zero
        // with little or no thrust.
        if (q < 0.15f) q = 0.15f;
        // An average of the old value with weight 0.5 and the target with weight DeltaT, which
        // cannot overshoot. From 0.2 towards 0.8 with DeltaT = 0.5 it gives (0.1 + 0.4) / 1 = 0.5.
        RPMMotor = (r0 / 2 + DeltaT * q) / (DeltaT + 0.5f);
        // The AzarPaso term is added to the shown value alone and does not build up in RPMMotor.
        return (AzarPaso / 100 + RPMMotor) * first_max;
    }
    // The same average with a target of 0, so the needle sinks gradually once the state is no
    // longer 2.
    RPMMotor = r0 / (2 * DeltaT + 1);
    return RPMMotor * first_max;
}

float shown_value(int16_t kind, const Glider& own, int first) {
    const float first_max = needle_loaded(first) ? InstrumentosX[first].ValorFinal : 0;
    switch (kind) {
        case kSpeed: return own.VelocidadAire;
        case kRpm: return engine_value(own, first_max);
        case kFuel: {
            const float capacity = GliderTypes[MiAvion].CapacidadCombustible;
            // The fuel fraction is scaled to the first needle's end value: 30 of 120 on a needle
            // that ends at 4 shows 1.
            return capacity > 0 ? own.Combustible / capacity * first_max : 0;
        }
        case kAlt: return own.AlturaSuelo;
        case kVsi: return own.Variometro;
        default: return session_hours(FechaVuelo);   // the clock
    }
}

void draw_turning_needles(int16_t kind, const Instrument& ins, const Placement& inst, const Matrix& frame) {
    const Glider& own = Gliders[1];
    const int f = ins.PrimeraAguja, c = ins.NumAgujasInstrumento;
    float v = shown_value(kind, own, f);
    for (int n = f; n <= f + c - 1; ++n) {
        if (!needle_loaded(n)) continue;
        const Needle& needle = InstrumentosX[n];
        // The limited value carries over to the following needles.
        if (kind != kClock) {
            if (v > needle.ValorFinal) v = needle.ValorFinal;
            else if (v < needle.ValorInicial) v = needle.ValorInicial;
        }
        // Clock values are not limited, so a hand can go round many times. If 0 to 1 maps to one
        // full turn, a value of 2.5 gives two and a half turns and the hand points halfway round.
        draw_needle(n, matrix_rotation_z(needle_map(needle, v)), place_needle(inst, needle), frame);
    }
}

// The first needle turns with the bank, the second shifts up or down with the nose, and further
// ones stay still.
void draw_horizon(const Instrument& ins, const Placement& inst, const Matrix& frame) {
    const Glider& own = Gliders[1];
    const int f = ins.PrimeraAguja, c = ins.NumAgujasInstrumento;
    const float bank = bank_angle(own.EjeLateral);
    // Last to first, so the first needle ends up on top.
    for (int n = f + c - 1; n >= f; --n) {
        if (!needle_loaded(n)) continue;
        const Needle& needle = InstrumentosX[n];
        Placement at = place_needle(inst, needle);
        Matrix r = matrix_identity();
        if (n == f) {
            r = matrix_rotation_z(needle_map(needle, -bank / 4));
        } else if (n == f + 1) {
            const float nose = std::clamp(-own.EjeFrontal.y, -0.18f, 0.2f);
            // For a needle that slides, the two angle fields of its record hold distances, and
            // needle_map returns the shift.
            at.t.y += needle_map(needle, nose);
        }
        draw_needle(n, r, at, frame);
    }
}

void draw_turn_slip(const Instrument& ins, const Placement& inst, const Matrix& frame) {
    const Glider& own = Gliders[1];
    const int f = ins.PrimeraAguja, c = ins.NumAgujasInstrumento;
    for (int n = f; n <= f + c - 1; ++n) {
        if (!needle_loaded(n)) continue;
        const Needle& needle = InstrumentosX[n];
        Placement at = place_needle(inst, needle);
        Matrix r = matrix_identity();
        if (n == f) {
            r = matrix_rotation_z(needle_map(needle, -bank_angle(own.EjeLateral) / 5));
        } else {
            // The limit is reached at a Deslizamiento of 4 either way: 2 gives -0.05, and 6 is
            // held at -0.1.
            at.t.x += needle_map(needle, std::clamp(-own.Deslizamiento / 40, -0.1f, 0.1f));
        }
        draw_needle(n, r, at, frame);
    }
}

void draw_slider(int16_t kind, const Instrument& ins, const Placement& inst, const Matrix& frame) {
    const Glider& own = Gliders[1];
    const int f = ins.PrimeraAguja;
    if (ins.NumAgujasInstrumento < 1 || !needle_loaded(f)) return;
    float v = 0;
    if (kind == kFlaps) {
        // The minus sign is undone by the -v passed to needle_map below: Flaps = 0.5 gives v =
        // -0.44, so 0.44 is mapped.
        v = -own.Flaps * 0.68f - 0.1f;
        depth(true);
        xPanelConFlaps = true;
    } else if (kind == kTrim) {
        v = ((own.Compensador - 0.2f) / 0.7f) * 0.25f / 10;
        xPanelConTrim = true;
    } else {
        v = own.PosicionTren * 10;
    }
    const Needle& needle = InstrumentosX[f];
    Placement at = place_needle(inst, needle);
    // Scaled by at.s, so the travel is measured in the needle model's own units and follows the
    // panel's size.
    at.t.y += needle_map(needle, -v) * at.s;
    draw_needle(f, matrix_identity(), at, frame);
    // Flaps switched depth testing on; this returns to the off state in which draw_instrument
    // calls the needle routines.
    depth(false);
}

void draw_radio_compass(const Instrument& ins, const Placement& inst, const Matrix& frame) {
    const Glider& own = Gliders[1];
    const int f = ins.PrimeraAguja;
    if (ins.NumAgujasInstrumento < 2) return;
    // The first needle turns by RumboEje and the second by the home bearing relative to it. For
    // RumboEje = 1 and a bearing of 2, g is one full turn plus 1. Both angles are used directly,
    // without needle_map.
    const float g = (6.2831853f - own.RumboEje) + home_bearing(own);
    if (needle_loaded(f)) draw_needle(f, matrix_rotation_z(own.RumboEje), place_needle(inst, InstrumentosX[f]), frame);
    if (needle_loaded(f + 1))
        draw_needle(f + 1, matrix_rotation_z(-g), place_needle(inst, InstrumentosX[f + 1]), frame);
}

void draw_compass(const Instrument& ins, const Placement& inst, const Matrix& frame) {
    const int f = ins.PrimeraAguja;
    if (ins.NumAgujasInstrumento < 1 || !needle_loaded(f)) return;
    // This needle turns about Y, not Z, so its far side comes round behind the near side. Depth
    // testing keeps the near side in front whatever the order of the triangles.
    depth(true);
    Placement at = place_needle(inst, InstrumentosX[f]);
    at.t.z += 0.004f;
    draw_needle(f, matrix_rotation_y(Gliders[1].RumboEje), at, frame);
    depth(false);
}

void draw_instrument(int i, const Matrix& frame) {
    const Instrument& ins = Instrumentos[i];
    const int16_t kind = ins.TipoInstrumento;
    if (kind == 0 || !xPanelMesh.contains(i) || !xPanelMesh[i]) return;
    const Placement inst = place_instrument(ins);
    dev().set_transform(TransformState::World, matrix_multiply(negative_scale_at(inst.s, inst.t), frame));
    dev().set_material(xPanelMaterials[i]);
    dev().set_texture(0, xPanelTextures[i]);
    depth(true);
    xPanelMesh[i]->draw_subset(dev(), 0);
    // Needles lie close to the dial, so they are drawn over it without a depth test, and their
    // drawing order decides which is on top.
    depth(false);
    switch (kind) {
        case kSpeed: case kRpm: case kFuel: case kAlt: case kVsi: case kClock:
            draw_turning_needles(kind, ins, inst, frame);
            break;
        case kCompass: draw_compass(ins, inst, frame); break;
        case kHorizon: draw_horizon(ins, inst, frame); break;
        case kTurn: draw_turn_slip(ins, inst, frame); break;
        case kFlaps: case kTrim: case kGear: draw_slider(kind, ins, inst, frame); break;
        case kAdf: draw_radio_compass(ins, inst, frame); break;
        default: break;
    }
}

void draw_board(const Matrix& frame) {
    const int j = NumInstrumentos + 1;
    if (!xPanelCargado || !xPanelMesh.contains(j) || !xPanelMesh[j]) return;
    const float e = xPanelEscala, k = xEscalaPropia;
    const Vector3 p = panel_position();
    // The same formula as in place_instrument, with the board's origin in place of an instrument
    // position and no scale of its own.
    const Vector3 t{-(e * xPanelOrigenX + p.x) * k, -(e * xPanelOrigenY + p.y) * k, -(e * xPanelOrigenZ + p.z) * k};
    dev().set_transform(TransformState::World, matrix_multiply(negative_scale_at(k * e, t), frame));
    dev().set_material(xPanelMaterials[j]);
    dev().set_texture(0, xPanelTextures[j]);
    xPanelMesh[j]->draw_subset(dev(), 0);
}

}  // namespace

// Maps a value linearly from the needle's value range to its angle range. With values 0 to 200 and
// angles 0 to 3, a value of 50 gives 0.75. Values outside the range go on past the end angles, so
// callers that need a limit apply it first. An empty range gives the start angle and avoids a
// division by zero.
float needle_map(const Needle& n, float v) {
    const float range = n.ValorFinal - n.ValorInicial;
    if (range == 0) return n.AnguloInicial;
    return n.AnguloInicial + (v - n.ValorInicial) * (n.AnguloFinal - n.AnguloInicial) / range;
}

void Render_xPanel() {
    const Matrix frame = cockpit_frame();
    draw_board(frame);
    dev().set_render_state(RenderState::AlphaBlendEnable, 1);
    // The source colour is added in full and the background is dimmed by the source alpha, which
    // suits colours already multiplied by their alpha.
    dev().set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    dev().set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    // A negative scale on three axes reverses the winding of triangles; with culling off, this
    // cannot hide the faces of dials and needles.
    dev().set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    const int16_t count = NumInstrumentos;
    // Stops at the first index that Instrumentos does not hold, even if count is higher.
    for (int i = 1; i <= count && Instrumentos.contains(i); ++i) draw_instrument(i, frame);
    draw_x_panel_controls();
}

}  // namespace vant
