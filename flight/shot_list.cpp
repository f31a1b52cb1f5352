// The shots of one aircraft per frame: firing flashes and gun smoke, flight under drag and
// gravity, ground impacts, tracers, and hits that advance the victims' damage bits.
#include "flight/shots.h"

#include "flight/flight_internal.h"
#include "platform/random/random.h"

namespace vant {

using namespace flight;

OneBasedTable<int16_t> DestelloDisparo{"DestelloDisparo"};
OneBasedTable<int16_t> EventosGlider{"EventosGlider"};
OneBasedTable<Vector3> HumoDisparoPos{"HumoDisparoPos"};
OneBasedTable<float> HumoDisparoVida{"HumoDisparoVida"};
int16_t HumoDisparoActivo = 0;
float TemporizadorImpacto = 0;

void size_shot_list_tables() {
    DestelloDisparo.redim(NumGliders);
    EventosGlider.redim(NumGliders);
}

void reset_shot_list_globals() {
    DestelloDisparo.clear();
    EventosGlider.clear();
    HumoDisparoPos.redim(kGunSmokeEntries);
    HumoDisparoVida.redim(kGunSmokeEntries);
    HumoDisparoActivo = 0;
    TemporizadorImpacto = 0;
}

namespace {

constexpr uint32_t kLitStride = 40;
// The quad and the streaks are 500 m long; these scalings turn it into a 1 m wide streak and a
// 2.5 m wide tracer.
constexpr float kStreakScale = 0.002f;

// ---------------------------------------------------------------------------------------------
// Drawing; every call is skipped when the renderer lent no device.

Matrix to_matrix(const Matrix4& w) {
    Matrix m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = w.m[static_cast<size_t>(r * 4 + c)];
    return m;
}

Matrix translated(const Matrix& m, V3 p) { return matrix_multiply(m, matrix_translation(p.x, p.y, p.z)); }

V3 minus_origin(const ShotDrawing& d, V3 p) {
    return {p.x - d.world_origin.x, p.y - d.world_origin.y, p.z - d.world_origin.z};
}

void draw_quad(ShotDrawing& d, const Matrix& world) {
    if (d.device == nullptr) return;
    d.device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    d.device->set_transform(TransformState::World, world);
    d.device->set_stream_source(0, d.quad, kLitStride);
    d.device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
}

void draw_flash(ShotDrawing& d, const Matrix& world) {
    if (d.device == nullptr) return;
    d.device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Ccw));
    d.device->set_transform(TransformState::World, world);
    d.device->set_stream_source(0, d.flash_fan, kLitStride);
    d.device->draw_primitive(PrimitiveType::TriangleFan, 0, 3);
}

void set_texture(ShotDrawing& d, TextureHandle t) {
    if (d.device != nullptr) d.device->set_texture(0, t);
}

void light0(ShotDrawing& d, bool on) {
    if (d.device != nullptr) d.device->light_enable(0, on);
}

// The impact puff, facing the camera, shrinking from 0.04 g to nothing over one second.
void draw_puff(ShotDrawing& d, const Tipo_Disparo& shot, float gun) {
    const float c = -0.02f * (shot.Edad + 2) * gun;
    set_texture(d, d.impact_texture);
    const Matrix world = translated(matrix_multiply(matrix_scaling(1, c, c), d.billboard),
                                    minus_origin(d, vec(shot.Posicion)) + V3{0, 125 * c, 0});
    light0(d, false);
    draw_quad(d, world);
    light0(d, true);
}

// ---------------------------------------------------------------------------------------------
// Firing phase: smoke and flashes at the guns.

// Twenty puffs per gun pair along the gun line from the first free entry of 1..479 on, whatever
// the entries after it hold.
void leave_gun_smoke(const Glider& s, V3 gun) {
    int32_t k = 0;
    for (int32_t e = 1; e <= kGunSmokeEntries - 21; ++e) {
        if (HumoDisparoVida[e] == 0) {
            k = e;
            break;
        }
    }
    if (k == 0) return;
    HumoDisparoActivo = kTrue;
    const V3 row1 = vec(s.EjeFrontal), row2 = vec(s.EjeVertical), row3 = vec(s.EjeLateral);
    for (int m = 1; m <= 10; ++m) {
        const float f = 0.5f - gun.x - m * s.VelocidadAire * 0.008f;
        const V3 base = vec(s.Posicion) + f * row1 + gun.y * row2;
        for (float side : {1.0f, -1.0f}) {
            store(HumoDisparoPos[k], base + side * gun.z * row3);
            HumoDisparoVida[k] = 2 * (picture_random() + 1);
            ++k;
        }
    }
}

void draw_gun_flashes(ShotDrawing& d, const Matrix& w, V3 gun, float age, bool streak_shown) {
    const Matrix world = matrix_multiply(matrix_translation(gun.x, gun.y / kStreakScale, gun.z / kStreakScale), w);
    if (streak_shown) draw_quad(d, world);
    if (age > -0.95f) draw_flash(d, world);
}

void fire_phase(int16_t s, Tipo_Disparo& shot, ShotDrawing& d) {
    const Glider& shooter = glider_at(s);
    const AircraftDef& type = type_of(shooter);
    DestelloDisparo[s] = kTrue;
    set_texture(d, d.shot_texture);

    Matrix w = matrix_multiply(matrix_scaling(1, kStreakScale, kStreakScale), to_matrix(shooter.MatrizMundo));
    if (!(is_own(s) && ViewMode == 0)) {
        const V3 p = minus_origin(d, vec(shooter.Posicion));
        w.m[3][0] = p.x;
        w.m[3][1] = p.y;
        w.m[3][2] = p.z;
    }
    const bool streak_shown =
        ViewMode != 0 || (d.cockpit_flash && d.cockpit_flash(shooter.Tipo) > 0);
    for (int n = 1; n <= 6; ++n) {
        const int16_t kind = type.TipoCanon[n];
        if (kind <= 0) continue;
        const V3 gun = vec(type.Canones[n]);
        if (CameraGlider == s && kind == 2) leave_gun_smoke(shooter, gun);
        draw_gun_flashes(d, w, gun, shot.Edad, streak_shown);
        if (gun.z != 0) draw_gun_flashes(d, w, V3{gun.x, gun.y, -gun.z}, shot.Edad, streak_shown);
    }
    shot.Edad += DeltaT;
    if (shot.Edad > -0.85f) shot.Edad = DeltaT;
}

// ---------------------------------------------------------------------------------------------
// Flight phase.

// Low, near shooters only, early in the shot's flight: the shot stops at the ground, moved back
// along the line from the shooter to where that line meets the ground.
void test_ground(const Glider& s, Tipo_Disparo& shot) {
    if (!(shot.Edad < s.VelocidadAire / 150 + 1 && s.DistanciaCamara < 400 &&
          s.AlturaSuelo + 5 * s.Velocidad.y < 100))
        return;
    const V3 p = vec(shot.Posicion);
    const float h = Altura_Terreno1(p.x, p.y, p.z);
    if (h <= p.y) return;
    shot.Edad = -4;
    shot.Posicion.y = h;
    const float rise = s.Posicion.y - p.y;
    if (rise == 0) return;   // fired level below the ground: no line to move back along
    shot.Posicion.x = p.x + (p.y - h) * (p.x - s.Posicion.x) / rise;
    shot.Posicion.z = p.z + (p.y - h) * (p.z - s.Posicion.z) / rise;
}

// A tracer along the shot's path, lifted 2 m and put out to the gun on the tracer side.
void draw_tracer(ShotDrawing& d, const Glider& s, const Tipo_Disparo& shot) {
    const AircraftDef& type = type_of(s);
    light0(d, false);
    d.tracer_side = d.tracer_side < 0 ? 1 : -1;
    if (d.device != nullptr) {
        d.device->set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        d.device->set_stream_source(0, d.quad, kLitStride);
    }
    set_texture(d, d.shot_texture);
    if (type.TipoCanon[1] == 2 && d.device != nullptr) {
        const V3 e = normalize(vec(shot.Velocidad));
        const V3 h{-e.z, 0, e.x};
        const V3 rows[3] = {-cross(h, e), h, -e};
        Matrix rot = matrix_identity();
        for (int r = 0; r < 3; ++r) {
            rot.m[r][0] = rows[r].x;
            rot.m[r][1] = rows[r].y;
            rot.m[r][2] = rows[r].z;
        }
        const V3 at = minus_origin(d, vec(shot.Posicion)) + 2 * vec(s.EjeVertical) +
                      static_cast<float>(d.tracer_side) * type.Canones[1].z * vec(s.EjeLateral);
        d.device->set_transform(TransformState::World,
                                translated(matrix_multiply(matrix_scaling(1, 0.005f, 0.9f), rot), at));
        d.device->draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
    }
    light0(d, true);
}

// The first aircraft this shot hits, 0 when none; sets close_hit. Only aircraft about as far
// from the viewer as the shooter are looked at.
int16_t hit_by(int16_t s, V3 p, float gun, bool& close_hit) {
    const float shooter_distance = glider_at(s).DistanciaCamara;
    for (int j = 1; j <= NumGliders; ++j) {
        if (j == s) continue;
        const Glider& o = glider_at(j);
        if (!(std::fabs(o.DistanciaCamara - shooter_distance) < 500)) continue;
        const float q = 2 * length(p - vec(o.Posicion)) / gun / gun;
        if (q < 3 * gun + 4) {
            close_hit = q < 4;
            return j;
        }
    }
    return 0;
}

// One frame of a shot in flight; true when it hit an aircraft (the frame's work ends there).
bool flight_phase(int16_t s, Tipo_Disparo& shot, float gun, ShotDrawing& d) {
    const Glider& shooter = glider_at(s);
    const float dt = DeltaT;
    const float drop = 10 * dt / gun;   // lighter guns' shots fall faster
    shot.Velocidad.x *= 0.9999f;
    shot.Velocidad.z *= 0.9999f;
    shot.Velocidad.y = 0.9999f * shot.Velocidad.y - drop;
    shot.Posicion.x += shot.Velocidad.x * dt;
    shot.Posicion.y += shot.Velocidad.y * dt;
    shot.Posicion.z += shot.Velocidad.z * dt;
    const V3 p = vec(shot.Posicion);

    shot.Edad += dt;
    if (shot.Edad > 3) {
        shot.Edad = 0;
    } else {
        test_ground(shooter, shot);
        if (shooter.DistanciaCamara < 600 && shot.Edad > 0.3f) draw_tracer(d, shooter, shot);
    }

    bool close_hit = false;
    const int16_t victim = hit_by(s, p, gun, close_hit);
    if (victim == 0) return false;
    apply_hit(s, victim, close_hit);
    Glider& v = glider_at(victim);
    if (v.DistanciaCamara < 50 && TemporizadorImpacto < 0) {
        TemporizadorImpacto = 0.4f;
        play_sound(kSoundImpact);
    }
    if (EventosGlider.contains(victim)) EventosGlider[victim] = v.Danos;
    return true;
}

bool has(int16_t bits, int16_t bit) { return (bits & bit) != 0; }

}  // namespace

void apply_hit(int16_t shooter, int16_t victim, bool close_hit) {
    using namespace damage;
    Glider& v = glider_at(victim);
    const int16_t bits = v.Danos;
    auto set = [&v](int16_t bit) { v.Danos = static_cast<int16_t>(v.Danos | bit); };
    if (!has(bits, FirstHit) && !has(bits, Controls)) {
        set(FirstHit);
        if (v.AlturaSuelo > 1500) {   // high enough to break away downwards
            v.Maniobra = 2;
            v.TiempoCrucero = 6;
        }
    } else if (has(bits, FirstHit) && !has(bits, Controls)) {
        set(Controls);
    } else if (!close_hit) {
        return;
    } else if (has(bits, Controls) && !has(bits, EngineOut | Burning | Smoke | Holed)) {
        set(Holed);
    } else if (has(bits, Controls) && has(bits, Holed) && !has(bits, EngineOut | Burning | Smoke)) {
        // The smoke trail sets the smoke bit itself when it opens a trail.
        add_trail(victim, -1, 0, 0, 0);
        if (glider_at(shooter).Pais != v.Pais) ++glider_at(shooter).Puntos;
    } else if (has(bits, Smoke) && !has(bits, EngineOut | Burning)) {
        set(Burning);
        add_trail2(victim, v.Posicion.x, v.Posicion.y, v.Posicion.z);
    } else if (has(bits, Burning) && !has(bits, EngineOut)) {
        set(EngineOut);
    } else if (has(bits, EngineOut)) {
        set(Wrecked);
    }
}

void ShootList(int16_t s, ShotDrawing& d) {
    if (Pausa != 0) return;
    if (!Disparos.contains(s, 1) || !Gliders.contains(s)) return;
    DestelloDisparo[s] = 0;
    const float gun = type_of(glider_at(s)).TipoCanon[1];
    if (gun <= 0) return;

    bool alive = false;
    for (int32_t k = 1; k <= DisparosPorGlider; ++k) {
        Tipo_Disparo& shot = Disparos(s, k);
        const float a = shot.Edad;
        if (a < -1) {
            shot.Edad = a + 2 * DeltaT;
            if (shot.Edad <= -2) {
                draw_puff(d, shot, gun);
                alive = true;
            } else {
                shot.Edad = 0;
            }
        } else if (a < 0) {
            fire_phase(s, shot, d);
            alive = true;
        } else if (a > 0) {
            alive = true;
            if (flight_phase(s, shot, gun, d)) return;
        }
    }
    if (!alive) Disparando[s] = 0;
}

}  // namespace vant
