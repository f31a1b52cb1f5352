// The computer glider pilot. Its whole state lives in the glider's record; PuntoTarea doubles as
// its state: 1 and above racing to that route point, 0 free flight, -1 final glide, -2 to -9 the
// landing circuit, -11 following the own glider, -12 going home.
#include "flight/pilot_internal.h"

namespace vant {
using namespace flight;

namespace {

struct Pass {
    int16_t index = 0;
    int16_t decide_only = 0;
    Glider* g = nullptr;
    const AircraftDef* t = nullptr;
    float h = 0;   // height above ground
};

void steer(const Pass& p, float x, float y, float z) {
    if (p.decide_only == 0) Pilota_Viraje(p.index, x, y, z);
}
void steer_to_target(const Pass& p) { steer(p, p.g->Objetivo.x, p.g->Objetivo.y, p.g->Objetivo.z); }
void centre(const Pass& p) {
    if (p.decide_only == 0) Pilota_Centrado(p.index);
}

float distance_to_target(Glider& g) {
    g.DistanciaObjetivo = horizontal_distance_to(g, g.Objetivo.x, g.Objetivo.z);
    return g.DistanciaObjetivo;
}

// Route point k of the glider's own route (0 is its take-off); in the negative states there is
// none, and the target stays.
void aim_at_route_point(Glider& g, int32_t k) {
    if (k < 0) return;
    store(g.Objetivo, route_point(g, k));
}

void flaps_and_gear(const Pass& p) {
    Glider& g = *p.g;
    if (p.h < 15 && g.Remolcador == 0) {
        if (g.EnTierra == 0 && p.t->Flaps != 0) g.Flaps = 1;
    } else if (p.h > 20) {
        if (g.PuntoTarea >= 0 && p.t->TrenRetractil != 0) g.MovimientoTren = -1;
    } else {
        g.Flaps = 0;
    }
}

// Another glider will come close: ease to a slow speed and bank away to the left.
void avoid_proximity(const Pass& p) {
    Glider& g = *p.g;
    const float dt = DeltaT, v = g.VelocidadAire, glide = p.t->FinezaMaxima;
    const float slow = p.t->VelMinima + glide / 6;
    g.VelocidadObjetivo = (g.VelocidadObjetivo + dt * slow) / (1 + dt);
    const float s = (0.05f * v + dt * g.VelocidadObjetivo) / (0.05f + dt);
    g.Profundidad = (0.5f * g.Profundidad - dt * (g.VelocidadObjetivo / (20 * glide) + g.EjeFrontal.y)) / (0.5f + dt);
    g.Profundidad = clampf(g.Profundidad, -0.2f, 0.2f);
    g.Alerones = -0.2f;
    g.VelocidadCompensada = (1 - g.Profundidad / 2) * s;
}

void follow_own_glider(const Pass& p) {
    Glider& g = *p.g;
    const Glider& own = Gliders[1];
    if (p.h < 200) {
        g.PuntoTarea = -2;
        return;
    }
    if (g.Posicion.y > own.Posicion.y || own.EnTermica == 0) {
        g.ObjetivoFijado = kTrue;
        g.Objetivo = {own.Posicion.x - 20 * own.EjeFrontal.x, own.Posicion.y, own.Posicion.z - 20 * own.EjeFrontal.z};
        steer_to_target(p);
    } else {
        g.CeldaTermica = own.CeldaTermica;
        g.ObjetivoFijado = kFalse;
        centre(p);
    }
}

void go_home(const Pass& p) {
    Glider& g = *p.g;
    g.ObjetivoTermica = kFalse;
    if (g.Base >= 0 && g.Base < NumBases && Bases.contains(g.Base)) {
        const Vector3& b = Bases[g.Base].position;
        g.Objetivo = {b.x, b.y + 20, b.z};
    }
    steer_to_target(p);
}

// The thermal search of states 1 and above before the first turnpoint: upwind of the glider by
// 500 s of wind, within 500 m; low down with nothing found the glider goes to land.
void search_before_first_turnpoint(const Pass& p) {
    Glider& g = *p.g;
    g.ObjetivoTermica = Busca_Termica_Limite(p.index, g.Posicion.x - VientoX * 500, g.Posicion.y,
                                             g.Posicion.z - VientoZ * 500, g.Objetivo.x, g.Objetivo.z)
                            ? kTrue
                            : kFalse;
    if (g.ObjetivoTermica == 0 && p.h < 300) g.PuntoTarea = -2;
}

void cruise(const Pass& p) {
    Glider& g = *p.g;
    const int16_t k = g.PuntoTarea;
    const float h = p.h;
    const float distance = distance_to_target(g);
    if (h < 300 && k == 1) {
        thermal_for_glider(p.index);
        g.TiempoCrucero = 0;
        steer_to_target(p);
    } else if (g.EnTermica != 0) {
        if (h > 600) g.TiempoCrucero -= DeltaT;
        g.ObjetivoFijado = kFalse;
        centre(p);
    } else if (distance > g.DistanciaPunto && g.DistanciaPunto < 4000) {
        // The turnpoint is nearer than the target: go for the turnpoint.
        if (k > 0 && h > 500) {
            aim_at_route_point(g, k);
            g.TiempoCrucero = 20;
            g.ObjetivoFijado = g.NuevoTramo = kTrue;
        }
        g.Objetivo.y = g.Posicion.y;
        steer_to_target(p);
    } else if (distance < 150) {
        if (h > 0.75f * TechoTermica && g.Variometro < 2) {
            g.TiempoCrucero = std::max((h - 500) / 3, 150.0f);
            aim_at_route_point(g, k);
            g.ObjetivoFijado = g.NuevoTramo = kTrue;
        } else if (AzarPaso > 0.9f) {
            search_thermal(p.index, 0, 0);
            if (g.ObjetivoTermica == 0 && k >= 0) {
                const V3 r = route_point(g, k);
                g.Objetivo.x = r.x;
                g.Objetivo.z = r.z;
            }
            g.TiempoCrucero = 20;
        }
        g.Objetivo.y = g.Posicion.y;
        steer_to_target(p);
    } else {
        // A descending cruise: the speed rule flies faster for the height to spare.
        g.Objetivo.y = g.Posicion.y - h / 2;
        steer_to_target(p);
    }
}

void final_glide(const Pass& p) {
    Glider& g = *p.g;
    g.EnTermica = kFalse;
    if (g.TareaTerminada != 0) g.PuntoTarea = -2;
    if (Ruta.contains(g.NumPuntos)) {
        const Tipo_Punto& r = Ruta[g.NumPuntos];
        g.Objetivo = {r.x, r.y + 200, r.z};
    }
    steer_to_target(p);
}

void free_flight(const Pass& p) {
    Glider& g = *p.g;
    if (g.ObjetivoTermica == 0 || p.h < 300) thermal_for_glider(p.index);
    if (g.ObjetivoTermica == 0) {
        int16_t i = 0, j = 0;
        float x = 0, z = 0, strength = 0;
        Termica_Cercana(p.index, i, j, x, z, strength);
        g.CeldaTermica = {i, j};
        if (i > 0) {
            g.ObjetivoTermica = kTrue;
            g.Objetivo.x = x;
            g.Objetivo.z = z;
        }
    }
    if (g.NumPuntos > 0) g.PuntoTarea = 1;
    const Glider& own = Gliders[1];
    const float to_own = length(vec(own.Posicion) - vec(g.Posicion));
    if (g.Posicion.y < own.Posicion.y && to_own < 500) steer(p, own.Posicion.x, own.Posicion.y, own.Posicion.z);
    else steer_to_target(p);
}

void before_first_turnpoint(const Pass& p) {
    Glider& g = *p.g;
    if (g.ObjetivoTermica == 0) {
        search_before_first_turnpoint(p);
    } else {
        g.Objetivo.y = g.Posicion.y;
        if (AzarPaso > 0.99f && g.DistanciaObjetivo - g.DistanciaPunto > 3000) search_before_first_turnpoint(p);
    }
    const float distance = distance_to_target(g);
    // High enough to leave for the first turnpoint, allowing for the climb still to come.
    if (distance / 30 + TechoTermica - 500 < p.h) {
        const float vc = p.t->VelCrucero;
        g.TiempoCrucero = vc > 0 ? g.DistanciaPunto / vc : 0.0f;
        g.ObjetivoTermica = kFalse;
        g.ObjetivoFijado = kTrue;
        if (Ruta.contains(1)) {
            g.Objetivo.x = Ruta[1].x;
            g.Objetivo.z = Ruta[1].z;
        }
        g.NuevoTramo = kTrue;
        steer_to_target(p);
        return;
    }
    g.ObjetivoFijado = kFalse;
    if (distance < 300 && g.ObjetivoTermica != 0) {
        g.EnTermica = kTrue;
        centre(p);
    } else {
        steer_to_target(p);
    }
}

void racing(const Pass& p) {
    Glider& g = *p.g;
    const int16_t k = g.PuntoTarea;
    const float h = p.h;
    if (h >= 200 && g.ObjetivoFijado == 0) {
        g.ObjetivoFijado = kTrue;
        return;
    }
    if (g.ObjetivoTermica == 0) {
        const V3 r = route_point(g, k);
        g.Objetivo.x = r.x;
        g.Objetivo.z = r.z;
        search_thermal(p.index, g.Objetivo.x, g.Objetivo.z);
    } else if (AzarPaso > 0.99f && g.DistanciaObjetivo > g.DistanciaPunto + 3000) {
        thermal_for_glider(p.index);
    }
    const float distance = distance_to_target(g);
    if (distance < 300 && g.ObjetivoTermica != 0) {
        g.EnTermica = kTrue;
        if (g.CuentaTermicas > 0) --g.CuentaTermicas;
        g.ObjetivoFijado = kFalse;
        centre(p);
        return;
    }
    const float v = g.VelocidadAire;
    const float glide_need = -distance * g.Variometro / v;
    const float vc = p.t->VelCrucero;
    if (glide_need > h - 300) {
        thermal_for_glider(p.index);
        steer_to_target(p);
        g.TiempoCrucero = vc > 0 ? distance / vc : 0.0f;
        g.ObjetivoFijado = kTrue;
        return;
    }
    // Height enough: a thermal beyond the turnpoint is not worth the detour.
    if (distance > g.DistanciaPunto && h > 500) {
        g.ObjetivoTermica = kFalse;
        const V3 r = route_point(g, k);
        g.Objetivo = {r.x, g.Posicion.y, r.z};
        g.TiempoCrucero = 20;
        g.ObjetivoFijado = kTrue;
    }
    steer_to_target(p);
}

// Low down the nearest airfield becomes home; within gliding range the glider goes to land there.
// Out of range it flies on (the turn control looks for a field near the ground). The range counts
// the height over the airfield as well as over the ground below: over a valley below the field's
// level the glider reached for a field above its glide.
bool land_at_nearest_airfield(const Pass& p) {
    Glider& g = *p.g;
    g.Base = Base_Cercana(p.index);
    if (g.Base >= NumBases || !Bases.contains(g.Base)) return false;
    const Vector3& b = Bases[g.Base].position;
    const float height = std::min(p.h, g.Posicion.y - b.y);
    if (horizontal_distance_to(g, b.x, b.z) / p.t->FinezaMaxima < height) {
        g.PuntoTarea = -2;
        return true;
    }
    return false;
}

// A field to land in: low, with no airfield within reach, the glider picks the most level ground
// it reaches with height to spare for the approach, ahead or behind; with none level enough, the
// lowest ground it reaches, away from rising ground. It keeps the field it picked while it can
// still reach it (a nearer point ahead always looks higher reached, and chasing it led the glider
// away from every field, to land wherever it was), giving it up only for a level one when it is
// not level itself. High over the field it circles it, losing height; low down it flies out and
// turns back to it, and lands once it is headed for it within the glide of its height.
constexpr float kFieldHeight = 150;         // m above the ground: a field is picked from here down
constexpr float kFieldGlideShare = 0.5f;    // of the best glide, counted on the way to a field
constexpr float kFieldArrival = 50;         // m above the field at least, for the approach
constexpr float kFieldSide = 80;            // m: the field's level is read this far round its middle
constexpr float kLevelField = 0.05f;        // rise per metre: level enough to land on
constexpr float kLandingHeight = 60;        // m: from here down it turns to the field and lands
constexpr float kMustLand = 25;             // m: whatever lies ahead, it lands from here down
constexpr float kFarthestField = 1200;      // m
constexpr float kFieldCircle = 250;         // m: the radius of the circle flown over the field
constexpr float kLandingGlide = 8;          // m flown a metre of height on the landing glide
constexpr float kHeadedForField = 0.96f;    // cosine: within 16 degrees of the field's middle

struct Field {
    V3 p;
    float slope = 0, arrival = 0;
};

// The field's middle and the height it is reached at; its slope takes four more ground heights,
// read only where the slope can still count.
Field field_middle(const Pass& p, float x, float z) {
    Field f;
    f.p = {x, flight_ground_height(x, z), z};
    const float glide = std::max(kFieldGlideShare * p.t->FinezaMaxima, 1.0f);
    f.arrival = p.g->Posicion.y - f.p.y - horizontal_distance_to(*p.g, x, z) / glide;
    return f;
}

void read_slope(Field& f) {
    const float x = f.p.x, z = f.p.z;
    for (const auto& [dx, dz] : {std::pair{kFieldSide, 0.0f}, {-kFieldSide, 0.0f}, {0.0f, kFieldSide}, {0.0f, -kFieldSide}})
        f.slope = std::max(f.slope, std::fabs(flight_ground_height(x + dx, z + dz) - f.p.y) / kFieldSide);
}

Field field_at(const Pass& p, float x, float z) {
    Field f = field_middle(p, x, z);
    read_slope(f);
    return f;
}

bool level_field(const Field& f) { return f.slope < kLevelField && f.arrival > kFieldArrival; }

// Level fields first, the one reached highest among them; else the highest arrival anywhere.
bool better_field(const Field& a, const Field& b) {
    if (level_field(a) != level_field(b)) return level_field(a);
    return a.arrival > b.arrival;
}

Field pick_field(const Pass& p) {
    Glider& g = *p.g;
    // A target farther than the fields looked at is none.
    const bool picked = horizontal_distance_to(g, g.Objetivo.x, g.Objetivo.z) <= kFarthestField;
    Field best = field_at(p, picked ? g.Objetivo.x : g.Posicion.x, picked ? g.Objetivo.z : g.Posicion.z);
    if (!picked) best.arrival = -1e9f;
    const bool keep = picked && best.arrival > 0, kept_level = best.slope < kLevelField;
    // Every low glider asks this each step: a level field kept needs no look round, and beside a
    // kept one only a level field counts, which one reached too low never is, whatever its slope.
    if (keep && kept_level) return best;
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 8;
        for (const float d : {kFarthestField / 3, 2 * kFarthestField / 3, kFarthestField}) {
            Field f = field_middle(p, g.Posicion.x + d * std::sin(a), g.Posicion.z + d * std::cos(a));
            if (keep && !(f.arrival > kFieldArrival)) continue;
            read_slope(f);
            const bool better = keep ? level_field(f) && (!level_field(best) || f.arrival > best.arrival)
                                     : better_field(f, best) && (f.slope < best.slope - 0.01f || f.arrival > best.arrival + 20);
            if (better) best = f;
        }
    }
    return best;
}

void fly_to_field(const Pass& p) {
    Glider& g = *p.g;
    const Field field = pick_field(p);
    g.ObjetivoTermica = g.EnTermica = kFalse;
    g.TiempoCrucero = 0;
    g.Objetivo = {field.p.x, field.p.y, field.p.z};
    const V3 to_field = field.p - vec(g.Posicion);
    const float distance = std::hypot(to_field.x, to_field.z);
    const bool headed = distance > 0 && (to_field.x * g.EjeFrontal.x + to_field.z * g.EjeFrontal.z) > kHeadedForField * distance;
    if (p.h < kMustLand || (p.h < kLandingHeight && headed && distance < p.h * kLandingGlide + kFieldSide)) {
        g.PuntoTarea = -9;
        return;
    }
    if (p.h >= kLandingHeight && distance < 2 * kFieldCircle && distance > 0) {
        // Round the field: toward the point of the circle square across the line to its middle.
        steer(p, field.p.x + kFieldCircle * to_field.z / distance, field.p.y + p.h, field.p.z - kFieldCircle * to_field.x / distance);
        return;
    }
    if (p.h < kLandingHeight && !headed && distance < p.h * kLandingGlide) {
        // Too near to turn in: straight on, away from it, for room to turn back onto a straight
        // final; turning for its middle from here the glider only circles it on down.
        steer(p, g.Posicion.x + kFarthestField * g.EjeFrontal.x, field.p.y + p.h, g.Posicion.z + kFarthestField * g.EjeFrontal.z);
        return;
    }
    steer(p, field.p.x, field.p.y + p.h, field.p.z);
}

// States -1 and above, in their order of priority.
void soaring(const Pass& p) {
    Glider& g = *p.g;
    float escape_x = 0, escape_z = 0;
    // Low down, off a thermal and a ridge: an airfield within gliding range, else a field. A walk
    // along the contour out of sinking air is no way to stay up this low.
    const bool on_ridge = g.ModoBusqueda > 0 && p.h >= kLandingHeight;
    if (p.h < kFieldHeight && g.EnTermica == 0 && !on_ridge) {
        g.ModoBusqueda = 0;
        if (!land_at_nearest_airfield(p)) fly_to_field(p);
        return;
    }
    if (Evita_Terreno(p.index, escape_x, escape_z) != 0) {
        // Low down over rising ground the escape point lies straight ahead, into the slope; an
        // airfield within gliding range is the way out then.
        if (p.h < 200 && land_at_nearest_airfield(p)) return;
        thermal_for_glider(p.index);
        g.Objetivo = {escape_x, g.Posicion.y, escape_z};
        steer_to_target(p);
    } else if (g.ModoBusqueda != 0 && g.EnTermica == 0) {
        if (g.ModoBusqueda > 0) Pilota_Ladera(p.index, p.decide_only);
        else Pilota_Contorno(p.index, p.decide_only);
    } else if (g.TiempoCrucero > 0) {
        cruise(p);
    } else if (g.PuntoTarea == -1) {
        final_glide(p);
    } else if (g.EnTermica != 0) {
        g.ObjetivoFijado = kFalse;
        centre(p);
    } else if (p.h < 200 && land_at_nearest_airfield(p)) {
        // landing from the next pass on
    } else if (g.PuntoTarea == 0) {
        free_flight(p);
    } else if (g.PuntoTarea == 1) {
        before_first_turnpoint(p);
    } else {
        racing(p);
    }
}

}  // namespace

void Pilota_Glider(int16_t glider, int16_t decide_only) {
    Pass p;
    p.index = glider;
    p.decide_only = decide_only;
    p.g = &glider_at(glider);
    p.t = &type_of(*p.g);
    p.h = p.g->AlturaSuelo;
    Glider& g = *p.g;

    flaps_and_gear(p);
    if (g.ClaseMotor > 0 && g.EstadoMotor == 2) {
        fly_self_launch(glider);
        return;
    }
    if (g.ClaseMotor > 0 && g.EstadoMotor != 0) return;
    if (g.VelocidadAire < 1) return;
    if (g.Remolcador != 0) {
        fly_on_cable(glider);
        return;
    }
    if (g.Proximidad != 0 && p.h > 50) {
        avoid_proximity(p);
        return;
    }
    if (g.PuntoTarea == -11) follow_own_glider(p);
    else if (g.PuntoTarea == -12) go_home(p);
    else if (g.PuntoTarea <= -2) fly_landing_circuit(glider, decide_only);
    else soaring(p);
}

}  // namespace vant
