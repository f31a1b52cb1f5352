#pragma once
// The strength of the thermal map through the day: each active cell breathes with its own sine
// period, and from the late morning on a cell that reaches full strength stays strong.
namespace vant {

// cloud_dissipation.cpp
// One update of FuerzaNubes for the time of day of FechaVuelo.
void Dissipate_Clouds();
// Replays the updates from 09:00 of the session day to FechaVuelo in steps of 0.001 day, so a
// session that starts later finds the map as the morning left it; FechaVuelo is restored.
void Dissipate_Clouds_t0();

}  // namespace vant
