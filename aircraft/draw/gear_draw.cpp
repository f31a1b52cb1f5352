/*
 * Draws small additions to a glider and sets a material for them: a main-gear strut, a plain white
 * surface, and two shaded quads along the wings. The functions do not call one another; the strut
 * and the quads look up the glider and its type by index. Device states set here stay in force on
 * return, so a caller must set its own again.
 */
#include "aircraft/draw/glider_draw.h"

#include "aircraft/meshes/code_meshes.h"
#include "aircraft/models/glider_models.h"
#include "flight/flight.h"

namespace vant {

void Pone_Tren(int16_t Indice, int16_t side) {
    if (Indice <= 0) return;
    const Glider& g = Gliders[Indice];
    const int16_t t = g.Tipo;
    gfx_device->set_texture(0, TexArc);
    const Point4& a = RuedaPrincipal[t];
    const Point4& b = TrenRecogido[t];
    const Point4& c = TrenPata[t];
    // PosicionTren 1 puts the lower end at RuedaPrincipal and 0 at TrenRecogido; 0.25 gives u =
    // 0.75, three quarters of the way to TrenRecogido.
    const float u = 1 - g.PosicionTren;
    const Vector3 lower{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), (a.z + u * (b.z - a.z)) * side};
    const Vector3 upper{c.x, c.y, side * c.z};
    if (aircraft_hooks.Render_Bar) aircraft_hooks.Render_Bar(lower, upper, a.w / 60, Indice);
}

void Pone_Material(int16_t flag) {
    Material m;
    m.diffuse = m.ambient = {1, 1, 1, 1};
    m.specular = {0, 0, 0, 0};
    m.power = 0;
    m.emissive = flag != 0 ? ColorValue{1, 1, 1, 0} : ColorValue{0, 0, 0, 0};
    gfx_device->set_material(m);
}

void Pone_WingShadow(int16_t Indice) {
    const Glider& g = Gliders[Indice];
    const float span = GliderTypes[g.Tipo].SemiEnvergadura;
    gfx_device->set_vertex_shader(0x1D2);
    gfx_device->set_stream_source(0, VB_WingShadow, 40);
    gfx_device->set_material(MaterialEstandar);
    gfx_device->set_texture(0, TexPanelShadow);
    gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Cw));
    Matrix orientation;
    for (int i = 0; i < 16; ++i) orientation.m[i / 4][i % 4] = g.MatrizMundo.m[i];
    const bool own_cockpit = Indice == 1 && ViewMode == 0;
    const float pi = 3.14159265f;
    for (int wing = 0; wing < 2; ++wing) {
        if (wing == 1) gfx_device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
        // The first quad is turned half a circle further, so it faces the other way and needs the
        // opposite culling; both tilt by pi / 47, about 3.8 degrees.
        const float angle = (wing == 0 ? pi / 47 : -pi / 47) + (wing == 0 ? pi : 0.0f);
        Matrix m = matrix_multiply(matrix_scaling(1.5f, 1.0f, span), matrix_rotation_x(angle));
        // Set before the orientation is applied, so this offset is in the glider's own axes and
        // turns with it.
        m.m[3][0] = -0.7f, m.m[3][1] = -0.59f, m.m[3][2] = 0;
        m = matrix_multiply(m, orientation);
        if (!own_cockpit)
            m = matrix_multiply(m, matrix_translation(g.Posicion.x - OrigenRender.x, g.Posicion.y - OrigenRender.y,
                                                      g.Posicion.z - OrigenRender.z));
        gfx_device->set_transform(TransformState::World, m);
        gfx_device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    }
}

}  // namespace vant
