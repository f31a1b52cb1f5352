/*
 * Fills mesh vertices by two routes. The Add_ functions resize the caller's vector for each
 * vertex, while the Pone_ functions write into shared scratch arrays that must already be large
 * enough. On both routes the caller's count is the write position and then grows by one.
 */
#include "terrain/vertices.h"

#include <cassert>
#include <cstddef>

namespace vant {

uint32_t ColorEspecular = 0;
std::vector<VerticeLuz> VerticesRejilla;
std::vector<VerticeLuz> VerticesRio;
std::vector<VerticeLuz> VerticesCarretera;

namespace {

// ColorEspecular is copied at the moment of the call, so a later change leaves stored vertices as
// they were.
VerticeLuz lit_vertex(float x, float y, float z, uint32_t diffuse, float nx, float ny, float nz, float tu, float tv) {
    return VerticeLuz{x, y, z, nx, ny, nz, diffuse, ColorEspecular, tu, tv};
}

void put(std::vector<VerticeLuz>& into, int32_t& count, const VerticeLuz& v) {
    // A count equal to the size already fails: with 100 elements the last valid count is 99.
    assert(count >= 0 && static_cast<size_t>(count) < into.size() && "scratch vertex array not sized for this mesh");
    into[static_cast<size_t>(count)] = v;
    ++count;
}

}  // namespace

// The count, not the old size, picks the slot: count 4 on a vector of 9 leaves 5 elements, the new
// one at index 4.
void Add_Vertice(int32_t& count, std::vector<VerticeLuz>& vertices, float x, float y, float z, uint32_t diffuse,
                 float nx, float ny, float nz, float tu, float tv) {
    ++count;
    // resize keeps the contents and grows the capacity geometrically, so building stays linear.
    vertices.resize(static_cast<size_t>(count));
    vertices[static_cast<size_t>(count - 1)] = lit_vertex(x, y, z, diffuse, nx, ny, nz, tu, tv);
}

void Add_Vertice2(int32_t& count, std::vector<VerticeLuz2>& vertices, float x, float y, float z, uint32_t diffuse,
                  const Vector3& normal, float tu, float tv, float tu2, float tv2) {
    ++count;
    vertices.resize(static_cast<size_t>(count));
    vertices[static_cast<size_t>(count - 1)] =
        VerticeLuz2{x, y, z, normal.x, normal.y, normal.z, diffuse, ColorEspecular, tu, tv, tu2, tv2};
}

void Pone_Vertice_Grid(int32_t& count, float x, float y, float z, uint32_t diffuse, const Vector3& normal, float tu,
                       float tv) {
    put(VerticesRejilla, count, lit_vertex(x, y, z, diffuse, normal.x, normal.y, normal.z, tu, tv));
}

void Pone_Vertice_Rio(int32_t& count, float x, float y, float z, uint32_t diffuse, const Vector3& normal, float tu,
                      float tv) {
    put(VerticesRio, count, lit_vertex(x, y, z, diffuse, normal.x, normal.y, normal.z, tu, tv));
}

void Pone_Vertice_Carretera(int32_t& count, float x, float y, float z, uint32_t diffuse, const Vector3& normal,
                            float tu, float tv) {
    put(VerticesCarretera, count, lit_vertex(x, y, z, diffuse, normal.x, normal.y, normal.z, tu, tv));
}

// The scratch arrays end up with no elements, so they need sizing again before the next Pone_
// call.
void reset_vertices_globals() {
    ColorEspecular = 0;
    VerticesRejilla.clear();
    VerticesRio.clear();
    VerticesCarretera.clear();
}

}  // namespace vant
