/*
 * Turns the task, track, terrain-line and point tables into vertex buffers for the layers drawn
 * over the map. A typical builder clears its count, filters its table against the view rectangle,
 * converts world metres to the overlay plane (some keep world positions for the 3D view) and hands
 * the vertices to replace_map_buffer. The count global is raised only once the buffer has been
 * made, so count and buffer stay in step. The layers depend on the view centre, cell size and
 * rectangle held in globals, so they have to be rebuilt whenever those change; rebuild_map_layers
 * does that after the mesh.
 */
#include <algorithm>
#include <cmath>

#include "map/map.h"
#include "records/records.h"
#include "runtime/conversions.h"

namespace vant {

namespace {

constexpr double kPi = 3.14159265;

// The overlay plane of the 2D layers: north is Y, east is Z.
float plane_y(float z) {
    // The divisor is half the view's side in metres. With a half side of 10000 m, the centre gives
    // 0.1, a point 10000 m north 0.2 and one 10000 m south 0. The divisor must not be zero.
    return static_cast<float>(0.1 + 0.1 * (double{z} - CentroVistaZ) / (double{TamCeldaZ} * CeldasVista));
}
float plane_z(float x) {
    // There is no 0.1 offset on this axis because the plane is centred on 0 from west to east:
    // 5000 m east with a half side of 10000 m gives 0.05.
    return static_cast<float>(0.1 * (double{x} - CentroVistaX) / (double{TamCeldaX} * CeldasVista));
}
// The depth becomes X, the axis the 2D view looks along from the positive side. The point layers
// pass 0.001 so that their dots lie in front of lines left at 0.
LineVertex on_plane(float x, float z, uint32_t colour, float depth = 0) {
    return {depth, plane_y(z), plane_z(x), colour};
}
// The edges count as inside here, unlike in Dentro, so a dot exactly on the border is still drawn.
bool in_view_rectangle(float x, float z) {
    return x >= VistaXMin && x <= VistaXMax && z >= VistaZMin && z <= VistaZMax;
}

// Returns the value for the layer's count global. Fewer than two vertices make no line, so the
// result is 0 and the buffer is not touched; a buffer that cannot be made also gives 0.
int32_t put_lines(VertexBufferHandle& field, const std::vector<LineVertex>& v) {
    if (v.size() < 2) return 0;
    if (!replace_map_buffer(field, v.data(), static_cast<uint32_t>(v.size()), sizeof(LineVertex), fvf::Colored))
        return 0;
    return static_cast<int32_t>(v.size());
}

// Rivers and roads: the segments of linked points cut at the view rectangle. In 3D the river
// keeps its unclipped world ends.
std::vector<LineVertex> linked_segments(const ZeroBasedTable<LinePoint>& points, int32_t count, uint32_t colour,
                                        bool world_ends) {
    std::vector<LineVertex> v;
    for (int32_t k = 1; k <= count; ++k) {
        const LinePoint& a = points[k];
        // Each point names its partner by index in joins, so zero or less means that no segment
        // starts here.
        if (a.first <= 0 || a.joins <= 0) continue;
        if (a.joins > count) continue;   // a damaged file names a point that is not there
        const LinePoint& b = points[a.joins];
        if (b.x == 0) continue;
        float ax = a.x, az = a.z, bx = b.x, bz = b.z;
        const bool in_a = Dentro(ax, az), in_b = Dentro(bx, bz);
        if (!in_a && !in_b) continue;
        // Corte runs only with exactly one end inside. It always gets the original ends in the
        // same order, and the last two arguments choose which end is moved to the border.
        if (in_a && !in_b) Corte(a.x, a.z, b.x, b.z, bx, bz);
        if (!in_a && in_b) Corte(a.x, a.z, b.x, b.z, ax, az);
        // The cut still matters little here: the Dentro tests select the segment, but the original
        // ends are stored, with second as the height.
        if (world_ends) {
            v.push_back({a.x, a.second, a.z, colour});
            v.push_back({b.x, b.second, b.z, colour});
        } else {
            v.push_back(on_plane(ax, az, colour));
            v.push_back(on_plane(bx, bz, colour));
        }
    }
    return v;
}

// The track's colour by altitude: low orange-red, high blue, as the device shows it.
uint32_t track_colour(double c) {
    // For c = 0 this gives 80 and 255 for the two parts, for c = 1 it gives 255 and 0. The sum c *
    // 255 + 80 would reach 335, so it is clamped to keep it from spilling into the next byte.
    const int32_t r = std::min<int32_t>(255, round_to_int32(c * 255 + 80));
    const int32_t b = round_to_int32((1 - c) * 255);
    return static_cast<uint32_t>(r + 256 * 100 + 65536 * b);
}

bool route_point(int32_t i) { return i >= 0 && i <= Ruta.upper(); }

LineVertex route_vertex(int32_t i, bool three_d) {
    const Tipo_Punto& p = Ruta[i];
    constexpr uint32_t kColour = 0x00B464FF;
    // Only the two ends of a leg are set on the ground height; the line between them is straight.
    if (three_d) return {p.x, Altura_Suelo(p.x, 0, p.z), p.z, kColour};
    return on_plane(p.x, p.z, kColour);
}

// A zone point at r metres in direction t degrees from north, in the zone's own frame.
LineVertex zone_point(double r, double t_deg, double s) {
    // Angles run clockwise from north: the cosine goes to Y (north) and the sine to Z (east). The
    // factor s turns metres into plane units.
    const double t = t_deg * kPi / 180;
    return {0, static_cast<float>(r * std::cos(t) * s), static_cast<float>(r * std::sin(t) * s), 0x00FFFF00};
}

void circle(std::vector<LineVertex>& v, double r, double s) {
    // The angle 360 repeats the angle 0 to close the ring, which makes 25 vertices.
    for (int t = 0; t <= 360; t += 15) v.push_back(zone_point(r, t, s));
}
void sector(std::vector<LineVertex>& v, double r, double s) {
    v.push_back(zone_point(0, 0, s));
    for (int t = 0; t <= 90; t += 15) v.push_back(zone_point(r, t, s));
    v.push_back(zone_point(0, 0, s));
}
void line_across(std::vector<LineVertex>& v, double r, double s) {
    // The ends at 135 and 315 degrees form a diameter at right angles to 45 degrees, the middle of
    // the quarter that sector draws.
    v.push_back(zone_point(r, 135, s));
    v.push_back(zone_point(r, 315, s));
}
void sector_and_cylinder(std::vector<LineVertex>& v, double sector_r, double cylinder_r, double s) {
    // One continuous outline: from the cylinder at 0 degrees out to the sector arc, along it to
    // 90, back in to the cylinder, round to 360, then over the first quarter again to close the
    // inner ring.
    v.push_back(zone_point(cylinder_r, 0, s));
    for (int t = 0; t <= 90; t += 15) v.push_back(zone_point(sector_r, t, s));
    for (int t = 90; t <= 360; t += 15) v.push_back(zone_point(cylinder_r, t, s));
    for (int t = 0; t <= 90; t += 15) v.push_back(zone_point(cylinder_r, t, s));
}
// Part of the circle round the first turnpoint through the start; nothing when there is no
// first leg to take it from.
void start_arc(std::vector<LineVertex>& v, double s) {
    if (NumPuntosRuta < 2 || !route_point(2)) return;
    const double d = std::hypot(double{Ruta[2].x} - Ruta[1].x, double{Ruta[2].z} - Ruta[1].z);
    if (d == 0) return;
    // The angle a works out as 45 degrees plus i * RadioSalida / (4 * d) radians, so the arc
    // reaches RadioSalida metres to each side. With d = 10000 and a radius of 1000 it spans 0.1
    // radian each way in steps of 0.025.
    const double u = RadioSalida / d / 4 / (2 * kPi);
    for (int i = -4; i <= 4; ++i) {
        const double a = 2 * i * kPi * u + kPi / 4;
        // Subtracting the 45-degree point moves the arc's middle vertex (i = 0) to the origin of
        // the zone's frame.
        v.push_back({0, static_cast<float>((std::cos(a) - std::cos(kPi / 4)) * d * s),
                     static_cast<float>((std::sin(a) - std::sin(kPi / 4)) * d * s), 0x00FFFF00});
    }
}

}  // namespace

bool Dentro(float x, float z) { return VistaXMin < x && x < VistaXMax && VistaZMin < z && z < VistaZMax; }

// Finds where the segment meets the view border and writes it to xo and zo, given one end inside
// and one outside. Segments parallel to an axis go first because a slope would divide by zero.
// Then the west, east, south and north edges are tried in turn, each candidate being written
// before it is tested.
void Corte(float x1, float z1, float x2, float z2, float& xo, float& zo) {
    if (x2 == x1) {
        xo = x1;
        // A negative product means the ends lie on opposite sides of the south edge; otherwise the
        // north edge is taken.
        zo = static_cast<float>((z2 - VistaZMin) * (z1 - VistaZMin)) < 0 ? VistaZMin : VistaZMax;
        return;
    }
    if (z2 == z1) {
        zo = z1;
        xo = static_cast<float>((x2 - VistaXMin) * (x1 - VistaXMin)) < 0 ? VistaXMin : VistaXMax;
        return;
    }
    const float m = (z2 - z1) / (x2 - x1);
    for (const float e : {VistaXMin, VistaXMax}) {
        // Example with a view of 0..8 both ways and a segment from (2, 1) to (10, 5): the slope is
        // 0.5. The west edge gives t = 0, not between 1 and 5, so it is passed over; the east edge
        // gives t = 4, and the result is (8, 4).
        const float t = (e - x1) * m + z1;
        xo = e, zo = t;
        // A crossing level with an end returns that end, since the strict product test below would
        // be 0 and reject it.
        if (t == z1) { xo = x1, zo = z1; return; }
        if (t == z2) { xo = x2, zo = z2; return; }
        if (static_cast<float>((z2 - t) * (z1 - t)) < 0 && VistaZMin < t && t < VistaZMax) return;
    }
    const float n = (x2 - x1) / (z2 - z1);
    for (const float e : {VistaZMin, VistaZMax}) {
        const float t = (e - z1) * n + x1;
        xo = t, zo = e;
        if (t == x1) { xo = x1, zo = z1; return; }
        if (t == x2) { xo = x2, zo = z2; return; }
        // The last edge is accepted without a test, because the others have been ruled out by now.
        if (e == VistaZMax) return;
        if (static_cast<float>((x2 - t) * (x1 - t)) < 0 && VistaXMin < t && t < VistaXMax) return;
    }
}

void InitializeTraza() {
    NumVerticesTraza = 0;
    CBarographEnabled = false;
    if (NumTraza <= 1) return;
    // Set before the height checks, so the barograph stays enabled even when the track gets no
    // line.
    CBarographEnabled = true;
    double hmin = 1e21, hmax = -1e21;
    for (int32_t i = 1; i <= NumTraza; ++i) {
        const float h = Traza[i].y;
        // The same height filter is used in the drawing loop, so the range covers exactly the
        // fixes that are drawn.
        if (h < AlturaMinCeldas) continue;
        hmin = std::min<double>(hmin, h), hmax = std::max<double>(hmax, h);
    }
    // When no fix passes the filter, hmax is still -1e21 and this returns.
    if (hmax < 100 || hmin < -100) return;
    const double span = hmax - hmin;
    // Widening by 5 percent keeps the colours off both extremes: heights 500 to 1500 become 450 to
    // 1550, and c runs from about 0.045 to 0.955.
    hmin -= 0.05 * span, hmax += 0.05 * span;
    const double range = hmax - hmin;
    if (range == 0) return;
    const bool three_d = vista_3d();
    std::vector<LineVertex> v;
    for (int32_t i = 1; i <= NumTraza; ++i) {
        const Tipo_Traza& f = Traza[i];
        if (f.y < AlturaMinCeldas) continue;
        const uint32_t c = track_colour((f.y - hmin) / range);
        v.push_back(three_d ? LineVertex{f.x, f.y, f.z, c} : on_plane(f.x, f.z, c));
    }
    NumVerticesTraza = put_lines(Buffers.Traza, v);
}

void InitializeRios() {
    NumVerticesRios = 0;
    // Red 260 is clamped to 255: light blue as the device shows it.
    constexpr uint32_t kColour = 255 + 210 * 256 + 180 * 65536;
    if (NumPuntosRios <= 1) return;
    NumVerticesRios = put_lines(Buffers.Rios, linked_segments(PuntosRios, NumPuntosRios, kColour, vista_3d()));
}

void InitializeCarreteras() {
    NumVerticesCarreteras = 0;
    if (NumPuntosCarreteras < 2) return;
    // Roads are built in plane coordinates in either view, unlike rivers.
    NumVerticesCarreteras =
        put_lines(Buffers.Carreteras, linked_segments(PuntosCarreteras, NumPuntosCarreteras, 0x00FF6464, false));
}

void InitializeBasesMapa() {
    NumBasesMapa = 0;
    if (NumBases < 1) return;
    std::vector<LineVertex> v;
    // Bases is read from index 0, whereas the gliders, waypoints and route points are read from 1.
    for (int32_t i = 0; i < NumBases; ++i) {
        const BaseDef& b = Bases[i];
        if (in_view_rectangle(b.position.x, b.position.z)) v.push_back(on_plane(b.position.x, b.position.z, 0x00FFFFFF, 0.001f));
    }
    // put_lines is not used because it refuses a single vertex, and one dot is a valid layer. An
    // empty list skips the buffer and just leaves the count at 0.
    if (!v.empty() && !replace_map_buffer(Buffers.BasesMapa, v.data(), static_cast<uint32_t>(v.size()),
                                          sizeof(LineVertex), fvf::Colored))
        return;
    NumBasesMapa = static_cast<int32_t>(v.size());
}

void InitializeGliders_Dot() {
    if (NumGliders < 1) return;
    std::vector<LineVertex> v;
    for (int32_t i = 1; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        // Gliders whose type has a Potencia above 0 get no dot; one whose type is not in the table
        // still does.
        if (GliderTypes.contains(g.Tipo) && GliderTypes[g.Tipo].Potencia > 0) continue;
        if (!in_view_rectangle(g.Posicion.x, g.Posicion.z)) continue;
        // The device reads these values as ARGB, so a glider on the ground shows red and one in
        // the air blue.
        v.push_back(on_plane(g.Posicion.x, g.Posicion.z, g.EnTierra ? 0x00FF0000 : 0x000000FF, 0.001f));
    }
    if (!v.empty() && !replace_map_buffer(Buffers.GlidersDot, v.data(), static_cast<uint32_t>(v.size()),
                                          sizeof(LineVertex), fvf::Colored))
        return;
    NumGlidersDot = static_cast<int16_t>(v.size());
}

void InitializePuntos() {
    NumPuntosVista = 0;
    if (!List3Visible) return;
    std::vector<LineVertex> v;
    for (int32_t i = 1; i <= NumWaypoints; ++i) {
        const MapWaypoint& w = Waypoints[i];
        if (in_view_rectangle(w.x, w.z)) v.push_back(on_plane(w.x, w.z, 0x00FFFFFF, 0.001f));
    }
    if (!v.empty() && !replace_map_buffer(Buffers.Puntos, v.data(), static_cast<uint32_t>(v.size()),
                                          sizeof(LineVertex), fvf::Colored))
        return;
    NumPuntosVista = static_cast<int32_t>(v.size());
}

void InitializeRuta() {
    const bool three_d = vista_3d();
    NumVerticesRuta = 0;
    const int32_t n = NumPuntosRuta;
    if (n == 0) return;
    std::vector<LineVertex> v;
    for (int32_t i = 1; i <= n; ++i) {
        int32_t from = i, to = i + 1;
        if (DibujandoTarea && i == n) continue;
        // With laps, only the circuit without the first and last points is drawn. For n = 5 the
        // legs are 2 to 4, 2 to 3 and 3 to 4, a closed loop.
        if (NumVueltas > 0 && !DibujandoTarea) {
            if (i == n || i == 1) continue;
            if (i == 2) from = 2, to = n - 1;
            else from = i - 1, to = i;
        } else if (!DibujandoTarea && i == n) {
            // Without laps the last point is joined back to the first: n = 3 gives 1 to 2, 2 to 3
            // and 3 to 1. While a task is being drawn the route stays open.
            from = n, to = 1;
        }
        // A cancelled drawing leaves no landing point: that leg is not there to draw.
        if (!route_point(from) || !route_point(to)) continue;
        v.push_back(route_vertex(from, three_d));
        v.push_back(route_vertex(to, three_d));
    }
    if (v.size() < 2) return;
    NumVerticesRuta = put_lines(Buffers.Ruta, v);
}

void InitializeWP() {
    // The radii are corrected in the globals themselves, so later readers also see 1000. A zero
    // radius would shrink its zone to a point.
    for (float* r : {&RadioSalida, &RadioSector, &RadioCilindro, &RadioLlegada})
        if (*r <= 0) *r = 1000;
    if (TamCeldaZ <= 0 || CeldasVista <= 0) return;
    // Plane units per metre: a half side of 10000 m gives 0.00001, so a radius of 1000 m becomes
    // 0.01.
    const double s = 0.1 / (double{TamCeldaZ} * CeldasVista);
    std::vector<LineVertex> start, finish, turn;
    // An unrecognised kind falls to the last branch of its chain: a circle for the start, a line
    // for the finish, a sector for the turnpoints.
    if (TipoSalida == "FAI") sector(start, RadioSalida, s);
    else if (TipoSalida == "Arc") start_arc(start, s);
    else if (TipoSalida == "Line") line_across(start, RadioSalida, s);
    else circle(start, RadioSalida, s);
    if (TipoLlegada == "Cylinder") circle(finish, RadioLlegada, s);
    else if (TipoLlegada == "FAI") sector(finish, RadioLlegada, s);
    else line_across(finish, RadioLlegada, s);
    if (TipoViraje == "Both") sector_and_cylinder(turn, RadioSector, RadioCilindro, s);
    else if (TipoViraje == "Cylinder") circle(turn, RadioCilindro, s);
    else sector(turn, RadioSector, s);
    NumVerticesSalida = put_lines(Buffers.Salida, start);
    NumVerticesLlegada = put_lines(Buffers.Llegada, finish);
    NumVerticesViraje = put_lines(Buffers.Viraje, turn);
}

void InitializeEscala() {
    if (TamCeldaX <= 0 || CeldasVista <= 0) return;
    const double w = 2.0 * TamCeldaX * CeldasVista;
    double b = 400;
    int r = 3;
    // The widest limit must be tested first, since a wide view passes the lower ones too. A width
    // of 100000 m gives b = 2000 and r = 1, hence l = 0.08, h = 0.016 and texture rows from 0.25
    // to 0.5.
    if (w > 150000) b = 5000, r = 0;
    else if (w > 80000) b = 2000, r = 1;
    else if (w > 20000) b = 1000, r = 2;
    const float l = static_cast<float>(2 * b / (double{TamCeldaX} * CeldasVista));
    const float h = l / 5;
    std::vector<MapVertex> v;
    Add_Vertice_Mapa(v, 0, h, -l / 2 + 0.05f, 0x00FFFFFF, 0, 1, 0, 0, r * 0.25f);
    Add_Vertice_Mapa(v, 0, 0, -l / 2 + 0.05f, 0x00FFFFFF, 0, 1, 0, 0, (r + 1) * 0.25f);
    Add_Vertice_Mapa(v, 0, h, l / 2 + 0.05f, 0x00FFFFFF, 0, 1, 0, 1, r * 0.25f);
    Add_Vertice_Mapa(v, 0, 0, l / 2 + 0.05f, 0x00FFFFFF, 0, 1, 0, 1, (r + 1) * 0.25f);
    replace_map_buffer(Buffers.Escala, v.data(), 4, sizeof(MapVertex), fvf::Lit);
}

void InitializeFotoMapa() {
    std::vector<MapVertex> v;
    // Here u falls as z grows, the reverse of the scale bar. The square does not depend on the
    // view, so rebuild_map_layers leaves it out.
    Add_Vertice_Mapa(v, 0, 0.5f, 0.5f, 0x00FFFFFF, 1, 0, 0, 0, 0);
    Add_Vertice_Mapa(v, 0, -0.5f, 0.5f, 0x00FFFFFF, 1, 0, 0, 0, 1);
    Add_Vertice_Mapa(v, 0, 0.5f, -0.5f, 0x00FFFFFF, 1, 0, 0, 1, 0);
    Add_Vertice_Mapa(v, 0, -0.5f, -0.5f, 0x00FFFFFF, 1, 0, 0, 1, 1);
    replace_map_buffer(Buffers.FotoMapa, v.data(), 4, sizeof(MapVertex), fvf::Lit, Pool::Managed);
}

void InitializeMisty() {
    std::vector<MapVertex> v;
    for (const auto& [y, z, u, t] : {std::array<float, 4>{15000, 50000, 0, 0}, {-15000, 50000, 0, 1},
                                     {15000, -50000, 1, 0}, {-15000, -50000, 1, 1}})
        v.push_back({0, y, z, 1, 0, 0, 0x00FFFFFF, 0xFFFFFFFF, u, t});
    replace_map_buffer(Buffers.Misty, v.data(), 4, sizeof(MapVertex), fvf::Lit);
}

bool rebuild_map_layers() {
    // On failure this returns before any layer is touched, so the buffers and counts of the layers
    // stay as they were.
    if (!InitializeMapa()) return false;
    InitializeEscala();
    InitializeRuta();
    InitializeTraza();
    InitializeWP();
    InitializeRios();
    InitializeCarreteras();
    InitializeBasesMapa();
    InitializeGliders_Dot();
    InitializePuntos();
    return true;
}

}  // namespace vant
