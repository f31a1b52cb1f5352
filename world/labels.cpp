/*
 * Puts names over the view for references, gliders, airfields and route points. Pone_Labels picks
 * what to show, place_label projects the point to the screen or pins it to a border, and
 * Pone_One_Label or Pone_GeographicalReference decides from that whether to draw. Positions are
 * measured from glider 1, so nothing is drawn without it; AnguloVision and CamaraDir must be set
 * first.
 */
#include "world/labels.h"

#include <algorithm>
#include <cmath>

#include "flight/flight.h"
#include "platform/gfx/image.h"
#include "records/records.h"
#include "world/frame_values.h"

namespace vant {

int16_t BaseObjetivo = 0;
int16_t EtiquetaForzada = 0;
float AnguloVision = 0;
std::unique_ptr<Font> FuenteEtiquetas, FuenteReferencias;

namespace {

// Each reads at 4.5:1 or better on its band (text_backing) over any sky or ground.
constexpr uint32_t kReferenceColour = 0xFF40A040, kPlayerColour = 0xFF8080FF, kComputerColour = 0xFFFF6060;

struct V {
    float x, y, z;
};
V vec(const Vector3& a) { return {a.x, a.y, a.z}; }
V sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V scale(V a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V normalize(V a) {
    const float l = std::sqrt(dot(a, a));
    return l > 0 ? scale(a, 1 / l) : a;
}

void draw(Font* font, const std::string& text, const LabelPlace& at, uint32_t colour) {
    if (!font) return;
    // On the band the HUD's lines stand on: a label is read over sky, cloud and ground alike.
    font->draw_text(text, static_cast<int>(std::nearbyint(at.x)), static_cast<int>(std::nearbyint(at.y)), colour, 0,
                    text_backing(colour));
}

// A line's height with the band under it.
int drawn_height(const Font* font) { return font ? font->line_height() + font->backing_margin() : 0; }

}  // namespace

// Splits the offset from glider 1 into a part along the view and a part across it, and divides the
// second by depth. With AnguloVision 1, a point 1000 m ahead and 100 m to the right lands 100 *
// 410 / 1000 = 41 pixels right of centre on a 640-wide screen.
LabelPlace place_label(const Vector3& p, const Vector3& up, int text_width, int text_height) {
    LabelPlace at;
    if (!Gliders.contains(1)) return at.shown = false, at;
    const float w = static_cast<float>(AnchoPantalla), h = static_cast<float>(AltoPantalla);
    const V f = vec(CamaraDir), v = sub(vec(p), vec(Gliders[1].Posicion));
    const float along = dot(v, f);
    const float depth = along * AnguloVision / 410;
    // Zero when the point is square to the side or AnguloVision is 0; stopping here avoids
    // dividing by it.
    if (depth == 0) return at.shown = false, at;
    const V q = scale(sub(v, scale(f, along)), 1 / depth);
    const V r = normalize(cross(f, vec(up)));
    float sx = dot(q, r) * w / 640;
    float sy = -dot(q, cross(f, r)) * h / 480;
    if (depth < 0) {
        // Behind the viewer: pushed far out along the offset as projected, so the border pins it.
        const float m = std::sqrt(sx * sx + sy * sy) / 100000;
        if (m != 0) sx /= m, sy /= m;
    }
    at.x = w / 2 - sx;
    at.y = h / 2 - sy;
    // A line pinned on the right starts its full width before the edge, so that it can be read
    // whole; clamped tells the callers it was moved.
    if (at.x > 0.98f * w) at.x = w - static_cast<float>(text_width), at.clamped = true;
    else if (at.x < 0.01f * w) at.x = 0.01f * w, at.clamped = true;
    // Pinned to the bottom, the whole line stays on the screen.
    const float lowest = std::min(0.98f * h, h - static_cast<float>(text_height));
    if (at.y > lowest) at.y = lowest, at.clamped = true;
    else if (at.y < 0.01f * h) at.y = 0.01f * h, at.clamped = true;
    return at;
}

void Pone_One_Label(int16_t flag, const Vector3& p, const Vector3& up, const std::string& text) {
    Font* font = FuenteEtiquetas.get();
    const LabelPlace at = place_label(p, up, font ? font->text_width(text) : 0, drawn_height(font));
    if (!at.shown) return;
    // With labels off, a target in view gets no text; its label shows only once pinned to the
    // border, or when EtiquetaForzada is set.
    if (VerEtiquetas != 0 || at.clamped || EtiquetaForzada != 0)
        draw(font, text, at, flag == 0 ? kPlayerColour : kComputerColour);
}

void Pone_GeographicalReference(const Vector3& p, const Vector3& up, const std::string& name) {
    if (!Gliders.contains(1)) return;
    const float d = std::sqrt(dot(sub(vec(p), vec(Gliders[1].Posicion)), sub(vec(p), vec(Gliders[1].Posicion))));
    // High places are named from further away: one at height 0 up to 30 km, one at 3500 m up to 60
    // km.
    if (d > 30000 * (1 + p.y / 3500)) return;
    Vector3 raised = p;
    // A fortieth of the distance keeps the name at about the same angle above the place: 500 m up
    // at 20 km.
    raised.y += d / 40;
    Font* font = FuenteReferencias.get();
    const LabelPlace at = place_label(raised, up, font ? font->text_width(name) : 0, drawn_height(font));
    if (at.shown && !at.clamped && EtiquetaForzada == 0) draw(font, name, at, kReferenceColour);
}

// Shows one kind of label at a time, the first that applies: references, all gliders, the target
// glider, the target airfield, the route point.
void Pone_Labels() {
    if (!Gliders.contains(1)) return;
    const int16_t gliders = NumGliders;
    const Matrix4& own = Gliders[1].MatrizMundo;
    const Vector3 up{own.m[4], own.m[5], own.m[6]};
    if (VerReferencias != 0) {
        for (int32_t i = 0; i < NumReferencias && Referencias.contains(i); ++i) {
            const GeoReference& r = Referencias[i];
            Pone_GeographicalReference({r.x, r.y, r.z}, up, r.name);
        }
    } else if (VerEtiquetas != 0) {
        for (int i = 2; i <= gliders && Gliders.contains(i); ++i) {
            const Glider& g = Gliders[i];
            if (g.DistanciaCamara > 200 && g.DistanciaCamara < 20000)
                Pone_One_Label(g.PorOrdenador, g.Posicion, up, g.PorOrdenador == 0 ? g.Piloto : g.Planeador);
        }
    } else if (GliderObjetivo >= 1) {
        if (!Gliders.contains(GliderObjetivo)) return;
        const Glider& g = Gliders[GliderObjetivo];
        // A target number past NumGliders is a bird, named by Piloto whatever its PorOrdenador.
        const bool bird = GliderObjetivo > gliders;
        Pone_One_Label(g.PorOrdenador, g.Posicion, up, g.PorOrdenador == 0 || bird ? g.Piloto : g.Planeador);
    } else if (BaseObjetivo >= 1) {
        if (!Bases.contains(BaseObjetivo - 1)) return;
        Pone_One_Label(-1, Bases[BaseObjetivo - 1].position, up, Bases[BaseObjetivo - 1].name);
    } else if (PuntoMostrado > 0) {
        // PuntoMostrado counts from 1 but the name from 0: a value of 3 shows Wp-2.
        const int k = PuntoMostrado - 1;
        if (k >= static_cast<int>(Gliders[1].PuntosRuta.size())) return;
        Pone_One_Label(-1, Gliders[1].PuntosRuta[static_cast<size_t>(k)], up, "Wp-" + std::to_string(k));
    }
}

void reset_labels_globals() {
    BaseObjetivo = 0;
    EtiquetaForzada = 0;
    AnguloVision = 0;
    FuenteEtiquetas.reset();
    FuenteReferencias.reset();
}

}  // namespace vant
