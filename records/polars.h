#pragma once
// Polar files: ".pla" (measured pairs, turned into each type's drag table and, for the own type,
// a spline) and ".pol" (the designer's sweep), and the sampled polar the flight computer reads.
#include <cstddef>
#include <cstdint>

#include "runtime/table.h"

namespace vant {

struct PolarPoint {
    float speed_kmh = 0;
    float sink_ms = 0;   // negative downwards
};

extern ZeroBasedTable<PolarPoint> PolarSpline;   // 0..NumPolar, the own glider's polar
extern int16_t NumPolar;                          // index of the last point of PolarSpline
extern float HundimientoMejorPlaneo;              // m/s (negative): sink at the best glide

// Builds the type's drag table from "\Aircrafts\Polars\" & Nombre & ".pla", keyed by the angle
// of attack at which the lift curve carries each point, with the polar's best glide among them
// (a longer polar thinned to the table's size), and resets its incidence, reference speeds and
// lift slopes from it; nothing happens without the file. False when the file is there but gives
// no table (no usable row, or rows that are all one point), so that the pilot can be told.
bool Lee_Polar_Pla(int16_t type);
// The parabola y = a x² + b x + c through three points.
void Parabola_Tres_Puntos(float x1, float x2, float x3, float y1, float y2, float y3,
                          float& a, float& b, float& c);
// Fills PolarSpline from the own glider's ".pol" file (named by the first item of its
// definition, else by its glider name). False, leaving the polar as it was, when none is found.
bool Lee_Def_Polar();
// Fills PolarSpline with the samples (21 at most) of a natural cubic spline through the own
// type's ".pla"; NumPolar is the last sample made.
bool Lee_Pla_Spline();
// The own glider's polar for the flight computer, once its type's performance is known: the
// .pla spline when its type has a drag table, else its .pol file.
bool read_own_glider_polar();

// The natural cubic spline through points 1..n of X, Y (X strictly increasing), sampled into
// SX, SY (re-sized 0..m+1); called in this order. The tables hold up to kSplineKnots points.
constexpr int kSplineKnots = 100;
void Spline_Sistema(const OneBasedTable<float>& X, const OneBasedTable<float>& Y, int16_t n);
void Spline_Elimina(int16_t n);
void Spline_Evalua(const OneBasedTable<float>& X, const OneBasedTable<float>& Y,
                   ZeroBasedTable<float>& SX, ZeroBasedTable<float>& SY, int16_t m, int16_t n);

void reset_polars_globals();

}  // namespace vant
