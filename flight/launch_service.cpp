// The launch service of the airfields: launch queues, tow lines and the winch.
#include <cstring>

#include "flight/launch_internal.h"

namespace vant {

using namespace flight;

namespace {

// The queue runs over places 1..NumGliders; a queue sized otherwise (a snapshot of another
// session) is served as far as it reaches.
int32_t last_queue_place(const BaseDef& b) {
    return std::min<int32_t>(NumGliders, b.launch_queue.lower + static_cast<int32_t>(b.launch_queue.items.size()) - 1);
}
int32_t tow_line_places(int16_t base) {
    return NumRemolcadores.contains(base) ? NumRemolcadores[base] : 0;
}

// Every tow plane on the ground looks through its airfield's tow line each step, so the line is
// scanned four places at a time: each place a 16-bit lane of a 64-bit word.
constexpr uint64_t kLaneTops = 0x8000800080008000u, kLaneRests = 0x7FFF7FFF7FFF7FFFu;
uint64_t four_places(const int16_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
// The top bit of each lane of `w` that is not zero; the sum carries within the lane only.
uint64_t filled_lanes(uint64_t w) { return (((w & kLaneRests) + kLaneRests) | w) & kLaneTops; }

// The first of places[0..count) that holds `value`, or count.
int64_t find_place(const int16_t* places, int64_t count, int16_t value) {
    const uint64_t wanted = 0x0001000100010001u * static_cast<uint16_t>(value);
    int64_t k = 0;
    while (k + 4 <= count && filled_lanes(four_places(places + k) ^ wanted) == kLaneTops) k += 4;
    while (k < count && places[k] != value) ++k;
    return k;
}

// The winch winds in at 10 m/s while nobody hangs on it; once the cable is in, the first glider
// of the queue is hooked.
void serve_winch(BaseDef& b) {
    if (Glider* g = glider_or_null(b.glider_on_winch)) {
        if (g->Estrellado != 0 && g->Remolcador < 0) let_go_of_wreck(b.glider_on_winch, *g);
        if (g->Remolcador == 0) {
            if (place_value(b.launch_queue, 1) == b.glider_on_winch) set_place(b.launch_queue, 1, 0);
            b.glider_on_winch = 0;
        }
        return;
    }
    b.glider_on_winch = 0;
    b.cable_out -= 10 * DeltaT;
    if (b.cable_out >= 0) return;
    b.glider_on_winch = place_value(b.launch_queue, 1);
    Glider* h = glider_or_null(b.glider_on_winch);
    if (h == nullptr) {
        b.glider_on_winch = 0;
        return;
    }
    if (h->ClaseMotor >= 1) {
        // Motor gliders (and tow planes) launch themselves.
        if (h->AlturaSuelo > 5) set_place(b.launch_queue, 1, 0);
        b.glider_on_winch = 0;
    } else if (h->EnTierra == 0) {
        h->Remolcador = 0;
        set_place(b.launch_queue, 1, 0);
    } else if (ModoRed != 2) {
        // A network client leaves the pull to the host's data.
        h->Remolcador = -1;
    }
}

// Gone from the queue for good: airborne, crashed, or retired to the hangars. Held at the head,
// such a glider would keep the tow plane waiting at the lineup point for the rest of the day.
bool gone_from_queue(const Glider& g) { return g.AlturaSuelo > 5 || g.Estrellado != 0 || g.Terminado != 0; }

void serve_tow_base(BaseDef& b) {
    if (Glider* t = glider_or_null(b.called_tow_plane)) {
        if (t->AlturaSuelo > 5 || t->Estrellado != 0 ||
            horizontal_distance(vec(t->Posicion), vec(b.tow_lineup)) > 500)
            b.called_tow_plane = 0;
    } else {
        b.called_tow_plane = 0;
    }
    if (Glider* g = glider_or_null(place_value(b.launch_queue, 1)); g && gone_from_queue(*g))
        set_place(b.launch_queue, 1, 0);
}

// Closes the first gap of the queue by one glider's move: the nearest glider behind it taxis
// towards the free place at 2.5 m/s and takes it once within 0.3 m. One that is no longer waiting
// there (flown off, crashed or retired) loses its place instead of being pulled along the ground
// to the launch point. False when no glider waits behind the gap.
bool close_gap(BaseDef& b, int32_t i, int32_t last) {
    int32_t j = i + 1;
    while (j <= last && place_value(b.launch_queue, j) == 0) ++j;
    if (j > last) return false;
    const int16_t index = place_value(b.launch_queue, j);
    Glider* g = glider_or_null(index);
    if (g == nullptr) {
        set_place(b.launch_queue, j, 0);
        return true;
    }
    if (g->EnTierra == 0 || gone_from_queue(*g)) {
        set_place(b.launch_queue, j, 0);
        return true;
    }
    Vector3 target;
    Punto_Cola(target, g->Base, static_cast<int16_t>(i));
    const float dx = target.x - g->Posicion.x, dz = target.z - g->Posicion.z;
    const float d = std::hypot(dx, dz);
    if (d <= 0.3f) {
        set_place(b.launch_queue, i, index);
        set_place(b.launch_queue, j, 0);
    } else {
        g->Posicion.x += dx / d * 2.5f * DeltaT;
        g->Posicion.z += dz / d * 2.5f * DeltaT;
        glider_moved(index);
        g->VelocidadRuedas = 2.5f;
    }
    return true;
}

void start_motor_glider_at_head(BaseDef& b) {
    const int16_t index = place_value(b.launch_queue, 1);
    Glider* g = glider_or_null(index);
    if (g == nullptr || g->ClaseMotor != 1 || g->PorOrdenador == 0) return;
    if (g->EstadoMotor == 0) {
        g->EstadoMotor = 1;
        g->PuntoTarea = -30;
        g->FuerzaMotor = 0;
        play_sound_if_viewed(index, kSoundStartEngine);
    }
    if (has_flaps(type_of(*g))) g->Flaps = 1.0f;
    g->Aerofrenos = 0;
}

// At most one glider moves up per pass and airfield.
void serve_queue(BaseDef& b) {
    const int32_t last = last_queue_place(b);
    for (int32_t i = 1; i <= last - 1; ++i) {
        if (place_value(b.launch_queue, i) == 0) {
            close_gap(b, i, last);
            return;
        }
        if (i == 1) start_motor_glider_at_head(b);
    }
}

}  // namespace

void Atiende_Base(int16_t base) {
    if (!Bases.contains(base)) return;
    BaseDef& b = Bases[base];
    if (b.winch_flag != 0) serve_winch(b);
    else serve_tow_base(b);
    serve_queue(b);
}

Glider* flight::ready_at_launch_point(BaseDef& b) {
    // The places are 11 m apart: within half of that the glider is at the head, not beside it.
    constexpr float kAtLaunchPoint = 5;
    Glider* g = glider_or_null(place_value(b.launch_queue, 1));
    if (g == nullptr || !waiting_to_launch(*g)) return nullptr;
    return horizontal_distance(vec(g->Posicion), vec(b.queue_head)) <= kAtLaunchPoint ? g : nullptr;
}

void Pon_En_Cola(int16_t glider) {
    Glider* g = glider_or_null(glider);
    if (g == nullptr) return;
    BaseDef* b = base_of(*g);
    if (b == nullptr) return;
    int32_t k = 1;
    const int32_t last = last_queue_place(*b);
    while (k <= last && place_value(b->launch_queue, k) != 0) ++k;
    if (k > last) return;
    set_place(b->launch_queue, k, glider);
    Punto_Cola(g->Posicion, g->Base, static_cast<int16_t>(k));
    glider_moved(glider);
    g->EnTierra = kTrue;
    g->AlturaSuelo = 0;
    g->PuntoTarea = 0;
    // At rest: all three components, so that no sideways drift is left from before.
    g->Velocidad = {};
    g->VelocidadSimetrica = {};
    g->VelocidadAire = 0;
    g->PosicionTren = 1.0f;
    g->EstadoMotor = 0;
    g->CuentaArranque = 1.0f;
    g->FuerzaMotor = 0;
    g->DireccionSustentacion.y = 1.0f;
    const Vector3 d = b->launch_direction;
    g->EjeFrontal = d;
    g->EjeVertical = {0, 1, 0};
    g->EjeLateral = {d.z, 0, -d.x};
}

void Aparca_Remolcador(int16_t tow_plane) {
    Glider* t = glider_or_null(tow_plane);
    if (t == nullptr) return;
    BaseDef* b = base_of(*t);
    if (b == nullptr) return;
    const int32_t n = tow_line_places(t->Base);
    int32_t k = 1;
    while (k <= n && place_value(b->tow_line, k) != 0) ++k;
    if (k > n || place_in(b->tow_line, k) == nullptr) return;
    set_place(b->tow_line, k, tow_plane);
    const V3 d = vec(b->launch_direction);
    const V3 head = vec(b->tow_line_head);
    t->Posicion = {head.x - 30.0f * static_cast<float>(k - 1) * d.x, head.y, head.z - 30.0f * static_cast<float>(k - 1) * d.z};
    glider_moved(tow_plane);
    t->EnTierra = kTrue;
    t->AlturaSuelo = 0;
    t->VelocidadCompensada = 1.0f;
    t->Velocidad = {};
    t->VelocidadSimetrica = {};
    t->VelocidadAire = 0;
    t->PosicionTren = 1.0f;
    t->DireccionSustentacion.y = 1.0f;
    t->EjeFrontal = b->launch_direction;
    // Upright: a sideways tilt left in the up axis would leave the axes neither unit nor square.
    t->EjeVertical = {0, 1, 0};
    store(t->EjeLateral, cross(vec(t->EjeVertical), vec(t->EjeFrontal)));
}

int16_t Puesto_Remolcador(int16_t tow_plane) {
    Glider* t = glider_or_null(tow_plane);
    if (t == nullptr) return 0;
    BaseDef* b = base_of(*t);
    if (b == nullptr) return 0;
    // Places first..last are those both in the line and in its array; any other place reads as
    // empty and takes no plane.
    DynArray<int16_t>& line = b->tow_line;
    const int64_t first = std::max<int64_t>(1, line.lower);
    const int64_t last =
        std::min<int64_t>(tow_line_places(t->Base), line.lower + static_cast<int64_t>(line.items.size()) - 1);
    if (first > last) return 0;
    int16_t* const place = line.items.data() + (first - line.lower);   // place[k] is place first + k
    const int64_t count = last - first + 1;
    // Moving up into a place before the array's first only empties the first place held.
    if (first > 1) place[0] = 0;
    // Nothing moves before the first empty place with a plane right behind it.
    int64_t k = 0;
    while (k + 4 < count && (~filled_lanes(four_places(place + k)) & filled_lanes(four_places(place + k + 1))) == 0)
        k += 4;
    for (; k + 1 < count; ++k) {
        if (place[k] == 0) {
            place[k] = place[k + 1];
            place[k + 1] = 0;
        }
    }
    const int64_t held = find_place(place, count, tow_plane);
    if (held < count) return static_cast<int16_t>(first + held);
    const int64_t free_place = find_place(place, count, 0);
    if (free_place == count) return 0;
    place[free_place] = tow_plane;
    return static_cast<int16_t>(first + free_place);
}

void Punto_Cola(Vector3& point, int16_t base, int16_t slot) {
    if (!Bases.contains(base)) return;
    const BaseDef& b = Bases[base];
    const float along = static_cast<float>(11 * (slot - 1));
    point.x = b.queue_head.x - along * b.launch_direction.x;
    point.y = b.queue_head.y;
    point.z = b.queue_head.z - along * b.launch_direction.z;
}

}  // namespace vant
