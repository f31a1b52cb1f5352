// The two trail tables, their starters and their ageing.
#include "flight/trails.h"

#include <cmath>

#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

// Keeps two kinds of particle trail, each slot of a source table paired with a row of particles. A
// starter claims a slot and staggers the particle ages; the per-slot ageing functions then give
// birth to particles whose age reaches zero, move those alive and send expired ones back to wait.
// A source's IndiceGlider is 0 for a free slot, positive for a trail that follows a glider,
// negative for one at a fixed point. A slot is freed once no particle keeps it alive, or at once
// when its glider is gone.
OneBasedTable<Tipo_FuenteEstela> FuentesEstela{"FuentesEstela"};
Table2D<Tipo_Estela> Estelas{"Estelas"};
OneBasedTable<Tipo_FuenteEstela> FuentesEstela2{"FuentesEstela2"};
Table2D<Tipo_Estela> Estelas2{"Estelas2"};

namespace {

constexpr float kLife1 = 10, kLife2 = 3;   // s a particle lives
constexpr float kTrailRun = 120;           // s a trail emits unless it is an exhaust
// Bits ORed into a glider's Danos, so both kinds can be flagged together.
constexpr int16_t kEventTrail1 = 0x01, kEventTrail2 = 0x04;

void store_xyz(Tipo_Estela& p, V3 v) {
    p.X = v.x;
    p.Y = v.y;
    p.Z = v.z;
}

// A type outside the table gives 0, which puts the particle at the glider's reference point.
float type_side(const OneBasedTable<float>& table, int16_t type) {
    return table.contains(type) ? table[type] : 0.0f;
}

// Where a glider's smoke leaves it: the model's centre above its reference point.
V3 model_centre(const Glider& g) {
    return vec(g.Posicion) + type_side(CentroVerticalModelo, g.Tipo) * vec(g.EjeVertical);
}

// Facts about the source worked out once per pass and shared by all particles of the slot.
struct Kind1Pass {
    int16_t glider = 0;
    bool exhaust = false;
    bool thin = false;
    bool stopping = false;
};

void give_birth1(const Tipo_FuenteEstela& src, const Kind1Pass& k, Tipo_Estela& p) {
    p.Azar = AzarPaso;
    if (k.glider > 0) {
        const Glider& g = Gliders[k.glider];
        if (k.exhaust) {
            const V3 l = vec(g.EjeFrontal);
            store_xyz(p, vec(g.Posicion) - type_side(EjeHelice, g.Tipo) * l);
            p.VX = -39 * l.x;
            p.VY = -39 * l.y;
            p.VZ = -39 * l.z;
            p.Escala = 0.008f;
            // Azar scales the growth in move_alive1: Gases 0 halves it, Gases 1 leaves it whole.
            p.Azar *= g.Gases / 2 + 0.5f;
        } else {
            store_xyz(p, model_centre(g));
            p.Escala = k.thin ? 0.001f : 0.01f;
        }
    } else {
        p.X = src.X;
        p.Y = src.Y;
        p.Z = src.Z;
        p.Escala = 0;
    }
}

// Ground and fixed smoke rises the faster the nearer it still is to where the trail started.
float rise_factor(const Tipo_Estela& p, const Tipo_FuenteEstela& src, bool fixed) {
    // At 60 m above the source f is 2: wind drift doubles and the climb rate halves. Both branches
    // below return a positive factor, because move_alive1 divides by it.
    const float f = (p.Y - src.Y) / 30;
    if (fixed) return f <= 0 ? 1.0f : f;
    return f < 1 ? 1.0f : f;
}

void move_alive1(const Tipo_FuenteEstela& src, const Kind1Pass& k, Tipo_Estela& p, float a) {
    const float t = DeltaT;
    if (k.exhaust) {
        // Wind takes hold gradually, by a tenth per second of age, so it acts in full only at the
        // end of the ten-second life.
        p.X += t * p.VX + VientoX * t * a / 10;
        p.Z += t * p.VZ + VientoZ * t * a / 10;
        p.Y += t * p.VY + 2 * t * std::sqrt(a);
        // The ejection speed decays with a time constant of one second; dividing by 1 + t cannot
        // reverse it, however long the pass.
        p.VX /= 1 + t;
        p.VY /= 1 + t;
        p.VZ /= 1 + t;
        p.Escala += t * 0.03f * p.Azar;
        return;
    }
    const bool fixed = k.glider <= 0;
    if (fixed || Gliders[k.glider].EnTierra != 0) {
        const float f = rise_factor(p, src, fixed);
        p.X += VientoX * t * f;
        p.Z += VientoZ * t * f;
        p.Y += t * std::sqrt(a) * 24 / f;
        p.Escala += t * 0.06f * p.Azar;
    } else {
        p.X += VientoX * t;
        p.Z += VientoZ * t;
        p.Y -= 2 * t;
        p.Escala += t * 0.03f * p.Azar;
    }
}

void give_birth2(const Tipo_FuenteEstela& src, int16_t glider, Tipo_Estela& p) {
    p.Azar = 1;
    if (glider > 0) {
        store_xyz(p, model_centre(Gliders[glider]));
        p.Escala = (1 - AzarPaso / 4) * 0.01f;
    } else {
        p.X = src.X;
        p.Y = src.Y;
        p.Z = src.Z;
        p.Escala = 0;
    }
}

void move_alive2(int16_t glider, Tipo_Estela& p, float a) {
    const float t = DeltaT;
    if (glider > 0 && Gliders[glider].EnTierra == 0) {
        const Glider& g = Gliders[glider];
        p.X += VientoX * t;
        p.Z += VientoZ * t;
        p.Y -= 2 * t;
        // The particle chases its glider.
        const V3 towards = normalize(vec(g.Posicion) - V3{p.X, p.Y, p.Z});
        // At nine tenths of the glider's airspeed the particle keeps heading for it but drops
        // behind. The return leaves Escala as it was at birth.
        store_xyz(p, V3{p.X, p.Y, p.Z} + 0.9f * g.VelocidadAire * t * towards);
        return;
    }
    p.X += VientoX * t / 5;
    p.Z += VientoZ * t / 5;
    p.Y += 4 * t * std::sqrt(a);
    p.Escala += glider > 0 ? 0.001f * t : 0.06f * t * p.Azar;
}

}  // namespace

// Starts or restarts a trail. For a glider the position arguments are overwritten with its own,
// and smoke is forced on if it has damage; the caller sees both changes. With no slot available
// nothing starts.
void start_kind1_trail(int16_t& glider, int16_t& smoke, float& x, float& y, float& z) {
    const int16_t g = glider;
    if (g == 0 || (g > 0 && !Gliders.contains(g))) return;
    if (g > 0) {
        const Glider& gl = Gliders[g];
        if (gl.Danos > 0) smoke = kTrue;
        x = gl.Posicion.x;
        y = gl.Posicion.y;
        z = gl.Posicion.z;
    }
    int16_t s = 1;
    while (s <= kTrails1 && FuentesEstela[s].IndiceGlider != g && FuentesEstela[s].IndiceGlider != 0) ++s;
    if (s > kTrails1) return;
    Tipo_FuenteEstela& src = FuentesEstela[s];
    if (src.IndiceGlider == 0) {
        src.IndiceGlider = g;
        // This makes Danos nonzero, so a later start for the same glider is forced to smoke and
        // its particles are no longer born thin.
        if (g > 0 && smoke != 0) Gliders[g].Danos |= kEventTrail1;
    }
    src.Parada = 0;
    src.Humo = smoke;
    src.X = x;
    src.Y = y;
    src.Z = z;
    src.Edad = 0;
    // The search stops at the first free slot, which may lie before the glider's old one. With
    // slot 1 free and slot 2 held by glider 7, a start for 7 takes slot 1 and slot 2 is released
    // here.
    for (int16_t later = static_cast<int16_t>(s + 1); later <= kTrails1; ++later)
        if (FuentesEstela[later].IndiceGlider == g) FuentesEstela[later].IndiceGlider = 0;
    for (int16_t n = 1; n <= kParticles1; ++n) {
        Tipo_Estela& p = Estelas(s, n);
        p.X = x;
        p.Y = y;
        p.Z = z;
        p.Escala = 0;
        p.Edad = 0.1f - 0.1f * (n - 1);   // born one every 0.1 s
    }
}

// Unlike the first kind, a trail already running for this index is left untouched. Index 0 never
// starts one, as it matches a free slot and returns.
void start_kind2_trail(int16_t& glider, float& x, float& y, float& z) {
    const int16_t g = glider;
    if (g > 0 && !Gliders.contains(g)) return;
    int16_t free_slot = 0;
    for (int16_t s = 1; s <= kTrails2; ++s) {
        if (FuentesEstela2[s].IndiceGlider == g) return;
        if (free_slot == 0 && FuentesEstela2[s].IndiceGlider == 0) free_slot = s;
    }
    if (free_slot == 0) return;
    Tipo_FuenteEstela& src = FuentesEstela2[free_slot];
    src.IndiceGlider = g;
    if (g < 0) {
        src.X = x;
        src.Y = y;
        src.Z = z;
    } else {
        Glider& gl = Gliders[g];
        gl.Danos |= kEventTrail2;
        src.X = gl.Posicion.x;
        src.Y = gl.Posicion.y;
        src.Z = gl.Posicion.z;
    }
    src.Edad = 0;
    // A negative age is the wait before birth: particle 3 starts at -1 and appears after one
    // second.
    for (int16_t n = 1; n <= kParticles2; ++n) Estelas2(free_slot, n).Edad = -0.5f * (n - 1);
}

void install_trail_services() {
    flight_core_services.anade_estela = start_kind1_trail;
    flight_core_services.anade_estela2 = start_kind2_trail;
}

void Borra_Estela(int16_t glider) { Borra_Estela1(glider); }

// Only stops births; particles in the air live out their time and Actualiza_Estelas then frees the
// slot.
void Borra_Estela1(int16_t glider) {
    for (Tipo_FuenteEstela& src : FuentesEstela)
        if (src.IndiceGlider == glider) src.Parada = kTrue;
}

// Frees the slot immediately, so its remaining particles are not aged any further.
void Borra_Estela2(int16_t glider) {
    for (Tipo_FuenteEstela& src : FuentesEstela2)
        if (src.IndiceGlider == glider) src.IndiceGlider = 0;
}

// Ages one slot by one pass. The slot is not tested for being free: index 0 would be handled like
// a fixed source.
void Actualiza_Estelas(int16_t slot) {
    Tipo_FuenteEstela& src = FuentesEstela[slot];
    Kind1Pass k;
    k.glider = src.IndiceGlider;
    if (k.glider > 0 && !Gliders.contains(k.glider)) {
        src.IndiceGlider = 0;
        return;
    }
    if (k.glider > 0) {
        const Glider& g = Gliders[k.glider];
        // Humo is set when the trail starts, so damage taken later does not by itself turn an
        // exhaust into smoke.
        k.exhaust = GliderTypes.contains(g.Tipo) && type_of(g).TipoMotor > 1 && src.Humo == 0;
        k.thin = g.ClaseMotor <= 1 && g.Danos == 0;
    }
    src.Edad += DeltaT;
    // An exhaust has no time limit and emits until Parada is set.
    k.stopping = src.Parada != 0 || (!k.exhaust && src.Edad > kTrailRun);
    bool living = false;
    for (int16_t n = 1; n <= kParticles1; ++n) {
        Tipo_Estela& p = Estelas(slot, n);
        const float a0 = p.Edad;
        const float a = a0 + DeltaT;
        p.Edad = a;
        if (a0 < 0) {
            // Holding the age at -1 keeps a waiting particle from ever being born while the trail
            // runs out.
            if (k.stopping) p.Edad = -1;
            else if (a >= 0) give_birth1(src, k, p);
            continue;
        }
        // The first particle alone does not keep a trail alive.
        if (n != 1) living = true;
        move_alive1(src, k, p, a);
        // An expired particle returns to waiting and is reborn at the source about 0.1 s later, so
        // the row is reused for as long as the trail emits.
        if (a > kLife1) p.Edad = -0.1f;
    }
    if (!living) src.IndiceGlider = 0;
}

void Actualiza_Estelas2(int16_t slot) {
    Tipo_FuenteEstela& src = FuentesEstela2[slot];
    const int16_t g = src.IndiceGlider;
    if (g > 0 && !Gliders.contains(g)) {
        src.IndiceGlider = 0;
        return;
    }
    if (g > 0) {
        src.X = Gliders[g].Posicion.x;
        src.Y = Gliders[g].Posicion.y;
        src.Z = Gliders[g].Posicion.z;
    }
    src.Edad += DeltaT;
    const bool stopping = src.Edad > kTrailRun;
    bool living = false;
    for (int16_t n = 1; n <= kParticles2; ++n) {
        Tipo_Estela& p = Estelas2(slot, n);
        const float a0 = p.Edad;
        const float a = a0 + DeltaT;
        p.Edad = a;
        if (a0 < 0) {
            if (a >= 0) {
                // The age climbs back to zero in a second and is put back again, so no birth
                // follows and the slot empties within about three seconds.
                if (stopping) p.Edad = -1;
                else give_birth2(src, g, p);
            }
            continue;
        }
        living = true;
        move_alive2(g, p, a);
        if (a > kLife2) p.Edad = -3.0f / 20;
    }
    if (!living) src.IndiceGlider = 0;
}

// Sizes the tables from index 1, as the loops above count; it must run before any trail is started
// or aged.
void reset_trails_globals() {
    FuentesEstela.redim(kTrails1);
    Estelas.redim(1, kTrails1, 1, kParticles1);
    FuentesEstela2.redim(kTrails2);
    Estelas2.redim(1, kTrails2, 1, kParticles2);
}

}  // namespace vant
