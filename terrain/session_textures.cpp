/*
 * Fills the global texture fields a flight draws with and gives them back at its end.
 * Texturas_Terreno_y_Cielo passes one Loader through the load steps in a fixed order; a step
 * returns false at its first failure, and the Loader then holds the name for a single message.
 * Textures loaded before a failure stay in their fields. release_session_textures frees whatever
 * the fields hold, skipping zeros, and so also works on a partly loaded set. Loading overwrites
 * the fields without releasing them, so a second load needs that release first.
 */
#include "terrain/session_textures.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/texture_files.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "terrain/cloud_types.h"
#include "terrain/diagonals.h"
#include "terrain/landscape_textures.h"
#include "terrain/ground_composition.h"
#include "terrain/photo_tiles.h"
#include "terrain/river_road_strips.h"
#include "terrain/sky_textures.h"

namespace vant {

OneBasedTable<TextureHandle> TexTree{"TexTree"};
int16_t NumTexTree = 0;
TextureHandle TexTreeShadow = 0;
ZeroBasedTable<TextureHandle> TexTrans{"TexTrans"};
ZeroBasedTable<TextureHandle> TexCoast{"TexCoast"};
TextureHandle TexMap = 0, TexMapScenery = 0;
int16_t MapaEscenario = 0;
TextureHandle TexWindArrow = 0, TexTrail = 0, TexHangar = 0, TexHouse = 0, TexBuilding = 0, TexChurch = 0,
              TexBase = 0, TexSky = 0;
TextureHandle TexCloudHorizon = 0, TexCloudHorizon1 = 0, TexHorizonMask = 0, TexHorizonCloud = 0;
ZeroBasedTable<TextureHandle> TexCloudShadow{"TexCloudShadow"};
ZeroBasedTable<TextureHandle> SurfCloudShadow{"SurfCloudShadow"};
TextureHandle TexShadowWork = 0, TexShadowNow = 0, TexShadowPrev = 0;
TextureHandle TexShadowMix = 0, TexShadowStamps = 0;
TextureHandle TexTarget = 0;
ZeroBasedTable<TextureHandle> TexCloudTargets{"TexCloudTargets"};
TextureHandle TexSun = 0, TexMoon = 0, TexSunInt = 0, TexFlash = 0, TexStratus = 0, TexSmoke = 0, TexSteam = 0,
              TexInsideCloud = 0;
TextureHandle TexBlast = 0, TexBlast1 = 0, TexFlame = 0, TexShot = 0, TexGroundShot = 0;
ZeroBasedTable<TextureHandle> TexRunway{"TexRunway"};
TextureHandle TexRunway01 = 0, TexFinishLine = 0, TexManga = 0, TexRiver = 0, TexRiverCross = 0, TexRoad = 0;

namespace {

// The render targets of the horizon clouds are 16-bit, as the composed ground textures.
constexpr Format kTargetFormat = Format::R5G6B5;

// The loader stops at the first failure; `name` is what the message shows: the real path of the
// file that did not load, or a label for a step that has no one file (render targets).
struct Loader {
    std::string name;
    bool failed = false;
    // Set when the failing step has already told the user, so that Texturas_Terreno_y_Cielo does
    // not add a second message.
    bool silent = false;

    // Returns false so that a step can end with "return l.fail()". It leaves name alone: the
    // message shows the label set last.
    bool fail() {
        failed = true;
        return false;
    }
    // Replaces the step's label by the file itself, in the form shown_path gives it.
    bool fail_on(const std::string& file) {
        name = shown_path(file);
        return fail();
    }
    // F: size, format and levels from the file, no key.
    bool plain(TextureHandle& field, const std::string& path) {
        const std::string file = real_path(path);
        field = create_texture_from_file(*gfx_device, file);
        // A handle of 0 means the load failed. Only then does the right side run, which records
        // the file and makes the whole expression false.
        return field != 0 || fail_on(file);
    }
    // E: file size, one level, keyed black.
    bool keyed(TextureHandle& field, const std::string& path) {
        const std::string file = real_path(path);
        field = create_texture_from_file_ex(*gfx_device, file, texture_loads::keyed());
        return field != 0 || fail_on(file);
    }
    // Same as keyed, but with five levels instead of one.
    bool keyed_five(TextureHandle& field, const std::string& path) {
        const std::string file = real_path(path);
        field = create_texture_from_file_ex(*gfx_device, file, texture_loads::keyed_five_levels());
        return field != 0 || fail_on(file);
    }
    // For textures that do not come straight from a file. The caller makes the texture first and
    // passes the handle; 0 counts as failure, as it does for files.
    bool created(TextureHandle& field, TextureHandle made) {
        field = made;
        return field != 0 || fail();
    }
};

// The path must start with a backslash, because nothing is put between it and the program folder.
std::string program(const std::string& backslash_path) { return program_folder() + backslash_path; }
// No separator is added here, so CarpetaEscenario has to end with its own.
std::string scenery(const std::string& name) { return CarpetaEscenario + name; }
// The scenery's own file when it has one, else the program's.
std::string scenery_else_program(const std::string& name, const std::string& program_backslash_path) {
    // The choice is made by existence alone: a scenery file that exists but does not load is a
    // failure, with no second try at the program's file.
    return Existe_Fichero(scenery(name)) ? scenery(name) : program(program_backslash_path);
}
std::string tree_file(int32_t n) { return scenery("tree" + std::to_string(n) + ".dds"); }

// Tree textures come in up to two numbered series with exactly one number missing between them;
// the first series is what trees without a named texture choose from.
bool load_tree_series(Loader& l) {
    // Example: with tree1, tree2, tree4 and tree5 present, the first run ends at 2 and
    // NumTiposArbol becomes 2. tree4 is then found as number 2 + 2, slot 3 stays empty, and the
    // second run loads slots 4 and 5, leaving NumTexTree at 5. Slot number and file number stay
    // equal throughout.
    NumTexTree = 0;
    TexTree.clear();
    // Continues from NumTexTree until the next number has no file. The table grows before each
    // load, since the load writes straight into the new slot, and it must grow with its contents
    // kept or the earlier handles would be lost.
    auto run = [&]() {
        while (Existe_Fichero(tree_file(NumTexTree + 1))) {
            ++NumTexTree;
            TexTree.redim_preserve(NumTexTree);
            if (!l.plain(TexTree[NumTexTree], tree_file(NumTexTree))) return false;
        }
        return true;
    };
    if (!run()) return false;
    // Must be taken between the two runs: afterwards NumTexTree also counts the gap and the second
    // series.
    NumTiposArbol = NumTexTree;
    // Looks just one number past the gap, so two missing numbers in a row end the search.
    if (Existe_Fichero(tree_file(NumTexTree + 2))) {
        ++NumTexTree;
        TexTree.redim_preserve(NumTexTree);
        if (!run()) return false;
    }
    return true;
}

// File name endings by slot. TexTrans and TexCoast share this order, which lets a coast slot fall
// back on the transition slot with the same index.
const char* const kMaskNumbers[4] = {"11", "21", "31", "32"};

bool load_masks(Loader& l) {
    // The argument is the highest index, not the count: 3 gives the four slots 0 to 3.
    TexTrans.redim(3);
    TexCoast.redim(3);
    for (int k = 0; k < 4; ++k)
        if (!l.plain(TexTrans[k], program("\\Textures\\Trans" + std::string(kMaskNumbers[k]) + ".dds"))) return false;
    for (int k = 0; k < 4; ++k) {
        const std::string coast = program("\\Textures\\coast" + std::string(kMaskNumbers[k]) + ".dds");
        // Existence is tested first because a coast file is optional, while plain would turn a
        // missing one into a failed load.
        if (Existe_Fichero(coast)) {
            if (!l.plain(TexCoast[k], coast)) return false;
        } else {
            TexCoast[k] = TexTrans[k];   // the same texture, not a copy
        }
    }
    return true;
}

bool load_map_and_structures(Loader& l) {
    if (!l.plain(TexMap, program("\\textures\\Map.bmp"))) return false;
    // The flag is lowered first and goes to -1 only once the scenery's map has loaded. Without
    // that file TexMapScenery is not written, so the flag tells whether it belongs to this
    // scenery.
    MapaEscenario = 0;
    if (Existe_Fichero(scenery("Map.bmp"))) {
        if (!l.plain(TexMapScenery, scenery("Map.bmp"))) return false;
        MapaEscenario = -1;
    }
    if (!l.keyed(TexWindArrow, program("\\textures\\WindArrow.bmp"))) return false;
    if (!l.keyed(TexTrail, program("\\textures\\trail.dds"))) return false;
    if (!l.plain(TexHangar, program("\\textures\\Hangar.bmp"))) return false;
    // The house and church pictures are looked for in the scenery folder only; a scenery without
    // them cannot be loaded.
    if (!l.plain(TexHouse, scenery("House.bmp"))) return false;
    if (!l.keyed_five(TexBuilding, program("\\Textures\\Building.bmp"))) return false;
    if (!l.plain(TexChurch, scenery("Church.bmp"))) return false;
    if (!l.keyed(TexBase, program("\\textures\\Base.bmp"))) return false;
    return l.keyed(TexSky, scenery_else_program("Sky.bmp", "\\textures\\sky.bmp"));
}

bool load_sky(Loader& l) {
    // The cloud reader returns a result and no file name, so the label has to be set before the
    // call.
    l.name = "Clouds";
    const CloudLoad clouds = Lee_Texturas_Nubes();
    if (clouds == CloudLoad::NoTypes) {
        l.silent = true;   // the cloud reader has shown its own message
        return l.fail();
    }
    // Any other result than Loaded still needs a message, which shows the label "Clouds".
    if (clouds != CloudLoad::Loaded) return l.fail();
    if (!l.plain(TexCloudHorizon, program("\\textures\\Cloud Horizon.bmp"))) return false;
    if (!l.keyed(TexCloudHorizon1, scenery_else_program("Cloud Horizon1.bmp", "\\textures\\Cloud Horizon1.bmp")))
        return false;
    if (!l.keyed(TexHorizonMask, program("\\textures\\HorizonMask.dds"))) return false;
    return l.keyed(TexHorizonCloud, program("\\textures\\HorizonCloud.dds"));
}

bool load_cloud_shadow_work(Loader& l) {
    TexCloudShadow.redim(7);
    SurfCloudShadow.redim(7);
    for (int i = 0; i <= 7; ++i) {
        if (!l.keyed(TexCloudShadow[i], program("\\textures\\cloudshadow" + std::to_string(i) + ".dds"))) return false;
    }
    // Surfaces are addressed by their texture: level 0 is the only one written.
    for (int i = 0; i <= 7; ++i) SurfCloudShadow[i] = TexCloudShadow[i];
    // Has to follow the sprite loop, as the row is made from those sprites. A false result is
    // turned into handle 0, so created treats it like any other failed creation.
    if (!l.created(TexShadowStamps, build_cloud_shadow_stamps() ? TexShadowStamps : 0)) return false;
    l.name = "cloud shadow targets";
    for (TextureHandle* t : {&TexShadowWork, &TexShadowNow, &TexShadowPrev})
        if (!l.created(*t, gfx_device->create_texture(512, 512, 5, 0, Format::Unknown, Pool::Managed))) return false;
    // Unlike the three textures above, this one is drawn into, so it is a render target in the
    // default pool.
    if (!l.created(TexShadowMix, gfx_device->create_texture(512, 512, 5, usage::RenderTarget | usage::AutoMipmap,
                                                            Format::Unknown, Pool::Default)))
        return false;
    // One recipe for TexTarget and the numbered cloud targets keeps their size, level count and
    // format the same.
    auto target = [] {
        return gfx_device->create_texture(128, 128, 1, usage::RenderTarget, kTargetFormat, Pool::Default);
    };
    if (!l.created(TexTarget, target())) return false;
    // Slots 0 to 8 are made but the loop starts at 1. Slot 0 keeps no texture, and the release
    // skips it.
    TexCloudTargets.redim(8);
    for (int i = 1; i <= 8; ++i)
        if (!l.created(TexCloudTargets[i], target())) return false;
    return true;
}

bool load_effects(Loader& l) {
    // Each pair ties a field's address to its file, so the loop writes the global itself. The rows
    // are loaded in the order listed, and the first that fails ends the step.
    const std::pair<TextureHandle*, const char*> files[] = {
        {&TexSun, "\\textures\\Sun.dds"},          {&TexMoon, "\\textures\\Moon.dds"},
    };
    for (const auto& [field, file] : files) {
        if (!l.keyed(*field, program(file))) return false;
    }
    if (!l.keyed(TexSunInt, program("\\textures\\SunInt.bmp"))) return false;
    if (!l.keyed(TexFlash, program("\\textures\\Flash.bmp"))) return false;
    const std::pair<TextureHandle*, const char*> more[] = {
        {&TexStratus, "\\textures\\StratusLayer.dds"}, {&TexSmoke, "\\textures\\SMOKE.dds"},
        {&TexSteam, "\\textures\\steam.dds"},          {&TexInsideCloud, "\\textures\\InsideCloud.dds"},
        {&TexBlast, "\\Aircrafts\\Misc\\Blast.dds"},   {&TexBlast1, "\\Aircrafts\\Misc\\Blast1.dds"},
        {&TexFlame, "\\textures\\Flame.dds"},          {&TexShot, "\\aircrafts\\Misc\\Shot.dds"},
        {&TexGroundShot, "\\aircrafts\\Misc\\GroundShot.dds"},
    };
    for (const auto& [field, file] : more) {
        if (!l.keyed(*field, program(file))) return false;
    }
    return true;
}

bool load_ground_details(Loader& l) {
    TexRunway.redim(2);
    for (int i = 0; i <= 2; ++i) {
        const std::string file = "runway" + std::to_string(i) + ".dds";
        // Chosen file by file: a scenery that has only runway1.dds supplies slot 1, while slots 0
        // and 2 come from the program folder.
        if (!l.keyed(TexRunway[i], scenery_else_program(file, "\\Textures\\" + file))) return false;
    }
    if (!l.keyed(TexRunway01, scenery_else_program("runway01.dds", "\\Textures\\runway01.dds"))) return false;
    if (!l.keyed(TexFinishLine, program("\\Textures\\Finish Line.bmp"))) return false;
    if (!l.plain(TexManga, program("\\textures\\Manga.bmp"))) return false;
    // The river picture has no program copy to fall back on, so every scenery must bring one.
    if (!l.keyed(TexRiver, scenery("River.dds"))) return false;
    if (!l.keyed(TexRiverCross, program("\\Textures\\RiverCross.bmp"))) return false;
    return l.keyed(TexRoad, program("\\Textures\\Road.dds"));
}

bool load_all(Loader& l) {
    if (!load_tree_series(l)) return false;
    if (!l.keyed(TexTreeShadow, program("\\Textures\\TreeShadow.dds"))) return false;
    if (!Lee_Texturas_Terreno(kTargetFormat)) {
        // The first land texture decides the rest; without it the message names that file.
        const bool first_missing = !TexLandscape.contains(1) || TexLandscape[1] == 0;
        return l.fail_on(first_missing ? real_path(scenery("landscape1.bmp")) : std::string("landscape"));
    }
    Prepara_Bases();
    // The photo reader is not given the Loader, so its label is set beforehand.
    l.name = "pictures";
    if (!Lee_Texturas_Foto(kTargetFormat)) return l.fail();
    DefineDiagonales();
    // The && chain runs these steps from left to right and stops at the first that returns false.
    return load_masks(l) && load_map_and_structures(l) && load_sky(l) && load_cloud_shadow_work(l) &&
           load_effects(l) && load_ground_details(l);
}

}  // namespace

bool Texturas_Terreno_y_Cielo() {
    Loader l;
    if (load_all(l)) return true;
    if (!l.silent) message_box("Problems reading texture " + l.name);
    return false;
}

// Gathers all handles first, releases each once, and clears the fields last; clearing earlier
// would lose the handles. SurfCloudShadow is left out because it repeats the handles of
// TexCloudShadow.
void release_session_textures() {
    std::vector<TextureHandle> all;
    for (int32_t i = 1; i <= TexTree.upper(); ++i) all.push_back(TexTree[i]);
    for (int32_t i = 0; i <= TexTrans.upper(); ++i) all.push_back(TexTrans[i]);
    for (int32_t i = 0; i <= TexCoast.upper(); ++i) all.push_back(TexCoast[i]);
    for (int32_t i = 0; i <= TexCloudShadow.upper(); ++i) all.push_back(TexCloudShadow[i]);
    for (int32_t i = 0; i <= TexCloudTargets.upper(); ++i) all.push_back(TexCloudTargets[i]);
    for (int32_t i = 0; i <= TexRunway.upper(); ++i) all.push_back(TexRunway[i]);
    // A new single texture field must be added to this list and to the one in
    // reset_session_textures_globals. Missing here, its texture is not released; missing there,
    // the field keeps a dead handle.
    for (TextureHandle t :
         {TexTreeShadow, TexMap, TexMapScenery, TexWindArrow, TexTrail, TexHangar, TexHouse, TexBuilding, TexChurch,
          TexBase, TexSky, TexCloudHorizon, TexCloudHorizon1, TexHorizonMask, TexHorizonCloud, TexShadowWork,
          TexShadowNow, TexShadowPrev, TexShadowMix, TexShadowStamps, TexTarget, TexSun, TexMoon, TexSunInt,
          TexFlash, TexStratus, TexSmoke, TexSteam, TexInsideCloud, TexBlast, TexBlast1, TexFlame, TexShot,
          TexGroundShot, TexRunway01,
          TexFinishLine, TexManga, TexRiver, TexRiverCross, TexRoad})
        all.push_back(t);
    // Coast masks may share the transition masks' textures: release each handle once.
    std::sort(all.begin(), all.end());
    // std::unique only drops neighbours that are equal, which is why the sort comes first.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // With no device nothing can be released here, but the fields are still cleared below.
    if (gfx_device)
        for (TextureHandle t : all)
            if (t != 0) gfx_device->release_texture(t);
    release_cloud_textures();
    release_landscape_textures();
    release_photo_textures();
    release_river_road_strips();
    release_composition_quads();
    release_sky_textures();
    reset_session_textures_globals();
}

// Only forgets the handles. While textures are loaded, call release_session_textures instead,
// which ends with this. NumTiposArbol, set by load_tree_series, is not touched.
void reset_session_textures_globals() {
    TexTree.clear();
    NumTexTree = 0;
    TexTrans.clear();
    TexCoast.clear();
    TexCloudShadow.clear();
    SurfCloudShadow.clear();
    TexCloudTargets.clear();
    TexRunway.clear();
    MapaEscenario = 0;
    for (TextureHandle* t :
         {&TexTreeShadow, &TexMap, &TexMapScenery, &TexWindArrow, &TexTrail, &TexHangar, &TexHouse, &TexBuilding,
          &TexChurch, &TexBase, &TexSky, &TexCloudHorizon, &TexCloudHorizon1, &TexHorizonMask, &TexHorizonCloud,
          &TexShadowWork, &TexShadowNow, &TexShadowPrev, &TexShadowMix, &TexShadowStamps, &TexTarget, &TexSun,
          &TexMoon, &TexSunInt, &TexFlash, &TexStratus, &TexSmoke, &TexSteam, &TexInsideCloud, &TexBlast, &TexBlast1,
          &TexFlame, &TexShot, &TexGroundShot, &TexRunway01, &TexFinishLine, &TexManga, &TexRiver, &TexRiverCross,
          &TexRoad})
        *t = 0;
}

}  // namespace vant
