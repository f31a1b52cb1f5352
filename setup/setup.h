#pragma once
// All that other folders include from setup/: the glider designer's state, its polar sweep and
// polar files, the one-glider world it builds, and the glider drawing that the designer's
// preview and the map's 3D view share (aircraft/preview/glider_preview.h).
#include <cstdint>
#include <string>
#include <vector>

#include "aircraft/preview/glider_preview.h"

namespace vant {

// ---------------------------------------------------------------------------------------------
// Designer form state (the form itself is in setup/designer/designer_form.h).
extern std::string NombreGlider;   // display name of the chosen glider
extern bool ModeloX;               // the chosen glider has an x-file model
extern bool InterrumpePolar;       // stop request for a running sweep
extern std::string PolarEnCurso;   // the glider whose sweep runs; "" when none
extern float EscalaPolar;          // plot twips per km/h along the speed axis
extern bool SinLastre;             // the run is made with the water ballast dumped
extern bool no_joystick_told;      // the settings said "No joystick attached." in this run
void reset_setup_globals();

// ---------------------------------------------------------------------------------------------
// Polar plot and table. The plot is kept as strokes in (airspeed m/s, vertical speed m/s); the
// form maps them through PolarX and PolarY onto its axes.
enum class PenStyle { Dotted, Dashed };
// What a stroke shows: the polar itself (with full ballast, or dumped), or one of the two lines
// drawn for reading it, the minimum sink's level and the tangent of the best glide.
enum class StrokeKind { Polar, MinSink, BestGlide };
struct PolarStroke {
    PenStyle style = PenStyle::Dotted;
    std::vector<std::pair<float, float>> points;   // one point alone is drawn as a dot
    StrokeKind kind = StrokeKind::Polar;
};
struct PolarView {
    std::vector<std::string> List1;   // header, then the rows
    std::string LMDS, LMinSpeed, LVymin, LVmin, LCoef, LVmx;
    std::vector<PolarStroke> strokes;   // cleared by a new glider choice, not by a run
    bool check1_visible = true;
};
extern PolarView polar_view;
extern const char* const kPolarHeader;   // "v(km/h)   vy(m/s)   L/D    vy0(m/s)"

bool motor_class();            // type 1's class is exactly "Motor"
float PolarX(float v);         // plot offset of an airspeed from the vertical axis
float PolarY(float w);         // downward plot offset of a vertical speed from the speed axis
// The label form of a number: the mask's digits, no leading blanks, minus kept.
std::string mask_number(float value, const char* mask);

// ".pol" line texts: the plain number text, "-.74" for -0.74.
std::string pol_number_text(float value);
// Writes the ".pol" of NombreGlider from the table rows after the header (rows 1..rows). The
// file is replaced atomically; a run that tabulated no row leaves an existing file alone. False
// when nothing was written.
bool Salva_Polar(int rows);
// The usable pairs of NombreGlider's ".pla" (airspeed > 0 and sink < 0), compacted in file order,
// at most kPlaKnots: speeds in m/s, sinks in m/s. Empty when the file is missing.
constexpr int kPlaKnots = 100;
struct PlaPoints {
    std::vector<float> speeds, sinks;
};
PlaPoints Lee_Pla();
PlaPoints Lee_Pla(const std::string& path);
// Fits, draws and tabulates points 1..count of the measured polar; the three results as the run
// needs them. Samples that the spline did not reach are left out of the curve, the searches and
// the table.
struct PlaResult {
    float min_sink = -1e21f, best_v = 0, best_w = 0;
};
PlaResult Pinta_Pla(PlaPoints points, int count, PenStyle style);

// ---------------------------------------------------------------------------------------------
// The sweep. Runs in the caller's thread; pump_events() once per target speed.
void Inicia_Polar();
void Plot_Speeds();
// A run that sweeps even a type with a measured polar, whose drag table the flight model then
// flies: how the sweep is checked against the measured points.
void plot_speeds(bool sweep_measured_type);
// The rows tabulated by the last run (the header excluded).
int last_run_rows();

// ---------------------------------------------------------------------------------------------
// Glider choice: the one-glider world, the text model header, the data sheet.
// Makes the world of one type (type 1, glider 1, one airfield, the small cloud and terrain
// grid) named name.
void reset_one_glider_world(const std::string& name);
// The data-sheet lines of type 1, in order.
std::vector<std::string> data_sheet_lines();
// The description lines of NombreGlider; none when the file is missing.
std::vector<std::string> Lee_Description();
// The designer's glider list: 60-character names and whether each is an x-file glider.
struct GliderEntry {
    std::string name;
    bool x_model = false;
};
std::vector<GliderEntry> Muestra_Gliders();

// ---------------------------------------------------------------------------------------------
// setup_screens.cpp
// Puts the world's tubes in as the gear legs of the designer's and the map's glider. The menu
// program's installation and the tests call it alike.
void install_setup_hooks();

}  // namespace vant
