// The barograph: altitude of the loaded track against time, with the ground under it, an
// altitude and a time grid and a mark where each route point was reached.
#include <algorithm>
#include <cmath>

#include "map/map.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"

namespace vant {

namespace {

constexpr uint32_t kGrey = 0xDCDCDC;
constexpr uint32_t kBlue = 0x0000FF;
// Intervals longer than this (a gap in the record) or negative (midnight) are drawn 15 s wide.
constexpr float kLongestIntervalH = 0.02f;
constexpr float kGapH = 15.0f / 3600;
// The altitude grid runs in 200 m steps; a damaged track (altitudes of millions of metres) widens
// the step so that the grid keeps to this many lines.
constexpr double kGridStepM = 200;
constexpr double kMostGridLines = 50;

// Hours from the fix before i to fix i; the fix before the first has time 0.
float interval_h(int32_t i) {
    const double before = i > 1 ? Traza[i - 1].time : 0.0;
    const float d = hours_between_times(before, Traza[i].time);
    return d > kLongestIntervalH || d < 0 ? kGapH : d;
}

uint32_t rgb(double r, double g, double b) {
    const auto c = [](double v) { return static_cast<uint32_t>(std::clamp(round_to_int32(v), 0, 255)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

// One altitude-to-height mapping for the grid, its labels, the trace and the ground: the grid's
// round bounds fill the plot's height.
struct Scale {
    double g1 = 0, g2 = 1, step = kGridStepM, height = 0;
    double fraction(double altitude) const { return (altitude - g1) / (g2 - g1); }
    float y(double altitude) const { return static_cast<float>((1 - fraction(altitude)) * height); }
};

bool altitude_range(int32_t& first, double& lo, double& hi) {
    lo = 1e21, hi = -1e21;
    first = 0;
    for (int32_t i = 1; i <= NumTraza; ++i) {
        const double a = Traza[i].y;
        if (!std::isfinite(a) || a < AlturaMinCeldas) continue;
        if (first == 0) first = i;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    return first != 0;
}

void altitude_grid(BaroPlot& plot, const Scale& s, const BaroFont& font) {
    for (double j = s.g1; j <= s.g2; j += s.step) {
        const float y = s.y(j);
        plot.lines.push_back({0, y, plot.width, y, kGrey, false});
        const std::string label = Formatea_Numero(j, "####0");
        const std::string bare = Formatea_Numero(j, "0");
        plot.texts.push_back({label, -1.2f * font.width(label), y - font.height(bare) / 2, 0, false});
    }
}

// Times (h from the plot's start) at which route points 1..N + 1 were reached; the pass ends
// at the finish or landing.
std::vector<float> reached_times(int32_t first, float& total_h) {
    const int32_t n = NumPuntosRuta;
    std::vector<float> t(static_cast<size_t>(std::max(0, n) + 2), 0.0f);
    float acc = 0;
    bool finished = false;
    for (int32_t i = first; i <= NumTraza && !finished; ++i) {
        acc += interval_h(i);
        for (int32_t k = 1; k <= n + 1; ++k) {
            // A route point the track table does not know about was never reached.
            if (!PasoRuta.contains(k) || PasoRuta[k] != i) continue;
            t[static_cast<size_t>(k)] = acc;
            if (k == n + 1) {
                finished = true;
                break;
            }
        }
    }
    total_h = acc + 0.15f;
    return t;
}

float x_of(const BaroPlot& plot, float hours) { return hours / plot.HorasTotales * plot.width; }

void time_grid(BaroPlot& plot, int32_t first, const BaroFont& font) {
    for (int k = 0; k <= 10; ++k) {
        const float s = plot.HorasTotales * static_cast<float>(k) / 10;
        const float x = x_of(plot, s);
        plot.lines.push_back({x, 0, x, plot.height, kGrey, false});
        const std::string label = format_date(Traza[first].time + s / 24.0, "hh:mm");
        plot.texts.push_back({label, x - font.width("hh"), plot.height + font.height("hola") / 2, 0, false});
    }
}

void trace_and_ground(BaroPlot& plot, int32_t first, const Scale& s) {
    float acc = 0;
    float px = 0, py = s.y(Traza[first].y);
    for (int32_t i = first; i <= NumTraza; ++i) {
        acc += interval_h(i);
        const Tipo_Traza& fix = Traza[i];
        if (!std::isfinite(fix.y)) continue;
        const double f = std::max(0.0, s.fraction(fix.y));
        const float x = x_of(plot, acc), y = static_cast<float>((1 - f) * s.height);
        plot.lines.push_back({px, py, x, y, rgb((1 - f) * 255, 150, f * 255), false});
        px = x, py = y;
        const double g = std::max(0.0, s.fraction(Altura_Suelo(fix.x, 0, fix.z)));
        plot.lines.push_back({x, plot.height, x, static_cast<float>((1 - g) * s.height), kGrey, false});
    }
}

void reached_marks(BaroPlot& plot, const std::vector<float>& t, const BaroFont& font) {
    const int32_t n = NumPuntosRuta;
    for (int32_t k = 1; PasoRuta.contains(k) && PasoRuta[k] > 0 && k < static_cast<int32_t>(t.size()); ++k) {
        const float x = x_of(plot, t[static_cast<size_t>(k)]);
        plot.lines.push_back({x, 0, x, plot.height, kBlue, true});
        if (n <= 0 || k <= n)
            plot.texts.push_back({"WP-" + std::to_string(k), x + font.width("h") / 2,
                                  plot.height - 1.5f * font.height("hola"), kBlue, true});
    }
}

}  // namespace

BaroPlot plot_barograph(float width, float height, const BaroFont& window_font, const BaroFont& plot_font) {
    BaroPlot plot;
    plot.width = width, plot.height = height;
    int32_t first = 0;
    double lo = 0, hi = 0;
    if (!altitude_range(first, lo, hi)) return plot;
    const double r = hi - lo;
    lo -= 0.05 * r;
    hi += 0.05 * r;
    Scale scale;
    scale.height = height;
    // Whole 200 m steps: the lower bound towards zero, the upper one step above.
    scale.g1 = 200.0 * std::trunc(round_to_int32(lo) / 200.0);
    scale.g2 = 200.0 * (std::trunc(round_to_int32(hi) / 200.0) + 1);
    scale.step = kGridStepM * std::max(1.0, std::ceil((scale.g2 - scale.g1) / kGridStepM / kMostGridLines));
    altitude_grid(plot, scale, window_font);
    const std::vector<float> t = reached_times(first, plot.HorasTotales);
    time_grid(plot, first, window_font);
    trace_and_ground(plot, first, scale);
    reached_marks(plot, t, plot_font);
    return plot;
}

bool barograph_cursor_x(const BaroPlot& plot, int32_t index, float& x) {
    if (index < 1 || index > NumTraza || plot.HorasTotales <= 0) return false;
    x = static_cast<float>((Traza[index].time - Traza[1].time) * 24 / plot.HorasTotales * plot.width);
    return true;
}

}  // namespace vant
