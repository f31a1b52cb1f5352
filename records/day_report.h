#pragma once
// The day report "\Results\" & club & ".txt" and the pilot book "\PilotBooks\" & pilot & ".txt",
// with the flight titles that also decide a training task.
#include <cstdint>
#include <string>

#include "records/day_results.h"
#include "records/unkept_files.h"

namespace vant {

// day_report.cpp
// The title of a flight of the given kind (possibly empty); sets the own glider's training penalty.
std::string Titulo_Vuelo(int16_t kind);
// Appends the flight's line to the pilot book (created when missing); nothing for an empty title.
// False when nothing was written; a line that could not be written is noted in unkept when given.
bool Anota_Libro(UnkeptFiles* unkept = nullptr);
// Appends the day report; false when it could not be written (noted in unkept when given).
bool Informe_Dia(const ClassList& classes, UnkeptFiles* unkept = nullptr);

}  // namespace vant
