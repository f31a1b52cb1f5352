#pragma once
// The airfields of the scenery ("Bases.txt"), their derived launch and circuit points, and the
// objects they add to the structure table.
#include <array>
#include <cstdint>
#include <string>

#include "records/geometry.h"
#include "runtime/binary_record.h"
#include "runtime/table.h"

namespace vant {

// One airfield, 214 bytes of numbers on file besides its name and its two queues. Vectors are world metres;
// u is the launch direction and p = (-u.z, 0, u.x) the unit vector 90 degrees to its left.
struct BaseDef {
    std::string name;
    int16_t layout_number = 0;       // negative: no layout objects and no runway drawn
    int16_t flag = 0;                // -1 when field 11 holds "true"
    int16_t cell_i = 0, cell_j = 0;  // terrain cell of the airfield point
    Vector3 position;             // y = ground height
    Vector3 runway_direction;     // (sin d, 0, cos d)
    Vector3 launch_direction;     // u: +/- the runway direction, against the wind
    float direction_deg = 0;         // runway direction d
    float runway_length = 0;         // m
    float width_factor = 0;          // runway width scale; 0 in the file reads as 1
    Vector3 circuit1, circuit2, circuit3;
    Vector3 tow_lineup;           // where a called tow plane waits
    Vector3 queue_head;           // place 1 of the launch queue
    Vector3 tow_line_head;        // place 1 of the tow-plane line
    int16_t called_tow_plane = 0;    // Gliders index, 0 none
    std::array<Vector3, 3> tow_climb{};      // aerotow climb-out points A, B, C
    DynArray<int16_t> launch_queue;  // glider indexes waiting, 0 = empty place
    DynArray<int16_t> tow_line;      // tow-plane indexes waiting, 0 = empty place
    int16_t winch_flag = 0;
    Vector3 winch_position;
    float cable_tension = 0;
    float cable_out = 0;             // m
    int16_t glider_on_winch = 0;     // Gliders index, 0 none
    Vector3 cable_end;            // kept by the winch-cable drawing
    float layout_along = 0;          // m along the runway; 10000 or more: no layout objects
    float layout_across = 0;         // m across
    float layout_rotation = 0;       // degrees added to the runway direction

    static void members(auto& self, auto&& field) {
        field(self.name); field(self.layout_number); field(self.flag); field(self.cell_i); field(self.cell_j);
        field(self.position); field(self.runway_direction); field(self.launch_direction);
        field(self.direction_deg); field(self.runway_length); field(self.width_factor);
        field(self.circuit1); field(self.circuit2); field(self.circuit3);
        field(self.tow_lineup); field(self.queue_head); field(self.tow_line_head);
        field(self.called_tow_plane); field(self.tow_climb); field(self.launch_queue); field(self.tow_line);
        field(self.winch_flag); field(self.winch_position); field(self.cable_tension); field(self.cable_out);
        field(self.glider_on_winch); field(self.cable_end);
        field(self.layout_along); field(self.layout_across); field(self.layout_rotation);
    }
    bool operator==(const BaseDef&) const = default;
};

// airfields.cpp
extern ZeroBasedTable<BaseDef> Bases;          // 0..NumBases - 1
extern int16_t NumBases;
extern ZeroBasedTable<int16_t> NumRemolcadores;   // tow planes per airfield, 0..NumBases - 1

// Reads the scenery's "Bases.txt" until its end or an empty line; sizes NumRemolcadores. False
// when the file is missing.
bool Lee_Bases();
// Completes every airfield once the terrain and the session wind are known: position and
// height, launch direction, marked cells, derived points, and its objects in the structure table.
void Prepara_Bases();
// True when the path from p towards q keeps 100 m above the ground.
int16_t Tramo_Despejado(const Vector3& p, const Vector3& q);
// Distance flown at speed_kmh while climbing height_m at climb_ms.
float Distancia_Velocidad(float height_m, float climb_ms, float speed_kmh);

void reset_airfields_globals();

}  // namespace vant
