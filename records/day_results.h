#pragma once
// The day's results at the end of a session: task length, distances, times and speeds, the day
// points of a contest day, kills of a dogfight, speeds of a lap race, written into the
// competition's results file "\Results\" & club & ".dat" (179-byte records).
#include <array>
#include <cstdint>
#include <string>

#include "records/unkept_files.h"
#include "runtime/binary_record.h"
#include "runtime/table.h"

namespace vant {

// One record of the results file: record 1 is the competition's header, then one block of
// NumGliders records per day. Texts are zero bytes until a glider's values are put in them.
struct Tipo_Resultado {
    double Fecha = 0;
    int16_t Dia = 0;
    int16_t PilotoPropio = 0;
    int16_t NumPilotos = 0;
    std::array<float, 4> Distancia{};   // task length per class, m
    std::array<float, 4> Factor{};      // day factor per class
    std::array<float, 4> PuntosMax{};   // maximum day points per class
    int16_t Slot = 0;
    int16_t Puntos = 0;
    FixedText<10> Matricula{std::string(10, '\0')};
    FixedText<20> Piloto{std::string(20, '\0')};
    FixedText<20> Pais{std::string(20, '\0')};
    FixedText<20> Planeador{std::string(20, '\0')};
    FixedText<15> Clase{std::string(15, '\0')};
    double Salida = 0;                  // task start
    double Tiempo = 0;                  // task time in days, 0 unless finished
    float Km = 0;
    float Kmh = 0;
    float Penalizacion = 0;

    static void members(auto& self, auto&& field) {
        field(self.Fecha); field(self.Dia); field(self.PilotoPropio); field(self.NumPilotos);
        field(self.Distancia); field(self.Factor); field(self.PuntosMax);
        field(self.Slot); field(self.Puntos);
        field(self.Matricula); field(self.Piloto); field(self.Pais); field(self.Planeador); field(self.Clase);
        field(self.Salida); field(self.Tiempo); field(self.Km); field(self.Kmh); field(self.Penalizacion);
    }
    bool operator==(const Tipo_Resultado&) const = default;
};

constexpr size_t kResultRecordBytes = 179;

// The three scored classes, in the order of the header's arrays.
using ClassList = std::array<std::string, 3>;
ClassList class_list();

// day_results.cpp
extern Tipo_Resultado ResultadoActual;     // the one buffer of every read and write of the file
extern float DistanciaTarea;               // task length, m
extern ZeroBasedTable<float> DistanciaRestante;   // 0..N + 1: along the route to the landing point
extern ZeroBasedTable<float> LongitudesTramo;     // 0..N + 1: leg from point i to i + 1
extern float PuntosMaximos;
extern float FactorDia;
extern int16_t EstadoSalida;               // exit state of the session: 97 / 98 answer the end-of-day prompt
extern int16_t NivelPiloto;                // the pilot's level: the last training task passed

// The end of a session: pilot-book line, scoring by flight kind, results file and day report.
// Each of those files that could not be written is noted in unkept when given; a snapshot noted
// there as not written still lets the flight be booked and scored.
void Resultados_Dia(UnkeptFiles* unkept = nullptr);
// Writes the header from ResultadoActual, then one record per glider; false when the file could
// not be written.
bool Escribe_Resultado();
// Record number of glider i on a day, in 32 bits.
int32_t result_record_number(int32_t day, int32_t gliders, int32_t glider);
float Longitud_Tramo(int16_t i);
void Longitud_Tarea();
// -10000 when a glider of the class has a type outside GliderTypes.
int16_t Puntos_Aux(float& V0, const std::string& class_name);
void Puntos_Dia(const std::string& class_name);

void reset_day_results_globals();

}  // namespace vant
