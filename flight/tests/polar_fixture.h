#pragma once
// Polars for the flight tests: the parabolic drag polar of a glider of given figures, a ".pla"
// written from points, and the natural cubic spline through a polar's points, worked here
// independently of the readers under test.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "testing/temp_program_folder.h"

namespace vant::flight::testing {

struct PolarPointKmh {
    double kmh, sink;   // airspeed km/h, sink m/s (negative)
};

// w(V) = V (CD0 + CL² / (π e AR)) / CL with CL = 2 m g / (ρ S V²), ρ = 1.225 kg/m³.
inline std::vector<PolarPointKmh> parabolic_polar(double span_m, double mass_kg, double area_m2, double cd0,
                                                  double e, const std::vector<double>& speeds_kmh) {
    const double induced = 1 / (3.14159265358979 * e * span_m * span_m / area_m2);
    std::vector<PolarPointKmh> polar;
    for (double kmh : speeds_kmh) {
        const double v = kmh / 3.6;
        const double cl = 2 * mass_kg * 9.81 / (1.225 * area_m2 * v * v);
        polar.push_back({kmh, -v * (cd0 + induced * cl * cl) / cl});
    }
    return polar;
}

// Best glide ratio of the parabolic polar: ½ √(π e AR / CD0).
inline double parabolic_best_glide(double span_m, double area_m2, double cd0, double e) {
    return 0.5 * std::sqrt(3.14159265358979 * e * span_m * span_m / area_m2 / cd0);
}

inline void write_pla(const vant::testing::TempProgramFolder& folder, const std::string& type,
                      const std::vector<PolarPointKmh>& polar) {
    std::string text;
    for (const PolarPointKmh& p : polar) text += std::to_string(p.kmh) + "," + std::to_string(p.sink) + "\r\n";
    folder.write("Aircrafts/Polars/" + type + ".pla", text);
}

// The natural cubic spline (zero curvature at both ends) through the points in speed order.
class NaturalSpline {
public:
    explicit NaturalSpline(std::vector<PolarPointKmh> points) : p_(std::move(points)) {
        std::sort(p_.begin(), p_.end(), [](const auto& a, const auto& b) { return a.kmh < b.kmh; });
        const size_t n = p_.size();
        m_.assign(n, 0);
        // Gaussian elimination of the tridiagonal system for the inner curvatures.
        std::vector<double> diag(n, 0), rhs(n, 0);
        for (size_t i = 1; i + 1 < n; ++i) {
            const double h0 = p_[i].kmh - p_[i - 1].kmh, h1 = p_[i + 1].kmh - p_[i].kmh;
            diag[i] = 2 * (h0 + h1);
            rhs[i] = 6 * ((p_[i + 1].sink - p_[i].sink) / h1 - (p_[i].sink - p_[i - 1].sink) / h0);
            if (i > 1) {
                const double f = h0 / diag[i - 1];
                diag[i] -= f * h0;
                rhs[i] -= f * rhs[i - 1];
            }
        }
        for (size_t i = n - 2; i >= 1 && n >= 3; --i)
            m_[i] = (rhs[i] - (p_[i + 1].kmh - p_[i].kmh) * m_[i + 1]) / diag[i];
    }
    double slowest() const { return p_.front().kmh; }
    double fastest() const { return p_.back().kmh; }
    double sink(double kmh) const {
        size_t i = 0;
        while (i + 2 < p_.size() && kmh > p_[i + 1].kmh) ++i;
        const double h = p_[i + 1].kmh - p_[i].kmh;
        const double a = (p_[i + 1].kmh - kmh) / h, b = (kmh - p_[i].kmh) / h;
        return a * p_[i].sink + b * p_[i + 1].sink + ((a * a * a - a) * m_[i] + (b * b * b - b) * m_[i + 1]) * h * h / 6;
    }

private:
    std::vector<PolarPointKmh> p_;
    std::vector<double> m_;
};

}  // namespace vant::flight::testing
