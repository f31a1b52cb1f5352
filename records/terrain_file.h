#pragma once
// The scenery's terrain file: the cell grid `Celdas` and the grid globals derived from it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

// One grid point and the cell that starts there (up to i + 1, j + 1). Only held in memory.
struct CeldaTerreno {
    float height = 0;            // metres at the grid point
    int16_t land_type = 0;       // 1..6 land-type textures; 55 = left out of the height extremes
    int16_t texture_slot = 0;    // ground-texture slot of a covering photo tile; 0 = none
    int16_t file_land_type = 0;  // as the file gave it; never rewritten
    int16_t diagonal = 0;        // 2 = split (i, j)-(i + 1, j + 1), 1 = split (i + 1, j)-(i, j + 1)
    int16_t cloud_factor = 0;    // its sign gates the cloud shadow over the cell
    float slope_wind = 0;        // written by the wind-over-terrain pass
    float own_slope_wind = 0;    // the same as the own glider alone leaves it, which its flight reads
    int16_t first_structure = 0; // first structure lying on the cell; 0 = none
    Vector3 normal;              // cached unit normal; y = 0 means not computed yet
};

extern Table2D<CeldaTerreno> Celdas;   // (0..Celdas_NX + 1, 0..Celdas_NZ + 1), i along x

extern std::string CarpetaEscenario;   // program folder & "\Terrain\" & base name & "\"
extern int32_t MarcaProyeccion;        // the file's format mark
extern float EscalaX, EscalaZ;         // degree-to-metre scale factors of the degree formula
extern float RefAltitude;              // m, altitude of the scenery origin
extern float MagVariation;             // degrees
extern float Lon0, Lat0;               // degrees of the world origin; Lon0 positive westward, 0..360
extern int16_t ModoArboles;            // tree-placement mode
extern float AnchoTerrenoKm, LargoTerrenoKm;   // extent along x and z, km
extern float AnchoTerrenoM, LargoTerrenoM;     // the same in metres
extern int16_t CeldasPorTesela;        // cells per 4000 m tile side, 1..81
extern float TamCeldaX, TamCeldaZ;     // m, 4000 / CeldasPorTesela
extern int16_t Celdas_NX, Celdas_NZ;   // cell columns and rows
extern int32_t VentanaCeldasNormal, VentanaCeldas;   // half-size of the terrain window, cells
extern int32_t VentanaCeldasReducida;  // the half-size in accelerated time, at most 15 km
extern int16_t CeldasBusqueda;         // cells in 5000 m
extern float TamSombraNubes;           // m spanned by the 512-texel cloud-shadow texture
extern float AlturaMinCeldas, AlturaMaxCeldas, RangoAlturasCeldas;   // m

// Reads the terrain file of a scenery (base.ext lies in "\Terrain\base\"), sets every global
// above, sizes the committed lattice tables and calibrates the degree formula. A missing, short
// or inconsistent file is reported in a message box naming the file and gives false: the
// session cannot start then.
bool Lee_Terreno(const std::string& scenery_name);
// The same for the flight order's NombreEscenario.
bool Lee_Terreno();
// The ground round the camera is drawn from MuestrasTesela samples a tile side (the visibility
// chooses 16 or 32); a scenery read with more cells than that to a tile side cannot be drawn. False
// for such a scenery, after a message box naming its file.
bool terrain_fits_lattice(const std::string& scenery_name);
// Lowest and highest counted cell heights; a height below -100 m becomes 0 and is not counted,
// cells of land type 55 are skipped.
void Alturas_Extremas();

// The position of v - s inside its 4000 m tile in units of s, in [0, 4000 / s).
float Coordenada_Tile(float v, float s);

// Called at the end of a successful Lee_Terreno, when the grid globals are set, so that the
// terrain subsystem can size its own work arrays beside the committed lattice sized here.
extern std::function<void()> on_terrain_grid_sized;

void reset_terrain_file_globals();

}  // namespace vant
