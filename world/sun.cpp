/*
 * Turns the hour and the latitude Lat0 into the sun state and submits the light presets. Pos_Sun
 * takes the direction first, then the azimuth, the light level and colours, the cloud shadow
 * throw, the sky and the glider shadows. set_colours reads sun_light_level, so the level must be
 * stored before it runs. The presets build on SolVector, so LuzSol follows a new hour once
 * Luz_Montana or Recupera_Luz runs again.
 */
#include "world/sun.h"

#include <cmath>

#include "flight/flight.h"
#include "platform/random/random.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "terrain/terrain.h"
#include "world/frame_values.h"
#include "world/sky.h"

namespace vant {

namespace {
constexpr float kPi = 3.14159265f;

ColorValue rgb(float r, float g, float b) { return {r, g, b, 1}; }

// The light level: full between 5:00 and 19:00, fading to 0.6 within about an hour outside.
float light_level(float t) {
    // At 20:00 the level is 1 - 1/3 = 0.67, and it meets the 0.6 floor at 20:12; in the morning
    // the floor holds until 4:12.
    if (std::fabs(t - 12) < 7) return 1;
    const float level = t > 12 ? 1 - (t - 19) / 3 : 1 - (5 - t) / 2;
    return std::max(level, 0.6f);
}

// After 19:00 the colours run back toward noon, so the night sky does not stay red.
float colour_hour(float t) {
    // 20:00 counts as 17.6 and 24:00 as 12; with mornings pinned to 12, the result stays within 12
    // to 19.
    if (t > 19) return 19 - (t - 19) * 7 / 5;
    if (t < 12) return 12;
    return t;
}

// The cross product is (sin a cos b, cos a sin b, cos a cos b) before y is signed. At noon and
// latitude 40, b is 50 degrees and the light travels along (0, -0.77, 0.64). Away from noon the
// length drops below 1, so Pos_Sun normalises the result.
Vector3 sun_direction(float t) {
    const float a = (t - 12) / 16 * kPi;
    const Vector3 p{-std::cos(a), 0, std::sin(a)};
    float b;
    if (Lat0 == 0) {
        b = 89;
        Lat0 = 1;
    } else if (Lat0 > 0) {
        b = 90 - Lat0;
    } else {
        b = -(Lat0 + 90);
    }
    b = b * kPi / 180;
    const Vector3 q{0, -std::cos(b), std::sin(b)};
    Vector3 s{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
    s.y = -s.y * (Lat0 > 0 ? 1.0f : -1.0f);
    return s;
}

void set_colours(float tc) {
    // Both sines peak at 12, giving 0.6; by 19 red has fallen to 0.27 but green and blue to 0.12,
    // which reddens the evening light.
    const float c1 = 0.6f * std::sin((tc - 4) / 16 * kPi);
    const float c0 = 0.6f * std::sin((tc - 2) / 20 * kPi);
    AmbienteBase = rgb(c0, c1, c1);
    ColorSol = color_argb(rgb(c0 * sun_light_level, c1 * sun_light_level, c1 * sun_light_level));
    if (tc > 12) {
        const float e = 0.6f * std::sin(tc / 24 * kPi);
        LuzHorizonte = rgb(1, e / 0.6f, e / 0.6f);
        ColorDiscoSol = color_argb(rgb(0.7f * std::sin((tc - 2) / 30 * kPi), e, e));
    } else {
        LuzHorizonte = rgb(1, 1, 1);
        ColorDiscoSol = color_argb(rgb(0.7f * std::sin(kPi / 3), 0.6f * sun_light_level, 0.6f));
    }
    const float l2 = sun_light_level * sun_light_level;
    LuzHorizonte = rgb(LuzHorizonte.r * l2, LuzHorizonte.g * l2, LuzHorizonte.b * l2);
    ColorHorizonte = color_argb(LuzHorizonte);
    LongitudSombra = std::fabs(tc - 12);
    const auto byte = [](float v) { return static_cast<uint32_t>(round_to_int32(v)) & 0xFF; };
    const float l = sun_light_level;
    ColorNiebla = 0xFF000000u | byte(175 * l) << 16 | byte(196 * l) << 8 | byte(211 * l);
}

void mark_shadow(int32_t glider) {
    if (glider > 0 && Gliders.contains(glider)) Gliders[glider].extra_vector_2.y = 0;
}

void submit_light_and_material() {
    gfx_device->set_light(0, LuzSol);
    gfx_device->set_material(MaterialEstandar);
}
}  // namespace

float AzimutSol = 0;
float sun_light_level = 1;
ColorValue AmbienteBase;
ColorValue LuzHorizonte{1, 1, 1, 1};
uint32_t ColorHorizonte = 0xFFFFFFFF;
uint32_t ColorDiscoSol = 0xFFFFFFFF;
uint32_t ColorNiebla = 0xFFAFC4D3;
float LongitudSombra = 0;

void Pos_Sun(float hour, float minute) {
    const float t = minute / 60 + hour;
    const Vector3 s = sun_direction(t);
    SolVector = {s.x, s.y, s.z};
    const float len = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    if (len > 0) SolVector = {s.x / len, s.y / len, s.z / len};
    const float hlen = std::sqrt(s.x * s.x + s.z * s.z);
    const float dx = hlen > 0 ? s.x / hlen : 0, dz = hlen > 0 ? s.z / hlen : 0;

    float alpha = Angulo_Vector(s.x, s.z);
    // Folding the angle to at most pi before adding half a turn keeps the heading back toward the
    // sun within (0, 2 pi].
    if (alpha > 3.1415927f) alpha -= 6.2831853f;
    AzimutSol = alpha + kPi;

    sun_light_level = light_level(t);
    set_colours(colour_hour(t));

    // The shadow of a cloud lands away from the sun by the cloud base times the sun's slope.
    const float h = std::sqrt(SolVector.z * SolVector.z + SolVector.x * SolVector.x);
    const float k = TechoTermica * h / SolVector.y;
    SombraSolX = dx * k;
    SombraSolZ = dz * k;

    if (gfx_device != nullptr) InitializeSky();

    mark_shadow(CursorSombras);
    mark_shadow(CameraGlider);
    // A draw that rounds to 0 marks nothing, and repeating a marked glider just writes the same
    // zero.
    mark_shadow(round_to_int32(picture_random() * NumGliders));
    mark_shadow(1);
}

void Luz_Montana() {
    LuzSol.diffuse = {10, 10, 10, 1};
    LuzSol.direction = {SolVector.x, -std::fabs(SolVector.y) * 0.2f / 2, SolVector.z};
    MaterialEstandar.diffuse = MaterialEstandar.ambient = {0.7f, 0.7f, 0.7f, 1};
    submit_light_and_material();
}

void Recupera_Luz() {
    LuzSol.diffuse = {1, 1, 1, 1};
    // SolVector.y turns positive before 4:00 and after 20:00; the negated magnitude keeps the
    // light pointing down.
    LuzSol.direction = {SolVector.x, -std::fabs(SolVector.y), SolVector.z};
    MaterialEstandar.diffuse = MaterialEstandar.ambient = {1, 1, 1, 1};
    submit_light_and_material();
}

// Leaves LuzSol.direction alone, so the light keeps the slope stored by whichever of the other two
// presets ran last.
void Recupera_Luz_Piloto() {
    LuzSol.diffuse = {3, 3, 3, 1};
    MaterialEstandar.diffuse = MaterialEstandar.ambient = {0.6f, 0.6f, 0.6f, 1};
    submit_light_and_material();
}

// Lat0, SolVector, the shadow throw, the light and the material keep their values.
void reset_sun_globals() {
    AzimutSol = 0;
    sun_light_level = 1;
    AmbienteBase = {};
    LuzHorizonte = {1, 1, 1, 1};
    ColorHorizonte = ColorDiscoSol = 0xFFFFFFFF;
    ColorNiebla = 0xFFAFC4D3;
    LongitudSombra = 0;
}

}  // namespace vant
