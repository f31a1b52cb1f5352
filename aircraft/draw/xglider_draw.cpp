/*
 * Draws x-file gliders subset by subset, with the part number of each subset deciding how it is
 * posed and in which pass it appears. Render_xGlider builds the two world matrices and the wing
 * bend into an XPose, then draws gear, opaque subsets, translucent subsets, pilot and wing overlay
 * in that order. The passes are split by the alpha in the shared xMaterials table, and pose_opaque
 * changes that alpha to hand a subset on to a later pass or to Render_xPropeler. Render_xPlane
 * draws the own model's translucent subsets at the origin for the view from the seat. The wing
 * mesh and xWingScratch are rewritten for each use, always starting from xWingVerts.
 */
#include <algorithm>
#include <cmath>

#include "aircraft/draw/glider_draw.h"
#include "aircraft/xfiles/x_models.h"
#include "flight/flight.h"
#include "runtime/conversions.h"

namespace vant {

namespace {

constexpr float kPi = 3.14159265f;

Vec3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }
void set_world(const Matrix& m) { gfx_device->set_transform(TransformState::World, m); }
void set_dest_blend(Blend b) { gfx_device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(b)); }

Matrix inverse(const Matrix& m) {
    Matrix out = matrix_identity();
    matrix_inverse(m, out);
    return out;
}
Matrix mul(const Matrix& a, const Matrix& b) { return matrix_multiply(a, b); }
// Matrices apply from left to right: inverse(p) takes the vertex into the part's frame, r turns or
// shifts it there, p takes it back and w places it in the world. A pure turn therefore leaves the
// part's origin where it was.
Matrix posed(const Matrix& p, const Matrix& r, const Matrix& w) { return mul(mul(mul(inverse(p), r), p), w); }

Matrix orientation_of(const Glider& g) {
    Matrix m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = g.MatrizMundo.m[i];
    return m;
}

// The own glider seen from its cockpit sits at the origin; every other glider at position - OrigenRender.
void place(Matrix& m, const Glider& g, int16_t index) {
    // The fourth row is overwritten whole, so nothing that MatrizMundo or the product left there
    // survives.
    const bool own_cockpit = index == 1 && ViewMode == 0;
    m.m[3][0] = own_cockpit ? 0 : g.Posicion.x - OrigenRender.x;
    m.m[3][1] = own_cockpit ? 0 : g.Posicion.y - OrigenRender.y;
    m.m[3][2] = own_cockpit ? 0 : g.Posicion.z - OrigenRender.z;
    m.m[3][3] = 1;
}

float x_flex(const Glider& g, const AircraftDef& t) {
    // Same load, flutter and speed terms as text_model_flex, but with a cut-off for stiff wings.
    // With b = 9 a mass of 500 gives 0.018 and the wing bends; a mass of 800 gives 0.01125, below
    // 0.012, and the result is 0. A result of 0 makes draw_wing use the unbent mesh.
    const float b = (1 + t.FlexionAla) * t.SemiEnvergadura;
    const float v = g.VelocidadAire, d = g.DistanciaCamara, l = g.CargaVertical;
    float f = 0;
    if (v > 1)
        f = (20 * b / t.VelCrucero) *
            (l / 18000 + (2 + AzarPaso) * std::sin(NowMs / 75.0f) / 140000 / (std::fabs(l) + 1) * (1 + 700 * VibracionCabina));
    if (std::fabs(f) * 50000 > d || d < 50) {
        if (b / t.Masa < 0.012f) f = 0;
        else f += std::min(v / t.VelReferencia, 1.0f) * b / 30000;
    } else {
        f = 0;
    }
    return f;
}

// What the passes share for one glider. The glider is not const because pose_opaque advances its
// wheel angle; w places the model's mesh and wc the separate wing mesh, whose axes differ.
struct XPose {
    Glider& g;
    const AircraftDef& type;
    int16_t index;
    int16_t m;
    float d, f;
    Matrix w, wc;
};

float segment_t(int32_t t0, int32_t t1, float tk) {
    // Two keys with the same time would divide by zero, so the later key is taken. With times 0
    // and 40, tk = 10 gives 0.25.
    return t1 != t0 ? (tk - t0) / static_cast<float>(t1 - t0) : 1.0f;
}

// The keyed pose of one gear part for the glider's gear position.
Matrix gear_pose(const xGearPartRec& part, float tren) {
    Quaternion q;
    float tk = 0;
    if (part.NumRot > 0) {
        const int r1 = part.PrimeraRot, r2 = r1 + part.NumRot - 1;
        auto key = [](int i) {
            const xRotKey& k = xRotKeys[i];
            return Quaternion{k.X, k.Y, k.Z, k.W};
        };
        tk = tren * xRotKeys[r2].Tiempo;
        if (tren == 0) q = key(r2);
        else if (tren == 1 || r1 == r2) q = key(r1);
        else {
            // Key times must ascend, as the first segment that ends at or after tk is used. If
            // none does, these starting values give the last key.
            int j = r2 - 1;
            float t = 1;
            for (int i = r1; i <= r2 - 1; ++i)
                if (xRotKeys[i + 1].Tiempo >= tk) {
                    j = i;
                    t = segment_t(xRotKeys[i].Tiempo, xRotKeys[i + 1].Tiempo, tk);
                    break;
                }
            q = quaternion_slerp(key(j), key(j + 1), t);
        }
    }
    Vec3 pos;
    if (part.NumPos > 0) {
        const int s1 = part.PrimeraPos, s2 = s1 + part.NumPos - 1;
        auto key = [](int i) { return Vec3{xPosKeys[i].X, xPosKeys[i].Y, xPosKeys[i].Z}; };
        pos = key(s2);
        if (tren == 1) pos = key(s1);
        else if (tren != 0)
            for (int i = s1; i <= s2 - 1; ++i)
                if (xPosKeys[i + 1].Tiempo >= tk) {
                    pos = vec3_lerp(key(i), key(i + 1), segment_t(xPosKeys[i].Tiempo, xPosKeys[i + 1].Tiempo, tk));
                    break;
                }
    }
    // The inverse brings the part to its own origin, where it is turned; the key position is added
    // afterwards and so is not turned itself.
    Matrix out = mul(inverse(part.Matriz), matrix_rotation_quaternion(q));
    out.m[3][0] += pos.x, out.m[3][1] += pos.y, out.m[3][2] += pos.z;
    return out;
}

void draw_gear(const XPose& x) {
    // Gear meshes follow the aircraft models in the same tables: with 12 models, the gear of model
    // 3 is in slot 15.
    const int16_t slot = static_cast<int16_t>(NumxModelos + x.m);
    if (!xMesh.contains(slot)) return;
    for (int32_t k = 0; k < xNumMaterials[slot] && k <= xMaxMaterials; ++k) {
        const xSubsetRec& s = xSubsets(slot, k);
        // Small subsets are dropped with distance: at 400 m those with Tamano below 2.
        if (x.d * 0.005f > s.Tamano) continue;
        const int16_t p = s.ParteTren;
        if (p > 0 && xGearParts.contains(p)) set_world(mul(gear_pose(xGearParts[p], x.g.PosicionTren), x.w));
        else set_world(x.w);
        gfx_device->set_material(xMaterials(slot, k));
        gfx_device->set_texture(0, xTextures(slot, k));
        xMesh[slot].draw_subset(*gfx_device, k);
    }
}

void draw_subset(int16_t slot, int32_t k) {
    gfx_device->set_material(xMaterials(slot, k));
    gfx_device->set_texture(0, xTextures(slot, k));
    xMesh[slot].draw_subset(*gfx_device, k);
}

// Ailerons and brakes follow a bending wing: lifted by f x^2 and tilted by its slope.
Matrix on_bent_wing(const XPose& x, const Matrix& p, const Matrix& r, bool aileron) {
    // The part's distance along the wing. Both formulas for a come to 2 * f * s, the slope of f *
    // s * s, taken across a width of 4 for ailerons and 3 for brakes. With f = 0.001 and s = 6 the
    // lift is 0.036 and the tilt 0.012 radians.
    const float s = p.m[3][0];
    const float lift = x.f * s * s;
    const float a = aileron ? x.f * ((s + 2) * (s + 2) - (s - 2) * (s - 2)) / 4
                            : x.f * ((s + 1.5f) * (s + 1.5f) - (s - 1.5f) * (s - 1.5f)) / 3;
    const Matrix tilt = matrix_rotation_y(aileron ? a : -a);
    return mul(mul(mul(mul(mul(inverse(p), r), tilt), p), matrix_translation(0, lift, 0)), x.w);
}

void draw_wing(const XPose& x, int32_t k) {
    gfx_device->set_material(xMaterials(x.m, k));
    gfx_device->set_texture(0, xTextures(x.m, k));
    // A non-zero xWingFlex means the wing is drawn unbent here; the same value lets wing_overlay
    // work on the wing mesh, so the two uses of that mesh do not meet in one model.
    if (xWingFlex[x.m] != 0) {
        set_world(x.w);
        xMesh[x.m].draw_subset(*gfx_device, k);
        return;
    }
    XMesh& wing = xWingMesh[x.m];
    const uint32_t n = wing.vertex_count();
    if (n > 0 && x.f != 0 && xWingVerts[x.m].size() >= n) {
        if (xWingScratch.size() < n) xWingScratch.resize(n);
        for (uint32_t j = 0; j < n; ++j) {
            // Starting from the stored vertices each time keeps the bend from adding up over
            // frames.
            ModelVertex v = xWingVerts[x.m][j];
            v.y += x.f * v.z * v.z;
            v.diffuse = 0x00FFFFFF;
            xWingScratch[j] = v;
        }
        wing.write_vertices(0, xWingScratch.data(), n * TamVertice);
        set_world(x.wc);
        // The bent copy has alpha 0 in its vertex colour, so it is drawn with blending off;
        // blending is on again afterwards whatever it was before.
        gfx_device->set_render_state(RenderState::AlphaBlendEnable, 0);
        wing.draw_subset(*gfx_device, 0);
        gfx_device->set_render_state(RenderState::AlphaBlendEnable, 1);
    } else {
        set_world(x.w);
        xMesh[x.m].draw_subset(*gfx_device, k);
    }
}

// The opaque pass's choice for one subset; false when it is not drawn here.
bool pose_opaque(XPose& x, int16_t part, int32_t k, Matrix& out) {
    Material& mat = xMaterials(x.m, k);
    const Matrix p = xFrameMatrix.contains(x.m, part) ? xFrameMatrix(x.m, part) : matrix_identity();
    const Glider& g = x.g;
    out = x.w;
    if (part == 48) {
        if (g.VelocidadAire < x.type.VelTravesia / 2) out = posed(p, matrix_translation(0, 0.02f, 0.02f), x.w);
        return true;
    }
    if (part == 49 || (part >= 30 && part <= 33) || (part >= 42 && part <= 47)) return false;
    if (part == 40 || part == 41) {
        // An alpha below 0.99 makes translucent_pass, which runs next, pick this subset up in the
        // same frame.
        mat.diffuse.a = 0.98f;
        return false;
    }
    if (part >= 15 && part <= 20) {
        // At 0.9 both passes leave these parts alone and Render_xPropeler accepts them, provided
        // the engine state is 2.
        mat.diffuse.a = 0.9f;
        return false;
    }
    // In engine state 2 these parts give way to parts 15 to 20; 11 and 12 are still drawn.
    if ((part == 9 || part == 10 || part == 13 || part == 14) && g.EstadoMotor == 2) return false;
    if (part >= 9 && part <= 14) {
        const float angle = AnguloHelice.contains(x.index) ? AnguloHelice[x.index] : 0.0f;
        // The third column of p is the model's z axis as seen from the part's frame, so the part
        // turns about a line through its own origin along that axis.
        out = posed(p, matrix_rotation_axis({p.m[0][2], p.m[1][2], p.m[2][2]}, angle), x.w);
        return true;
    }
    if (part == 5 || part == 6) {
        const Matrix r = matrix_rotation_x(part == 5 ? -g.Alerones / 4 : g.Alerones / 4);
        out = x.f != 0 ? on_bent_wing(x, p, r, true) : posed(p, r, x.w);
        return true;
    }
    // Past 140 m the remaining parts are drawn in their rest position, except the brakes 21 and
    // 22, which are left out. The cases above are posed at greater distances too.
    if (x.d > 140) return part != 21 && part != 22;
    switch (part) {
    case 3: case 4: out = posed(p, matrix_rotation_y(-g.Timon), x.w); break;
    case 1: case 2: out = posed(p, matrix_rotation_x(2 * g.Profundidad), x.w); break;
    case 23: case 24: out = posed(p, matrix_rotation_x(-0.5f * g.Flaps), x.w); break;
    case 36:
        // The angle advances as the wheel is drawn, so this line does not turn it beyond 140 m.
        x.g.AnguloRuedas += DeltaT * g.VelocidadRuedas;
        out = posed(p, matrix_rotation_x(x.g.AnguloRuedas), x.w);
        break;
    case 34: out = posed(p, matrix_rotation_z((AzarPaso - 0.5f) / 4 + g.AnguloDerrape / 20), x.w); break;
    case 21: case 22: {
        // Marks the type as having air brakes, learned from the model the first time such a part
        // is posed here.
        TieneAerofrenos[g.Tipo] = 1;
        const Matrix r = matrix_rotation_x(-g.Aerofrenos * kPi / 2);
        out = x.f != 0 ? on_bent_wing(x, p, r, false) : posed(p, r, x.w);
        break;
    }
    default: break;
    }
    return true;
}

void opaque_pass(XPose& x) {
    set_world(x.w);
    for (int32_t k = 0; k < xNumMaterials[x.m] && k <= xMaxMaterials; ++k) {
        // Translucent subsets wait for the next pass, so that they blend over what is drawn here.
        if (xMaterials(x.m, k).diffuse.a < 0.99f) continue;
        const xSubsetRec& s = xSubsets(x.m, k);
        if (x.d * 0.003f > s.Tamano) continue;
        if (s.Parte == 37) {
            draw_wing(x, k);
            continue;
        }
        Matrix world;
        if (!pose_opaque(x, s.Parte, k, world)) continue;
        set_world(world);
        draw_subset(x.m, k);
    }
}

void translucent_pass(const XPose& x) {
    set_world(x.w);
    for (int32_t k = 0; k < xNumMaterials[x.m] && k <= xMaxMaterials; ++k) {
        Material& mat = xMaterials(x.m, k);
        if (mat.diffuse.a >= 0.99f) continue;
        const int16_t part = xSubsets(x.m, k).Parte;
        if (x.d * 0.005f > xSubsets(x.m, k).Tamano) continue;
        if (part == 40 || part == 41) {
            const OneBasedTable<TextureHandle>& table = part == 40 ? TexIDCompetit : TexRegnumber;
            gfx_device->set_material(mat);
            gfx_device->set_texture(0, table.contains(x.index) ? table[x.index] : 0);
            xMesh[x.m].draw_subset(*gfx_device, k);
        } else if (part >= 9 && part <= 14) {
            // Full alpha sends the subset to the opaque pass from the next frame on, where
            // pose_opaque turns it with the propeller angle.
            mat.diffuse.a = 1.0f;
        } else if (part >= 15 && part <= 20) {
        } else if (x.index == 1 || part == 35) {
            gfx_device->set_material(mat);
            // From the own seat Render_xPlane draws these instead.
            if (ViewMode == 0 && x.index == 1) continue;
            set_dest_blend(Blend::InvSrcColor);
            gfx_device->set_texture(0, TexVarioButton);
            xMesh[x.m].draw_subset(*gfx_device, k);
            set_dest_blend(Blend::InvSrcAlpha);
        } else {
            set_dest_blend(Blend::InvSrcAlpha);
            draw_subset(x.m, k);
        }
    }
}

// The type's own x-file pilot figure. Figure numbers come from the plane.cfg reader, which gives
// pilot entry e the number e + 4.
void draw_pilot(const XPose& x) {
    const int16_t number = x.type.TipoPiloto;
    // Figure 5 is entry 1 of the pilot tables; lower numbers are not x-file figures and draw
    // nothing.
    const int16_t pn = static_cast<int16_t>(number - 4);
    if (number < 5 || ViewMode == 0 || !xPilotMesh.contains(pn)) return;
    Matrix w = mul(mul(mul(matrix_scaling(-1, -1, -1), matrix_rotation_x(kPi)), matrix_rotation_y(-kPi / 2)),
                   orientation_of(x.g));
    const Point4& p = PosicionPiloto[x.g.Tipo];
    const Vector3 o0 = x.g.EjeFrontal, o1 = x.g.EjeVertical, o2 = x.g.EjeLateral;
    // The seat offset runs along the glider's axes, with p.x counted backwards from the front
    // axis.
    w.m[3][0] = x.g.Posicion.x - OrigenRender.x - p.x * o0.x + p.y * o1.x + p.z * o2.x;
    w.m[3][1] = x.g.Posicion.y - OrigenRender.y - p.x * o0.y + p.y * o1.y + p.z * o2.y;
    w.m[3][2] = x.g.Posicion.z - OrigenRender.z - p.x * o0.z + p.y * o1.z + p.z * o2.z;
    w.m[3][3] = 1;
    set_world(w);
    for (int32_t k = 0; k < xPilotNumMaterials[pn] && k <= xPilotMaxMaterials; ++k) {
        gfx_device->set_material(xPilotMaterials(pn, k));
        gfx_device->set_texture(0, xPilotTextures(pn, k));
        xPilotMesh[pn].draw_subset(*gfx_device, k);
    }
}

void wing_overlay(const XPose& x) {
    XMesh& wing = xWingMesh[x.m];
    const uint32_t n = wing.vertex_count();
    // Only wings that draw_wing leaves unbent get the overlay, as it is built from the rest shape
    // and would not follow a bend.
    if (xWingFlex[x.m] == 0 || x.d >= 250 || n == 0 || xWingVerts[x.m].size() < n) return;
    const Vec3 o0 = vec(x.g.EjeFrontal), o1 = vec(x.g.EjeVertical), o2 = vec(x.g.EjeLateral);
    // The wing shows one third of the texture's height, and a picks which: 0.333 when the light
    // comes square to the front axis, 0.666 when it travels forward along it, 0 when it travels
    // backward. A lateral product of 0.6 gives b = -0.1, moving the shown width from 0.333..0.667
    // to 0.233..0.567.
    float a = std::clamp(vec3_dot(o0, SolVector) / 3 + 0.333f, 0.0f, 0.666f);
    float b = std::clamp(-vec3_dot(o2, SolVector) / 6, -0.18f, 0.18f);
    // Light travelling along the glider's up axis comes from below, so the pattern is fixed at the
    // centre.
    if (vec3_dot(o1, SolVector) > 0) a = 0.333f, b = 0;
    if (xWingScratch.size() < n) xWingScratch.resize(n);
    for (uint32_t j = 0; j < n; ++j) {
        ModelVertex v = xWingVerts[x.m][j];
        v.tv = v.tv / 3 + a;
        v.tu = (v.tu - 0.5f) / 3 + 0.5f + b;
        xWingScratch[j] = v;
    }
    wing.write_vertices(0, xWingScratch.data(), n * TamVertice);
    set_world(x.wc);
    gfx_device->set_texture(0, TexWingShadow);
    wing.draw_subset(*gfx_device, 0);
}

}  // namespace

// W = Scale(-s) . RotX(pi) . RotY(-pi/2) . G; the wing copy uses Scale(-s) . RotZ(pi) . G.
static void x_glider_matrices(const Glider& g, int16_t index, Matrix& w, Matrix& wc) {
    const int16_t m = GliderTypes[g.Tipo].ModeloX;
    const float s = xModelos.contains(m) ? xModelos[m].value : 1.0f;
    // Three negative factors mirror the model as well as sizing it.
    const Matrix scale = matrix_scaling(-s, -s, -s);
    const Matrix o = orientation_of(g);
    w = mul(mul(mul(scale, matrix_rotation_x(kPi)), matrix_rotation_y(-kPi / 2)), o);
    wc = mul(mul(scale, matrix_rotation_z(kPi)), o);
    place(w, g, index);
    place(wc, g, index);
}

void Render_xGlider(int16_t Indice, bool /*Sombra*/) {
    Glider& g = Gliders[Indice];
    const AircraftDef& t = GliderTypes[g.Tipo];
    const int16_t m = t.ModeloX;
    const float d = g.DistanciaCamara;
    const Vec3 u = vec3_subtract(vec(g.Posicion), vec(OrigenRender));
    if (vec3_dot(u, CamaraDirInversa) > -0.6f * std::sqrt(d) && d > 50) return;
    if (m < 1 || !xMesh.contains(m) || !xWingMesh.contains(m)) return;
    XPose x{g, t, Indice, m, d, x_flex(g, t), {}, {}};
    x_glider_matrices(g, Indice, x.w, x.wc);
    if (t.TrenRetractil != 0 && g.Contacto == 0) draw_gear(x);
    // The opaque pass must come first: it lowers the alpha of parts 40 and 41, which the
    // translucent pass then looks for.
    opaque_pass(x);
    translucent_pass(x);
    draw_pilot(x);
    wing_overlay(x);
}

void Render_xPropeler(int16_t Indice) {
    const Glider& g = Gliders[Indice];
    const int16_t m = GliderTypes[g.Tipo].ModeloX;
    if (m < 1 || !xMesh.contains(m)) return;
    Matrix w, wc;
    x_glider_matrices(g, Indice, w, wc);
    const float angle = AnguloHelice.contains(Indice) ? AnguloHelice[Indice] : 0.0f;
    for (int32_t k = 0; k < xNumMaterials[m] && k <= xMaxMaterials; ++k) {
        const xSubsetRec& s = xSubsets(m, k);
        if (g.DistanciaCamara * 0.005f > s.Tamano) continue;
        // The material must already be translucent; for a subset loaded opaque that happens when
        // pose_opaque sets its alpha to 0.9.
        if (s.Parte < 15 || s.Parte > 20 || g.EstadoMotor != 2 || xMaterials(m, k).diffuse.a > 0.99f) continue;
        set_dest_blend(Blend::InvSrcColor);
        const Matrix p = xFrameMatrix(m, s.Parte);
        set_world(posed(p, matrix_rotation_axis({p.m[0][2], p.m[1][2], p.m[2][2]}, angle), w));
        draw_subset(m, k);
    }
}

void Render_xPlane() {
    // The orientation comes from glider 1 and the model from type MiAvion, so the two must
    // describe the same aircraft.
    const Glider& g = Gliders[1];
    const int16_t m = GliderTypes[MiAvion].ModeloX;
    if (m < 1 || !xMesh.contains(m)) return;
    const float s = xModelos.contains(m) ? xModelos[m].value : 1.0f;
    Matrix w = mul(mul(mul(matrix_scaling(-s, -s, -s), matrix_rotation_x(kPi)), matrix_rotation_y(-kPi / 2)),
                   orientation_of(g));
    w.m[3][0] = w.m[3][1] = w.m[3][2] = 0;
    w.m[3][3] = 1;
    set_world(w);
    set_world(w);
    for (int32_t k = 0; k < xNumMaterials[m] && k <= xMaxMaterials; ++k) {
        if (xMaterials(m, k).diffuse.a == 1.0f) continue;
        const int16_t part = xSubsets(m, k).Parte;
        if (part >= 9 && part <= 20) continue;
        if (part == 35) {
            set_dest_blend(Blend::InvSrcColor);
            gfx_device->set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Modulate));
            gfx_device->set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
            gfx_device->set_texture_stage_state(0, TextureStageState::AlphaArg2, texture_arg::TFactor);
            // The part is more solid when sunlight travels forward: a product of 0.25 gives a =
            // 0.15 and an alpha of 0.85 * 255, rounded to 217. The range is 0.7 to 1.
            const float a = std::clamp(0.6f * vec3_dot(vec(g.EjeFrontal), SolVector), 0.0f, 0.3f);
            const uint32_t alpha = static_cast<uint32_t>(round_to_int32((a + 0.7f) * 255));
            gfx_device->set_render_state(RenderState::TextureFactor, (alpha << 24) | 0x00FFFFFF);
            draw_subset(m, k);
            gfx_device->set_texture_stage_state(0, TextureStageState::AlphaOp,
                                                static_cast<uint32_t>(TextureOp::SelectArg1));
            continue;
        }
        if (part >= 40) continue;
        set_dest_blend(Blend::InvSrcAlpha);
        gfx_device->set_material(xMaterials(m, k));
        gfx_device->set_texture(0, xTextures(m, k));
        // These subsets are drawn over what is already there, whatever its depth; ZBufferMode
        // afterwards brings back the session's own kind of depth buffer.
        gfx_device->set_render_state(RenderState::ZEnable, 0);
        xMesh[m].draw_subset(*gfx_device, k);
        gfx_device->set_render_state(RenderState::ZEnable, ZBufferMode);
    }
}

}  // namespace vant
