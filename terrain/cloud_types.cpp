/*
 * Loads the puff and impostor textures, packs the puffs into one atlas, reads the numbered
 * cloud-type files and spreads the types over a cluster map. Lee_Texturas_Nubes drives this in a
 * fixed order: the puffs must be loaded before make_puff_atlas measures and copies them, and the
 * type count must be final before fill_cluster_map sizes the map by it. A failed atlas does not
 * stop the load, while a failed texture or type file does.
 */
#include "terrain/cloud_types.h"

#include <algorithm>
#include <vector>

#include "flight/flight.h"
#include "platform/gfx/texture_files.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

OneBasedTable<TextureHandle> TexFSCloud{"TexFSCloud"};
TextureHandle TexImpostor = 0;
TextureHandle TexPuffAtlas = 0;
OneBasedTable<PuffAtlasPlace> PuffAtlasPlaces{"PuffAtlasPlaces"};

// Scans the texel centres with nonzero alpha for the extremes of u, v, u + v and u - v, then
// widens them by the filter's reach. In a picture 8 wide whose one visible column is x = 3, u is
// 3.5 / 8 = 0.4375 and the reach 0.1875, so the outline runs from 0.25 to 0.625.
PuffOutline puff_outline(const Image& picture) {
    if (!picture.has_alpha || picture.width <= 0 || picture.height <= 0) return {};
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // A linear filter reads the texels within one texel of the sample; half a texel more keeps
    // the edges clear of the rasteriser's rounding.
    const float reach_u = 1.5f / w, reach_v = 1.5f / h;
    // Each start value lies outside what a texel centre can give, so the first visible texel
    // replaces them all; if there is none, u_high < u_low still holds after the loop.
    float u_low = 2, u_high = -1, v_low = 2, v_high = -1, sum_low = 3, sum_high = -1, dif_low = 2, dif_high = -2;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if ((picture.at(x, y) >> 24) == 0) continue;
            const float u = (static_cast<float>(x) + 0.5f) / w, v = (static_cast<float>(y) + 0.5f) / h;
            u_low = std::min(u_low, u), u_high = std::max(u_high, u);
            v_low = std::min(v_low, v), v_high = std::max(v_high, v);
            sum_low = std::min(sum_low, u + v), sum_high = std::max(sum_high, u + v);
            dif_low = std::min(dif_low, u - v), dif_high = std::max(dif_high, u - v);
        }
    if (u_high < u_low) return {1, 0, 1, 0, 2, 0, 1, -1};   // wholly transparent: empty
    // On a diagonal both coordinates can be off at once, so the sum and the difference widen by
    // both reaches.
    return {u_low - reach_u,         u_high + reach_u,         v_low - reach_v,          v_high + reach_v,
            sum_low - reach_u - reach_v, sum_high + reach_u + reach_v, dif_low - reach_u - reach_v, dif_high + reach_u + reach_v};
}

// Four pictures a row, each in a frame one texel wide that repeats its edge.
void make_puff_atlas() {
    Device& d = *gfx_device;
    constexpr int kAcross = 4;
    const int n = TexFSCloud.upper();
    std::vector<Point> origin(static_cast<size_t>(n) + 1);
    std::vector<TextureDesc> desc(static_cast<size_t>(n) + 1);
    uint32_t width = 0, height = 0, row_width = 0, row_height = 0;
    for (int k = 1; k <= n; ++k) {
        desc[k] = d.texture_desc(TexFSCloud[k]);
        if (desc[k].width == 0 || desc[k].height == 0) return;
        // Rows start at k = 1, 5, 9 and so on. With 64 x 64 pictures each frame is 66 square:
        // picture 6 lands at (66, 66), and sixteen make 264 x 264. The last row's height is added
        // after the loop.
        if ((k - 1) % kAcross == 0) height += row_height, row_width = 0, row_height = 0;
        origin[k] = {static_cast<int32_t>(row_width), static_cast<int32_t>(height)};
        row_width += desc[k].width + 2;
        row_height = std::max(row_height, desc[k].height + 2);
        width = std::max(width, row_width);
    }
    height += row_height;
    const TextureHandle atlas = d.create_texture(width, height, 1, 0, Format::A8R8G8B8, Pool::Managed);
    if (atlas == 0) return;
    PuffAtlasPlaces.redim(n);
    for (int k = 1; k <= n; ++k) {
        const int32_t w = static_cast<int32_t>(desc[k].width), h = static_cast<int32_t>(desc[k].height);
        const int32_t x = origin[k].x, y = origin[k].y;
        // Nine copies: the picture, its left and right columns, its top and bottom rows, then the
        // four corner texels. Each entry pairs with the one at the same place in the target list,
        // so both lists must change together.
        const std::vector<Rect> from = {{0, 0, w, h},         {0, 0, 1, h},         {w - 1, 0, w, h},
                                        {0, 0, w, 1},         {0, h - 1, w, h},     {0, 0, 1, 1},
                                        {w - 1, 0, w, 1},     {0, h - 1, 1, h},     {w - 1, h - 1, w, h}};
        const std::vector<Point> to = {{x + 1, y + 1}, {x, y + 1},         {x + w + 1, y + 1},
                                       {x + 1, y},     {x + 1, y + h + 1}, {x, y},
                                       {x + w + 1, y}, {x, y + h + 1},     {x + w + 1, y + h + 1}};
        if (!d.copy_rects(TexFSCloud[k], from, atlas, to)) {
            d.release_texture(atlas);
            PuffAtlasPlaces.clear();
            return;
        }
        const float fw = static_cast<float>(width), fh = static_cast<float>(height);
        Image picture;
        const PuffOutline outline = d.read_texture(TexFSCloud[k], picture) ? puff_outline(picture) : PuffOutline{};
        PuffAtlasPlaces[k] = {static_cast<float>(x + 1) / fw, static_cast<float>(y + 1) / fh,
                              static_cast<float>(x + 1 + w) / fw, static_cast<float>(y + 1 + h) / fh, outline};
    }
    TexPuffAtlas = atlas;
}

namespace {

std::string cloud_file(int32_t n) { return program_folder() + "\\Clouds\\Cloud" + std::to_string(n) + ".dat"; }

bool load_puff_textures() {
    TexFSCloud.redim(16);
    for (int n = 1; n <= 16; ++n) {
        TexFSCloud[n] = create_texture_from_file_ex(
            *gfx_device, program_path("\\Clouds\\FSCloud" + std::to_string(n) + ".dds"), texture_loads::clouds());
        if (TexFSCloud[n] == 0) return false;
    }
    TexImpostor = create_texture_from_file_ex(*gfx_device, program_path("\\Clouds\\Impostor.dds"), texture_loads::clouds());
    if (TexImpostor == 0) return false;
    make_puff_atlas();
    return true;
}

}  // namespace

// The file holds the puff count, then six values for each puff; ValorReal2 is sized but not read
// here. CloudTypes must already have entry n, and a false return can leave that entry partly
// filled.
bool read_cloud_type(const std::string& path, int16_t n) {
    TextReader in;
    if (!in.open(real_path(path))) return false;
    Tipo_ClaseNube& type = CloudTypes[n];
    int16_t puffs = 0;
    if (!in.input(puffs) || puffs < 0) return false;
    type.NumPuffs = puffs;
    type.Posiciones.redim(puffs);
    type.ValorEntero1.redim(puffs);
    type.ValorReal1.redim(puffs);
    type.ValorReal2.redim(puffs);
    type.ValorEntero2.redim(puffs);
    for (int32_t k = 1; k <= puffs; ++k) {
        Vector3& p = type.Posiciones[k];
        if (!(in.input(p.x) && in.input(p.y) && in.input(p.z) && in.input(type.ValorEntero1[k]) &&
              in.input(type.ValorReal1[k]) && in.input(type.ValorEntero2[k])))
            return false;
    }
    // A start far above the puffs lets the first one set the minimum; with zero puffs, which is
    // accepted, it stays at 1e21.
    type.AlturaMinima = 1e21f;
    for (int32_t k = 1; k <= puffs; ++k)
        if (type.AlturaMinima >= type.Posiciones[k].y) type.AlturaMinima = type.Posiciones[k].y;
    return true;
}

void fill_cluster_map() {
    const int32_t l = PeriodoNubes * NumCloudTypes;
    LadoMapaClusters = l;
    MapaClusters.redim(0, l, 0, l);
    for (int32_t i = 1; i <= l; ++i) {
        for (int32_t j = 1; j <= l; ++j) {
            // The share is a Single, so 0.7 and 0.9 fall a hair short and ten types give 7 and 9
            // where the decimal product would give 8 and 10; the map keeps those bands.
            const float f = static_cast<float>((i + j) % 10) / 10.0f;
            // The last digit of i + j picks the type: with 4 types, a sum of 13 gives 0.3 x 4 =
            // 1.2 and so type 2, while 19 gives 3.6 and type 4. The share stays below 1, so the
            // number does not pass NumCloudTypes.
            MapaClusters(i, j) = static_cast<int16_t>(int_part(static_cast<double>(NumCloudTypes) * f) + 1);
        }
    }
}

CloudLoad Lee_Texturas_Nubes() {
    Inicia_Campo_Nubes();
    if (!load_puff_textures()) return CloudLoad::Failed;
    NumCloudTypes = 0;
    CloudTypes.clear();
    while (Existe_Fichero(cloud_file(NumCloudTypes + 1))) {
        ++NumCloudTypes;
        // Grown before the read, since read_cloud_type writes straight into the new entry; the
        // types already read are kept.
        CloudTypes.redim_preserve(NumCloudTypes);
        if (!read_cloud_type(cloud_file(NumCloudTypes), NumCloudTypes)) return CloudLoad::Failed;
    }
    if (NumCloudTypes == 0) {
        message_box("not cloud definitions found");
        return CloudLoad::NoTypes;
    }
    fill_cluster_map();
    return CloudLoad::Loaded;
}

// Textures are released only while a device exists, but the handles are forgotten either way, so a
// second call releases nothing twice.
void release_cloud_textures() {
    if (gfx_device) {
        for (int32_t n = 1; n <= TexFSCloud.upper(); ++n)
            if (TexFSCloud[n] != 0) gfx_device->release_texture(TexFSCloud[n]);
        if (TexImpostor != 0) gfx_device->release_texture(TexImpostor);
        if (TexPuffAtlas != 0) gfx_device->release_texture(TexPuffAtlas);
    }
    reset_cloud_types_globals();
}

void reset_cloud_types_globals() {
    TexFSCloud.clear();
    TexImpostor = 0;
    TexPuffAtlas = 0;
    PuffAtlasPlaces.clear();
}

}  // namespace vant
