// The shot table and the firing of one shot.
#include "flight/shots.h"

#include <cmath>

#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

Table2D<Tipo_Disparo> Disparos{"Disparos"};
OneBasedTable<int16_t> Disparando{"Disparando"};
float RelojDisparoPropio = 0;
float RelojDisparoOtros = 0;

namespace {

constexpr float kMuzzleSpeed = 300;   // m/s added to the shooter's velocity
constexpr float kHearing = 200;       // m from the viewer within which shots sound

int16_t first_gun_kind(const Glider& g) { return GliderTypes.contains(g.Tipo) ? type_of(g).TipoCanon[1] : 0; }

void recoil() {
    if (force_feedback_available == 0 || !flight_hooks.periodic_effect) return;
    PeriodicEffect e;
    e.magnitude = 2000;
    e.offset = 0;
    // A heavy gun beats four times as fast.
    e.period = first_gun_kind(Gliders[1]) == 2 ? 63275 : 253100;
    flight_hooks.periodic_effect(e);
}

void sound_shot(int16_t glider, const Glider& g) {
    if (!(g.DistanciaCamara < kHearing)) return;
    if (is_own(glider)) {
        if (RelojDisparoPropio != 0) return;
        play_sound(kSoundGunShot);
        recoil();
    } else if (RelojDisparoOtros == 0) {
        play_sound(kSoundGunShot);
    }
}

// The own glider fires along its nose; a computer pilot with a target leads it by one second.
V3 aim(int16_t glider, const Glider& g) {
    if (is_own(glider) || g.Blanco <= 0 || !Gliders.contains(g.Blanco)) return vec(g.EjeFrontal);
    const Glider& t = Gliders[g.Blanco];
    return normalize(vec(t.Posicion) + vec(t.VelocidadEnviada) - vec(g.Posicion));
}

}  // namespace

void size_shot_table() {
    Disparos.redim(1, NumGliders, 1, DisparosPorGlider);
    Disparando.redim(NumGliders);
    size_shot_list_tables();
}

void Dispara(int16_t glider) {
    Glider& g = glider_at(glider);
    ++g.NumDisparos;
    if (g.NumDisparos > kMaxShotsPerGlider) return;
    sound_shot(glider, g);
    for (int j = 1; j <= DisparosPorGlider && Disparos.contains(glider, j); ++j) {
        Tipo_Disparo& s = Disparos(glider, j);
        if (s.Edad != 0) continue;
        const V3 d = aim(glider, g);
        store(s.Posicion, vec(g.Posicion));
        store(s.Velocidad, kMuzzleSpeed * d + vec(g.VelocidadEnviada));
        s.Tipo = first_gun_kind(g);
        s.Edad = -1;
        return;
    }
}

void reset_shots_globals() {
    Disparos.clear();
    Disparando.clear();
    RelojDisparoPropio = RelojDisparoOtros = 0;
    reset_shot_list_globals();
}

}  // namespace vant
