/*
 * Registers bird types and birds in the same tables as the players' aircraft, so bird type t sits
 * at NumTipos + t and bird n at NumGliders + n. Start-up therefore needs both counts and glider
 * 1's position beforehand. Each draw picks a wing angle from the clock, the bird's distance to its
 * target and its type, then walks the type's part rows and the vertex buffer side by side.
 */
#include "world/birds.h"

#include <cmath>
#include <limits>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/device.h"
#include "platform/gfx/gfx_math.h"
#include "platform/random/random.h"
#include "records/records.h"

namespace vant {


namespace {

constexpr int16_t kBody = 9, kHead = 1, kWings = 20;
constexpr float kSoaringRadius = 300;   // m from the thermal's centre
constexpr float kHeadDetail = 100;      // m: the head's side sections only nearer than this

// Keeps the rotation and drops the translation, so that Render_Bird can place the bird at the
// position it is given.
Matrix orientation_of(const Glider& b) {
    Matrix m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = b.MatrizMundo.m[i];
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0;
    m.m[3][3] = 1;
    return m;
}

void set_world(const Matrix& m) { gfx_device->set_transform(TransformState::World, m); }

void draw_strip(uint32_t v, uint32_t n) { gfx_device->draw_primitive(PrimitiveType::TriangleStrip, v, n); }
void draw_fan(uint32_t v, uint32_t n) { gfx_device->draw_primitive(PrimitiveType::TriangleFan, v, n); }

// Wing angle of this frame; 0 (and beat false) when the bird glides.
float wing_angle(Glider& b, const BirdType& a, float phase, bool& beat) {
    beat = false;
    if (b.EnTermica != 0) {
        // Leaving the radius ends the soaring, but the wings stay still for this frame and can
        // beat from the next one.
        if (b.DistanciaObjetivo > kSoaringRadius) b.EnTermica = 0;
        return 0;
    }
    if (b.DistanciaObjetivo < kSoaringRadius && a.flag1 != 0) b.EnTermica = -1;   // the records' 16-bit true
    // value2 sets how much of the slow sine cycle is spent beating: 0 gives -1 and no beat, 50
    // gives 0 and beating half the time, 100 gives 1 and beating almost throughout.
    const float share = a.value2 / 50 - 1;
    if (share <= -1) return 0;
    const float now = static_cast<float>(NowMs);
    const float w = std::sin(now / 2000) + share;
    if (w <= 0) return 0;
    beat = true;
    // Halving the sine keeps the angle within 0.5 rad either way; phase keeps birds from beating
    // in step.
    return std::sin(a.value1 * now / 150 + phase) / 2;
}

}  // namespace

bool Inicia_Birds() {
    NumAves = 0;
    // Sized for all bird types before the loop, so the reference taken to each entry inside it is
    // not disturbed by growth here.
    GliderTypes.redim_preserve(NumTipos + NumBirdTypes);
    for (int t = 1; t <= NumBirdTypes; ++t) {
        const int16_t g = static_cast<int16_t>(NumTipos + t);
        const BirdType bird = BirdTypes[t];
        AircraftDef& type = GliderTypes[g];
        type.Nombre = bird.model;
        type.Modelo = bird.model + ".mod";
        type.Masa = 320;
        type.Superficie = 12;
        if (!InitializeBirdModel(g)) return false;
        Define_Prestaciones_Ave(g);
        for (int16_t n = 0; n < bird.count; ++n) {
            // The birds follow the players in the 16-bit index; a roster at its edge leaves them none.
            if (NumGliders + NumAves >= std::numeric_limits<int16_t>::max()) break;
            ++NumAves;
            const int16_t k = static_cast<int16_t>(NumGliders + NumAves);
            Gliders.redim_preserve(k);
            // Taken after the table has grown, since growing may move the entries.
            Glider& b = Gliders[k];
            b.Slot = k;
            b.Tipo = g;
            b.Planeador = GliderTypes[g].Modelo;
            b.NumRemolcador = NumAves;
            b.Piloto = bird.model;
            Inicia_Glider(k);
            b.VelocidadCompensada = GliderTypes[g].VelReferencia;
            const float r1 = Rnd(), r2 = Rnd();
            b.Posicion.x = Gliders[1].Posicion.x + 5000 * r1;
            b.Posicion.z = Gliders[1].Posicion.z + 5000 * r2;
            const float r3 = Rnd(), r4 = Rnd();
            b.DesvioCentrado = {200 * r3, 200 * r4};
            b.CotaSuelo = flight_ground_height(b.Posicion.x, b.Posicion.z, b.NormalSuelo);
            b.AlturaSuelo = b.Posicion.y - b.CotaSuelo;
            if (NumPuntosRuta > 0) Punto_Ruta_Actual(k);
            b.PuntoTarea = 1;
            // Starts beyond any detail range, so the head's sides are skipped until a real
            // distance is stored.
            b.DistanciaCamara = 1E+21f;
            Termica_Glider(k);
        }
    }
    return true;
}

void Render_Bird(int16_t k, float x, float y, float z, float phase) {
    if (!gfx_device || !Gliders.contains(k)) return;
    Glider& b = Gliders[k];
    const int16_t t = b.Tipo;
    if (!BirdTypes.contains(t - NumTipos)) return;
    const BirdType& a = BirdTypes[t - NumTipos];

    bool beat = false;
    const float f = wing_angle(b, a, phase, beat);

    const Matrix g = orientation_of(b);
    // The body moves against the wings: at f = 0.5 it sits 0.0125 lower.
    const Matrix translation =
        matrix_translation(x - OrigenRender.x, y - f / 40 - OrigenRender.y, z - OrigenRender.z);
    const Matrix w = matrix_multiply(g, translation);
    set_world(w);

    // First vertex of the next strip or fan. It must advance past pieces that are not drawn too,
    // or the later parts would start at the wrong vertex.
    uint32_t v = 0;
    for (int32_t row = 1; PartesModelo.contains(t, row); ++row) {
        const PartRow& part = PartesModelo(t, row);
        const int n = part.sections;
        if (n < 1) break;
        if (part.code == kBody || part.code == kHead) {
            if (part.code == kHead && a.flag2 == 0) {
                const Vec3 up{b.MatrizMundo.m[4], b.MatrizMundo.m[5], b.MatrizMundo.m[6]};
                set_world(matrix_multiply(matrix_rotation_axis(up, OscilLimitada), w));
            } else {
                set_world(w);
            }
            const bool sides = part.code == kBody || b.DistanciaCamara < kHeadDetail;
            // A strip of 32 triangles uses 34 vertices and a fan of 16 uses 18. With n = 5 the
            // part takes 3 x 34 + 2 x 18 = 138 vertices.
            for (int s = 2; s <= n - 1; ++s, v += 34)
                if (sides) draw_strip(v, 32);
            for (int c = 0; c < 2; ++c, v += 18) draw_fan(v, 16);
        } else if (part.code == kWings) {
            gfx_device->set_render_state(RenderState::AlphaBlendEnable, 1);
            gfx_device->set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
            if (!beat) {
                set_world(w);
                for (int s = 1; s <= n - 1; ++s, v += 16) draw_strip(v, 7);
            } else {
                // The wing rotation comes before the bird's orientation, so the wings swing about
                // the body's own x axis.
                const Matrix down = matrix_multiply(matrix_multiply(matrix_rotation_x(-f), g), translation);
                const Matrix up = matrix_multiply(matrix_multiply(matrix_rotation_x(f), g), translation);
                const struct {
                    const Matrix* world;
                    int strips;
                } groups[] = {{&w, 4}, {&down, 5}, {&up, 5}, {&down, 2}, {&up, 2}};
                // The groups follow the strips' order in the buffer. They add up to 18 strips, or
                // 288 vertices, as the gliding branch gives for n = 19.
                for (const auto& group : groups) {
                    set_world(*group.world);
                    for (int s = 0; s < group.strips; ++s, v += 16) draw_strip(v, 7);
                }
            }
            gfx_device->set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
            gfx_device->set_render_state(RenderState::AlphaBlendEnable, 0);
        }
    }
}

}  // namespace vant
