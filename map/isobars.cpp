#include <array>
#include <cmath>

#include "map/weather.h"
#include "records/records.h"

namespace vant {

namespace {

constexpr int kLast = 50;   // samples 0..50 each way
constexpr uint32_t kIsobarColour = 0x00000004;

using Grid = std::array<std::array<float, kLast + 1>, kLast + 1>;
// The sampled field and its positions; overwritten whole by every contouring.
Grid PresionRejilla{}, XRejilla{}, ZRejilla{};

struct Crossings {
    std::array<float, 2> xs{}, zs{};
    int16_t count = 0;
};

// The test is strict: a level met exactly at a sample crosses no edge that ends there.
void INTERPOLAR1(Crossings& c, int i1, int j1, int i2, int j2, float level) {
    const float va = PresionRejilla[i1][j1], vb = PresionRejilla[i2][j2];
    const float product = (level - vb) * (level - va);
    if (!(product < 0)) return;
    if (c.count >= 2) return;
    const float d = vb - va;
    const float t = level - va;
    c.xs[static_cast<size_t>(c.count)] = XRejilla[i1][j1] + (XRejilla[i2][j2] - XRejilla[i1][j1]) * t / d;
    c.zs[static_cast<size_t>(c.count)] = ZRejilla[i1][j1] + (ZRejilla[i2][j2] - ZRejilla[i1][j1]) * t / d;
    ++c.count;
}

// Both triangles of a cell test the shared diagonal from (i+1, j) to (i, j+1), so their
// segments meet on it at the same point.
bool CORTES_TRI1(int i, int j, float level, Crossings& c) {
    c.count = 0;
    INTERPOLAR1(c, i, j, i + 1, j, level);
    INTERPOLAR1(c, i + 1, j, i, j + 1, level);
    INTERPOLAR1(c, i, j + 1, i, j, level);
    return c.count == 2;
}

bool CORTES_TRI2(int i, int j, float level, Crossings& c) {
    c.count = 0;
    INTERPOLAR1(c, i + 1, j + 1, i + 1, j, level);
    INTERPOLAR1(c, i + 1, j, i, j + 1, level);
    INTERPOLAR1(c, i, j + 1, i + 1, j + 1, level);
    return c.count == 2;
}

// An edge is crossed only where the level lies strictly between its two ends, so a cell whose
// corners (those that are numbers) do not hold the level on both sides has no crossing: most
// cells of a level, which the view contours again in every frame.
bool level_inside_cell(int i, int j, float level) {
    const float a = PresionRejilla[i][j], b = PresionRejilla[i + 1][j], c = PresionRejilla[i][j + 1],
                d = PresionRejilla[i + 1][j + 1];
    const float lo = std::fmin(std::fmin(a, b), std::fmin(c, d));
    const float hi = std::fmax(std::fmax(a, b), std::fmax(c, d));
    return lo < level && level < hi;
}

void sample_field(float half) {
    for (int i = 0; i <= kLast; ++i)
        for (int j = 0; j <= kLast; ++j) {
            const float x = -half + (2.0f * static_cast<float>(i) * half) / kLast;
            const float z = -half + (2.0f * static_cast<float>(j) * half) / kLast;
            PresionRejilla[i][j] = Meteo_En_Punto(x, z);
            XRejilla[i][j] = x;
            ZRejilla[i][j] = z;
        }
}

// 80, 60, 40, 20, -1, -20 .. -100: no level is 0, where a field without elements lies.
float level_of(int k) {
    const int16_t level = static_cast<int16_t>((5 - k) * 20);
    return level == 0 ? -1.0f : static_cast<float>(level);
}

void add_segment(std::vector<LineVertex>& out, const Crossings& c) {
    // The drawing plane carries world-map z upwards and x across.
    out.push_back({0, c.zs[0], c.xs[0], kIsobarColour});
    out.push_back({0, c.zs[1], c.xs[1], kIsobarColour});
}

}  // namespace

std::vector<LineVertex> contour_isobars(float ancho_km) {
    std::vector<LineVertex> out;
    if (!(ancho_km > 0)) return out;
    sample_field(800 / ancho_km);
    Crossings c;
    for (int k = 1; k <= 10; ++k) {
        const float level = level_of(k);
        for (int i = 0; i < kLast; ++i)
            for (int j = 0; j < kLast; ++j) {
                if (!level_inside_cell(i, j, level)) continue;
                if (CORTES_TRI1(i, j, level, c)) add_segment(out, c);
                if (CORTES_TRI2(i, j, level, c)) add_segment(out, c);
            }
    }
    return out;
}

void Calcula_Isobaras() {
    const std::vector<LineVertex> v = contour_isobars(AnchoMapa());
    if (v.size() < 2) return;
    if (replace_map_buffer(Buffers.Isobaras, v.data(), static_cast<uint32_t>(v.size()), sizeof(LineVertex),
                           fvf::Colored))
        NumVerticesIsobaras = static_cast<int32_t>(v.size());
}

}  // namespace vant
