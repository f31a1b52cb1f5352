#include "records/polars.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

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

constexpr int kDragTableEntries = 10;   // entries 0..9: angle 0 and up to nine polar points
constexpr double kPi = 3.14159265;
// Band limits of the lift curve, degrees; band k has slope PendienteSust(k).
constexpr float kBandStart[5] = {0, 3, 5, 7, 10};
constexpr float kBandEnd[5] = {3, 5, 7, 10, 15};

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

// Lift at an angle: the slopes integrated from 0. Angles past the last band continue its slope.
float band_lift(const std::array<float, 5>& slopes, float angle) {
    float lift = 0;
    for (int k = 0; k < 5; ++k) {
        if (angle <= kBandStart[k]) break;
        const bool last = k == 4;
        const float top = (angle < kBandEnd[k] || last) ? angle : kBandEnd[k];
        lift += slopes[k] * (top - kBandStart[k]);
    }
    return lift;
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

void fill_drag_table(AircraftDef& t, std::vector<float>& angle, std::vector<float>& drag) {
    const size_t n = angle.size();
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (angle[j] < angle[i]) {
                std::swap(angle[i], angle[j]);
                std::swap(drag[i], drag[j]);
            }
    // The table holds nine points after entry 0: the nine smallest angles are kept.
    const size_t copied = std::min<size_t>(n, kDragTableEntries - 1);
    for (size_t i = 0; i < copied; ++i) {
        t.PolarAngulo[i + 1] = angle[i];
        t.PolarResistencia[i + 1] = drag[i];
    }
    t.NumPuntosPolar = static_cast<int16_t>(copied - 1);

    // Entry 0 (angle 0) is the parabola through the first three points; with fewer points, or
    // a fit below zero, a third of the first point's drag.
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

    std::vector<float> drag;
    for (size_t i = 0; i < points.size(); ++i)
        drag.push_back(-band_lift(t.PendienteSust, angles[i]) * points[i].sink_ms / points[i].speed_ms);
    fill_drag_table(t, angles, drag);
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
