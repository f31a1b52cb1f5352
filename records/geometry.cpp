/*
 * Works out headings, angle differences, line crossings and the yaw and pitch from glider 1 to a
 * point. Headings count from +z towards +x. The Angulo functions and Rota_Vector work in radians,
 * while Rumbo and Diferencia_Angulo work in degrees, so their results cannot be mixed without
 * conversion. Angles are worked out in double and rounded to float on return.
 */
#include "records/geometry.h"

#include <cmath>

#include "records/glider_table.h"

namespace vant {

namespace {

// The turn constants the headings were always computed with; results are compared with them.
constexpr double kPi = 3.14159265;
constexpr double kTwoPi = 6.2831853;
constexpr double kHalfPi = 3.14159265 / 2;
constexpr double kThreeHalfPi = 9.42477795 / 2;
// The bearing alone was written with this coarser value.
constexpr double kBearingPi = 3.1416;

// Widened to double before multiplying, so the sum is not rounded to float at each step.
double dot(const Vector3& a, const Vector3& b) {
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

Vector3 scaled(const Vector3& v, double k) {
    return {static_cast<float>(v.x * k), static_cast<float>(v.y * k), static_cast<float>(v.z * k)};
}

Vector3 minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// u turned about the unit axis n by angle (right-handed in the rotation-about-axis matrix's sense).
Vector3 rotated_about(const Vector3& u, const Vector3& n, double angle) {
    // The cosine shrinks u, the cross product swings it sideways, and the last term gives back the
    // part along n. For u along n the cross product is zero and the cosines cancel, leaving u
    // unchanged.
    const double c = std::cos(angle), s = std::sin(angle);
    return plus(plus(scaled(u, c), scaled(cross(n, u), s)), scaled(n, dot(n, u) * (1 - c)));
}

// Brings an angle in degrees into [-360, 360] the way repeated whole turns would, without
// looping on huge values: 720 becomes 360, not 0.
double within_one_turn(double degrees) {
    if (degrees > 360) {
        const double r = std::fmod(degrees, 360.0);
        return r == 0 ? 360.0 : r;
    }
    if (degrees < -360) {
        const double r = std::fmod(degrees, 360.0);
        return r == 0 ? -360.0 : r;
    }
    return degrees;
}

}  // namespace

float Angulo_Vector(float x, float z) {
    // Avoids dividing by zero. The zero vector falls in with negative x and gives three quarters
    // of a turn.
    if (z == 0) return static_cast<float>(x > 0 ? kHalfPi : kThreeHalfPi);
    // atan covers only half a turn, so the signs pick the rest: (1, -1) gives -0.785 + 3.142 =
    // 2.356, and (-1, 1) gives -0.785 + 6.283 = 5.498.
    const double h = std::atan(static_cast<double>(x) / z);
    if (z < 0) return static_cast<float>(h + kPi);
    if (x < 0) return static_cast<float>(h + kTwoPi);
    return static_cast<float>(h);
}

// The same quadrants as Angulo_Vector, except that two zero components give 0 here.
float Angulo_Componentes(float a, float b) {
    if (b == 0) {
        if (a > 0) return static_cast<float>(kHalfPi);
        if (a < 0) return static_cast<float>(kThreeHalfPi);
        return 0;
    }
    const double h = std::atan(static_cast<double>(a) / b);
    if (b < 0) return static_cast<float>(h + kPi);
    if (a < 0) return static_cast<float>(h + kTwoPi);
    return static_cast<float>(h);
}

// The glider's RumboEje less the heading to the point: 0.5 less 1.0 gives -0.5, returned as 5.783.
// Only one turn is ever added, so the result lies within a turn only if RumboEje does.
float Angulo_Glider_Punto(int16_t glider, float px, float pz) {
    const Glider& g = Gliders[glider];
    double dx = static_cast<double>(px) - g.Posicion.x;
    double dz = static_cast<double>(pz) - g.Posicion.z;
    const double length = std::sqrt(dx * dx + dz * dz);
    // A point at the glider's own position is left as (0, 0), which avoids dividing by zero;
    // Angulo_Vector then supplies the heading.
    if (length > 0) { dx /= length; dz /= length; }
    const double h = Angulo_Vector(static_cast<float>(dx), static_cast<float>(dz));
    double r = g.RumboEje - h;
    if (r < 0) r += kTwoPi;
    return static_cast<float>(r);
}

float Rumbo(float x1, float z1, float x2, float z2) {
    double a;
    if (x2 == x1) {
        // Handles the vertical line, which has no slope to divide out. Two equal points take angle
        // 0 and so come out as bearing 90.
        a = z2 > z1 ? 90 : (z2 < z1 ? 270 : 0);
    } else {
        a = std::atan((static_cast<double>(z2) - z1) / (static_cast<double>(x2) - x1)) * 180 / kBearingPi;
        if (x2 < x1) a += 180;
        else if (z2 < z1) a += 360;
    }
    // Turns an angle counted from +x towards +z into a bearing counted from +z towards +x.
    // Straight along +z gives 450 - 90 = 360, not 0; along +x, 450 becomes 90.
    double r = 450 - a;
    if (r > 360) r -= 360;
    return static_cast<float>(r);
}

// Gives b less a with both first brought into 0 to 360. The shorter way round is not chosen: from
// 350 to 10 the result is -340, not 20.
float Diferencia_Angulo(float a, float b) {
    double da = within_one_turn(a);
    double db = within_one_turn(b);
    if (da < 0) da += 360;
    if (db < 0) db += 360;
    return static_cast<float>(db - da);
}

SegmentCrossing Corta_Segmentos(float x1, float z1, float x2, float z2, float x3, float z3, float x4,
                                float z4) {
    const double d = (static_cast<double>(z2) - z1) * (static_cast<double>(x4) - x3) -
                     (static_cast<double>(z4) - z3) * (static_cast<double>(x2) - x1);
    // Zero when the lines are parallel or either segment has no length; both divisions below rely
    // on this test.
    if (d == 0) return {};
    // t is the place along the first segment, 0 at point 1 and 1 at point 2. It is returned
    // without a limit, so the crossing may lie beyond that segment's ends. From (0, 0)-(10, 0) and
    // (5, -5)-(5, 5), d is -100 and t is 0.5.
    const double t = ((static_cast<double>(z4) - z3) * (static_cast<double>(x1) - x3) -
                      (static_cast<double>(z1) - z3) * (static_cast<double>(x4) - x3)) / d;
    const double cx = x1 + t * (static_cast<double>(x2) - x1);
    const double cz = z1 + t * (static_cast<double>(z2) - z1);
    // B is vertical in x exactly when the lines are not parallel and z4 differs from z3.
    const double s = (x4 == x3) ? (cz - z3) / (static_cast<double>(z4) - z3)
                                : (cx - x3) / (static_cast<double>(x4) - x3);
    // Only the second segment bounds the crossing, with a thousandth of its length allowed past
    // each end so that rounding does not lose a hit on an end point.
    if (s < -0.001 || s > 1.001) return {};
    return {static_cast<float>(cx), static_cast<float>(cz), static_cast<float>(t)};
}

void Rota_Vector(float& yaw, float& pitch, const Vector3& target) {
    const Glider& own = Gliders[1];
    const Vector3& up = own.EjeVertical;
    const Vector3 d = minus(target, own.Posicion);
    // Takes out the part along the up axis, so yaw is measured in the glider's own level plane,
    // not the world's.
    const Vector3 p = minus(d, scaled(up, dot(d, up)));
    const double f = dot(p, own.EjeFrontal);
    const double s = dot(p, own.EjeLateral);
    // Behind the glider half a turn is added on the side of s: f = -1 with s = 1 gives 2.356, with
    // s = -1 it gives -2.356.
    if (f > 0) yaw = static_cast<float>(std::atan(s / f));
    else if (f < 0) yaw = static_cast<float>(std::atan(s / f) + (s > 0 ? kPi : -kPi));

    // Yaw is taken out before pitch is measured, so this step needs the yaw found above. What
    // remains along the lateral axis is then dropped.
    const Vector3 turned = rotated_about(d, up, -static_cast<double>(yaw));
    const Vector3 q = minus(turned, scaled(own.EjeLateral, dot(turned, own.EjeLateral)));
    const double f2 = dot(q, own.EjeFrontal);
    const double u = dot(q, up);
    // A target above gives a negative pitch: u equal to f2 gives -0.785.
    if (f2 > 0) pitch = static_cast<float>(-std::atan(u / f2));
    // Straight above or below (only reached by rounding): look straight up or down.
    else pitch = static_cast<float>(u > 0 ? -kHalfPi : (u < 0 ? kHalfPi : 0.0));
}

ColorValue Color4(float red, float green, float blue, float alpha) { return {red, green, blue, alpha}; }

Vector3 Crea_Vector(float x, float y, float z) { return {x, y, z}; }

}  // namespace vant
