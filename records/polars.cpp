#include "records/polars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "records/polars_internal.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

ZeroBasedTable<PolarPoint> PolarSpline{"PolarSpline"};
int16_t NumPolar = 0;
float HundimientoMejorPlaneo = 0;

namespace {

// The spline's working tables, 0..100. They persist between calls: an equation system that stops
// at a zero-width interval leaves the later rows as an earlier polar left them.
constexpr int kSplineTable = kSplineKnots + 1;
std::array<float, kSplineTable> SplineInferior{};
std::array<float, kSplineTable> SplineDiagonal{};
std::array<float, kSplineTable> SplineSuperior{};
std::array<float, kSplineTable> SplineDerecha{};
std::array<float, kSplineTable> SplineSegunda{};

constexpr size_t kTablePoints = 9;   // entries 1..9 after entry 0, the zero-angle point
constexpr double kPi = 3.14159265;
// Band limits of the lift curve below 10 degrees, where polar points may lie; band k has slope
// PendienteSust(k).
constexpr float kBandStart[4] = {0, 3, 5, 7};
constexpr float kBandEnd[4] = {3, 5, 7, 10};

struct PlaPoint {
    float speed_ms;
    float sink_ms;
};

std::string polar_path(const std::string& name, const char* extension) {
    return program_path("\\Aircrafts\\Polars\\" + name + extension);
}

// Pairs of (km/h, m/s) to the end of the file or to the first item that is not a number; at most
// as many as a 16-bit point count can index.
constexpr size_t kMaxPairs = 32767;
std::vector<PolarPoint> read_pairs(const std::string& path) {
    std::vector<PolarPoint> pairs;
    TextReader in;
    if (!in.open(path)) return pairs;
    while (!in.eof() && pairs.size() < kMaxPairs) {
        PolarPoint p;
        if (!in.input(p.speed_kmh) || !in.input(p.sink_ms)) break;
        pairs.push_back(p);
    }
    return pairs;
}

// A ".pla" row counts only with a forward speed and a sink. Measured polars have a few dozen
// rows; past kMaxPlaRows usable ones the rest of a file is not read.
constexpr size_t kMaxPlaRows = 1000;
std::vector<PlaPoint> usable_pla_points(const std::string& path) {
    std::vector<PlaPoint> points;
    for (const PolarPoint& p : read_pairs(path)) {
        if (points.size() == kMaxPlaRows) break;
        if (p.speed_kmh > 0 && p.sink_ms < 0) points.push_back({p.speed_kmh / 3.6f, p.sink_ms});
    }
    return points;
}

float glide_angle_deg(const PlaPoint& p) {
    return static_cast<float>(-(180.0 / kPi) * std::atan(p.sink_ms / p.speed_ms));
}

void set_lift_slopes(AircraftDef& t, float k0) {
    t.PendienteSust = {k0, 0.7f * k0, 0.6f * k0, 0.5f * k0, -0.3f * k0};
}

// Speeds and slopes from the point of smallest glide angle (the first such in file order).
void reset_terms_from_polar(AircraftDef& t, const std::vector<PlaPoint>& points,
                            const std::vector<float>& angles) {
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (angles[i] < angles[best]) best = i;
    t.Incidencia = angles[best];
    t.VelReferencia = points[best].speed_ms;
    t.VelMinima = points[0].speed_ms;
    t.VelTravesia = t.FinezaMaxima / 3.6f + t.VelMinima;
    t.VelCrucero = 2 * t.FinezaMaxima / 3.6f + t.VelMinima;
    const float k0 = (1 - 1 / t.FinezaMaxima) * t.Masa * 9.8f / (t.VelReferencia * t.VelReferencia) /
                     t.Incidencia;
    // A type without a glide ratio or mass would give no slope at all; it keeps the ones it had.
    if (std::isfinite(k0)) set_lift_slopes(t, k0);
}

// The angle of attack (degrees) at which the lift curve gives `lift`, searched over the bands up
// to 10 degrees; none when the curve does not reach it there.
std::optional<float> angle_for_lift(const std::array<float, 5>& slopes, float lift) {
    if (!(lift > 0) || !std::isfinite(lift)) return std::nullopt;
    float below = 0;
    for (int k = 0; k < 4; ++k) {
        const float top = below + slopes[k] * (kBandEnd[k] - kBandStart[k]);
        if (slopes[k] > 0 && lift <= top) return kBandStart[k] + (lift - below) / slopes[k];
        below = top;
    }
    return std::nullopt;
}

// Second derivatives at the knots of the natural cubic spline through (x, y), x increasing.
std::vector<double> natural_spline_curvatures(const std::vector<double>& x, const std::vector<double>& y) {
    const size_t n = x.size();
    std::vector<double> m(n, 0.0);
    if (n < 3) return m;
    std::vector<double> diagonal(n, 0.0), right(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i) {
        const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
        diagonal[i] = 2 * (h0 + h1);
        right[i] = 6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
        if (i > 1) {
            const double f = h0 / diagonal[i - 1];
            diagonal[i] -= f * h0;
            right[i] -= f * right[i - 1];
        }
    }
    for (size_t i = n - 2; i >= 1; --i) m[i] = (right[i] - (x[i + 1] - x[i]) * m[i + 1]) / diagonal[i];
    return m;
}

double spline_at(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& m,
                 double at) {
    // The segment holding `at`; the end segments carry on beyond the knots.
    const size_t upper = static_cast<size_t>(std::upper_bound(x.begin(), x.end(), at) - x.begin());
    const size_t i = std::min(upper == 0 ? 0 : upper - 1, x.size() - 2);
    const double h = x[i + 1] - x[i], a = (x[i + 1] - at) / h, b = (at - x[i]) / h;
    return a * y[i] + b * y[i + 1] + ((a * a * a - a) * m[i] + (b * b * b - b) * m[i + 1]) * h * h / 6;
}

// The natural spline through a polar's points (m/s), in speed order, a repeated speed counting
// by its first row.
struct PolarCurve {
    std::vector<double> x, y, m;
    double sink(double speed) const { return x.size() < 2 ? y.front() : spline_at(x, y, m, speed); }
};

PolarCurve polar_curve(std::vector<PlaPoint> points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const PlaPoint& a, const PlaPoint& b) { return a.speed_ms < b.speed_ms; });
    PolarCurve c;
    for (const PlaPoint& p : points) {
        if (!c.x.empty() && p.speed_ms == c.x.back()) continue;
        c.x.push_back(p.speed_ms);
        c.y.push_back(p.sink_ms);
    }
    c.m = natural_spline_curvatures(c.x, c.y);
    return c;
}

// The speed of the highest glide ratio over [from, to] of a sink curve, to about a thousandth of
// the range: a coarse walk, then a fine one about its best.
template <class Sink>
double best_glide_speed(double from, double to, const Sink& sink) {
    const auto ratio = [&](double v) {
        const double w = sink(v);
        return w < 0 ? -v / w : 0.0;
    };
    double at = from;
    for (double step = (to - from) / 64, lo = from, hi = to; step > (to - from) * 1e-4; step /= 16) {
        for (double v = lo; v <= hi + step / 2; v += step)
            if (ratio(std::min(v, to)) > ratio(at)) at = std::min(v, to);
        lo = std::max(from, at - step);
        hi = std::min(to, at + step);
    }
    return at;
}

struct TableEntry {
    float angle, drag;
};

// Angle of attack and drag of a point: the lift that carries the full weight on that glide at
// that speed, the angle at which the lift curve gives it, and the drag that makes the glider
// sink there as measured. None when the curve cannot carry it below 10 degrees.
std::optional<TableEntry> table_entry(const AircraftDef& t, double speed, double sink) {
    const double slope = sink / speed;
    const double lift = t.Masa * 9.8 / std::sqrt(1 + slope * slope) / (speed * speed);
    const std::optional<float> a = angle_for_lift(t.PendienteSust, static_cast<float>(lift));
    const float d = static_cast<float>(-lift * slope);
    if (!a || !std::isfinite(d)) return std::nullopt;
    return TableEntry{*a, d};
}

// How far the flown sink strays from the polar when the table goes straight from `left` to
// `right`: at `at`, and at worst over the span. The flight model interpolates the drag linearly
// in the angle of attack, a chord that lies above the polar's convex drag curve.
struct ChordError {
    double at, worst;
};
ChordError chord_error(const AircraftDef& t, const PolarCurve& c, const PlaPoint& left, const PlaPoint& right,
                       double at) {
    const std::optional<TableEntry> l = table_entry(t, left.speed_ms, left.sink_ms);
    const std::optional<TableEntry> r = table_entry(t, right.speed_ms, right.sink_ms);
    if (!l || !r || l->angle == r->angle) return {0, 0};
    const auto error = [&](double v) {
        const std::optional<TableEntry> e = table_entry(t, v, c.sink(v));
        if (!e || !(e->drag > 0)) return 0.0;
        const double f = (e->angle - l->angle) / (r->angle - l->angle);
        return std::fabs(l->drag + f * (r->drag - l->drag) - e->drag) / e->drag;
    };
    ChordError result{error(at), 0};
    constexpr int kSteps = 12;
    for (int k = 1; k < kSteps; ++k)
        result.worst = std::max(result.worst, error(left.speed_ms + (right.speed_ms - left.speed_ms) * k / kSteps));
    return result;
}

// The table's points. Between two entries the glider flies a chord above the polar, so its own
// best glide falls on an entry; the polar's best glide is made one (the computer's spline
// finds the same speed). With more points than the table holds, points are dropped one at a time,
// never the ends nor the best glide: the one whose loss costs least, weighing the error at the
// point itself three times the worst error between its neighbours (the measured points are to be
// flown closely, the curve between them within a looser bound).
std::vector<PlaPoint> table_speeds(const AircraftDef& t, const std::vector<PlaPoint>& points, size_t count) {
    const PolarCurve c = polar_curve(points);
    std::vector<PlaPoint> knots;
    for (size_t i = 0; i < c.x.size(); ++i)
        if (table_entry(t, c.x[i], c.y[i])) knots.push_back({static_cast<float>(c.x[i]), static_cast<float>(c.y[i])});
    if (c.x.size() >= 3 && knots.size() >= 2) {
        const double best = best_glide_speed(c.x.front(), c.x.back(), [&](double v) { return c.sink(v); });
        // A point within half a percent of it serves as it is.
        const auto near = std::find_if(knots.begin(), knots.end(), [&](const PlaPoint& p) {
            return std::fabs(p.speed_ms - best) <= 0.005 * best;
        });
        float kept = static_cast<float>(best);
        if (near != knots.end()) {
            kept = near->speed_ms;
        } else {
            const auto at = std::upper_bound(knots.begin(), knots.end(), best,
                                             [](double v, const PlaPoint& p) { return v < p.speed_ms; });
            knots.insert(at, {kept, static_cast<float>(c.sink(best))});
        }
        const auto cost = [&](size_t i) {
            if (knots[i].speed_ms == kept) return HUGE_VAL;
            const ChordError e = chord_error(t, c, knots[i - 1], knots[i + 1], knots[i].speed_ms);
            return std::max(e.at, e.worst / 3);
        };
        std::vector<double> costs(knots.size(), HUGE_VAL);
        for (size_t i = 1; i + 1 < knots.size(); ++i) costs[i] = cost(i);
        while (knots.size() > count) {
            const size_t drop = static_cast<size_t>(std::min_element(costs.begin(), costs.end()) - costs.begin());
            if (drop == 0 || drop + 1 >= knots.size()) break;
            knots.erase(knots.begin() + static_cast<std::ptrdiff_t>(drop));
            costs.erase(costs.begin() + static_cast<std::ptrdiff_t>(drop));
            if (drop - 1 > 0) costs[drop - 1] = cost(drop - 1);
            if (drop + 1 < knots.size()) costs[drop] = cost(drop);
        }
    }
    return knots;
}

void table_points(const AircraftDef& t, const std::vector<PlaPoint>& points, std::vector<float>& angle,
                  std::vector<float>& drag) {
    for (const PlaPoint& p : points) {
        const std::optional<TableEntry> e = table_entry(t, p.speed_ms, p.sink_ms);
        if (!e) continue;
        angle.push_back(e->angle);
        drag.push_back(e->drag);
    }
}

void fill_drag_table(AircraftDef& t, std::vector<float>& angle, std::vector<float>& drag) {
    const size_t n = angle.size();
    if (n == 0) {
        t.NumPuntosPolar = 0;   // no point flies: the formula drag stays
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (angle[j] < angle[i]) {
                std::swap(angle[i], angle[j]);
                std::swap(drag[i], drag[j]);
            }
    const size_t copied = std::min<size_t>(n, kTablePoints);
    for (size_t i = 0; i < copied; ++i) {
        t.PolarAngulo[i + 1] = angle[i];
        t.PolarResistencia[i + 1] = drag[i];
    }
    t.NumPuntosPolar = static_cast<int16_t>(copied - 1);

    // Entry 0 (angle 0) is the parabola through the three smallest angles, the fastest points;
    // with fewer points, or a fit below zero, a third of the first point's drag.
    float c = -1;
    if (copied >= 3) {
        float a = 0, b = 0;
        Parabola_Tres_Puntos(angle[0], angle[1], angle[2], drag[0], drag[1], drag[2], a, b, c);
    }
    t.PolarAngulo[0] = 0;
    t.PolarResistencia[0] = (std::isfinite(c) && c >= 0) ? c : drag[0] / 3;
}

// Best glide over samples first..last: the highest ratio above 0, the first one on ties.
void set_best_glide_sink(int first, int last, auto ratio_of, auto sink_of) {
    float best = 0;
    for (int i = first; i <= last; ++i) {
        const float r = ratio_of(i);
        if (r > best) {
            best = r;
            HundimientoMejorPlaneo = sink_of(i);
        }
    }
}

float safe_quotient(float numerator, float denominator) {
    return denominator == 0 ? 0 : numerator / denominator;
}

// The solved spline (knots X, Y and curvatures SplineSegunda) at x.
float spline_value(const OneBasedTable<float>& X, const OneBasedTable<float>& Y, int16_t n, float x) {
    int i = 1;
    while (i < n - 1 && x > X[i + 1]) ++i;
    const float h = X[i + 1] - X[i];
    if (!(h > 0)) return Y[i];
    const float* M = SplineSegunda.data();
    const float t = x - X[i];
    const float c = (Y[i + 1] - Y[i]) / h - (2 * M[i] + M[i + 1]) * h / 6;
    return Y[i] + c * t + M[i] / 2 * t * t + (M[i + 1] - M[i]) / (6 * h) * t * t * t;
}

// The samples lie a sixth of the polar's range or more apart, so the best of them can miss the
// best glide by several percent of its speed. The best sample is moved to the spline's best glide,
// which lies between that sample's neighbours; the samples keep their order.
void place_best_glide_sample(const OneBasedTable<float>& X, const OneBasedTable<float>& Y, int16_t n,
                             ZeroBasedTable<float>& SX, ZeroBasedTable<float>& SY, int last) {
    const auto ratio = [](float x, float y) { return y < 0 ? -x / y : 0.0f; };
    int best = 0;
    for (int k = 1; k <= last; ++k)
        if (ratio(SX[k], SY[k]) > (best == 0 ? 0.0f : ratio(SX[best], SY[best]))) best = k;
    if (best == 0) return;
    const float from = SX[std::max(best - 1, 1)], to = SX[std::min(best + 1, last)];
    if (!(to > from)) return;
    const double at = best_glide_speed(from, to, [&](double v) {
        return static_cast<double>(spline_value(X, Y, n, static_cast<float>(v)));
    });
    SX[best] = static_cast<float>(at);
    SY[best] = spline_value(X, Y, n, SX[best]);
}

}  // namespace

PlaResult read_pla_drag_table(int16_t type) {
    AircraftDef& t = GliderTypes[type];
    const std::string path = polar_path(t.Nombre, ".pla");
    if (!Existe_Fichero(path)) return PlaResult::NoFile;
    const std::vector<PlaPoint> points = usable_pla_points(path);
    if (points.empty()) return PlaResult::NoPoint;

    std::vector<float> angles;
    for (const PlaPoint& p : points) angles.push_back(glide_angle_deg(p));
    reset_terms_from_polar(t, points, angles);

    std::vector<float> angle_of_attack, drag;
    table_points(t, table_speeds(t, points, kTablePoints), angle_of_attack, drag);
    fill_drag_table(t, angle_of_attack, drag);
    // Rows that repeat one speed are one point, and one point makes no table.
    return t.NumPuntosPolar > 0 ? PlaResult::Table : PlaResult::NoTable;
}

bool Lee_Polar_Pla(int16_t type) {
    const PlaResult result = read_pla_drag_table(type);
    return result == PlaResult::NoFile || result == PlaResult::Table;
}

void Parabola_Tres_Puntos(float x1, float x2, float x3, float y1, float y2, float y3,
                          float& a, float& b, float& c) {
    a = ((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) /
        ((x3 * x3 - x1 * x1) * (x2 - x1) - (x2 * x2 - x1 * x1) * (x3 - x1));
    b = ((y3 - y1) - a * (x3 * x3 - x1 * x1)) / (x3 - x1);
    c = y1 - a * x1 * x1 - b * x1;
}

bool Lee_Def_Polar() {
    if (!Gliders.contains(1)) return false;
    const std::string& glider = Gliders[1].Planeador;
    TextReader def;
    std::string first_item;
    if (!def.open(program_path("\\Aircrafts\\Def\\" + glider + ".def")) || !def.input(first_item))
        return false;
    const size_t dot = first_item.find('.');
    if (dot == std::string::npos) return false;
    std::string path = polar_path(first_item.substr(0, dot), ".pol");
    if (!Existe_Fichero(path)) path = polar_path(glider, ".pol");
    if (!Existe_Fichero(path)) return false;

    const std::vector<PolarPoint> pairs = read_pairs(path);
    PolarSpline.redim(static_cast<int32_t>(pairs.size()) - 1);
    for (size_t i = 0; i < pairs.size(); ++i) PolarSpline[static_cast<int32_t>(i)] = pairs[i];
    NumPolar = static_cast<int16_t>(PolarSpline.upper());
    // The end points are left out: a sweep's first and last points are often outside the polar.
    set_best_glide_sink(
        1, NumPolar - 1,
        [](int i) {
            const PolarPoint& p = PolarSpline[i];
            return p.sink_ms < 0 ? (-p.speed_kmh / 3.6f) / p.sink_ms : 0.0f;
        },
        [](int i) { return PolarSpline[i].sink_ms; });
    return true;
}

bool read_own_glider_polar() {
    const bool has_drag_table = GliderTypes.contains(MiAvion) && GliderTypes[MiAvion].NumPuntosPolar > 0;
    return has_drag_table ? Lee_Pla_Spline() : Lee_Def_Polar();
}

bool Lee_Pla_Spline() {
    if (!GliderTypes.contains(MiAvion)) return false;
    std::vector<PlaPoint> points = usable_pla_points(polar_path(GliderTypes[MiAvion].Nombre, ".pla"));
    // Knots beyond the spline tables are left out.
    if (points.size() > static_cast<size_t>(kSplineKnots)) points.resize(kSplineKnots);
    const int16_t n = static_cast<int16_t>(points.size());
    if (n < 2) return false;
    OneBasedTable<float> X, Y;
    X.redim(n);
    Y.redim(n);
    for (int i = 1; i <= n; ++i) {
        X[i] = points[static_cast<size_t>(i - 1)].speed_ms;
        Y[i] = points[static_cast<size_t>(i - 1)].sink_ms;
    }
    // The slow end is pulled up to a rise of at most 0.05 per m/s. Halving converges in a few
    // dozen steps; the bound only matters for knots a rounding step apart.
    for (int i = n - 1; i >= 1; --i)
        for (int step = 0; step < 200 && (Y[i + 1] - Y[i]) / (X[i + 1] - X[i]) > 0.05f; ++step)
            Y[i] = (Y[i + 1] + Y[i]) / 2;

    constexpr int16_t kSamples = 20;
    ZeroBasedTable<float> SX, SY;
    Spline_Sistema(X, Y, n);
    Spline_Elimina(n);
    Spline_Evalua(X, Y, SX, SY, kSamples, n);

    // Samples the per-knot restarts never reached stay at speed 0; they are no points of the
    // polar, and the flight computer reads every point up to NumPolar as a flying speed.
    int16_t last = kSamples;
    while (last > 0 && SX[last + 1] == 0) --last;
    place_best_glide_sample(X, Y, n, SX, SY, last + 1);
    set_best_glide_sink(
        1, kSamples + 1, [&](int i) { return SY[i] != 0 ? -SX[i] / SY[i] : 0.0f; },
        [&](int i) { return SY[i]; });
    NumPolar = last;
    PolarSpline.redim(last);
    for (int j = 0; j <= last; ++j) PolarSpline[j] = {SX[j + 1] * 3.6f, SY[j + 1]};
    return true;
}

void Spline_Sistema(const OneBasedTable<float>& X, const OneBasedTable<float>& Y, int16_t n) {
    if (n < 2 || n > kSplineKnots) return;
    float h = X[2] - X[1];
    if (h == 0) return;
    float r = 6 * (Y[2] - Y[1]) / h;
    for (int i = 1; i <= n - 2; ++i) {
        const float h2 = X[i + 2] - X[i + 1];
        if (h2 == 0) return;
        const float r2 = 6 * (Y[i + 2] - Y[i + 1]) / h2;
        SplineInferior[i] = h;
        SplineDiagonal[i] = 2 * (h + h2);
        SplineSuperior[i] = h2;
        SplineDerecha[i] = r2 - r;
        h = h2;
        r = r2;
    }
}

// Divisions by a zero pivot (rows an early stop left empty) give 0 rather than infinities that
// would reach the flight computer.
void Spline_Elimina(int16_t n) {
    if (n <= 2 || n > kSplineKnots) return;
    for (int i = 2; i <= n - 2; ++i) {
        const float f = safe_quotient(SplineInferior[i], SplineDiagonal[i - 1]);
        SplineDiagonal[i] -= f * SplineSuperior[i - 1];
        SplineDerecha[i] -= f * SplineDerecha[i - 1];
    }
    SplineDerecha[n - 2] = safe_quotient(SplineDerecha[n - 2], SplineDiagonal[n - 2]);
    for (int i = n - 3; i >= 1; --i)
        SplineDerecha[i] = safe_quotient(SplineDerecha[i] - SplineSuperior[i] * SplineDerecha[i + 1],
                                         SplineDiagonal[i]);
}

void Spline_Evalua(const OneBasedTable<float>& X, const OneBasedTable<float>& Y,
                   ZeroBasedTable<float>& SX, ZeroBasedTable<float>& SY, int16_t m, int16_t n) {
    SX.redim(m + 1);
    SY.redim(m + 1);
    if (n < 2 || n > kSplineKnots || m < 2) return;
    for (int i = 1; i <= n - 2; ++i) SplineSegunda[i + 1] = SplineDerecha[i];
    SplineSegunda[1] = 0;
    SplineSegunda[n] = 0;
    const float step = (X[n] - X[1]) / (m - 1) * 1.005f;
    if (!(step > 0)) return;

    int k = 0;
    for (int i = 1; i <= n - 1 && k <= m; ++i) {
        const float h = X[i + 1] - X[i];
        if (!(h > 0)) continue;   // knots out of order have no segment to sample
        const float* M = SplineSegunda.data();
        const float a = (M[i + 1] - M[i]) / (6 * h);
        const float b = M[i] / 2;
        const float c = (Y[i + 1] - Y[i]) / h - (2 * M[i] + M[i + 1]) * h / 6;
        const float d = Y[i];
        // Each segment restarts at its own knot; samples past m + 1 are not stored, so the walk
        // stops there.
        for (float x = X[i]; x <= X[i + 1] && k <= m; x += step) {
            const float t = x - X[i];
            ++k;
            SX[k] = x;
            SY[k] = d + c * t + b * t * t + a * t * t * t;
        }
    }
}

void reset_polars_globals() {
    PolarSpline.clear();
    NumPolar = 0;
    HundimientoMejorPlaneo = 0;
    SplineInferior.fill(0);
    SplineDiagonal.fill(0);
    SplineSuperior.fill(0);
    SplineDerecha.fill(0);
    SplineSegunda.fill(0);
}

}  // namespace vant
