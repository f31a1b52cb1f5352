// What sits in the cockpits of the gliders near the viewer: the flat panel board of simple
// gliders and the pilot figures of five kinds, whose heads turn slowly from side to side and slump
// in a crashed glider. The figures share a few meshes and are drawn as fixed runs of strips and
// fans from them, so each mesh's vertex layout is a contract with its model file.
#include <numbers>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/frame_order.h"
#include "frame/frame_passes_internal.h"
#include "records/records.h"
#include "world/world.h"

namespace vant {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Device& device() { return *gfx_device; }

void set_cull(Cull c) { device().set_render_state(RenderState::CullMode, static_cast<uint32_t>(c)); }
void set_world(const Matrix& m) { device().set_transform(TransformState::World, m); }
void bind(VertexBufferHandle vb, TextureHandle texture) {
    device().set_texture(0, texture);
    device().set_stream_source(0, vb, TamVertice);
}
void strip(uint32_t start, uint32_t triangles) { device().draw_primitive(PrimitiveType::TriangleStrip, start, triangles); }
void fan(uint32_t start, uint32_t triangles) { device().draw_primitive(PrimitiveType::TriangleFan, start, triangles); }

void Dibuja_Tiras(int count, uint32_t& index) {
    for (int k = 0; k < count; ++k, index += 8) strip(index, 6);
}

void Dibuja_Cabeza(uint32_t& index) {
    for (int k = 0; k < 4; ++k, index += 10) strip(index, 8);
    fan(index, 8);
    index += 10;
}

void Dibuja_Cabeza48() {
    uint32_t index = 48;
    Dibuja_Cabeza(index);
}

void Dibuja_Pierna() {
    for (uint32_t start : {138u, 172u, 206u, 240u, 274u}) strip(start, 32);
    fan(308, 16);
    fan(326, 16);
}

void Dibuja_Cuerpo() {
    strip(344, 32);
    strip(378, 32);
    fan(430, 16);
}

void Dibuja_Brazo() {
    for (uint32_t start : {0u, 34u, 68u}) strip(start, 32);
}

// The top of the head, over whatever head mesh was drawn last and with its world transform.
void draw_head_top() {
    device().set_stream_source(0, VB_SmallDisc, TamVertice);
    set_cull(Cull::None);
    fan(0, 8);
}

Matrix with_translation(Matrix m, float x, float y, float z) {
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}

Vec3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }

// The glider's body rotation placed at its position relative to the eye, raised by lift metres.
Matrix body(const Glider& g, float lift = 0) {
    Matrix m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = g.MatrizMundo.m[i];
    return with_translation(m, g.Posicion.x - PosOjo.x, g.Posicion.y - PosOjo.y + lift, g.Posicion.z - PosOjo.z);
}

Matrix at(const Point4& p, const Matrix& b, float dx = 0, float dy = 0, float dz = 0) {
    return matrix_multiply(matrix_translation(p.x + dx, p.y + dy, -p.z + dz), b);
}

// The head of kinds 2 to 5: turning at half the head-turn angle, or leaning over in a crash.
Matrix head(const Glider& g, const Point4& p, const Matrix& b) {
    Matrix h;
    if (g.Estrellado == 0) {
        h = with_translation(matrix_rotation_axis(vec(g.EjeVertical), OscilLimitada / 2), p.x + 0.03f, p.y, -p.z);
    } else {
        h = with_translation(matrix_rotation_z(kPi / 6), p.x - 0.1f, p.y - 0.08f, -p.z);
    }
    return matrix_multiply(h, b);
}

// A glider whose type or pilot point is not in the tables has nothing to draw in its cockpit.
const AircraftDef* type_of(const Glider& g) {
    if (!GliderTypes.contains(g.Tipo) || !PosicionPiloto.contains(g.Tipo)) return nullptr;
    return &GliderTypes[g.Tipo];
}

void draw_panel_boards(int16_t first) {
    bind(VB_Panel3D, TexPanel3D);
    set_cull(Cull::None);
    if (VB_Panel3D == 0) return;
    for (int i = first; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        const AircraftDef* t = type_of(g);
        if (t == nullptr || !(g.DistanciaCamara < 40)) continue;
        const float lift = t->ValoresCabina[0], height = t->ValoresCabina[1], width = t->ValoresCabina[2];
        if (t->ModeloX != 0 || t->Potencia != 0 || !(width > 0)) continue;
        const Point4& p = PosicionPiloto[g.Tipo];
        const Matrix m = with_translation(matrix_scaling(width, height, 1), p.x - 0.55f, lift + p.y, 0);
        set_world(matrix_multiply(m, body(g)));
        device().draw_primitive(PrimitiveType::TriangleList, 0, 6);
    }
}

void draw_kind_one(const Glider& g, const Point4& p, const Matrix& b) {
    bind(VB_Piloto1, TexPiloto1);
    set_cull(Cull::Cw);
    set_world(at(p, b));
    uint32_t index = 0;
    if (VB_Piloto1 != 0) Dibuja_Tiras(4, index);
    if (VB_Piloto3 == 0) return;
    const Matrix h = with_translation(matrix_rotation_axis(vec(g.EjeVertical), OscilLimitada),
                                      p.x - OscilLimitada / 100 + 0.1f, p.y, -p.z);
    set_world(matrix_multiply(h, b));
    device().set_stream_source(0, VB_Piloto3, TamVertice);
    Dibuja_Cabeza48();
    draw_head_top();
}

// The second seat is empty on the solo training tasks.
void draw_second_pilot(const Glider& g, const Matrix& b) {
    if (!PosPasajero.contains(g.Tipo) || !(PosPasajero[g.Tipo].w > 0)) return;
    if (TipoVuelo >= 4 && TipoVuelo <= 8) return;
    if (VB_Piloto1 == 0) return;
    bind(VB_Piloto1, TexPiloto2);
    set_world(at(PosPasajero[g.Tipo], b));
    uint32_t index = 0;
    Dibuja_Tiras(4, index);
    Dibuja_Cabeza(index);
}

void draw_kind_one_and_second_pilots(int16_t first) {
    set_cull(Cull::Cw);
    for (int i = first; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        const AircraftDef* t = type_of(g);
        if (t == nullptr || !(g.DistanciaCamara < 160)) continue;
        const Matrix b = body(g);
        if (t->TipoPiloto == 1) draw_kind_one(g, PosicionPiloto[g.Tipo], b);
        draw_second_pilot(g, b);
    }
}

// The scarf of the open-cockpit figure flutters with the pass's random number.
void draw_scarf(const Glider& g, const Point4& p) {
    if (!(g.VelocidadAire > 0) && g.EstadoMotor == 0) return;
    set_cull(Cull::None);
    bind(VB_Bufanda, TexParaca);
    Matrix flutter;
    for (int i = 0; i < 16; ++i) flutter.m[i / 4][i % 4] = g.MatrizMundo.m[i];
    flutter = matrix_multiply(matrix_rotation_y(AzarPaso - 0.5f), flutter);
    flutter = with_translation(flutter, g.Posicion.x - PosOjo.x, g.Posicion.y - PosOjo.y, g.Posicion.z - PosOjo.z);
    set_world(at(p, flutter));
    if (VB_Bufanda != 0) strip(0, 2);
    set_cull(Cull::Cw);
}

void draw_kinds_two_to_four(int16_t first) {
    for (int i = first; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        const AircraftDef* t = type_of(g);
        if (t == nullptr || !(g.DistanciaCamara < 140)) continue;
        const int16_t kind = t->TipoPiloto;
        if (kind < 2 || kind > 4) continue;
        const VertexBufferHandle mesh = kind == 2 ? VB_Piloto2 : VB_Piloto3;
        if (mesh == 0) continue;
        bind(mesh, kind == 2 ? TexPiloto2 : TexPiloto3);
        const Point4& p = PosicionPiloto[g.Tipo];
        const Matrix b = body(g);
        set_world(at(p, b));
        uint32_t index = 0;
        Dibuja_Tiras(6, index);
        set_world(head(g, p, b));
        index = 48;
        Dibuja_Cabeza(index);
        if (kind == 4) draw_scarf(g, p);
    }
}

// Legs and arms come in mirrored pairs: the second of each pair is culled the other way round.
void draw_kind_five(const Glider& g, const Point4& p) {
    bind(VB_Piloto4, TexPiloto4);
    set_cull(Cull::Cw);
    if (g.DistanciaCamara < 50) {
        const Matrix legs = matrix_multiply(matrix_rotation_z(0.2f), body(g, 0.05f));
        set_world(at(p, legs, -0.35f, -0.4f, -0.08f));
        Dibuja_Pierna();
        set_world(at(p, legs, -0.35f, -0.4f, 0.08f));
        set_cull(Cull::Ccw);
        Dibuja_Pierna();
    }
    set_world(at(p, matrix_multiply(matrix_rotation_z(0.9f), body(g, 0.05f)), -0.3f, -0.21f, 0));
    Dibuja_Cuerpo();
    if (g.DistanciaCamara < 40) {
        const Matrix arms = matrix_multiply(matrix_rotation_z(0.6f), body(g, 0.05f));
        set_world(at(p, arms, 0.22f, -0.15f, -0.2f));
        Dibuja_Brazo();
        set_world(at(p, arms, 0.22f, -0.15f, 0.2f));
        set_cull(Cull::Ccw);
        Dibuja_Brazo();
    }
    if (VB_Piloto3 == 0) return;
    bind(VB_Piloto3, TexPiloto2);
    set_cull(Cull::Cw);
    set_world(head(g, p, body(g)));
    Dibuja_Cabeza48();
    draw_head_top();
}

void draw_kind_five_figures(int16_t first) {
    device().set_render_state(RenderState::ZEnable, ModoZ);
    if (VB_Piloto4 == 0) return;
    for (int i = first; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        const AircraftDef* t = type_of(g);
        if (t == nullptr || t->TipoPiloto != 5 || !(g.DistanciaCamara < 160)) continue;
        draw_kind_five(g, PosicionPiloto[g.Tipo]);
    }
}

}  // namespace

void draw_cockpit_interiors() {
    Device& d = device();
    d.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
    d.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    d.set_render_state(RenderState::AlphaBlendEnable, 0);
    d.set_render_state(RenderState::ZEnable, ModoZ);
    set_cull(Cull::None);
    const int16_t first = first_visible_glider();
    draw_panel_boards(first);
    draw_kind_one_and_second_pilots(first);
    draw_kinds_two_to_four(first);
    draw_kind_five_figures(first);
}

}  // namespace vant
