#pragma once
// The small files of a scenery folder that place objects in the world: rivers, roads, cities,
// geographic references, birds and structures, and the structure index by terrain cell.
#include <cstdint>
#include <string>

#include "runtime/table.h"

namespace vant {

// A river or road point, 16 bytes in memory and on file. The strip builders draw a segment to
// the point it joins and skip a point whose first or second number is 0 or less.
struct LinePoint {
    int16_t first = 0;
    int16_t joins = 0;          // index of the point this one joins
    float x = 0, second = 0, z = 0;
    static void members(auto& self, auto&& field) {
        field(self.first); field(self.joins); field(self.x); field(self.second); field(self.z);
    }
    bool operator==(const LinePoint&) const = default;
};

struct City {
    int16_t cell_i = 0, cell_j = 0;
    std::string name;
    int16_t attached = 0;       // lines that followed the city and belong to it
    bool operator==(const City&) const = default;
};

struct GeoReference {
    std::string name;
    float x = 0, y = 0, z = 0;  // y is the ground height
};

struct BirdType {
    int16_t count = 0;          // birds of the type
    std::string model;
    int16_t flag1 = 0, flag2 = 0;
    float value1 = 0, value2 = 0;
    bool operator==(const BirdType&) const = default;
};

// A structure type (or an aircraft model folder in xModelos): the name, then what the world
// scenery fills in when it loads the model.
struct StructureType {
    std::string name;
    float value = 0;
    float min_x = 0, min_y = 0, min_z = 0;
    float max_x = 0, max_y = 0, max_z = 0;
};

// Structure kinds.
constexpr int16_t kKindAirfieldLayout = 1, kKindRunway = 5, kKindWindsock = 6, kKindPylon = 7,
                  kKindLayoutModel = 97, kKindTurbine = 98, kKindModel = 99;

// One registration of an object in one terrain cell; an object over several cells has one record
// per corner, all with the same position and group.
struct StructureRecord {
    int16_t cell_i = 0, cell_j = 0;
    float x = 0, y = 0, z = 0;  // object position; y 0 puts it on the ground
    float angle = 0;            // radians about the vertical
    float scale = 0;            // structures only
    float height = 0;           // above the ground, m; structures only
    int16_t kind = 0;
    int16_t index = 0;          // structure type, airfield or route point, by kind
    int16_t group = 0;
    float tile_x = 0, tile_z = 0;   // registration point inside its 4000 m tile, in cells
    int16_t fitted = 0;         // set by the renderer once a layout model is fitted to the ground
};

// Per group: records of the group, and the renderer's count of them met while drawing.
struct StructureGroup {
    int16_t records = 0;
    int16_t drawn = 0;
};

// scenery_objects.cpp
extern ZeroBasedTable<LinePoint> PuntosRios;          // points 1..NumPuntosRios
extern int16_t NumPuntosRios;
extern ZeroBasedTable<LinePoint> PuntosCarreteras;    // points 1..NumPuntosCarreteras
extern int16_t NumPuntosCarreteras;
extern OneBasedTable<City> Ciudades;
extern int16_t NumCiudades;
extern ZeroBasedTable<GeoReference> Referencias;      // 0..NumReferencias - 1
extern int16_t NumReferencias;
extern OneBasedTable<BirdType> BirdTypes;
extern int16_t NumBirdTypes;
extern OneBasedTable<StructureType> TiposEstructura;
extern int16_t NumTiposEstructura;
extern OneBasedTable<StructureType> xModelos;         // aircraft model folders, filled by the flight order
extern int16_t NumxModelos;
extern OneBasedTable<StructureRecord> Estructuras;
extern int32_t NumEstructuras;
extern OneBasedTable<StructureGroup> GruposEstructuras;
extern int16_t NumGruposEstructuras;

// Readers of the scenery folder's files. A missing file gives an empty table; a line or record
// that cannot be read ends the reading with what was read. False when the file was missing or
// damaged.
bool Lee_Rios();
bool Lee_Rios_Dat();
bool Lee_Carreteras();
bool Lee_Carreteras_Dat();
bool Lee_Ciudades(bool all);       // the simulator passes false
bool Lee_Referencias();
bool Lee_Birds();
// Structure tables, in this order at scenery load (the airfields add theirs in between).
void Coloca_Estructuras();          // turnpoint pylons at route points 2..NumPuntosRuta - 1
bool Lee_Estructuras1();            // registers the type names of "Structures.txt"
bool Lee_Estructuras();             // adds the structures of "Structures.txt"
void Estructuras_Celdas();          // sorts Estructuras by cell and sets each cell's first record
int16_t Clase_Estructura(const std::string& name);   // 97, 98 or 99
int16_t Busca_Nombre(const std::string& name);       // find or add in TiposEstructura
int16_t Busca_Nombre1(const std::string& name);      // find or add in xModelos

// Starts a new structure group and returns its number.
int16_t new_structure_group();
// Registers an object of a group in the cell of (reg_x, reg_z). A cell outside the grid gets no
// record (false): nothing could reach it through the cell index.
bool add_structure_record(float reg_x, float reg_z, const StructureRecord& object, int16_t group);

void reset_scenery_objects_globals();

}  // namespace vant
