// The scenery "Vantia": terrain, elevation tiles, ground textures, trees and buildings, the
// airfield, rivers, roads, places and the weather.
#include <cmath>
#include <string>
#include <vector>

#include "records/scenery_objects.h"
#include "records/weather.h"
#include "runtime/binary_record.h"
#include "runtime/text_file.h"
#include "starter/drawing.h"
#include "starter/parts.h"
#include "starter/scenery_plan.h"
#include "terrain/elevation_tiles.h"

namespace vant::starter {

using namespace vantia;

namespace {

std::string in_scenery(const std::string& name) { return std::string(kFolder) + name; }

void write_binary(Output& out, const std::string& program_path, const BinaryWriter& writer) {
    write_text(out, program_path, writer.bytes());
}

// ---- terrain and elevation tiles -------------------------------------------------------------

void write_terrain_file(Output& out) {
    BinaryWriter w;
    w.put(int32_t(123));              // short header, cells of 8 bytes
    w.put(0.0f), w.put(0.0f);         // reserved
    w.put(0.79f);                     // x scale; the reader calibrates it again
    w.put(0.0f);                      // reference altitude
    w.put(0.0f);                      // magnetic variation
    w.put(int16_t(0));
    w.put(kLon0), w.put(kLat0);
    w.put(int16_t(0));                // tree mode
    for (int k = 0; k < 3; ++k) w.put(0.0f);
    w.put(kExtentKm), w.put(kExtentKm);
    w.put(int16_t(kCellsPerTile));
    for (int k = 0; k < 14; ++k) w.put(0.0f);
    for (int i = 0; i <= kCells + 1; ++i)
        for (int j = 0; j <= kCells + 1; ++j) {
            w.put(float(height_at(i * kCellSize, j * kCellSize)));
            w.put(land_type_at(i, j));
            w.put(cloud_factor_at(i, j));
        }
    write_binary(out, in_scenery(kTerrainFile), w);
}

// A tile's samples start at the cell after its corner number (the grid's first row is a border),
// 32 x 32 of them 125 m apart: every fourth one is a cell point and holds the cell's height.
void write_elevation_tiles(Output& out) {
    const double step = kCellSize * kCellsPerTile / 32;
    for (int tx = 0; tx < kTiles; ++tx)
        for (int tz = 0; tz < kTiles; ++tz) {
            const int corner_x = tx * kCellsPerTile + 1, corner_z = tz * kCellsPerTile + 1;
            BinaryWriter w;
            for (int a = 0; a < 32; ++a)
                for (int b = 0; b < 32; ++b)
                    w.put(int16_t(height_at(corner_x * kCellSize + a * step, corner_z * kCellSize + b * step)));
            write_binary(out, in_scenery("DMs\\" + elevation_tile_name(corner_x, corner_z)), w);
        }
}

// ---- ground textures -------------------------------------------------------------------------

Image grass(uint32_t dark, uint32_t light, uint32_t seed) {
    Image image(256, 256);
    noise_texture(image, dark, light, seed, 8, 5);
    // Fine blades: a per-pixel flicker on top of the soft variation.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.at(x, y) = shade(image.at(x, y), 0.9 + 0.2 * lattice_value(x, y, seed + 7));
    return image;
}

Image forest_floor() {
    Image image(256, 256);
    noise_texture(image, rgb(34, 52, 24), rgb(74, 92, 44), 301, 8, 5);
    // Crowns seen from above: dark round clumps packed close.
    Noise noise(302);
    for (int k = 0; k < 260; ++k) {
        const double x = noise.uniform() * 256, y = noise.uniform() * 256, r = 6 + noise.uniform() * 8;
        for (int dx = -256; dx <= 256; dx += 256)
            for (int dy = -256; dy <= 256; dy += 256)
                soft_disc(image, x + dx, y + dy, r, argb(200, 22, 48, 18), 0.6);
    }
    return image;
}

Image farmland() {
    Image image(256, 256);
    // Fields in strips of different crops, with pale tracks between them.
    const uint32_t crops[] = {rgb(150, 160, 80), rgb(190, 175, 110), rgb(110, 140, 60), rgb(170, 150, 100)};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int field = (x / 64) * 3 + (y / 85);
            uint32_t c = crops[(field * 7 + 3) % 4];
            c = shade(c, 0.88 + 0.24 * fractal_noise(x / 32.0, y / 32.0, 401, 3, 8));
            if ((field % 2 == 0 ? y % 6 : x % 6) == 0) c = shade(c, 0.85);   // furrows
            if (x % 64 < 2 || y % 85 < 2) c = rgb(200, 195, 170);
            image.at(x, y) = c;
        }
    return image;
}

Image water(uint32_t deep, uint32_t light, uint32_t seed) {
    Image image(256, 256);
    noise_texture(image, deep, light, seed, 4, 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const double ripple = det_sin((x + 3 * det_sin(y * kPi / 32)) * kPi / 16);
            image.at(x, y) = shade(image.at(x, y), 0.95 + 0.06 * ripple);
        }
    return image;
}

Image shore() {
    Image image(256, 256);
    noise_texture(image, rgb(150, 140, 105), rgb(205, 195, 160), 601, 8, 5);
    Noise noise(602);
    for (int k = 0; k < 400; ++k) {
        const double x = noise.uniform() * 256, y = noise.uniform() * 256;
        soft_disc(image, x, y, 1.5 + noise.uniform() * 2, argb(160, 110, 105, 95), 0.5);   // pebbles
    }
    return image;
}

void write_ground_textures(Output& out) {
    const Image pictures[] = {grass(rgb(88, 132, 54), rgb(120, 165, 72), 101),   // 1 airfield: short grass
                              grass(rgb(78, 118, 48), rgb(128, 160, 70), 201),   // 2 meadow, the base ground
                              forest_floor(),                                    // 3
                              farmland(),                                        // 4 village and fields
                              water(rgb(30, 62, 96), rgb(60, 100, 130), 501),    // 5
                              shore()};                                          // 6
    for (int k = 0; k < 6; ++k)
        write_bytes(out, in_scenery("landscape" + std::to_string(k + 1) + ".bmp"), encode_bmp24(pictures[k]));
}

// Billboards: the trunk and crown on a clear background.
Image tree_picture(int kind) {
    Image image(64, 128, 0x00000000u);
    Noise noise(700 + kind);
    const uint32_t trunk = rgb(88, 62, 40);
    if (kind == 1) {   // conifer: stacked tiers narrowing upwards
        fill_rect(image, 29, 100, 35, 128, trunk);
        for (int tier = 0; tier < 7; ++tier) {
            const double y = 108 - tier * 14, half = 28 - tier * 3.6;
            for (int row = 0; row < 20; ++row)
                draw_line(image, 32 - half * row / 20, y - 20 + row, 32 + half * row / 20, y - 20 + row, 1.2,
                          shade(rgb(30, 78, 40), 0.8 + 0.3 * noise.uniform()));
        }
    } else if (kind == 2) {   // broadleaf: a round crown of clumps
        fill_rect(image, 28, 70, 36, 128, trunk);
        for (int k = 0; k < 40; ++k) {
            const double a = noise.uniform() * 2 * kPi, r = noise.uniform() * 18;
            soft_disc(image, 32 + r * det_cos(a), 48 + r * det_sin(a), 10 + noise.uniform() * 6,
                      shade(rgb(58, 112, 42), 0.75 + 0.4 * noise.uniform()), 0.3);
        }
    } else {   // bush: low and wide
        for (int k = 0; k < 30; ++k)
            soft_disc(image, 12 + noise.uniform() * 40, 96 + noise.uniform() * 22, 8 + noise.uniform() * 6,
                      shade(rgb(76, 120, 50), 0.75 + 0.4 * noise.uniform()), 0.3);
    }
    return image;
}

// Tree files: records by local cell c = T x column + row + 1, positions in cells inside the tile.
void write_tree_files(Output& out) {
    TextWriter none;
    none.write(int16_t(605));
    none.write(int16_t(kCellsPerTile));
    write_text(out, in_scenery("landscape1.dat"), none.bytes());   // no random trees on the airfield

    auto trees = [&](const char* file, int per_cell, int first_kind, int kinds, uint32_t seed) {
        TextWriter w;
        w.write(int16_t(605));
        w.write(int16_t(kCellsPerTile));
        Noise noise(seed);
        for (int col = 0; col < kCellsPerTile; ++col)
            for (int row = 0; row < kCellsPerTile; ++row) {
                const int32_t cell = kCellsPerTile * col + row + 1;
                for (int k = 0; k < per_cell; ++k) {
                    const float x = float(col + int(noise.uniform() * 1000) / 1000.0);
                    const float z = float(row + int(noise.uniform() * 1000) / 1000.0);
                    const int kind = first_kind + int(noise.uniform() * kinds);
                    w.write(cell, x, z, "tree" + std::to_string(kind));
                }
            }
        write_text(out, in_scenery(file), w.bytes());
    };
    trees("landscape3.dat", 8, 1, 2, 801);   // dense forest of conifers and broadleaf trees
    trees("landscape4.dat", 1, 3, 1, 802);   // a garden bush here and there

    for (int kind = 1; kind <= 3; ++kind)
        write_bytes(out, in_scenery("tree" + std::to_string(kind) + ".dds"), encode_dds_argb(tree_picture(kind)));
}

// The village: blocks along two crossing streets, procedural (no structure name).
void write_village_buildings(Output& out) {
    TextWriter w;
    w.write(int16_t(kCellsPerTile));
    Noise noise(901);
    for (int col = 0; col < kCellsPerTile; ++col)
        for (int row = 0; row < kCellsPerTile; ++row) {
            if (col != 3 && col != 4 && row != 3 && row != 4) continue;   // the two streets
            const int32_t cell = kCellsPerTile * col + row + 1;
            const int blocks = (col == 3 || col == 4) && (row == 3 || row == 4) ? 3 : 2;
            for (int k = 0; k < blocks; ++k) {
                const float x = float(col + 0.15 + 0.7 * int(noise.uniform() * 100) / 100.0);
                const float z = float(row + 0.15 + 0.7 * int(noise.uniform() * 100) / 100.0);
                const int16_t angle = int16_t(((col == 3 || col == 4) ? 0 : 90) + int(noise.uniform() * 3) * 5);
                w.write(cell, x, z, angle, "");
            }
        }
    write_text(out, in_scenery("landscape4.bui"), w.bytes());
}

uint32_t land_colour(int16_t type) {
    switch (type) {
        case 3: return rgb(52, 78, 36);
        case 4: return rgb(168, 160, 110);
        case 5:
        case 6: return rgb(44, 82, 112);
        default: return rgb(104, 146, 62);
    }
}

// An "aerial photograph" of the tile whose first cell is 25 (name digits 024): the land types
// painted from above, shaded by the slopes, with the runway where it lies.
void write_photo_tile(Output& out) {
    constexpr int kSize = 512;
    const double x0 = 25 * kCellSize, z0 = 25 * kCellSize, m_per_px = 4000.0 / kSize;
    Image image(kSize, kSize);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            // Left is west, top is north.
            const double x = x0 + (px + 0.5) * m_per_px, z = z0 + 4000 - (py + 0.5) * m_per_px;
            const int i = int(x / kCellSize), j = int(z / kCellSize);
            uint32_t c = land_colour(land_type_at(i, j));
            const double slope = height_at(x + 20, z) - height_at(x - 20, z) + height_at(x, z + 20) - height_at(x, z - 20);
            c = shade(c, (0.9 + slope / 120) * (0.9 + 0.2 * fractal_noise(x / 150, z / 150, 1001, 3)));
            image.at(px, py) = c;
        }
    write_bytes(out, in_scenery("TF024024.bmp"), encode_bmp24(image));
}

// ---- wall textures and the river strip --------------------------------------------------------

// Left half walls, right half roof, as the village blocks map them.
Image building_atlas(uint32_t wall, uint32_t roof, bool church) {
    Image image(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 64; ++x) image.at(x, y) = shade(wall, 0.92 + 0.12 * lattice_value(x / 2, y / 2, 1101));
    for (int y = 0; y < 128; ++y)
        for (int x = 64; x < 128; ++x)
            image.at(x, y) = shade(roof, (y % 8 < 1 ? 0.75 : 1.0) * (0.92 + 0.12 * lattice_value(x / 4, y / 8, 1102)));
    if (church) {
        fill_rect(image, 22, 20, 42, 60, rgb(60, 60, 80));           // tall arched window
        soft_disc(image, 32, 20, 10, rgb(60, 60, 80), 0.05);
        fill_rect(image, 24, 96, 40, 128, rgb(90, 60, 40));          // door
    } else {
        for (int wx : {8, 38})
            for (int wy : {24, 72}) {
                fill_rect(image, wx, wy, wx + 18, wy + 20, rgb(200, 200, 190));
                fill_rect(image, wx + 2, wy + 2, wx + 16, wy + 18, rgb(70, 90, 120));
            }
    }
    return image;
}

Image river_strip() {
    Image image(64, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 64; ++x) {
            const double across = std::fabs(x + 0.5 - 32) / 31.5;   // 0 mid-stream, 1 at the banks
            const double wave = det_sin((y + 4 * det_sin(x * kPi / 16)) * kPi / 32);
            uint32_t c = shade(rgb(50, 92, 120), 0.95 + 0.07 * wave);
            image.at(x, y) = with_alpha(c, 1 - smoothstep(0.6, 1.0, across));
        }
    return image;
}

// ---- airfield, lines, places -------------------------------------------------------------------

void write_airfields(Output& out) {
    // Read by splitting at every comma: no quotes, names without commas or dots.
    write_text(out, in_scenery("Bases.txt"),
               std::string(kFieldName) + ",12000,12000," + std::to_string(kRunwayDirection) + ",0,1000,0,150,0,1,false\r\n");
}

struct PathPoint {
    double x, z;
};

// A line of points from a to b with a seeded sideways wander, ends fixed.
std::vector<PathPoint> wandering_path(PathPoint a, PathPoint b, int points, double wander, uint32_t seed) {
    std::vector<PathPoint> path;
    const double dx = b.x - a.x, dz = b.z - a.z, length = std::sqrt(dx * dx + dz * dz);
    for (int k = 0; k < points; ++k) {
        const double t = double(k) / (points - 1);
        const double side = wander * (2 * value_noise(t * 4, 0.5, seed) - 1) * det_sin(t * kPi);
        path.push_back({a.x + dx * t - dz / length * side, a.z + dz * t + dx / length * side});
    }
    return path;
}

void write_line_file(Output& out, const std::string& name, const std::vector<PathPoint>& path) {
    BinaryWriter w;
    w.put(int16_t(path.size()));
    for (size_t k = 0; k < path.size(); ++k) {
        LinePoint p;
        p.first = 1;
        p.joins = int16_t(k + 1 < path.size() ? k + 2 : 0);   // points count from 1; the last joins none
        p.x = float(std::floor(path[k].x));
        p.z = float(std::floor(path[k].z));
        p.second = float(height_at(p.x, p.z));
        w.put(p);
    }
    write_binary(out, in_scenery(name), w);
}

void write_rivers_and_roads(Output& out) {
    // From the ridge's west end down to the lake's east shore.
    write_line_file(out, "Rivers.dat", wandering_path({30000, 42500}, {kLakeX + kLakeRadius - 200, kLakeZ + 300}, 40, 900, 1201));
    write_text(out, in_scenery("RiverNames.txt"), "1,1,\"Vant River\"\r\n");
    // From the airfield's edge to the village.
    write_line_file(out, "Roads.dat", wandering_path({12600, 12300}, {kPlaces[0].x, kPlaces[0].z}, 30, 300, 1202));
    write_text(out, in_scenery("RoadNames.txt"), "1,1,\"Field Road\"\r\n");
}

void write_places(Output& out) {
    TextWriter cities;
    for (const Place& place : kPlaces) cities.write(float(place.x), float(place.z), place.name);
    write_text(out, in_scenery("Cities.dat"), cities.bytes());

    // Read field by field at every comma, longitude east positive; positions by the reader's own
    // geographic conversion, so each name lands on its place.
    struct Reference {
        const char* name;
        double x, z;
    };
    std::vector<Reference> references;
    for (const Place& place : kPlaces) references.push_back({place.name, place.x, place.z});
    references.push_back({"Vant Ridge", kRidgeSummitX, kRidgeZ});
    std::string text;
    for (const Reference& r : references) {
        float lat = 0, lon_e = 0;
        geographic_point(float(r.x), float(r.z), lat, lon_e);
        text += std::string(r.name) + "," + TextWriter::number_text(lat) + "," + TextWriter::number_text(lon_e) + "\r\n";
    }
    write_text(out, in_scenery("GeographicReferences.txt"), text);
}

// ---- weather -------------------------------------------------------------------------------------

Tipo_Meteo element(int16_t type, int16_t owner, int16_t value, std::initializer_list<std::pair<float, float>> track) {
    Tipo_Meteo m;
    m.type = type;
    m.owning_low = owner;
    m.points_used = int16_t(track.size());
    m.current_value = value;
    m.current_x = track.begin()->first;
    m.current_z = track.begin()->second;
    size_t k = 0;
    for (const auto& [x, z] : track) {
        m.values[k] = value;
        m.x_track[k] = x;
        m.z_track[k] = z;
        ++k;
    }
    return m;
}

void write_weather(Output& out) {
    // Three days in weather-map units (the field lies near (0.1, 0.1)): a 987 hPa low drifting
    // east north-west of the island with its cold front, and a 1025 hPa high south-east of it.
    // A low reaches as far as its depth allows; the field lies in both fields, on the line from
    // the low to the high, where their slopes add up (about 3 m/s: the most one low and one high
    // give) rather than leaving a calm.
    BinaryWriter w;
    w.put(kWeatherTime);
    w.put(int16_t(3));
    w.put(element(1, 0, -14, {{-0.16f, 0.31f}, {-0.112f, 0.312f}, {-0.06f, 0.314f}}));
    w.put(element(2, 0, 26, {{0.2f, -0.015f}, {0.199f, -0.013f}, {0.198f, -0.011f}}));
    w.put(element(3, 1, 1, {{-0.05f, 0.2f}, {0.0f, 0.2f}, {0.05f, 0.2f}}));
    write_binary(out, in_scenery("Weather.dat"), w);
}

void write_birds(Output& out) {
    // A listed bird whose model is missing ends the simulator: list it only with its model.
    for (const std::string& path : out.written)
        if (path == "\\Aircrafts\\MODEL\\Hawk.mod") {
            write_text(out, in_scenery("Birds.txt"), "\"Hawk\",#TRUE#,#FALSE#,1.5,30,6\r\n");
            return;
        }
}

}  // namespace

void write_scenery(Output& out) {
    calibrate_geography();
    write_terrain_file(out);
    write_elevation_tiles(out);
    write_ground_textures(out);
    write_tree_files(out);
    write_village_buildings(out);
    write_photo_tile(out);
    write_bytes(out, in_scenery("House.bmp"), encode_bmp24(building_atlas(rgb(222, 210, 186), rgb(150, 70, 50), false)));
    write_bytes(out, in_scenery("Church.bmp"), encode_bmp24(building_atlas(rgb(200, 196, 188), rgb(90, 90, 100), true)));
    write_bytes(out, in_scenery("River.dds"), encode_dds_argb(river_strip()));
    write_airfields(out);
    write_rivers_and_roads(out);
    write_places(out);
    write_weather(out);
    write_birds(out);
}

}  // namespace vant::starter
