#include "records/terrain_file.h"

#include <cmath>
#include <limits>

#include "platform/ui/ui.h"
#include "records/flight_order.h"
#include "records/settings_file.h"
#include "records/terrain_height.h"
#include "records/utm.h"
#include "runtime/atomic_file.h"
#include "runtime/binary_record.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"

namespace vant {

Table2D<CeldaTerreno> Celdas{"Celdas"};
std::string CarpetaEscenario;
int32_t MarcaProyeccion = 0;
float EscalaX = 1, EscalaZ = 1;
float RefAltitude = 0;
float MagVariation = 0;
float Lon0 = 0, Lat0 = 0;
int16_t ModoArboles = 0;
float AnchoTerrenoKm = 0, LargoTerrenoKm = 0;
float AnchoTerrenoM = 0, LargoTerrenoM = 0;
int16_t CeldasPorTesela = 0;
float TamCeldaX = 0, TamCeldaZ = 0;
int16_t Celdas_NX = 0, Celdas_NZ = 0;
int32_t VentanaCeldasNormal = 0, VentanaCeldas = 0;
int32_t VentanaCeldasReducida = 0;
int16_t CeldasBusqueda = 0;
float TamSombraNubes = 0;
float AlturaMinCeldas = 0, AlturaMaxCeldas = 0, RangoAlturasCeldas = 0;
std::function<void()> on_terrain_grid_sized;

namespace {

constexpr int32_t kLongHeaderMark1 = 1234;
constexpr int32_t kLongHeaderMark2 = 12345;
constexpr int32_t kShortCellMark = 123;
// Above 81 cells per tile a cell is narrower than one texel of the cloud-shadow texture.
constexpr int16_t kMaxCellsPerTile = 81;
constexpr int16_t kExcludedLandType = 55;

struct TerrainHeader {
    int32_t mark = 0;
    int16_t zone = 0;   // 0 = the zone of the origin's longitude
    float scale_x = 0, ref_altitude = 0, mag_variation = 0, lon0 = 0, lat0 = 0;
    int16_t tree_mode = 0;
    float width_km = 0, length_km = 0;
    int16_t cells_per_tile = 0;
};

bool has_long_header(int32_t mark) { return mark == kLongHeaderMark1 || mark == kLongHeaderMark2; }
bool has_short_cells(int32_t mark) { return mark == kShortCellMark || has_long_header(mark); }

void skip(BinaryReader& reader, size_t bytes) { reader.seek(reader.position() + bytes); }

// A scale, altitude or anchor that is not a finite number would reach every position text and
// conversion of the session (an angle cast to a whole number of degrees among them).
bool numbers_are_finite(const TerrainHeader& h) {
    for (float v : {h.scale_x, h.ref_altitude, h.mag_variation, h.lon0, h.lat0})
        if (!std::isfinite(v)) return false;
    return true;
}

// Reads up to and including the cells per tile; the reserved values are stepped over.
bool read_header(BinaryReader& reader, TerrainHeader& h) {
    reader.get(h.mark);
    if (has_long_header(h.mark)) {
        int16_t reference_cell = 0;
        reader.get(h.zone);
        reader.get(reference_cell);
        reader.get(reference_cell);
        skip(reader, 8);
    }
    skip(reader, 8);
    reader.get(h.scale_x);
    reader.get(h.ref_altitude);
    reader.get(h.mag_variation);
    skip(reader, 2);
    reader.get(h.lon0);
    reader.get(h.lat0);
    reader.get(h.tree_mode);
    skip(reader, 12);
    reader.get(h.width_km);
    reader.get(h.length_km);
    reader.get(h.cells_per_tile);
    if (h.scale_x <= 0) h.scale_x = 1;
    if (h.lon0 < 0) h.lon0 += 360;
    return reader.ok() && numbers_are_finite(h);
}

// Cell columns or rows for an extent, as CLng(km x 1000) \ CLng(cell size); false when the
// extent is not a number, negative beyond a cell or too large for the 16-bit count.
bool cell_count(float extent_km, float cell_size_m, int16_t& count) {
    const float extent_m = extent_km * 1000;
    if (!std::isfinite(extent_m) || !fits_int32(extent_m)) return false;
    const int32_t n = round_to_int32(extent_m) / round_to_int32(cell_size_m);
    // Two border rows are added to the count, so it must leave room for them in 16 bits.
    if (n < 0 || n > std::numeric_limits<int16_t>::max() - 2) return false;
    count = static_cast<int16_t>(n);
    return true;
}

void apply_header(const TerrainHeader& h) {
    MarcaProyeccion = h.mark;
    EscalaX = h.scale_x;
    RefAltitude = h.ref_altitude;
    MagVariation = h.mag_variation;
    Lon0 = h.lon0;
    Lat0 = h.lat0;
    ModoArboles = h.tree_mode;
    AnchoTerrenoKm = h.width_km;
    LargoTerrenoKm = h.length_km;
}

void derive_grid_globals(int16_t nx, int16_t nz) {
    AnchoTerrenoM = AnchoTerrenoKm * 1000;
    LargoTerrenoM = LargoTerrenoKm * 1000;
    TamCeldaX = TamCeldaZ = 4000.0f / CeldasPorTesela;
    Celdas_NX = nx;
    Celdas_NZ = nz;
    VentanaCeldas = VentanaCeldasNormal = VentanaCeldasReducida = 13 * CeldasPorTesela;
    if (15000 / TamCeldaX < VentanaCeldasReducida) VentanaCeldasReducida = round_to_int32(15000 / TamCeldaX);
    CeldasBusqueda = round_to_int16(5000 / TamCeldaX);
}

// A whole number of texels per cell keeps cell edges on texel edges; the span comes out close
// to 50 km.
void size_cloud_shadow() {
    const int16_t texels_per_cell = round_to_int16(TamCeldaX * 512 / 50000);
    TamSombraNubes = TamCeldaX * 512 / texels_per_cell;
}

void Lee_Celdas(BinaryReader& reader, int32_t mark) {
    Celdas.redim(0, Celdas_NX + 1, 0, Celdas_NZ + 1);
    const bool short_cells = has_short_cells(mark);
    for (int32_t i = 0; i <= Celdas_NX + 1; ++i) {
        for (int32_t j = 0; j <= Celdas_NZ + 1; ++j) {
            CeldaTerreno& cell = Celdas(i, j);
            reader.get(cell.height);
            reader.get(cell.land_type);
            cell.file_land_type = cell.land_type;
            if (short_cells) {
                reader.get(cell.cloud_factor);
            } else {
                float cloud = 0;
                reader.get(cloud);
                cell.cloud_factor = std::isfinite(cloud) ? round_to_int16(cloud) : 0;
            }
        }
    }
}

// A flight order without a cloud cell size has no cloud field to draw.
void hide_clouds_without_cloud_cells() {
    if (CeldaNubeX <= 0) VerNubes = false;
}

bool fail(const std::string& message) {
    message_box(message);
    // A failed load must not leave a grid that disagrees with the cleared cell size.
    Celdas.clear();
    Celdas_NX = Celdas_NZ = 0;
    return false;
}

}  // namespace

void Alturas_Extremas() {
    AlturaMinCeldas = 1e21f;
    AlturaMaxCeldas = 0;
    for (int32_t i = 0; i <= Celdas.upper1(); ++i) {
        for (int32_t j = 0; j <= Celdas.upper2(); ++j) {
            CeldaTerreno& cell = Celdas(i, j);
            if (cell.land_type == kExcludedLandType) continue;
            if (cell.height < -100) {
                cell.height = 0;
                continue;
            }
            if (cell.height > AlturaMaxCeldas) AlturaMaxCeldas = cell.height;
            if (cell.height < AlturaMinCeldas) AlturaMinCeldas = cell.height;
        }
    }
    RangoAlturasCeldas = AlturaMaxCeldas - AlturaMinCeldas;
}

bool Lee_Terreno(const std::string& scenery_name) {
    TamCeldaX = TamCeldaZ = 0;
    CeldasPorTesela = 0;
    // The name reaches us through the flight order, possibly from a peer's session data.
    if (!is_safe_file_name(scenery_name)) return fail("File " + scenery_name + " doesn't exist");
    const size_t dot = scenery_name.find('.');
    CarpetaEscenario = program_folder() + "\\Terrain\\" + scenery_name.substr(0, dot) + "\\";
    const std::string path = real_path(CarpetaEscenario + scenery_name);
    std::string bytes;
    if (!file_exists(path) || !read_file(path, bytes)) return fail("File " + shown_path(path) + " doesn't exist");
    const std::string damaged = "File " + shown_path(path) + " is not a valid terrain file";

    BinaryReader reader(bytes);
    TerrainHeader header;
    if (!read_header(reader, header)) return fail(damaged);
    if (header.cells_per_tile < 1 || header.cells_per_tile > kMaxCellsPerTile) return fail(damaged);
    skip(reader, 56);
    const float cell_size_m = 4000.0f / header.cells_per_tile;
    int16_t nx = 0, nz = 0;
    if (!reader.ok() || !cell_count(header.width_km, cell_size_m, nx) || !cell_count(header.length_km, cell_size_m, nz))
        return fail(damaged);
    const size_t record_bytes = has_short_cells(header.mark) ? 8 : 10;
    const size_t cells = static_cast<size_t>(nx + 2) * static_cast<size_t>(nz + 2);
    if (reader.remaining() < cells * record_bytes) return fail(damaged);

    apply_header(header);
    CeldasPorTesela = header.cells_per_tile;
    derive_grid_globals(nx, nz);
    Lee_Celdas(reader, MarcaProyeccion);
    size_committed_lattice();
    forget_flight_ground();
    hide_clouds_without_cloud_cells();
    size_cloud_shadow();
    Alturas_Extremas();
    EscalaZ = 1;
    if (AnchoTerrenoKm > 0 && LargoTerrenoKm > 0) Prepara_Geo(header.zone);
    if (on_terrain_grid_sized) on_terrain_grid_sized();
    return true;
}

bool Lee_Terreno() { return Lee_Terreno(NombreEscenario); }

bool terrain_fits_lattice(const std::string& scenery_name) {
    if (CeldasPorTesela <= MuestrasTesela) return true;
    const std::string path = real_path(CarpetaEscenario + scenery_name);
    const std::string visibility =
        fits_int32(DistanciaVision) ? std::to_string(round_to_int32(DistanciaVision)) + " m" : "its setting";
    // Up to 32 cells a tile side the pilot can fly the scenery at a greater visibility.
    const std::string farther = CeldasPorTesela <= 32 ? " (32 above 20000 m)" : "";
    message_box("File " + shown_path(path) + " is not a valid terrain file at a visibility of " + visibility +
                ": its tiles have " + std::to_string(CeldasPorTesela) + " cells a side, more than the " +
                std::to_string(MuestrasTesela) + " samples a side the ground is drawn from at this visibility" +
                farther);
    return false;
}

float Coordenada_Tile(float v, float s) {
    const float d = v - s;
    return static_cast<float>((d - 4000 * int_part(d / 4000.0)) / s);
}

void reset_terrain_file_globals() {
    Celdas.clear();
    CarpetaEscenario.clear();
    MarcaProyeccion = 0;
    EscalaX = EscalaZ = 1;
    RefAltitude = MagVariation = 0;
    Lon0 = Lat0 = 0;
    ModoArboles = 0;
    AnchoTerrenoKm = LargoTerrenoKm = 0;
    AnchoTerrenoM = LargoTerrenoM = 0;
    CeldasPorTesela = 0;
    TamCeldaX = TamCeldaZ = 0;
    Celdas_NX = Celdas_NZ = 0;
    VentanaCeldasNormal = VentanaCeldas = VentanaCeldasReducida = 0;
    CeldasBusqueda = 0;
    TamSombraNubes = 0;
    AlturaMinCeldas = AlturaMaxCeldas = RangoAlturasCeldas = 0;
    on_terrain_grid_sized = nullptr;
}

}  // namespace vant
