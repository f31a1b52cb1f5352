#include "starter/world_land.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/number_text.h"

namespace vant::starter {

namespace {

// Just enough JSON for a TopoJSON file: objects, arrays, numbers, strings and the three words.
struct JsonMember;

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;                            // an array's values
    std::vector<JsonMember> fields;                     // an object's members, in file order

    const Json* field(std::string_view name) const;
};

// A class of its own, not a pair: a vector may hold a type not yet complete, a pair may not.
struct JsonMember {
    std::string key;
    Json value;
};

const Json* Json::field(std::string_view name) const {
    for (const auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    bool read(Json& out) {
        if (!value(out, 0)) return false;
        blanks();
        return at_ == text_.size();
    }

private:
    // Deeper than any TopoJSON nests: a malformed file cannot run the stack out.
    static constexpr int kMostDepth = 64;

    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    bool take(char c) {
        blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }
    bool string(std::string& out) {
        if (!take('"')) return false;
        while (at_ < text_.size() && text_[at_] != '"') {
            // Escapes are kept as they stand: the names this reader looks for have none.
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) out.push_back(text_[at_++]);
            out.push_back(text_[at_++]);
        }
        return take('"');
    }
    bool number(double& out) {
        const size_t start = at_;
        while (at_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos) ++at_;
        return whole_number_text(text_.substr(start, at_ - start), out);
    }
    bool value(Json& out, int depth) {
        if (depth > kMostDepth) return false;
        blanks();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '{') {
            out.kind = Json::Kind::Object;
            ++at_;
            if (take('}')) return true;
            do {
                std::string key;
                Json member;
                if (!string(key) || !take(':') || !value(member, depth + 1)) return false;
                out.fields.push_back({std::move(key), std::move(member)});
            } while (take(','));
            return take('}');
        }
        if (c == '[') {
            out.kind = Json::Kind::Array;
            ++at_;
            if (take(']')) return true;
            do {
                out.items.emplace_back();
                if (!value(out.items.back(), depth + 1)) return false;
            } while (take(','));
            return take(']');
        }
        if (c == '"') {
            out.kind = Json::Kind::String;
            return string(out.text);
        }
        if (word("true") || word("false")) {
            out.kind = Json::Kind::Bool;
            return true;
        }
        if (word("null")) return true;
        out.kind = Json::Kind::Number;
        return number(out.number);
    }

    std::string_view text_;
    size_t at_ = 0;
};

bool is_pair_of_numbers(const Json& p) {
    return p.kind == Json::Kind::Array && p.items.size() >= 2 && p.items[0].kind == Json::Kind::Number &&
           p.items[1].kind == Json::Kind::Number;
}

// The arcs in degrees: quantized files hold each position as the step from the one before.
bool decode_arcs(const Json& topology, std::vector<LandRing>& arcs, std::string& why) {
    const Json* list = topology.field("arcs");
    if (!list || list->kind != Json::Kind::Array) {
        why = "no arcs";
        return false;
    }
    double scale[2] = {1, 1}, translate[2] = {0, 0};
    const Json* transform = topology.field("transform");
    if (transform) {
        const Json* s = transform->field("scale");
        const Json* t = transform->field("translate");
        if (!s || !t || !is_pair_of_numbers(*s) || !is_pair_of_numbers(*t)) {
            why = "a transform without its scale and translation";
            return false;
        }
        for (int k = 0; k < 2; ++k) scale[k] = s->items[k].number, translate[k] = t->items[k].number;
    }
    for (const Json& arc : list->items) {
        if (arc.kind != Json::Kind::Array) {
            why = "an arc that is no list of positions";
            return false;
        }
        LandRing points;
        double x = 0, y = 0;
        for (const Json& p : arc.items) {
            if (!is_pair_of_numbers(p)) {
                why = "a position that is no pair of numbers";
                return false;
            }
            if (transform) {
                x += p.items[0].number, y += p.items[1].number;
                points.emplace_back(x * scale[0] + translate[0], y * scale[1] + translate[1]);
            } else {
                points.emplace_back(p.items[0].number, p.items[1].number);
            }
        }
        arcs.push_back(std::move(points));
    }
    return true;
}

// A ring from its arc indices; a negative index ~i is arc i walked backwards. Each arc after the
// first starts where the one before ended, so its first position is left out.
bool ring_of(const Json& indices, const std::vector<LandRing>& arcs, LandRing& ring) {
    if (indices.kind != Json::Kind::Array) return false;
    for (const Json& index : indices.items) {
        if (index.kind != Json::Kind::Number) return false;
        const long i = static_cast<long>(index.number);
        const long arc = i >= 0 ? i : ~i;
        if (arc < 0 || arc >= static_cast<long>(arcs.size())) return false;
        LandRing points = arcs[static_cast<size_t>(arc)];
        if (i < 0) std::reverse(points.begin(), points.end());
        const size_t skip = ring.empty() || points.empty() ? 0 : 1;
        ring.insert(ring.end(), points.begin() + static_cast<long>(skip), points.end());
    }
    return true;
}

bool add_polygon(const Json& polygon, const std::vector<LandRing>& arcs, std::vector<LandRing>& rings) {
    if (polygon.kind != Json::Kind::Array) return false;
    for (const Json& indices : polygon.items) {
        LandRing ring;
        if (!ring_of(indices, arcs, ring)) return false;
        if (ring.size() >= 3) rings.push_back(std::move(ring));
    }
    return true;
}

bool add_geometry(const Json& geometry, const std::vector<LandRing>& arcs, std::vector<LandRing>& rings) {
    const Json* type = geometry.field("type");
    if (!type || type->kind != Json::Kind::String) return false;
    if (type->text == "GeometryCollection") {
        const Json* members = geometry.field("geometries");
        if (!members || members->kind != Json::Kind::Array) return false;
        for (const Json& g : members->items)
            if (!add_geometry(g, arcs, rings)) return false;
        return true;
    }
    const Json* indices = geometry.field("arcs");
    if (type->text == "Polygon") return indices && add_polygon(*indices, arcs, rings);
    if (type->text == "MultiPolygon") {
        if (!indices || indices->kind != Json::Kind::Array) return false;
        for (const Json& polygon : indices->items)
            if (!add_polygon(polygon, arcs, rings)) return false;
        return true;
    }
    // Points and lines cover no ground.
    return true;
}

// The land file's rings cross the 180th meridian as they lie on the globe: a step from 179 E to
// 179 W is two degrees east, not 358 west. Filled as they stand, such a ring paints a band of land
// round the whole world at its latitude. Each ring is made continuous in longitude instead; a
// ring that goes once round the globe (the ice of the south) encloses its pole, and is closed
// along the pole's own line.
std::vector<LandRing> unwrapped_rings(const std::vector<LandRing>& rings) {
    std::vector<LandRing> out;
    out.reserve(rings.size());
    const auto nearest = [](double lon, double from) {
        while (lon - from > 180) lon -= 360;
        while (lon - from < -180) lon += 360;
        return lon;
    };
    for (const LandRing& ring : rings) {
        LandRing u;
        u.reserve(ring.size() + 2);
        double latitudes = 0;
        for (const auto& [lon, lat] : ring) {
            u.emplace_back(u.empty() ? lon : nearest(lon, u.back().first), lat);
            latitudes += lat;
        }
        const double closing = nearest(u.front().first, u.back().first);
        if (std::abs(closing - u.front().first) > 180) {
            const double pole = latitudes < 0 ? -90 : 90;
            u.emplace_back(closing, u.front().second);
            u.emplace_back(closing, pole);
            u.emplace_back(u.front().first, pole);
        }
        out.push_back(std::move(u));
    }
    return out;
}

}  // namespace

bool read_land_rings(std::string_view topojson, std::vector<LandRing>& rings, std::string& why) {
    Json topology;
    if (!JsonReader(topojson).read(topology) || topology.kind != Json::Kind::Object) {
        why = "not a JSON object";
        return false;
    }
    const Json* type = topology.field("type");
    if (!type || type->text != "Topology") {
        why = "not a TopoJSON topology";
        return false;
    }
    std::vector<LandRing> arcs;
    if (!decode_arcs(topology, arcs, why)) return false;
    const Json* objects = topology.field("objects");
    const Json* land = objects ? objects->field("land") : nullptr;
    if (!land) {
        why = "no object \"land\"";
        return false;
    }
    if (!add_geometry(*land, arcs, rings)) {
        why = "a land geometry that does not read";
        return false;
    }
    if (rings.empty()) {
        why = "no land in it";
        return false;
    }
    return true;
}

std::vector<float> land_cover(const std::vector<LandRing>& rings, int width, int height) {
    constexpr int kSamples = 4;
    std::vector<float> cover(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f);
    struct Edge {
        double x0, y0, x1, y1;   // pixels of the map, y0 < y1
    };
    std::vector<Edge> edges;
    for (const LandRing& ring : unwrapped_rings(rings)) {
        // A ring unwrapped past 180 E or 180 W is drawn once more a world to the other side, so
        // the part beyond the map's edge comes in at the opposite one.
        for (const double shift : {-360.0, 0.0, 360.0}) {
            for (size_t k = 0; k < ring.size(); ++k) {
                const auto& [lon_a, lat_a] = ring[k];
                const auto& [lon_b, lat_b] = ring[(k + 1) % ring.size()];
                Edge e{(lon_a + shift + 180) / 360 * width, (90 - lat_a) / 180 * height,
                       (lon_b + shift + 180) / 360 * width, (90 - lat_b) / 180 * height};
                if (e.y0 == e.y1) continue;
                if (e.y0 > e.y1) std::swap(e.x0, e.x1), std::swap(e.y0, e.y1);
                edges.push_back(e);
            }
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::vector<double> crossings;
    const float weight = 1.0f / (kSamples * kSamples);
    for (int row = 0; row < height * kSamples; ++row) {
        const double y = (row + 0.5) / kSamples;
        crossings.clear();
        for (const Edge& e : edges) {
            if (e.y0 > y) break;
            if (y < e.y1) crossings.push_back(e.x0 + (y - e.y0) / (e.y1 - e.y0) * (e.x1 - e.x0));
        }
        std::sort(crossings.begin(), crossings.end());
        float* line = &cover[static_cast<size_t>(row / kSamples) * static_cast<size_t>(width)];
        // Between the first and second crossing is inside, the third and fourth, and so on; each
        // span covers the samples of its row whose centres it holds.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int first = std::max(0, static_cast<int>(crossings[k] * kSamples + 0.5));
            const int last = std::min(width * kSamples, static_cast<int>(crossings[k + 1] * kSamples + 0.5));
            for (int s = first; s < last; ++s) line[s / kSamples] += weight;
        }
    }
    return cover;
}

std::string land_file_path() { return VANT_LAND_TOPOJSON; }

}  // namespace vant::starter
