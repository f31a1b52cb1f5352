// "\Clouds\": the puff sprites, the far-cloud impostor and the four cloud types.
#include <cmath>
#include <string>

#include "runtime/text_file.h"
#include "starter/drawing.h"
#include "starter/parts.h"
#include "starter/program_files.h"

namespace vant::starter {

namespace {

// A cauliflower puff: a round body of soft lumps, brighter at the top. Base puffs are darker and
// flatter underneath.
Image puff_sprite(int n) {
    const bool base = n >= 10;
    Image image(128, 128, 0x00000000u);
    Noise noise(3000 + n);
    const uint32_t top = base ? rgb(200, 202, 210) : rgb(255, 255, 255);
    const uint32_t bottom = base ? rgb(140, 144, 155) : rgb(215, 218, 226);
    const int lumps = base ? 10 : 16;
    for (int k = 0; k < lumps; ++k) {
        const double a = noise.uniform() * 2 * kPi, r = noise.uniform() * 26;
        const double x = 64 + r * det_cos(a), y = (base ? 70 : 64) + r * det_sin(a) * (base ? 0.6 : 1.0);
        const double radius = 22 + noise.uniform() * 14;
        soft_disc(image, x, y, radius, mix(top, bottom, clamp01((y - 30) / 80)), 0.85);
    }
    if (base)   // a flat base: fade below a wavering line
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if (y > 88) image.at(x, y) = with_alpha(image.at(x, y), alpha_of(image.at(x, y)) / 255.0 * (1 - smoothstep(88, 100, y)));
    for (uint32_t& c : image.argb)
        if (c == 0xFF000000u) c = 0xFF010101u;
    return image;
}

Image impostor() {
    Image image(256, 128, 0x00000000u);
    Noise noise(3100);
    for (int k = 0; k < 40; ++k) {
        const double x = 40 + noise.uniform() * 176, y = 50 + noise.uniform() * 50 - (x > 90 && x < 170 ? 25 * noise.uniform() : 0);
        soft_disc(image, x, y, 18 + noise.uniform() * 20, mix(rgb(255, 255, 255), rgb(190, 195, 208), clamp01((y - 30) / 90)), 0.85);
    }
    for (int y = 100; y < 128; ++y)
        for (int x = 0; x < 256; ++x) image.at(x, y) = with_alpha(image.at(x, y), alpha_of(image.at(x, y)) / 255.0 * (1 - smoothstep(100, 110, y)));
    return image;
}

// Puffs in metres round the cloud's reference point, y up: base puffs (10..16) low and wide,
// cauliflower puffs (1..9) piled above them.
std::string cloud_type(int puffs, double width, double height, uint32_t seed) {
    TextWriter w;
    w.write(int16_t(puffs));
    Noise noise(seed);
    for (int k = 0; k < puffs; ++k) {
        const bool base = k < puffs / 3;
        const double a = noise.uniform() * 2 * kPi;
        const double r = (base ? 0.5 + 0.5 * noise.uniform() : noise.uniform()) * width / 2;
        const double up = base ? noise.uniform() * height * 0.1 : height * (0.15 + 0.85 * noise.uniform()) * (1 - 0.5 * r / width);
        const float x = float(std::floor(r * det_cos(a))), z = float(std::floor(r * det_sin(a))), y = float(std::floor(up));
        const int16_t texture = int16_t(base ? 10 + int(noise.uniform() * 7) : 1 + int(noise.uniform() * 9));
        // The renderer scales its 1500 m puff square by this factor, and a sprite's body fills
        // about 70% of its square: base puffs come out 260..380 m across, the ones piled on them
        // 220..380 m.
        const double across_m = std::floor(base ? 260 + 120 * noise.uniform() : 220 + 160 * noise.uniform());
        const float size = float(std::round(across_m / 1.05) / 1000);
        w.write(x, y, z, texture, size, int16_t(0));
    }
    return w.bytes();
}

}  // namespace

void write_clouds(Output& out) {
    for (int n = 1; n <= 16; ++n)
        write_bytes(out, "\\Clouds\\FSCloud" + std::to_string(n) + ".dds", encode_dds_argb(puff_sprite(n)));
    write_bytes(out, "\\Clouds\\Impostor.dds", encode_dds_argb(impostor()));
    write_text(out, "\\Clouds\\Cloud1.dat", cloud_type(8, 600, 300, 3201));     // small fair-weather cumulus
    write_text(out, "\\Clouds\\Cloud2.dat", cloud_type(14, 900, 500, 3202));    // medium
    write_text(out, "\\Clouds\\Cloud3.dat", cloud_type(22, 1200, 800, 3203));   // large
    write_text(out, "\\Clouds\\Cloud4.dat", cloud_type(30, 1300, 1600, 3204));  // towering
}

}  // namespace vant::starter
