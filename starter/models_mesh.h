#pragma once
// Lofting helpers for the text model files: bodies of 17-point rings, surface panels, hinged
// surfaces and cockpit sections, in the vertex layouts the model drawer walks, and the text of
// the model files themselves.
#include <cstdint>
#include <string>
#include <vector>

namespace vant::starter {

struct Vtx {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 1, nz = 0;
    float u = 0, v = 0;
    uint32_t diffuse = 0xFFFFFFFF;
};

// A rectangle of the skin picture, in texture coordinates.
struct UvBox {
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};

// An elliptic cross-section at x: centre height, half height, half width.
struct Ring {
    float x, cy, ry, rz;
};

// A body part of ring.size() + 1 sections: a strip of 34 (two interleaved rings) between
// neighbouring rings, then the front and the rear end caps of 18 (hub, then the 17 ring points).
// Ring point k (1..17) lies (k - 1) / 16 of a turn from the top, towards +z first; 17 closes on 1.
int16_t add_body(std::vector<Vtx>& v, const std::vector<Ring>& rings, UvBox uv, uint32_t colour = 0xFFFFFFFF);

// A surface of stations.size() sections: one strip of 16 (eight airfoil points round the
// section, the first repeated last) between neighbouring stations. Horizontal surfaces have
// their stations along z and thickness along y; vertical ones (fins) along y with thickness in z.
struct Station {
    float x_le, y, z, chord;
};
int16_t add_surface(std::vector<Vtx>& v, const std::vector<Station>& stations, bool vertical, float thickness,
                    UvBox uv, float span_for_uv);

// A hinged surface: stations along its hinge line (x_le is the hinge's x), vertices relative to
// the hinge point. Two sides (the second mirrored in z about the plane z = 0) unless one_side.
int16_t add_hinged(std::vector<Vtx>& v, const std::vector<Station>& stations, bool vertical, float thickness,
                   float hx, float hy, float hz, bool one_side, UvBox uv, float span_for_uv);

// The cockpit rim as a strip of pairs across the opening (the -z point first), front to rear:
// 2 n - 2 vertices for n sections.
int16_t add_cockpit_section(std::vector<Vtx>& v, const std::vector<Station>& rim, UvBox uv);

// Numbers and vertex records as the model reader takes them.
class ModelText {
public:
    void numbers(std::initializer_list<double> values);   // one line
    void vertex(const Vtx& v, bool normals_x100 = false);
    void vertices(const std::vector<Vtx>& list, bool normals_x100 = false) {
        for (const Vtx& v : list) vertex(v, normals_x100);
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace vant::starter
