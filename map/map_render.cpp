/*
 * Draws a map frame from buffers and textures that are already filled. Render_Mapa3D opens the
 * scene, sets the eye and world matrix and calls Render_Capas, which paints the ground first and
 * then the lines, zones, symbols and names. The flat layers lie in the plane x = 0, north along y
 * and east along z, and are drawn without a depth test, so their order decides what covers what.
 * The routines share the device's render states, shader and world matrix, and several depend on
 * what an earlier one left set.
 */
#include <algorithm>
#include <cmath>

#include "map/map.h"
#include "map/weather.h"
#include "platform/clock/clock.h"
#include "platform/gfx/gfx_math.h"
#include "records/records.h"
#include "runtime/conversions.h"

namespace vant {

namespace {

// Render_Capas and Render_Mapa3D return early without a device; the other routines count on
// MapDevice being set.
Device& dev() { return *MapDevice; }
void state(RenderState s, uint32_t v) { dev().set_render_state(s, v); }
void blend_on() {
    state(RenderState::AlphaBlendEnable, 1);
    state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
}
// Scales world z: a view 1200 wide and 800 high narrows the sheet to two thirds.
float aspect() { return static_cast<float>(P3DHeight) / static_cast<float>(P3DWidth); }

// The count is of lines, not vertices. Lit is set again at the end, unlike in draw_sprites, which
// leaves Colored set.
void draw_lines(PrimitiveType type, VertexBufferHandle vb, uint32_t lines) {
    dev().set_vertex_shader(fvf::Colored);
    dev().set_stream_source(0, vb, sizeof(LineVertex));
    dev().draw_primitive(type, 0, lines);
    dev().set_vertex_shader(fvf::Lit);
}

// Point sprites of one layer; size s shrinks and grows with the camera distance by the A, B, C
// factors.
void draw_sprites(VertexBufferHandle vb, uint32_t count, float s, float min_size, float abc) {
    // Direct3D multiplies the size by the view's height and divides it by the root of A + B*d +
    // C*d*d. At a distance of 0.24, factors of 1 and s = 0.05 give about 35 pixels on a view 800
    // high.
    state(RenderState::PointSpriteEnable, 1);
    state(RenderState::PointScaleEnable, 1);
    state(RenderState::PointSize, float_to_dword(s));
    state(RenderState::PointSizeMin, float_to_dword(min_size));
    state(RenderState::PointScaleA, float_to_dword(abc));
    state(RenderState::PointScaleB, float_to_dword(abc));
    state(RenderState::PointScaleC, float_to_dword(abc));
    dev().set_stream_source(0, vb, sizeof(LineVertex));
    dev().set_vertex_shader(fvf::Colored);
    dev().draw_primitive(PrimitiveType::PointList, 0, count);
}
void sprites_off() {
    state(RenderState::PointSpriteEnable, 0);
    state(RenderState::PointScaleEnable, 0);
}

// Heading from north towards east, degrees; a zero vector counts as 180.
double heading_deg(double x, double z) {
    return Angulo_Vector(static_cast<float>(z), static_cast<float>(-x)) * 180.0 / 3.14159265 - 90;
}

void draw_zone(VertexBufferHandle vb, uint32_t segments, double f_deg, const Tipo_Punto& at) {
    if (!vb || segments == 0) return;
    // World metres become plane units: with CeldasVista 48, a point 12 cells north of the centre
    // lands at y = 0.1 + 0.025.
    const float y = static_cast<float>(0.1 + 0.1 * (double{at.z} - CentroVistaZ) / (double{TamCeldaZ} * CeldasVista));
    const float z = static_cast<float>(0.1 * (double{at.x} - CentroVistaX) / (double{TamCeldaX} * CeldasVista));
    // The zone turns about its own origin first and is moved afterwards; in the other order it
    // would swing around the plane's origin. The world matrix stays changed until Render_WP
    // restores it.
    const Matrix m = matrix_multiply(matrix_rotation_x(static_cast<float>(f_deg * 3.14159265 / 180)),
                                     matrix_translation(0, y, z));
    dev().set_transform(TransformState::World, m);
    dev().set_stream_source(0, vb, sizeof(LineVertex));
    dev().draw_primitive(PrimitiveType::LineStrip, 0, segments);
}

uint32_t start_segments() {
    if (TipoSalida == "Line") return 1;
    if (TipoSalida == "FAI" || TipoSalida == "Arc") return 8;
    return 24;
}
// An unlisted finish type gives 0, which draw_zone takes as nothing to draw, whereas an unlisted
// start type falls back to 24 segments.
uint32_t finish_segments() {
    if (TipoLlegada == "Line") return 1;
    if (TipoLlegada == "Cylinder") return 24;
    if (TipoLlegada == "FAI") return 8;
    return 0;
}
uint32_t turn_segments() {
    if (TipoViraje == "Both") return 33;
    if (TipoViraje == "Cylinder") return 24;
    return 8;
}

// Each turnpoint q needs the point before it and the one after. For the last one that is Ruta[n +
// 1], so the loop stops where this index passes the route's upper bound.
void draw_turnpoints(int32_t n) {
    for (int32_t i = 2; i <= n; ++i) {
        if (i + 1 > Ruta.upper()) break;
        const Tipo_Punto &p = Ruta[i - 1], &q = Ruta[i], &r = Ruta[i + 1];
        const double la = std::hypot(double{q.x} - p.x, double{q.z} - p.z);
        const double lb = std::hypot(double{r.x} - q.x, double{r.z} - q.z);
        // A leg of length 0 gives no direction to turn the sector by.
        if (la == 0 || lb == 0) continue;
        const double ax = (q.x - p.x) / la, az = (q.z - p.z) / la, bx = (r.x - q.x) / lb, bz = (r.z - q.z) / lb;
        // c is positive for a right turn: legs north then east give 1, a mean heading of 45 and f
        // = 270. The offset for a left turn differs by 180, so the sector changes sides with the
        // turn.
        const double c = az * bx - ax * bz;
        double f;
        if (c > 0) f = heading_deg(ax + bx, az + bz) + 225;
        else if (c < 0) f = heading_deg(ax + bx, az + bz) + 45;
        else f = heading_deg(p.x - q.x, p.z - q.z) + 135;
        draw_zone(Buffers.Viraje, std::min<uint32_t>(turn_segments(), NumVerticesViraje - 1), f, q);
    }
}

void draw_label(float x, float z, const std::string& text, uint32_t colour) {
    if (!FuenteMapa) return;
    const double w = AnchoVentana3D, h = AltoVentana3D;
    // With CeldasVista 48 on a view 800 pixels wide, a point 12 cells east of the centre gives 400
    // + 400 * 12 / 48 = 500. Pixel rows count downwards, so top subtracts the north offset.
    const int32_t left = round_to_int32(w / 2 * (x - CentroVistaX) / (double{TamCeldaX} * CeldasVista) + w / 2);
    const int32_t top = round_to_int32(h / 2 - h / 2 * (z - CentroVistaZ) / (double{TamCeldaZ} * CeldasVista));
    // A name starts at its point, so one near the right or lower edge ran off the view: it is
    // moved in until it shows whole. The pale colours stand on light fields and paper as well as on
    // dark ground with a dark outline.
    const int32_t right_most = static_cast<int32_t>(w) - FuenteMapa->text_width(text);
    const int32_t bottom_most = static_cast<int32_t>(h) - FuenteMapa->line_height();
    // The lower limit of 0 is applied last, so a name wider than the view keeps its beginning and
    // loses its end.
    FuenteMapa->draw_text(text, std::max(0, std::min(left, right_most)), std::max(0, std::min(top, bottom_most)), colour,
                          0xFF202020);
}

void draw_base_map(bool three_d) {
    state(RenderState::Lighting, 0);
    dev().set_vertex_shader(fvf::Lit);
    dev().set_stream_source(0, Buffers.Mapa, sizeof(MapVertex));
    dev().set_texture(0, FotoMapa ? Texturas.FotoMapa : Texturas.Mapa);
    if (three_d) {
        if (NumMapa > 0) dev().draw_primitive(PrimitiveType::TriangleList, 0, static_cast<uint32_t>(NumMapa));
    } else if (FotoMapa) {
        dev().set_stream_source(0, Buffers.FotoMapa, sizeof(MapVertex));
        // s is the whole picture's size in plane units: 96 cells with CeldasVista 24 give 0.4,
        // twice the view's 0.2.
        const float s = static_cast<float>((Celdas_NX / 2.0) * 0.2 / CeldasVista), a = aspect();
        // A camera in the middle of the scenery gives ty = 0.1, the view's centre, and one farther
        // north slides the picture down.
        const float ty = static_cast<float>((0.5 - PosicionCamara.z / (1000.0 * LargoMapa())) * s + 0.1);
        const float tz = static_cast<float>((0.5 - PosicionCamara.x / (1000.0 * AnchoMapa())) * s);
        dev().set_transform(TransformState::World,
                            matrix_multiply(matrix_scaling(1, s, -a * s), matrix_translation(0, ty, tz)));
        dev().draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
        // The layers that follow need the flat map's matrix back.
        dev().set_transform(TransformState::World, matrix_scaling(1, 1, a));
    } else {
        // Each strip lies over most of the one before, so drawn in order every pixel is shaded
        // about four times. Drawn from the last strip back with a depth test that lets only the
        // first strip at a pixel through (they all lie in one plane), each pixel is shaded once
        // and shows the same strip as before.
        dev().clear(clear_flags::ZBuffer, 0, 1.0f, 0);
        state(RenderState::ZEnable, 1);
        state(RenderState::ZWriteEnable, 1);
        state(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::Less));
        // Each strip owns 2 * NumMapa + 2 vertices: with NumMapa 48, the last one starts at vertex
        // 47 * 98 = 4606.
        for (int32_t i = NumMapa; i >= 1; --i)
            dev().draw_primitive(PrimitiveType::TriangleStrip, static_cast<uint32_t>((i - 1) * (2 * NumMapa + 2)),
                                 static_cast<uint32_t>(2 * NumMapa));
        state(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
        // The later flat layers lie in this same plane, so the test goes off and drawing order
        // alone decides.
        state(RenderState::ZEnable, 0);
    }
}

// Lists take two vertices a line, so 10 vertices make 5 lines; the track is a strip, where 10
// fixes make 9. Roads are left out in 3D.
void draw_line_layers(bool three_d) {
    if (NumVerticesRios > 1)
        draw_lines(PrimitiveType::LineList, Buffers.Rios, static_cast<uint32_t>(round_to_int32(NumVerticesRios / 2.0)));
    if (NumVerticesCarreteras > 1 && !three_d)
        draw_lines(PrimitiveType::LineList, Buffers.Carreteras,
                   static_cast<uint32_t>(round_to_int32(NumVerticesCarreteras / 2.0)));
    // The strip joins every kept fix.
    if (NumVerticesTraza > 2)
        draw_lines(PrimitiveType::LineStrip, Buffers.Traza, static_cast<uint32_t>(NumVerticesTraza - 1));
    // With the test off, the route shows through the relief in the 3D view.
    state(RenderState::ZEnable, 0);
    if (NumVerticesRuta > 1)
        draw_lines(PrimitiveType::LineList, Buffers.Ruta, static_cast<uint32_t>(NumVerticesRuta / 2));
}

// ComputerWaypoint indexes a different table in each mode: waypoints count from 1, so 0 labels
// none, but bases count from 0, so 0 labels the first base.
void draw_point_label() {
    if (List3Visible) {
        Render_Puntos();
        if (ComputerWaypoint >= 1 && ComputerWaypoint <= NumWaypoints) {
            const MapWaypoint& w = Waypoints[ComputerWaypoint];
            draw_label(w.x, w.z, w.code, 0xFFFFFFCC);
        }
    } else if (ComputerWaypoint >= 0 && ComputerWaypoint <= NumBases - 1) {
        const BaseDef& b = Bases[ComputerWaypoint];
        draw_label(b.position.x, b.position.z, b.name, 0xFFFFFFCC);
    }
}

}  // namespace

void Render_Capas() {
    if (!MapDevice) return;
    const bool three_d = vista_3d();
    draw_base_map(three_d);
    // The world view takes only the ground from here and leaves with lighting off; Render_Mapa3D
    // adds the weather plan afterwards.
    if (vista_mundo()) return;
    draw_line_layers(three_d);
    if (!three_d) {
        Render_WP();
        Render_Escala();
        Render_Bases();
        draw_point_label();
        Render_Cities();
        Render_Gliders_Dot();
        // Render_Bases and Render_Puntos leave Colored set, and Render_Gliders_Dot can return
        // before it sets Lit.
        dev().set_vertex_shader(fvf::Lit);
        Render_Wind();
    }
    state(RenderState::Lighting, 1);
}

// Ruta[1] is the start, 2 to n are the turnpoints and n + 1 is the finish. The start zone turns
// with the first leg: a leg due east gives 90 + 135 = 225 degrees.
void Render_WP() {
    const int32_t n = NumPuntosRuta;
    if (n < 2 || DibujandoTarea || NumVueltas > 0 || TipoVuelo == 20) return;
    if (!Ruta.contains(2)) return;
    dev().set_vertex_shader(fvf::Colored);
    const Tipo_Punto &p1 = Ruta[1], &p2 = Ruta[2];
    // A strip of N vertices has N - 1 segments; taking the smaller count keeps the draw inside the
    // buffer, and the test keeps N - 1 above 0.
    if (NumVerticesSalida > 1)
        draw_zone(Buffers.Salida, std::min<uint32_t>(start_segments(), NumVerticesSalida - 1),
                  heading_deg(p2.x - p1.x, p2.z - p1.z) + 135, p1);
    // A cancelled drawing leaves no landing point; the finish and turnpoints need it.
    if (n >= 3 && Ruta.contains(n + 1)) {
        const Tipo_Punto &pn = Ruta[n], &land = Ruta[n + 1];
        if (NumVerticesLlegada > 1)
            draw_zone(Buffers.Llegada, std::min<uint32_t>(finish_segments(), NumVerticesLlegada - 1),
                      heading_deg(pn.x - land.x, pn.z - land.z) + 135, land);
        draw_turnpoints(n);
    }
    dev().set_vertex_shader(fvf::Lit);
    dev().set_transform(TransformState::World, matrix_scaling(1, 1, aspect()));
}

void Render_Escala() {
    if (!Buffers.Escala) return;
    dev().set_texture(0, Texturas.Escalas);
    dev().set_stream_source(0, Buffers.Escala, sizeof(MapVertex));
    blend_on();
    dev().draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    state(RenderState::AlphaBlendEnable, 0);
}

void Render_Bases() {
    if (NumBasesMapa == 0) return;
    // Symbols grow as the view narrows, within limits: CeldasVista 48 gives 0.0625, 24 is held at
    // 0.08, and 100 or more at 0.03.
    const float s = std::clamp(3.0f / static_cast<float>(CeldasVista), 0.03f, 0.08f);
    dev().set_texture(0, Texturas.Base);
    blend_on();
    draw_sprites(Buffers.BasesMapa, static_cast<uint32_t>(NumBasesMapa), s, 1.0f, 1.0f);
    state(RenderState::AlphaBlendEnable, 0);
    sprites_off();
}

void Render_Puntos() {
    if (NumPuntosVista == 0) return;
    // Smaller marks by the same rule: CeldasVista 48 gives about 0.029, and 24 is held at 0.04.
    const float s = std::clamp(1.4f / static_cast<float>(CeldasVista), 0.006f, 0.04f);
    dev().set_texture(0, Texturas.WP);
    blend_on();
    draw_sprites(Buffers.Puntos, static_cast<uint32_t>(NumPuntosVista), s, 1.0f, 1.0f);
    state(RenderState::AlphaBlendEnable, 0);
    sprites_off();
}

void Render_Gliders_Dot() {
    if (NumGliders < 1 || NumTraza < 2 || NumGlidersDot == 0) return;
    dev().set_texture(0, Texturas.Mapa);
    state(RenderState::Lighting, 0);
    // Scale factors this small enlarge the dot: at a distance of 0.24, a size of 0.0001 comes to
    // about 7 pixels on a view 800 high.
    draw_sprites(Buffers.GlidersDot, static_cast<uint32_t>(NumGlidersDot), 0.0001f, 0.0001f, 0.0001f);
    state(RenderState::Lighting, 1);
    sprites_off();
    dev().set_vertex_shader(fvf::Lit);
}

void Render_Cities() {
    for (int32_t k = 1; k <= NumCiudades; ++k) {
        const City& c = Ciudades[k];
        const float x = c.cell_i * TamCeldaX, z = c.cell_j * TamCeldaZ;
        // draw_label moves names into the view, so a city outside it must be dropped here or its
        // name would stand at the edge.
        if (x < VistaXMin || x > VistaXMax || z < VistaZMin || z > VistaZMax) continue;
        draw_label(x, z, c.name, 0xFFFFCCCC);
    }
}

void Render_Mapa3D() {
    if (!MapDevice) return;
    // Depth is cleared to 0 here; draw_base_map clears it to 1 before it draws strips with the
    // Less test.
    dev().clear(clear_flags::Target | clear_flags::ZBuffer, 0x8000000F, 0.0f, 0);
    dev().begin_scene();
    // The eye faces the sheet's middle from 0.24 away, and a larger ZoomMundo moves it back.
    dev().set_transform(TransformState::View,
                        matrix_look_at_lh({ZoomMundo + 0.24f, 0.1f, 0}, {0, 0.1f, 0}, {0, 1, 0}));
    dev().set_vertex_shader(fvf::Lit);
    state(RenderState::Lighting, 0);
    state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    state(RenderState::ZEnable, 0);
    if (vista_mundo()) Render_Mundo();
    const float r = aspect();
    // In the world view z also follows the scenery's shape: 400 km wide by 200 km long doubles it.
    // A length of 0 keeps the plain aspect and avoids the division.
    const float sz = vista_mundo() && LargoMapa() != 0 ? r * AnchoMapa() / LargoMapa() : r;
    // Set after Render_Mundo, so the layers get this matrix whatever that call leaves behind.
    dev().set_transform(TransformState::World, matrix_scaling(1, 1, sz));
    state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    Render_Capas();
    if (vista_mundo() && clock_source) Render_Plan_Meteo(*clock_source);
    dev().end_scene();
}

// Places the Misty quad by the camera's direction and distance. The world matrix is left replaced,
// so whatever is drawn next must set its own.
void Pone_Camara_Mapa() {
    state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    state(RenderState::Lighting, 0);
    dev().set_texture(0, Texturas.Misty);
    dev().set_stream_source(0, Buffers.Misty, sizeof(MapVertex));
    const Vec3 d = vec3_normalize({VectorCamara.x, VectorCamara.y, VectorCamara.z});
    const Vec3 up{0, 1, 0};
    // Removing the upward part of d leaves its level part, which gives s, a level sideways axis; u
    // is square to both. VectorCamara must not be vertical, since h would be zero and s would have
    // no direction.
    const Vec3 h = vec3_subtract(d, vec3_scale(up, vec3_dot(d, up)));
    const Vec3 s = vec3_normalize(vec3_cross(up, h));
    const Vec3 u = vec3_cross(d, s);
    // The quad stands k units behind PosicionCamara, against d: a DistanciaCamara of 1000 gives
    // 29000, and a larger one brings it nearer.
    const float k = 30000 - DistanciaCamara;
    Matrix m = matrix_identity();
    // Vectors multiply from the left, so the rows hold the directions of the quad's x, y and z
    // axes and the last row its position.
    m.m[0][0] = d.x, m.m[0][1] = d.y, m.m[0][2] = d.z;
    m.m[1][0] = u.x, m.m[1][1] = u.y, m.m[1][2] = u.z;
    m.m[2][0] = s.x, m.m[2][1] = s.y, m.m[2][2] = s.z;
    m.m[3][0] = PosicionCamara.x - k * d.x, m.m[3][1] = PosicionCamara.y - k * d.y,
    m.m[3][2] = PosicionCamara.z - k * d.z;
    dev().set_transform(TransformState::World, m);
    dev().draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    state(RenderState::Lighting, 1);
}

}  // namespace vant
