// "\Clouds\": the puff sprites, the far-cloud impostor and the four cloud types.
#include <cmath>
#include <string>

#include "runtime/text_file.h"
#include "starter/drawing.h"
#include "starter/parts.h"
#include "starter/program_files.h"
#include "starter/sky_painting.h"

namespace vant::starter {

namespace {

// Puffs in metres round the cloud's reference point, y up: base puffs (10..16) low and wide, the
// bright puffs (1..9) heaped over them in a dome, big ones low and smaller ones on top, close
// enough that their soft rims overlap and the cloud reads as one body.
std::string cloud_type(int puffs, double width, double height, uint32_t seed) {
    TextWriter w;
    w.write(int16_t(puffs));
    Noise noise(seed);
    const int base_puffs = puffs / 3;
    for (int k = 0; k < puffs; ++k) {
        const bool base = k < base_puffs;
        const double a = noise.uniform() * 2 * kPi;
        double r = 0, up = 0, across_m = 0;
        if (base) {
            r = (0.15 + 0.85 * std::sqrt(noise.uniform())) * width * 0.32;
            up = noise.uniform() * height * 0.05;
            across_m = width * (0.42 + 0.12 * noise.uniform());
        } else {
            // Evenly up the dome; the dome narrows towards its top.
            const double level = (k - base_puffs + noise.uniform()) / (puffs - base_puffs);
            up = height * (0.08 + 0.72 * level);
            const double room = width * 0.36 * std::sqrt(std::max(0.0, 1 - level * level * 0.85));
            r = room * std::sqrt(noise.uniform());
            across_m = width * (0.6 - 0.2 * level) * (0.9 + 0.2 * noise.uniform());
        }
        const float x = float(std::floor(r * det_cos(a))), z = float(std::floor(r * det_sin(a))), y = float(std::floor(up));
        const int16_t texture = int16_t(base ? 10 + int(noise.uniform() * 7) : 1 + int(noise.uniform() * 9));
        // The renderer scales its 1500 m puff square by this factor, and a sprite's body fills
        // about 70% of its square; no puff grows past some 600 m, a part of its cloud still.
        const float size = float(std::round(std::floor(std::min(across_m, 615.0)) / 1.05) / 1000);
        w.write(x, y, z, texture, size, int16_t(0));
    }
    return w.bytes();
}

}  // namespace

void write_clouds(Output& out) {
    for (int n = 1; n <= 16; ++n)
        write_bytes(out, "\\Clouds\\FSCloud" + std::to_string(n) + ".dds", encode_dds_argb(cloud_puff(n)));
    write_bytes(out, "\\Clouds\\Impostor.dds", encode_dds_argb(cloud_impostor()));
    write_text(out, "\\Clouds\\Cloud1.dat", cloud_type(8, 600, 300, 3201));     // small fair-weather cumulus
    write_text(out, "\\Clouds\\Cloud2.dat", cloud_type(14, 900, 500, 3202));    // medium
    write_text(out, "\\Clouds\\Cloud3.dat", cloud_type(22, 1200, 800, 3203));   // large
    write_text(out, "\\Clouds\\Cloud4.dat", cloud_type(30, 1300, 1600, 3204));  // towering
}

}  // namespace vant::starter
