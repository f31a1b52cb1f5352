#include "records/polars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "records/records.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

ZeroBasedTable<PolarPoint> PolarSpline;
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
    size_t i = 0;
    while (i + 2 < x.size() && at > x[i + 1]) ++i;
    const double h = x[i + 1] - x[i], a = (x[i + 1] - at) / h, b = (at - x[i]) / h;
    return a * y[i] + b * y[i + 1] + ((a * a * a - a) * m[i] + (b * b * b - b) * m[i + 1]) * h * h / 6;
}

// A polar longer than the drag table, as `count` points of the natural spline through it, from
// its slowest to its fastest speed evenly spaced in 1/v². Lift goes with 1/v², so the points
// fall about evenly over the angles of attack the table is keyed by, and both ends of the polar
// keep their place in it.
std::vector<PlaPoint> resampled_polar(std::vector<PlaPoint> points, size_t count) {
    std::stable_sort(points.begin(), points.end(),
                     [](const PlaPoint& a, const PlaPoint& b) { return a.speed_ms < b.speed_ms; });
    std::vector<double> x, y;
    for (const PlaPoint& p : points) {
        if (!x.empty() && p.speed_ms == x.back()) continue;   // a repeated speed: its first row counts
        x.push_back(p.speed_ms);
        y.push_back(p.sink_ms);
    }
    if (x.size() <= count) {
        std::vector<PlaPoint> distinct;
        for (size_t i = 0; i < x.size(); ++i) distinct.push_back({static_cast<float>(x[i]), static_cast<float>(y[i])});
        return distinct;
    }
    const std::vector<double> m = natural_spline_curvatures(x, y);
    const double slowest = 1 / (x.front() * x.front()), fastest = 1 / (x.back() * x.back());
    std::vector<PlaPoint> samples;
    for (size_t k = 0; k < count; ++k) {
        const double u = slowest + (fastest - slowest) * static_cast<double>(k) / static_cast<double>(count - 1);
        const double speed = k == 0 ? x.front() : k + 1 == count ? x.back() : 1 / std::sqrt(u);
        samples.push_back({static_cast<float>(speed), static_cast<float>(spline_at(x, y, m, speed))});
    }
    return samples;
}

// Angle of attack and drag of each point: the lift that carries the full weight on that glide
// at that speed, the angle at which the lift curve gives it, and the drag that makes the glider
// sink there as measured. A point the curve cannot carry below 10 degrees is left out.
void table_points(const AircraftDef& t, const std::vector<PlaPoint>& points, std::vector<float>& angle,
                  std::vector<float>& drag) {
    for (const PlaPoint& p : points) {
        const double slope = p.sink_ms / p.speed_ms;
        const double lift = t.Masa * 9.8 / std::sqrt(1 + slope * slope) / (p.speed_ms * p.speed_ms);
        const std::optional<float> a = angle_for_lift(t.PendienteSust, static_cast<float>(lift));
        const float d = static_cast<float>(-lift * slope);
        if (!a || !std::isfinite(d)) continue;
        angle.push_back(*a);
        drag.push_back(d);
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
    // A longer polar was resampled to the table's nine points after entry 0 before this.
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

}  // namespace

void Lee_Polar_Pla(int16_t type) {
    AircraftDef& t = GliderTypes[type];
    const std::string path = polar_path(t.Nombre, ".pla");
    if (!Existe_Fichero(path)) return;
    const std::vector<PlaPoint> points = usable_pla_points(path);
    if (points.empty()) return;

    std::vector<float> angles;
    for (const PlaPoint& p : points) angles.push_back(glide_angle_deg(p));
    reset_terms_from_polar(t, points, angles);

    std::vector<float> angle_of_attack, drag;
    table_points(t, points.size() > kTablePoints ? resampled_polar(points, kTablePoints) : points,
                 angle_of_attack, drag);
    fill_drag_table(t, angle_of_attack, drag);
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

    set_best_glide_sink(
        1, kSamples + 1, [&](int i) { return SY[i] != 0 ? -SX[i] / SY[i] : 0.0f; },
        [&](int i) { return SY[i]; });
    // Samples the per-knot restarts never reached stay at speed 0; they are no points of the
    // polar, and the flight computer reads every point up to NumPolar as a flying speed.
    int16_t last = kSamples;
    while (last > 0 && SX[last + 1] == 0) --last;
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
