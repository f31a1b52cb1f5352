#pragma once
// The starter world's aircraft: the four types and their figures, shared by the files that write
// their models, skins, polars, panels and pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "starter/output.h"

namespace vant::starter {

// One type's figures. Lengths m, masses kg; the polar comes from the parabolic drag law
// w(V) = V (CD0 + CL^2 / (pi e AR)) / CL with CL = 2 m g / (rho S V^2).
struct TypeSpec {
    const char* name;
    float span_m;
    float mass_kg;        // all-up, with full water
    float water_kg;       // water-ballast capacity
    float area_m2;
    float cd0;            // 0: no drag polar (the tow plane flies on its header figures)
    float oswald;
    float cl_max;         // the stall: the polar's slowest row lies just above it
    int16_t flaps;        // 0 none
    bool retractable;
    bool two_seater;
    float power_hp;       // 0 pure glider
    float glide_ratio;    // header value for a type without a drag polar
    float top_speed_kmh;
    const char* expected_class;   // what the performance derivation must make of it
    uint32_t stripe_rgb;          // the skin's colour
};

const std::vector<TypeSpec>& starter_types();
const TypeSpec& starter_type(const std::string& name);

struct PolarRow {
    float speed_kmh;
    float sink_ms;   // negative
};
// Sink of the drag law at a true airspeed, m/s (negative).
double polar_sink_ms(const TypeSpec& t, double speed_ms);
double stall_speed_ms(const TypeSpec& t);
// The rows of the ".pla": from the first multiple of 5 km/h above the stall, every 15 km/h, nine rows.
std::vector<PolarRow> polar_rows(const TypeSpec& t);
// Best glide ratio of the drag law (or the header figure of a type without one).
double best_glide_ratio(const TypeSpec& t);

// Numbers as the text files hold them: a point, no exponent, no trailing zeros.
std::string number_text(double value, int decimals = 4);

// Writers of this half of the generator, called by write_aircraft in this order.
void check_types();                       // every type through the programs' own derivation
void write_definitions(Output& out);      // .def, descriptions, polars
void write_type_models(Output& out);      // the four type models and the bird
void write_fixed_parts(Output& out);      // wheel, door, engine, pilots, legs, blade, pylon, windsock
void write_aircraft_textures(Output& out);   // skins, shadows, shared textures, Misc sprites
void write_desktop_images(Output& out);   // the 19 desktop sprites and 26 dial faces
void write_panel(Output& out);            // Std.pnl and the panel, glass and cockpit pictures
void write_x_aircraft(Output& out);       // the x-file tow plane and the hangar structure

}  // namespace vant::starter
