// Contact tests of the own glider: wing against wing, nose against tail, and the wing against a
// pylon of a lap race. They change nothing; the session loop applies the consequences.
#include <bit>
#include <cassert>
#include <vector>

#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

namespace {

V3 wing_root(const Glider& g, int16_t type) {
    return vec(g.Posicion) - DistanciaRueda[type] * vec(g.EjeFrontal) + (CentroVerticalModelo[type] - 1) * vec(g.EjeVertical);
}

float det3(V3 a, V3 b, V3 c) { return dot(a, cross(b, c)); }

constexpr float kAtRest = 2;      // m/s: a glider rolling slower than this is at rest
constexpr float kWingRoom = 5;    // m between the wing tips
constexpr float kNoSpeed = 1e30f; // m/s: no rolling glider draws away

// A lane of a rolling, taxiing or landing aircraft, and a glider judged for it by its record: its
// place along the lane first, and the types' spans only for one within reach.
struct Lane {
    V3 from, along, side;
    float reach = 0, own_span = 0;
    int16_t index = 0;
    bool rolling_too = false;
    int16_t partner = 0;                 // at the other end of its rope: never in its way
    float drawing_away = kNoSpeed;       // one rolling along the lane at least this fast is not in the way
};

// The nearest by its place along the lane, and of two as near the first in the table, whatever
// order they are judged in.
void judge(const Lane& lane, int32_t i, const Glider& o, AtRestInLane& nearest) {
    if (o.Terminado != 0 || o.EnTierra == 0) return;
    const float ahead = (o.Posicion.x - lane.from.x) * lane.along.x + (o.Posicion.z - lane.from.z) * lane.along.z;
    if (ahead <= 0 || ahead > lane.reach || i == lane.index || i == lane.partner ||
        (!lane.rolling_too && o.VelocidadAire > kAtRest))
        return;
    if (o.Velocidad.x * lane.along.x + o.Velocidad.z * lane.along.z >= lane.drawing_away) return;
    const float across = (o.Posicion.x - lane.from.x) * lane.side.x + (o.Posicion.z - lane.from.z) * lane.side.z;
    const float room = lane.own_span + type_of(o).SemiEnvergadura + kWingRoom;
    if (std::fabs(across) > room) return;
    if (nearest.glider == 0 || ahead < nearest.ahead || (ahead == nearest.ahead && i < nearest.glider))
        nearest = {ahead, across, room, static_cast<int16_t>(i)};
}

// The gliders' places, packed and sorted into squares of the ground, while the session steps its
// gliders one after another: a club of thousands asks hundreds of lanes a step (every tow plane
// in its line), and going through every record for each was most of its step. Only the gliders
// of the squares under the lane, widened by the widest wings, are judged, and judged by their
// records: the packed places need only be true, and they are true at every question of the round:
// all written as it begins, the glider stepping (the only one whose own step moves it) written
// again before each question, and wherever one glider's step moves another (the rope, the launch
// queue) that one written again there. They are kept between rounds, so that only a glider that
// changed its square is sorted again.
constexpr float kSquare = 64;                   // m, a power of two: the scaling is exact
constexpr float kFarthestPlace = 1.0e9f;        // m: beyond this (or not a number) a place is nowhere
constexpr uint64_t kNowhere = ~uint64_t{0};
constexpr int64_t kMostSquares = 64;            // a longer lane goes through every packed place

// The gliders of each square, found by the square's key: open addressing in one compact table,
// so that a look reads a line or two where a node-based map ran through scattered memory. A
// square left empty keeps its place until the round begins with too many of them.
class Squares {
public:
    void clear() {
        keys_.assign(1024, kFree);
        lists_of_.assign(keys_.size(), 0);
        lists_.clear();
    }
    size_t count() const { return lists_.size(); }
    const std::vector<int32_t>* find(uint64_t key) const {
        if (keys_.empty()) return nullptr;
        const size_t at = probe(key);
        return keys_[at] == key ? &lists_[lists_of_[at]] : nullptr;
    }
    std::vector<int32_t>& operator[](uint64_t key) {
        if (2 * (lists_.size() + 1) > keys_.size()) grow();
        const size_t at = probe(key);
        if (keys_[at] != key) {
            keys_[at] = key;
            lists_of_[at] = static_cast<uint32_t>(lists_.size());
            lists_.emplace_back();
        }
        return lists_[lists_of_[at]];
    }

private:
    static constexpr uint64_t kFree = 0;   // no square's key, nor kNowhere
    size_t probe(uint64_t key) const {
        const size_t mask = keys_.size() - 1;
        // The product's top bits are mixed from every bit of the key.
        size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(keys_.size())));
        while (keys_[at] != kFree && keys_[at] != key) at = (at + 1) & mask;
        return at;
    }
    void grow() {
        std::vector<uint64_t> keys = std::move(keys_);
        std::vector<uint32_t> lists_of = std::move(lists_of_);
        keys_.assign(std::max<size_t>(1024, 2 * keys.size()), kFree);
        lists_of_.assign(keys_.size(), 0);
        for (size_t k = 0; k < keys.size(); ++k) {
            if (keys[k] == kFree) continue;
            const size_t at = probe(keys[k]);
            keys_[at] = keys[k];
            lists_of_[at] = lists_of[k];
        }
    }
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> lists_of_;
    std::vector<std::vector<int32_t>> lists_;
};

struct PackedPlaces {
    bool live = false;
    int16_t stepping = 0;
    float widest = 0;                               // the widest half span of all types
    std::vector<float> x, z;                        // [i - 1] for glider i
    std::vector<uint64_t> square;                   // [i - 1]: the square it is sorted into
    std::vector<uint32_t> slot;                     // [i - 1]: its place in that square's list
    Squares squares;
    int32_t nowhere = 0;                            // gliders whose place is nowhere
};
PackedPlaces packed;

int32_t players_in_table() { return std::min<int32_t>(NumGliders, Gliders.upper()); }

// The row of squares a place lies in, for a place within kFarthestPlace: rounded down by hand,
// since a baseline build calls the library for std::floor, thousands of times a step here.
int64_t square_row(float v) {
    const float s = v * (1 / kSquare);
    const auto t = static_cast<int64_t>(s);
    return static_cast<float>(t) > s ? t - 1 : t;
}

// Rows lie within 2^24 of 0 either way: the offset keeps a square's key between 0 and kNowhere.
uint64_t square_key(int64_t column, int64_t row) {
    constexpr int64_t kOffset = int64_t{1} << 30;
    return static_cast<uint64_t>(column + kOffset) << 32 | static_cast<uint64_t>(row + kOffset);
}

uint64_t square_of(float x, float z) {
    if (!(std::fabs(x) <= kFarthestPlace && std::fabs(z) <= kFarthestPlace)) return kNowhere;
    return square_key(square_row(x), square_row(z));
}

void leave_square(size_t k) {
    std::vector<int32_t>& list = packed.squares[packed.square[k]];
    const int32_t last = list.back();
    list[packed.slot[k]] = last;
    packed.slot[static_cast<size_t>(last - 1)] = packed.slot[k];
    list.pop_back();
    if (packed.square[k] == kNowhere) --packed.nowhere;
}

void enter_square(size_t k, uint64_t square) {
    std::vector<int32_t>& list = packed.squares[square];
    packed.square[k] = square;
    packed.slot[k] = static_cast<uint32_t>(list.size());
    list.push_back(static_cast<int32_t>(k + 1));
    if (square == kNowhere) ++packed.nowhere;
}

bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

void repack(size_t k, const Glider& g) {
    if (same_bits(packed.x[k], g.Posicion.x) && same_bits(packed.z[k], g.Posicion.z)) return;
    packed.x[k] = g.Posicion.x;
    packed.z[k] = g.Posicion.z;
    const uint64_t square = square_of(g.Posicion.x, g.Posicion.z);
    if (square == packed.square[k]) return;
    leave_square(k);
    enter_square(k, square);
}

void pack(int32_t i) {
    if (i >= 1 && i <= static_cast<int32_t>(packed.x.size())) repack(static_cast<size_t>(i - 1), Gliders[i]);
}

// Most stand where the last round left them: their records are only read.
void pack_all() {
    const size_t n = packed.x.size();
    if (n == 0) return;
    const Glider* const first = &Gliders[1];
    for (size_t k = 0; k < n; ++k) repack(k, first[k]);
}

void pack_afresh(int32_t count) {
    packed.squares.clear();
    packed.nowhere = 0;
    packed.x.assign(static_cast<size_t>(count), 0);
    packed.z.assign(packed.x.size(), 0);
    packed.square.assign(packed.x.size(), 0);
    packed.slot.assign(packed.x.size(), 0);
    for (size_t k = 0; k < packed.x.size(); ++k) {
        const Glider& g = Gliders[static_cast<int32_t>(k + 1)];
        packed.x[k] = g.Posicion.x;
        packed.z[k] = g.Posicion.z;
        enter_square(k, square_of(g.Posicion.x, g.Posicion.z));
    }
}

[[maybe_unused]] bool packed_places_hold() {
    for (size_t k = 0; k < packed.x.size(); ++k) {
        const Glider& g = Gliders[static_cast<int32_t>(k + 1)];
        if (!same_bits(packed.x[k], g.Posicion.x) || !same_bits(packed.z[k], g.Posicion.z) ||
            packed.square[k] != square_of(g.Posicion.x, g.Posicion.z) ||
            packed.squares.find(packed.square[k]) == nullptr ||
            packed.squares.find(packed.square[k])->at(packed.slot[k]) != static_cast<int32_t>(k + 1))
            return false;
    }
    return true;
}

// A metre round the packed lane takes any rounding of its arithmetic; the record decides.
constexpr float kPackedSlack = 1;

void judge_packed_place(const Lane& lane, float wide, size_t k, AtRestInLane& nearest) {
    const float dx = packed.x[k] - lane.from.x, dz = packed.z[k] - lane.from.z;
    const float ahead = dx * lane.along.x + dz * lane.along.z;
    if (ahead <= -kPackedSlack || ahead > lane.reach + kPackedSlack) return;
    if (std::fabs(dx * lane.side.x + dz * lane.side.z) > wide) return;
    const int32_t i = static_cast<int32_t>(k + 1);
    judge(lane, i, Gliders[i], nearest);
}

AtRestInLane judge_packed(const Lane& lane) {
    pack(packed.stepping);
    pack(lane.index);
    assert(packed_places_hold());
    AtRestInLane nearest;
    const float wide = lane.own_span + packed.widest + kWingRoom + kPackedSlack;
    const V3 end = lane.from + lane.along * lane.reach;
    const float margin = wide + kPackedSlack;
    const float x0 = std::min(lane.from.x, end.x) - margin, x1 = std::max(lane.from.x, end.x) + margin;
    const float z0 = std::min(lane.from.z, end.z) - margin, z1 = std::max(lane.from.z, end.z) + margin;
    const bool someone_nowhere = packed.nowhere > 0;
    // The squares under the lane are found from a level unit `along`; any other goes through all.
    const float level = lane.along.x * lane.along.x + lane.along.z * lane.along.z;
    const bool boxed = !someone_nowhere && std::fabs(level - 1) < 1e-3f && square_of(x0, z0) != kNowhere &&
                       square_of(x1, z1) != kNowhere;
    const int64_t cx0 = boxed ? square_row(x0) : 0, cx1 = boxed ? square_row(x1) : 0;
    const int64_t cz0 = boxed ? square_row(z0) : 0, cz1 = boxed ? square_row(z1) : 0;
    if (!boxed || (cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kMostSquares) {
        for (size_t k = 0; k < packed.x.size(); ++k) judge_packed_place(lane, wide, k, nearest);
        return nearest;
    }
    for (int64_t cx = cx0; cx <= cx1; ++cx) {
        for (int64_t cz = cz0; cz <= cz1; ++cz) {
            const std::vector<int32_t>* square = packed.squares.find(square_key(cx, cz));
            if (square == nullptr) continue;
            for (int32_t i : *square) judge_packed_place(lane, wide, static_cast<size_t>(i - 1), nearest);
        }
    }
    return nearest;
}

}  // namespace

GliderRound::GliderRound() {
    const int32_t last = std::max(players_in_table(), 0);
    // Squares flown through and left empty pile up over a long afternoon: sorted afresh then.
    if (static_cast<size_t>(last) != packed.x.size() || packed.squares.count() > 4 * packed.x.size() + 1024) {
        pack_afresh(last);
    } else {
        pack_all();
    }
    packed.widest = 0;
    for (int32_t t = GliderTypes.lower(); t <= GliderTypes.upper(); ++t)
        packed.widest = std::max(packed.widest, GliderTypes[t].SemiEnvergadura);
    packed.stepping = 0;
    packed.live = true;
}

GliderRound::~GliderRound() { packed.live = false; }

void GliderRound::stepping(int16_t glider) {
    pack(packed.stepping);
    packed.stepping = glider;
}

void glider_moved(int16_t glider) {
    if (packed.live) pack(glider);
}

namespace {

AtRestInLane nearest_in(const Lane& lane) {
    const int32_t last = players_in_table();
    if (last < 1) return {};
    if (packed.live && static_cast<size_t>(last) == packed.x.size()) return judge_packed(lane);
    AtRestInLane nearest;
    for (int32_t i = 1; i <= last; ++i) judge(lane, i, Gliders[i], nearest);
    return nearest;
}

float half_span_of(int32_t i) { return Gliders.contains(i) ? type_of(Gliders[i]).SemiEnvergadura : 0.0f; }

// A tow plane's lane is as wide as the wings behind it: the glider on its rope follows it down the
// lane, or, while the tow plane is called to the lineup point, the one it is to tow. Passed by the
// width of its own wings, a tow plane rolled by a glider standing on the field 4 m off, and the
// glider on its rope ran into it.
float rolling_half_span(int16_t index, const Glider& g) {
    float span = type_of(g).SemiEnvergadura;
    if (g.Remolcado > 0) span = std::max(span, half_span_of(g.Remolcado));
    if (Bases.contains(g.Base) && Bases[g.Base].called_tow_plane == index) {
        const int16_t* head = queue_head(Bases[g.Base]);
        if (head != nullptr && *head > 0) span = std::max(span, half_span_of(*head));
    }
    return span;
}

}  // namespace

AtRestInLane flight::glider_at_rest_in_lane(int16_t index, V3 from, V3 along, float reach, bool rolling_too) {
    return nearest_in({from, along, {-along.z, 0, along.x}, reach, type_of(glider_at(index)).SemiEnvergadura, index,
                       rolling_too});
}

AtRestInLane flight::way_ahead_on_the_ground(int16_t index, V3 from, V3 along, float reach, float drawing_away) {
    const Glider& g = glider_at(index);
    const int16_t partner = g.Remolcador > 0 ? g.Remolcador : std::max<int16_t>(g.Remolcado, 0);
    return nearest_in({from, along, {-along.z, 0, along.x}, reach, rolling_half_span(index, g), index, true, partner,
                       drawing_away});
}

V3 flight::taxi_way_round(int16_t index, V3 from, V3 to, float look_ahead) {
    const float distance = std::hypot(to.x - from.x, to.z - from.z);
    const V3 along{(to.x - from.x) / distance, 0, (to.z - from.z) / distance};
    const AtRestInLane way = glider_at_rest_in_lane(index, from, along, std::min(distance, look_ahead));
    if (way.glider == 0) return to;
    const Glider& o = glider_at(way.glider);
    const float away = way.across > 0 ? -1.0f : 1.0f;
    const float beside = way.room + 1;
    return {o.Posicion.x - away * beside * along.z, to.y, o.Posicion.z + away * beside * along.x};
}

int16_t Choque_Alas(int16_t glider) {
    const Glider& own = glider_at(1);
    const Glider& other = glider_at(glider);
    const AircraftDef& own_type = GliderTypes[MiAvion];
    const V3 r1 = wing_root(own, MiAvion);
    const V3 u = normalize(own_type.SemiEnvergadura * vec(own.EjeLateral) + vec(own.EjeVertical));
    const float l1 = own_type.SemiEnvergadura;
    const V3 ri = wing_root(other, other.Tipo);
    const V3 side = vec(other.EjeLateral);
    const float li = type_of(other).SemiEnvergadura;
    const V3 w = vec(own.Velocidad) - vec(other.Velocidad);
    const V3 d = ri - r1;

    // d = t u - s side + tau w, by Cramer's rule on the columns u, -side, w.
    const V3 minus_side = -side;
    const float det = det3(u, minus_side, w);
    if (det == 0) return kFalse;
    const float t = det3(d, minus_side, w) / det;
    const float s = det3(u, d, w) / det;
    const float tau = det3(u, minus_side, d) / det;
    return (t >= 0 && t <= l1 && s >= 0 && s <= li && tau >= -DeltaT && tau <= DeltaT) ? kTrue : kFalse;
}

int16_t Choque_Fuselaje(int16_t glider) {
    const Glider& own = glider_at(1);
    const Glider& other = glider_at(glider);
    const V3 nose = vec(own.Posicion) - type_of(own).PosicionDelantera * vec(own.EjeFrontal);
    const V3 tail = vec(other.Posicion) - type_of(other).PosicionTrasera * vec(other.EjeFrontal);
    return length(nose - tail) < 2.3f ? kTrue : kFalse;
}

int16_t Comprueba_Contacto_Vueltas(int16_t glider, int16_t point) {
    const Glider& g = glider_at(glider);
    if (point < 0 || point > 10) return kFalse;
    const V3 p = vec(g.PuntosRuta[point]);
    const V3 right = vec(g.EjeLateral), v = vec(g.Velocidad);
    const float x = g.Posicion.x, z = g.Posicion.z;
    const float d = right.x * v.z - right.z * v.x;
    if (d == 0) return kFalse;
    const float a = ((p.x - x) * v.z - (p.z - z) * v.x) / d;
    const float tau = ((p.z - z) * right.x - (p.x - x) * right.z) / d;
    const float h = g.Posicion.y - p.y + a * right.y + tau * v.y;
    return (std::fabs(a) <= type_of(g).SemiEnvergadura + 2 && tau >= 0 && tau <= 2 * DeltaT && h >= 0 && h <= 130)
               ? kTrue : kFalse;
}

}  // namespace vant
