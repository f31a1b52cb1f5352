#pragma once
// Sky and cumulus painting shared by the cloud sprites, the horizon textures and the menu's
// pictures: one sky gradient and one way of shaping and lighting a cloud, so that the clouds of
// the flight and of the pictures look alike.
#include <cstdint>
#include <vector>

#include "starter/drawing.h"

namespace vant::starter {

// Clear-day sky at a height above the horizon: 0 = the hazy horizon, 1 = the zenith.
uint32_t sky_colour(double up);
// The picture's rows from sky_colour(top) at the first row to sky_colour(bottom) at the last.
void paint_sky(Image& image, double top, double bottom);

// One rounded part of a cloud, in pixels of the picture it is painted into.
struct Lump {
    double x, y, rx, ry;
};

struct CumulusLook {
    uint32_t lit = rgb(255, 255, 255);     // where the sun reaches
    uint32_t shade = rgb(150, 158, 176);   // deep inside and underneath
    double noise_cell = 12;                // pixels per cell of the noise that frays the outline
    double noise_amount = 0.55;            // how far the noise moves the outline
    double edge = 0.35;                    // density over which the cloud goes from clear to solid
    double absorb = 0.045;                 // light lost per pixel of full density on its way down
    double base_y = -1;                    // a flat base: the density fades out below this row
    double base_fade = 8;                  // pixels over which the base fades
    double opacity = 1;
    uint32_t seed = 1;
};

// Paints a cumulus of the given lumps over the picture (over-blending, alpha accumulates), lit
// from above and a little from the left. Nothing is painted outside the box x0..x1, y0..y1: the
// density fades to zero before the box's border, so a sprite never ends in a cut.
void paint_cumulus(Image& image, const std::vector<Lump>& lumps, const CumulusLook& look, int x0, int y0, int x1,
                   int y1);

// Lumps of a heaped cumulus standing on a base line: wide at the base, rounded towers above.
// width and height in pixels; towers more for a taller cloud.
std::vector<Lump> cumulus_lumps(double centre_x, double base_y, double width, double height, int towers,
                                uint32_t seed);

// Transparent pixels take the cloud's mean colour, so that filtering and the smaller mipmap
// levels do not draw a dark fringe round the cloud.
void tint_clear_pixels(Image& image, uint32_t colour);

// The flight's cloud sprites: puff n of "\\Clouds\\FSCloud<n>.dds" (1..9 bright cauliflower puffs,
// 10..16 greyer base puffs with a flat underside), the far-cloud impostor and the small distant
// cumulus of the horizon.
Image cloud_puff(int n);
Image cloud_impostor();
Image distant_cumulus();

}  // namespace vant::starter
