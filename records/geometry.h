#pragma once
// Small vector types shared by the records, and the heading, bearing and crossing arithmetic of
// the flight core, the computer pilots and the task logic. Headings are radians in [0, 2 pi)
// measured from +z (north) toward +x (east); bearings are degrees in (0, 360] with north 360.
#include <array>
#include <cstdint>

#include "platform/gfx/gfx_math.h"   // ColorValue, the drawing layer's colour

namespace vant {

// Three 32-bit floats: a position in world metres (x east, y up, z north) or a direction.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
    static void members(auto& self, auto&& field) { field(self.x); field(self.y); field(self.z); }
};

// A 4 x 4 matrix of 32-bit floats, row after row (m[row * 4 + column]).
struct Matrix4 {
    std::array<float, 16> m{};
    bool operator==(const Matrix4&) const = default;
    static void members(auto& self, auto&& field) { field(self.m); }
};

// Where segment A meets the line through segment B: the point and the parameter t along A
// (0 at A's start, 1 at its end). t = -1 with x = z = 0 means no crossing.
struct SegmentCrossing {
    float x = 0, z = 0, t = -1;
    bool operator==(const SegmentCrossing&) const = default;
};

// Heading of the horizontal direction (x, z). Along the x axis (z = 0) the heading is pi/2 for
// x > 0 and 3 pi/2 otherwise, the zero vector included.
float Angulo_Vector(float x, float z);
// The same with a along +x and b along +z, except that the zero vector gives 0.
float Angulo_Componentes(float a, float b);
// Glider's heading minus the heading from the glider to (px, pz), in [0, 2 pi): 0 dead ahead,
// growing as the point lies further to the left.
float Angulo_Glider_Punto(int16_t glider, float px, float pz);
// Bearing in degrees from point 1 to point 2, (0, 360]: north is 360, never 0; coincident
// points give 90.
float Rumbo(float x1, float z1, float x2, float z2);
// b - a in degrees after bringing both into [0, 360]; no wrap to +-180 (350 to 10 is -340).
float Diferencia_Angulo(float a, float b);
// Crossing of segment A (x1, z1)-(x2, z2) with segment B (x3, z3)-(x4, z4). Only B is bounded
// (with a margin of 0.001 of its length); each caller judges t itself.
SegmentCrossing Corta_Segmentos(float x1, float z1, float x2, float z2, float x3, float z3, float x4,
                                float z4);
// View angles (radians) toward target as seen from the own glider (element 1 of Gliders): yaw
// positive to the right, pitch negative for a target above. yaw keeps its value when the target
// lies exactly abeam.
void Rota_Vector(float& yaw, float& pitch, const Vector3& target);

// The drawing layer's colour value, in argument order.
ColorValue Color4(float red, float green, float blue, float alpha);
Vector3 Crea_Vector(float x, float y, float z);

}  // namespace vant
