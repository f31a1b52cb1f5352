// The landing circuit of computer gliders, laid out on the home airfield's launch direction d
// and q, the unit vector 90 degrees to its left.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

namespace {

struct Circuit {
    V3 p;        // landing point
    V3 d, q;     // launch direction and its left
    float elevation = 0;
};

float horizontal_distance(const Glider& g, V3 p) { return std::hypot(p.x - g.Posicion.x, p.z - g.Posicion.z); }

// The legs are flown by the height over the landing point, not over the ground below: coming back
// over hills the ground is nearer, and a glider counting from it turned onto a final kilometres
// out and landed in the hills.
float height_over_field(const Glider& g, const Circuit& c) { return g.Posicion.y - c.p.y; }

Circuit circuit_of(const Glider& g) {
    Circuit c;
    const bool has_airfield = g.Base >= 0 && g.Base < NumBases && g.Base <= Bases.upper();
    V3 airfield;
    if (has_airfield) {
        const BaseDef& b = Bases[g.Base];
        c.d = vec(b.launch_direction);
        c.d.y = 0;
        airfield = vec(b.position);
        c.elevation = b.position.y;
    }
    c.q = {-c.d.z, 0, c.d.x};
    if (g.NumPuntos > 0) {
        c.p = vec(g.PuntosRuta[std::clamp<int32_t>(g.NumPuntos + 1, 0, 10)]);
    } else {
        // At the airfield's own elevation: counted from sea level, a field on high ground would
        // leave the glider in the holding circuit until it is too low for the base leg.
        c.p = airfield - c.d * 400;
        c.p.y = c.elevation;
    }
    return c;
}

// The racetrack: 2000 m along the centre line, 400 m to its left; corners taken in turn.
V3 holding_corner(const Circuit& c, int16_t state) {
    switch (state) {
        case -2: return c.p - c.d * 1000 + c.q * 400;
        case -3: return c.p - c.d * 1000;
        case -4: return c.p + c.d * 1000;
        default: return c.p + c.d * 1000 + c.q * 400;
    }
}

V3 holding_circuit(Glider& g, const Circuit& c) {
    const V3 corner = holding_corner(c, g.PuntoTarea);
    if (horizontal_distance(g, corner) < 150) {
        --g.PuntoTarea;
        if (g.PuntoTarea < -5) g.PuntoTarea = -2;
    }
    return corner;
}

// Over ground well above the field's level the height over the field is no height to lose: with
// the airbrakes out there a glider coming back over the hills sank to a few metres over them.
constexpr float kBaseLegHigh = 140;   // m
constexpr float kHighGround = 30;     // m of ground above the landing point's level

V3 base_leg(Glider& g, const Circuit& c, float extra) {
    const V3 target = c.p - c.d * (extra + 600) + c.q * 600;
    const float h = height_over_field(g, c);
    const V3 f = vec(g.EjeFrontal);
    const bool over_high_ground = g.AlturaSuelo < kBaseLegHigh && h - g.AlturaSuelo > kHighGround;
    if (h >= kBaseLegHigh) {
        if (horizontal_distance(g, target) < 150) g.Aerofrenos = 1;
    } else if (h >= 60) {
        // Turning onto the centre line has begun.
        if (c.d.z * f.x - c.d.x * f.z > 0) {
            g.PuntoTarea = -7;
            g.Aerofrenos = 0;
        }
    }
    if (h > 250 && TieneAerofrenos.contains(g.Tipo) && TieneAerofrenos[g.Tipo] != 0) g.Aerofrenos = 1;
    if (over_high_ground) g.Aerofrenos = 0;
    return target;
}

void lower_gear(Glider& g) {
    if (g.PosicionTren == 0) g.MovimientoTren = 1;
}

// The final: aim along a centre line offset to the left by w, which narrows as the glider
// closes in, and hold the airbrakes against the height left.
V3 final_approach(Glider& g, const Circuit& c, float extra) {
    lower_gear(g);
    const float h = height_over_field(g, c);
    float distance = horizontal_distance(g, c.p);
    const float along = dot(vec(g.EjeFrontal), c.d);
    V3 target = c.p - c.d * (extra + 600) + c.q * 300;
    const float w = distance > 300 ? distance / 20 + 50 : 50;
    const V3 a1 = c.p + c.d * 10000 + c.q * w;
    const V3 a2 = c.p - c.d * 10000 + c.q * w;
    // The foot of the glider on the offset centre line: the segment through the glider runs square
    // to the line. With its x and z offsets merely swapped it ran square only to a runway along
    // an axis, and on a runway near 45 degrees it met the line kilometres out on the approach:
    // a glider turning onto its final a kilometre from the field flew out there and landed in
    // the fields.
    const float x = g.Posicion.x, z = g.Posicion.z;
    const SegmentCrossing cut = Corta_Segmentos(a1.x, a1.z, a2.x, a2.z, x - (a2.z - a1.z), z + (a2.x - a1.x),
                                                x + (a2.z - a1.z), z - (a2.x - a1.x));
    const V3 f0{cut.x, 0, cut.z};
    const float d2 = horizontal_distance(g, f0);
    bool no_brake = false;
    if (cut.t <= 0) {
        distance = g.VelocidadObjetivo / 2;
        target = c.p - c.d * 2000 + c.q * distance;
    } else if ((c.p.x - x) * c.d.x + (c.p.z - z) * c.d.z < 0) {
        no_brake = true;
        if (h < 80) g.PuntoTarea = -8;
    } else if ((d2 > 400 || along < 0) && distance < 800) {
        no_brake = true;
    } else if (h * 20 > 2400) {
        no_brake = true;
    } else {
        const bool far_ahead = (along > 0.8f && d2 < 150) || (along > 0.5f && distance < 1200) || along > 0.96f;
        target = f0 + c.d * (far_ahead ? 1000.0f : 100.0f);
    }
    if (d2 < 220 && along > 0.96f) {
        if (h < 40) g.PuntoTarea = -8;
        else g.Aerofrenos = 1;
    }
    const float vx = type_of(g).VelTravesia;
    const bool too_high = (vx != 0 ? distance / vx : 0.0f) + (1 - along) * 14 < h / 3.5f;
    if (!too_high) g.Aerofrenos = 0;
    else if (!no_brake) g.Aerofrenos = 1;
    if (h < 40) g.PuntoTarea = -8;
    return target;
}

// The landing lane, along the launch direction through the touch-down point, moved sideways
// past the gliders standing or rolling in it (the gliders landed before, the own glider among
// them), so that the glider touches down and rolls out beside them and not onto them. Its wings
// clear each by the room of the lane. Judged by those at rest alone, a glider whose final began
// while the one before it still rolled out kept its lane, and floated into it 2 s after it stopped,
// too low by then to bank away.
constexpr float kRollOut = 300;   // m of float and roll beyond the touch-down point
constexpr float kLaneMargin = 1;  // m beyond the room

V3 clear_lane(int16_t index, const Glider& g, const Circuit& c, V3 target) {
    for (int tries = 0; tries < 3; ++tries) {
        const float before = std::max(dot(target - vec(g.Posicion), c.d), 0.0f);
        const AtRestInLane way = glider_at_rest_in_lane(index, target - c.d * before, c.d, before + kRollOut, true);
        if (way.glider == 0) break;
        const float shift = way.across >= 0 ? way.across - way.room - kLaneMargin : way.across + way.room + kLaneMargin;
        target = target + c.q * shift;
    }
    return target;
}

// The way there over the ground as well: a glider coming onto its lane from the side flies over the
// field beside it, and on the winch field one flew into the own glider at rest there, 2 m up on its
// short final, too low by then to bank away. The aim is moved sideways until the straight way to
// it passes each glider standing or rolling on it by the room of a lane.
constexpr float kMostAimShift = 200;   // m: an aim moved further is left as the lane has it

V3 clear_way(int16_t index, const Glider& g, V3 target) {
    for (int tries = 0; tries < 3; ++tries) {
        const V3 to{target.x - g.Posicion.x, 0, target.z - g.Posicion.z};
        const float distance = length(to);
        if (distance < 1) break;
        const V3 along = to * (1 / distance);
        const AtRestInLane way = glider_at_rest_in_lane(index, vec(g.Posicion), along, distance, true);
        if (way.glider == 0) break;
        const float shift = way.across >= 0 ? way.across - way.room - kLaneMargin : way.across + way.room + kLaneMargin;
        const float at_aim = shift * distance / std::max(way.ahead, 1.0f);
        if (std::fabs(at_aim) > kMostAimShift) break;
        target = target + V3{-along.z, 0, along.x} * at_aim;
    }
    return target;
}

V3 touchdown(int16_t index, Glider& g, const Circuit& c) {
    lower_gear(g);
    V3 target = TipoVuelo == 8 ? c.p - c.d * 130 : c.p + c.d * 200 + c.q * 50;
    target = clear_way(index, g, clear_lane(index, g, c, target));
    if (horizontal_distance(g, target) < 150) g.PuntoTarea = -9;
    return target;
}

}  // namespace

void fly_landing_circuit(int16_t glider, int16_t decide_only) {
    Glider& g = glider_at(glider);
    g.ObjetivoTermica = kFalse;
    const Circuit c = circuit_of(g);
    const AircraftDef& t = type_of(g);
    const float glide = t.FinezaMaxima;
    const int16_t start_state = g.PuntoTarea;
    float target_altitude = g.Posicion.y;

    if (start_state <= -2 && start_state >= -5) {
        const V3 entry = c.p - c.d * 600 + c.q * 400;
        const float excess = g.Posicion.y - c.p.y - horizontal_distance(g, entry) / glide / 2;
        if (excess < 200) g.PuntoTarea = -6;
    }
    // The extra length of the final for gliders that glide better than 35; worked out only for
    // gliders already past the holding circuit when the pass began.
    float extra = 0;
    if (start_state <= -6) {
        extra = (glide - 35) * 35;
        if (t.CapacidadAgua > 0) g.VaciaLastre = kTrue;
    }

    V3 target;
    if (g.PuntoTarea >= -5) {
        target = holding_circuit(g, c);
    } else if (g.PuntoTarea == -6) {
        target = base_leg(g, c, extra);
    } else if (g.PuntoTarea == -7) {
        target = final_approach(g, c, extra);
    } else {
        target = touchdown(glider, g, c);
        target_altitude = c.elevation;
    }
    g.Objetivo = {target.x, target_altitude, target.z};
    if (decide_only == 0) Pilota_Viraje(glider, target.x, target_altitude, target.z);
}

}  // namespace vant
