#pragma once
// The lit vertex that nearly every mesh built in code is made of, its two-texture variant, and
// the writers that put vertices into plain arrays before they are copied into vertex buffers.
#include <cstdint>
#include <vector>

#include "records/geometry.h"

namespace vant {

// Format 0x1D2 (position, normal, diffuse, specular, one uv), drawn with a stride of 40.
struct VerticeLuz {
    float X = 0, Y = 0, Z = 0;      // m; terrain vertices are relative to OrigenLocal
    float NX = 0, NY = 0, NZ = 0;
    uint32_t Difuso = 0;            // ARGB
    uint32_t Especular = 0;         // ARGB
    float TU = 0, TV = 0;
};
static_assert(sizeof(VerticeLuz) == 40, "the lit vertex is read by the device as 40 packed bytes");

// Format 0x2D2: the lit vertex with a second uv pair, drawn with a stride of 48.
struct VerticeLuz2 {
    float X = 0, Y = 0, Z = 0;
    float NX = 0, NY = 0, NZ = 0;
    uint32_t Difuso = 0;
    uint32_t Especular = 0;
    float TU = 0, TV = 0;
    float TU2 = 0, TV2 = 0;
};
static_assert(sizeof(VerticeLuz2) == 48, "the two-texture vertex is read by the device as 48 packed bytes");

constexpr uint32_t TamVertice = 40;
constexpr uint32_t TamVertice2 = 48;

// Specular colour every writer below stores; the light set-up makes it 0x505050, 0 before that.
extern uint32_t ColorEspecular;
// Scratch of the terrain builders, sized once at start-up (one tile of at most 6 x 80 x 80
// vertices) and by the river and road builders; written without growth.
extern std::vector<VerticeLuz> VerticesRejilla;
extern std::vector<VerticeLuz> VerticesRio;
extern std::vector<VerticeLuz> VerticesCarretera;
constexpr int32_t kVerticesRejillaUpper = 38400;

// Appends one vertex: count grows by one and vertices holds exactly count elements afterwards.
// Note the argument order (position, diffuse, normal, uv) differs from the field order.
void Add_Vertice(int32_t& count, std::vector<VerticeLuz>& vertices, float x, float y, float z, uint32_t diffuse,
                 float nx, float ny, float nz, float tu, float tv);
void Add_Vertice2(int32_t& count, std::vector<VerticeLuz2>& vertices, float x, float y, float z, uint32_t diffuse,
                  const Vector3& normal, float tu, float tv, float tu2, float tv2);
// Store element count of the preset scratch arrays and advance count; the caller has made sure
// the element exists.
void Pone_Vertice_Grid(int32_t& count, float x, float y, float z, uint32_t diffuse, const Vector3& normal, float tu,
                       float tv);
void Pone_Vertice_Rio(int32_t& count, float x, float y, float z, uint32_t diffuse, const Vector3& normal, float tu,
                      float tv);
void Pone_Vertice_Carretera(int32_t& count, float x, float y, float z, uint32_t diffuse, const Vector3& normal,
                            float tu, float tv);

void reset_vertices_globals();

}  // namespace vant
