// The scenery's one placed structure: a hangar beside the runway, as a text-form .x model with
// its texture, listed in "Structures.txt".
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "starter/drawing.h"
#include "starter/parts.h"
#include "starter/scenery.h"
#include "starter/scenery_plan.h"

namespace vant::starter {

namespace {

struct Vertex {
    double x, y, z, u, v;
};
struct Triangle {
    Vertex a, b, c;
};

// Front faces are clockwise seen from outside: (b - a) x (c - a) points out.
Triangle outward(Vertex a, Vertex b, Vertex c, double nx, double ny, double nz) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return cx * nx + cy * ny + cz * nz >= 0 ? Triangle{a, b, c} : Triangle{a, c, b};
}

// 30 m wide, 20 m deep, walls 8 m and the ridge 11 m, running front to back. The texture's left
// half is the corrugated wall, its right half the roof.
std::vector<Triangle> hangar() {
    const double w = 15, d = 10, h = 8, r = 11;
    std::vector<Triangle> t;
    auto wall = [](double x, double y) { return std::pair{0.5 * (x + 15) / 30, 1 - y / 11}; };
    for (double z : {d, -d}) {   // gable ends
        const double n = z > 0 ? 1 : -1;
        auto at = [&](double x, double y) {
            auto [u, v] = wall(x, y);
            return Vertex{x, y, z, u, v};
        };
        t.push_back(outward(at(-w, 0), at(w, 0), at(w, h), 0, 0, n));
        t.push_back(outward(at(-w, 0), at(w, h), at(-w, h), 0, 0, n));
        t.push_back(outward(at(-w, h), at(w, h), at(0, r), 0, 0, n));
    }
    for (double x : {w, -w}) {   // side walls
        const double n = x > 0 ? 1 : -1;
        auto at = [&](double z, double y) { return Vertex{x, y, z, 0.5 * (z + 10) / 20, 1 - y / 11}; };
        t.push_back(outward(at(-d, 0), at(d, 0), at(d, h), n, 0, 0));
        t.push_back(outward(at(-d, 0), at(d, h), at(-d, h), n, 0, 0));
    }
    for (double x : {w, -w}) {   // roof slopes
        const double n = x > 0 ? 1 : -1;
        auto at = [&](double xx, double y, double z) { return Vertex{xx, y, z, 0.5 + 0.5 * (z + 10) / 20, xx == 0 ? 0.0 : 1.0}; };
        t.push_back(outward(at(x, h, -d), at(x, h, d), at(0, r, d), n * (r - h), w, 0));
        t.push_back(outward(at(x, h, -d), at(0, r, d), at(0, r, -d), n * (r - h), w, 0));
    }
    return t;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

std::string x_file(const std::vector<Triangle>& triangles, const char* texture) {
    std::string s = "xof 0303txt 0032\r\n\r\nMesh Hangar {\r\n";
    const size_t n = triangles.size();
    s += " " + std::to_string(3 * n) + ";\r\n";
    std::string coords = " MeshTextureCoords {\r\n  " + std::to_string(3 * n) + ";\r\n";
    size_t k = 0;
    for (const Triangle& tri : triangles)
        for (const Vertex* v : {&tri.a, &tri.b, &tri.c}) {
            const bool last = ++k == 3 * n;
            s += " " + number(v->x) + ";" + number(v->y) + ";" + number(v->z) + (last ? ";;\r\n" : ";,\r\n");
            coords += "  " + number(v->u) + ";" + number(v->v) + (last ? ";;\r\n" : ";,\r\n");
        }
    coords += " }\r\n";
    s += " " + std::to_string(n) + ";\r\n";
    for (size_t f = 0; f < n; ++f)
        s += " 3;" + std::to_string(3 * f) + "," + std::to_string(3 * f + 1) + "," + std::to_string(3 * f + 2) +
             (f + 1 == n ? ";;\r\n" : ";,\r\n");
    s += coords;
    s += " MeshMaterialList {\r\n  1;\r\n  " + std::to_string(n) + ";\r\n";
    for (size_t f = 0; f < n; ++f) s += f + 1 == n ? "  0;;\r\n" : "  0,\r\n";
    s += "  Material {\r\n   1.000000;1.000000;1.000000;1.000000;;\r\n   0.000000;\r\n   0.000000;0.000000;0.000000;;\r\n"
         "   0.000000;0.000000;0.000000;;\r\n   TextureFilename {\r\n    \"" +
         std::string(texture) + "\";\r\n   }\r\n  }\r\n }\r\n}\r\n";
    return s;
}

Image hangar_texture() {
    Image image(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double rib = 0.86 + 0.14 * det_sin(x * kPi / 3);
            image.at(x, y) = shade(x < 64 ? rgb(176, 184, 172) : rgb(128, 60, 50), x < 64 ? rib : 0.9 + 0.1 * (y % 6 == 0));
        }
    fill_rect(image, 14, 64, 50, 128, rgb(110, 116, 108));   // the doors, under the gable
    fill_rect(image, 31, 64, 33, 128, rgb(80, 84, 78));
    return image;
}

}  // namespace

void write_scenery_structures(Output& out) {
    const std::string folder = std::string(vantia::kFolder);
    write_text(out, folder + "Structures\\Hangar.x", x_file(hangar(), "HangarWalls.bmp"));
    write_bytes(out, folder + "Structures\\HangarWalls.bmp", encode_bmp24(hangar_texture()));
    // Beside the runway on the side away from the airfield's own layout, turned with the runway.
    write_text(out, folder + "Structures.txt", "\"Hangar\",12161,11809,0,50,1\r\n");
}

}  // namespace vant::starter
