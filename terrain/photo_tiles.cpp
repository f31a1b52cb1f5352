#include "terrain/photo_tiles.h"

#include <algorithm>

#include "platform/gfx/texture_files.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "terrain/elevation_tiles.h"
#include "terrain/landscape_textures.h"
#include "terrain/scenery_definitions.h"
#include "terrain/terrain_window.h"

namespace vant {

ZeroBasedTable<Tipo_SlotFoto> SlotsFoto{"SlotsFoto"};
ZeroBasedTable<Tipo_CandidatoFoto> CandidatosFoto{"CandidatosFoto"};
int16_t NumCandidatosFoto = 0;

namespace {

constexpr int16_t kTrue = -1;

// Marks the cells of the tile at listed name with entry e; land under a photo drawn as water or
// coast becomes plain water (type 2), also on the row and column just past the tile.
void mark_tile_cells(const std::string& name, int16_t e) {
    int32_t x = 0, z = 0;
    photo_tile_numbers(name, x, z);
    const int32_t t = CeldasPorTesela;
    const int32_t x0 = (x / t) * t + 1, z0 = (z / t) * t + 1;
    for (int32_t i = x0; i <= x0 + t; ++i) {
        for (int32_t j = z0; j <= z0 + t; ++j) {
            if (i < 1 || i > Celdas_NX + 1 || j < 1 || j > Celdas_NZ + 1) continue;
            CeldaTerreno& cell = Celdas(i, j);
            if (i < x0 + t && j < z0 + t) cell.texture_slot = e;
            if (cell.land_type > 2) cell.land_type = 2;
        }
    }
}

// The 0-based corner cell of the window's centre tile, along one axis.
int32_t centre_tile_corner(int32_t first_cell) {
    const int32_t c = first_cell + VentanaCeldas;
    const int32_t t = CeldasPorTesela;
    return c - ((c - 1) % t) - 1;
}

float distance2_to_centre(int16_t t) {
    const Tipo_TexturaTerreno& rec = TablaTexturasSuelo[t];
    const double half = CeldasPorTesela / 2.0;
    const double dx = half + rec.EsquinaX - EsquinaCeldas.x - VentanaCeldas;
    const double dz = half + rec.EsquinaZ - EsquinaCeldas.z - VentanaCeldas;
    return static_cast<float>(dx * dx + dz * dz);
}

void release_tile(int16_t t) {
    Tipo_TexturaTerreno& rec = TablaTexturasSuelo[t];
    rec.Cargada = 0;
    if (SlotsFoto.contains(rec.Ranura)) SlotsFoto[rec.Ranura].Tesela = 0;
    rec.Ranura = 0;
}

// Composed texture slot k (0..26) of the tile offset (a, b) from the centre tile: 9 x 9 blocks
// in the outer ring, 3 x 3 blocks in the middle ring, single tiles at the centre.
int16_t composed_slot(int32_t a, int32_t b) {
    auto sgn = [](int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    if (std::abs(a) > 4 || std::abs(b) > 4) {
        const int32_t k = 22 + sgn(a / 5) + 3 * sgn(b / 5);
        if (k != 22) return static_cast<int16_t>(k);
    }
    if (std::abs(a) > 1 || std::abs(b) > 1) {
        const int32_t k = 13 + sgn(a / 2) + 3 * sgn(b / 2);
        if (k != 13) return static_cast<int16_t>(k);
    }
    return static_cast<int16_t>(4 + a + 3 * b);
}

// The tile's tree file is read when its texture arrives; a file without trees is not looked for again.
void read_tile_trees(int16_t t, int16_t s) {
    if (!CodigoArboles.contains(t) || val(CodigoArboles[t]) <= 0) return;
    const std::string path = CarpetaEscenario + "TF" + CodigoArboles[t] + ".dat";
    if (!Existe_Fichero(path)) return;
    if (Lee_Definicion_Arboles(static_cast<int16_t>(UltimaTexturaVentana + s), path) == 0) CodigoArboles[t].assign(1, '2');
}

// Loads tile t into slot s. A picture that cannot be loaded leaves the slot free and the tile
// unloaded, so that the slot never names a tile whose picture it does not hold.
void load_into_slot(int16_t t, int16_t s) {
    Tipo_TexturaTerreno& rec = TablaTexturasSuelo[t];
    const TextureHandle texture = create_texture_from_file_ex(
        *gfx_device, real_path(CarpetaEscenario + rec.Nombre), texture_loads::photo_tile(ResolucionSuelo));
    TextureHandle& slot_texture = TexLandscape[UltimaTexturaVentana + s];
    if (texture == 0) {
        SlotsFoto[s].Tesela = 0;
        rec.Cargada = 0;
        rec.Ranura = 0;
        return;
    }
    if (slot_texture != 0) gfx_device->release_texture(slot_texture);
    slot_texture = texture;
    SlotsFoto[s].Tesela = t;
    SlotsFoto[s].Procesada = 0;
    rec.Ranura = s;
    const int16_t k = iGridTexture(rec);
    if (TexturaPendiente.contains(k)) TexturaPendiente[k] = kTrue;
    read_tile_trees(t, s);
}

}  // namespace

bool Lee_Texturas_Foto(Format) {
    const std::vector<std::string> names = list_scenery_files("TF", ".bmp");
    for (const std::string& name : names) {
        const int16_t e = ++TotalTexturasTerreno;
        mark_tile_cells(name, e);
        TablaTexturasSuelo.redim_preserve(e);
        TablaTexturasSuelo[e].Nombre = name;
    }
    if (NumSlotsFoto > static_cast<int32_t>(names.size()) + 1) NumSlotsFoto = static_cast<int16_t>(names.size() + 1);
    TexLandscape.redim_preserve(UltimaTexturaVentana + NumSlotsFoto);
    SlotsFoto.redim(NumSlotsFoto);
    CandidatosFoto.redim(TotalTexturasTerreno - UltimaTexturaVentana);

    // Building and tree definitions share records' slot tables: size them once for both.
    const int32_t building_defs = NumTiposTerreno + static_cast<int32_t>(list_scenery_files("TF", ".bui").size());
    size_tree_and_building_slots(
        static_cast<int16_t>(std::max<int32_t>(building_defs, UltimaTexturaVentana + NumSlotsFoto)));
    if (VerEdificios) {
        if (!Lee_Bui()) return false;
    } else {
        clear_building_tables();
    }
    if (DistanciaArboles > 0) {
        if (!Lee_Trees()) return false;
    } else {
        clear_tree_tables();
    }
    Lee_DMs();
    return true;
}

void Carga_Texturas_Foto() {
    if (TotalTexturasTerreno <= UltimaTexturaVentana) return;
    int16_t nc = 0;
    // An int counter: a 16-bit one could not pass a table of 32767 entries.
    for (int entry = UltimaTexturaVentana + 1; entry <= TotalTexturasTerreno; ++entry) {
        const auto t = static_cast<int16_t>(entry);
        Tipo_TexturaTerreno& rec = TablaTexturasSuelo[t];
        if (rec.Necesaria == 0) continue;
        ++nc;
        CandidatosFoto[nc] = {distance2_to_centre(t), t};
        rec.Necesaria = 0;
    }
    NumCandidatosFoto = nc;

    // Only the nearest NumSlotsFoto need to be in order; ties keep entry order.
    const int16_t m = static_cast<int16_t>(std::min<int32_t>(nc - 1, NumSlotsFoto));
    for (int i = 1; i <= m; ++i)
        for (int j = static_cast<int16_t>(i + 1); j <= nc; ++j)
            if (CandidatosFoto[j].Distancia2 < CandidatosFoto[i].Distancia2) std::swap(CandidatosFoto[i], CandidatosFoto[j]);
    for (int k = static_cast<int16_t>(m + 1); k <= nc; ++k)
        if (CandidatosFoto[k].Tesela > 0) release_tile(CandidatosFoto[k].Tesela);

    const float farthest = CandidatosFoto[std::max<int16_t>(nc, 0)].Distancia2;
    for (int s = 1; s <= NumSlotsFoto; ++s) {
        const int16_t t = SlotsFoto[s].Tesela;
        if (t > 0 && distance2_to_centre(t) >= farthest) release_tile(t);
    }
    NumCandidatosFoto = std::min<int16_t>(nc, NumSlotsFoto);

    for (int k = 1; k <= NumCandidatosFoto; ++k) {
        const int16_t t = CandidatosFoto[k].Tesela;
        Tipo_TexturaTerreno& rec = TablaTexturasSuelo[t];
        rec.Necesaria = kTrue;
        if (rec.Cargada != 0) continue;
        rec.Cargada = kTrue;
        const int16_t s = TexturaLibre(t);
        if (s == 0) {
            rec.Cargada = 0;
        } else if (SlotsFoto[s].Tesela != t) {
            load_into_slot(t, s);
        }
    }
    for (int t = UltimaTexturaVentana + 1; t <= TotalTexturasTerreno; ++t)
        if (TablaTexturasSuelo[t].Necesaria == 0) TablaTexturasSuelo[t].Cargada = 0;
}

int16_t TexturaLibre(int16_t tile) {
    for (int s = 1; s <= NumSlotsFoto; ++s)
        if (SlotsFoto[s].Tesela == tile) return s;
    for (int s = 1; s <= NumSlotsFoto; ++s)
        if (SlotsFoto[s].Tesela == 0) return s;
    return 0;
}

int16_t iGridTexture(const Tipo_TexturaTerreno& entry) {
    int32_t x = 0, z = 0;
    photo_tile_numbers(entry.Nombre, x, z);
    const int32_t t = CeldasPorTesela;
    const int32_t a = ((x / t) * t - centre_tile_corner(EsquinaCeldas.x)) / t;
    const int32_t b = ((z / t) * t - centre_tile_corner(EsquinaCeldas.z)) / t;
    return static_cast<int16_t>(NumTiposTerreno + 1 + composed_slot(a, b));
}

void release_photo_textures() {
    // The slot textures live in TexLandscape and go with it.
    SlotsFoto.clear();
    CandidatosFoto.clear();
    NumCandidatosFoto = 0;
}

void reset_photo_tiles_globals() {
    SlotsFoto.clear();
    CandidatosFoto.clear();
    NumCandidatosFoto = 0;
}

}  // namespace vant
