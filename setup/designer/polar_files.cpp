// The polar files of the designer: the ".pol" it writes from a finished sweep, and the measured
// ".pla" it reads, fits with the natural spline, plots and tabulates.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/blanks.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"
#include "setup/setup.h"

namespace vant {

namespace {

std::string polar_file(const std::string& extension) {
    return program_path("\\Aircrafts\\Polars\\" + NombreGlider + extension);
}

float leading_number(const std::string& text) {
    const std::string t = trim_blanks(text);
    // Polar files hold numbers with a point, whatever the locale.
    return t.empty() ? 0.0f : static_cast<float>(val(t));
}

}  // namespace

std::string pol_number_text(float value) { return Formatea_Numero(value, ""); }

bool Salva_Polar(int rows) {
    const std::string path = polar_file(".pol");
    // A run that accepted nothing has nothing to say about the type: an earlier polar stays.
    if (rows < 1 && Existe_Fichero(path)) return false;
    std::string text;
    for (int i = 1; i <= rows && i < static_cast<int>(polar_view.List1.size()); ++i) {
        const std::string& row = polar_view.List1[static_cast<size_t>(i)];
        const float speed = leading_number(row.substr(0, std::min<size_t>(row.size(), 5)));
        const float sink = row.size() > 5 ? leading_number(row.substr(5, 9)) : 0.0f;
        text += pol_number_text(speed) + "," + pol_number_text(sink) + "\r\n";
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return replace_file(path, text);
}

PlaPoints Lee_Pla() { return Lee_Pla(polar_file(".pla")); }

PlaPoints Lee_Pla(const std::string& path) {
    PlaPoints out;
    TextReader in;
    if (!in.open(path)) return out;
    // Only usable pairs are kept, one after the other, as the simulator's reader keeps them, so
    // that both programs fit the same points.
    while (!in.eof() && static_cast<int>(out.speeds.size()) < kPlaKnots) {
        float a = 0, b = 0;
        if (!in.input(a) || !in.input(b)) break;
        if (a > 0 && b < 0) {
            out.speeds.push_back(a / 3.6f);
            out.sinks.push_back(b);
        }
    }
    return out;
}

PlaResult Pinta_Pla(PlaPoints points, int count, PenStyle style) {
    PlaResult result;
    const int c = std::min<int>(count, static_cast<int>(points.speeds.size()));
    if (c < 2) return result;
    OneBasedTable<float> X, Y;
    X.redim(c);
    Y.redim(c);
    for (int k = 1; k <= c; ++k) {
        X[k] = points.speeds[static_cast<size_t>(k - 1)];
        Y[k] = points.sinks[static_cast<size_t>(k - 1)];
    }
    // A steep fall of the measured sink towards the slowest points is raised onto 0.05 m/s per m/s.
    for (int k = c - 1; k >= 1; --k) {
        if (X[k + 1] == X[k]) continue;
        for (int guard = 0; guard < 200 && (Y[k + 1] - Y[k]) / (X[k + 1] - X[k]) > 0.05f; ++guard)
            Y[k] = (Y[k] + Y[k + 1]) / 2;
    }
    ZeroBasedTable<float> xs, ys;
    Spline_Sistema(X, Y, static_cast<int16_t>(c));
    Spline_Elimina(static_cast<int16_t>(c));
    Spline_Evalua(X, Y, xs, ys, 100, static_cast<int16_t>(c));

    // Samples the evaluation never reached stay (0, 0): they are no points of the curve.
    std::vector<int> filled;
    for (int s = 1; s <= 101 && s <= xs.upper(); ++s)
        if (xs[s] != 0 || ys[s] != 0) filled.push_back(s);
    if (filled.empty()) return result;

    PolarStroke curve{style, {}};
    for (int s : filled) curve.points.emplace_back(xs[s], ys[s]);
    polar_view.strokes.push_back(curve);

    float m = -1e21f, vm = 0, best = 0;
    for (int s : filled) {
        if (ys[s] > m) {
            m = ys[s];
            vm = xs[s];
        }
        if (ys[s] != 0) {
            const float g = -xs[s] / ys[s];
            if (g > best) {
                best = g;
                result.best_v = xs[s];
                result.best_w = ys[s];
            }
        }
    }
    result.min_sink = m;
    polar_view.LVmin = "at " + mask_number(vm * 3.6f, "##0") + " km/h";
    polar_view.LVymin = "Min. sink. speed = " + mask_number(m, "##0.0") + " m/s";
    polar_view.LVmx = "at " + mask_number(result.best_v * 3.6f, "##0") + " km/h";
    polar_view.LCoef = "Max. L/D  = " + mask_number(best, "##0");

    // 21 rows, every fifth sample of those filled.
    for (size_t i = 0; i < filled.size(); i += 5) {
        const int s = filled[i];
        const float vk = xs[s] * 3.6f;
        const float l = ys[s] == 0 ? 1e21f : -xs[s] / ys[s];
        std::string text = Formatea_Numero(vk, "##0.0") + "  " + Formatea_Numero(ys[s], "###0.00") + "    " +
                           Formatea_Numero(l, "###0") + "    ";
        if (i > 0) {
            const int p = filled[i - 1];
            if (xs[p] != xs[s])
                text += Formatea_Numero(ys[s] - (ys[s] - ys[p]) / (xs[s] - xs[p]) * xs[s], "###0.0");
        }
        polar_view.List1.push_back(text);
    }
    return result;
}

}  // namespace vant
