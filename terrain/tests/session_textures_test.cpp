/*
 * Runs the whole texture load through Texturas_Terreno_y_Cielo and checks the handles, messages
 * and device calls it leaves behind. Each test writes the full picture set, then removes or adds a
 * few files before the load, so the result can be traced to that one change. A failed load returns
 * false and leaves exactly one message. Tests that loop over cases reset the globals and rewrite
 * the files themselves, because the fixture's SetUp runs once per test and not once per case.
 */
#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

TEST_F(TextureTest, AWholeSetLoadsWithoutAMessage) {
    write_all_pictures();
    ASSERT_TRUE(Texturas_Terreno_y_Cielo());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_NE(TexRoad, 0u);
    EXPECT_NE(TexCloudTargets[8], 0u);
    // The cloud targets are used from index 1, so element 0 must keep a null handle.
    EXPECT_EQ(TexCloudTargets[0], 0u);
    EXPECT_EQ(device.texture_desc(TexCloudTargets[1]).usage, usage::RenderTarget);
    EXPECT_EQ(device.texture_desc(TexCloudTargets[1]).format, Format::R5G6B5);
    EXPECT_EQ(device.texture_desc(TexShadowNow).width, 512u);
    EXPECT_EQ(MapaEscenario, 0);
    EXPECT_EQ(TexMapScenery, 0u);
    EXPECT_EQ(NumTexTree, 0);
    EXPECT_EQ(NumTiposArbol, 0);
}

// A missing file names itself in one message by its real path, whatever spelling the loader
// asked for ("\textures\sky.bmp" finds "Textures/sky.bmp"); the cloud set, read by its own
// reader, is named as a whole.
TEST_F(TextureTest, TheFirstMissingFileIsNamedInOneMessage) {
    struct Case {
        std::vector<std::string> removed;
        std::string want;   // "file:" prefix: that file below the program folder
    };
    const Case cases[] = {
        {{"Terrain/Tiny/House.bmp"}, "file:Terrain/Tiny/House.bmp"},
        {{"Terrain/Tiny/Church.bmp"}, "file:Terrain/Tiny/Church.bmp"},
        {{"Terrain/Tiny/River.dds"}, "file:Terrain/Tiny/River.dds"},
        {{"Terrain/Tiny/landscape1.bmp"}, "file:Terrain/Tiny/landscape1.bmp"},
        {{"Textures/Trans31.dds"}, "file:Textures/Trans31.dds"},
        {{"Textures/Flame.dds"}, "file:Textures/Flame.dds"},
        {{"Textures/sky.bmp"}, "file:Textures/sky.bmp"},
        {{"Textures/cloudshadow5.dds"}, "file:Textures/cloudshadow5.dds"},
        {{"Clouds/FSCloud3.dds"}, "Clouds"},
        {{"Textures/runway2.dds"}, "file:Textures/runway2.dds"},
        // Two missing: the earlier in the load order is the one named.
        {{"Textures/Flame.dds", "Terrain/Tiny/House.bmp"}, "file:Terrain/Tiny/House.bmp"},
        {{"Textures/Road.dds", "Textures/Map.bmp"}, "file:Textures/Map.bmp"},
    };
    for (const Case& c : cases) {
        reset_terrain_globals();
        messages.texts.clear();
        // Puts back what the previous case removed, so each case lacks only its own files.
        write_all_pictures();
        for (const std::string& r : c.removed) remove(r);
        EXPECT_FALSE(Texturas_Terreno_y_Cielo()) << c.want;
        // rfind with position 0 tests for a prefix, and substr(5) drops "file:". Thus
        // "file:Textures/sky.bmp" becomes the full path below the temporary root, while "Clouds"
        // is compared as it stands.
        const std::string want = c.want.rfind("file:", 0) == 0 ? (folder.root() / c.want.substr(5)).string() : c.want;
        ASSERT_EQ(messages.texts.size(), 1u) << c.want;
        EXPECT_EQ(messages.texts[0], "Problems reading texture " + want);
    }
}

TEST_F(TextureTest, WithoutCloudTypesOnlyTheCloudMessageShows) {
    write_all_pictures();
    remove("Clouds/Cloud1.dat");
    EXPECT_FALSE(Texturas_Terreno_y_Cielo());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "not cloud definitions found");
}

// Tree series: one gap starts a second series, two gaps end the search.
TEST_F(TextureTest, TreeSeries) {
    struct Case {
        std::vector<int> files;
        // want_first is the length of the series that starts at tree1, and want_all is the highest
        // tree number reached, counting a gap as a slot.
        int16_t want_first, want_all;
        int16_t empty_slot;
    };
    // With files 1, 2, 3, 5, 6, 7 the single gap at 4 closes the first series at 3 and the second
    // runs to 7. With 1, 2, 3, 6 both 4 and 5 are missing, so the search ends at 3 and tree6 is
    // not reached. With 2, 3 the gap is slot 1 itself, so the first series is empty.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{1, 2, 3, 5, 6, 7}, 3, 7, 4},
        {{1, 2, 3, 6}, 3, 3, 0},
        {{2, 3}, 0, 3, 1},
    };
    for (const Case& c : cases) {
        reset_terrain_globals();
        // Tree files of the previous case would otherwise lengthen this one's series. The scenery
        // then has to be loaded again before its pictures are written.
        std::filesystem::remove_all(folder.root() / "Terrain/Tiny");
        ASSERT_TRUE(load_tiny_scenery(folder));
        write_all_pictures();
        for (int n : c.files) scenery_file("tree" + std::to_string(n) + ".dds", picture(2));
        ASSERT_TRUE(Texturas_Terreno_y_Cielo());
        EXPECT_EQ(NumTiposArbol, c.want_first);
        EXPECT_EQ(NumTexTree, c.want_all);
        EXPECT_EQ(TexTree.size(), c.want_all);
        // The slot of a gap stays in the table with a null handle. An empty_slot of 0 matches no
        // n, so every slot must then hold a texture.
        for (int16_t n = 1; n <= NumTexTree; ++n) EXPECT_EQ(TexTree[n] == 0, n == c.empty_slot) << n;
    }
}

TEST_F(TextureTest, AMissingCoastMaskSharesTheTransitionMask) {
    write_all_pictures();
    // The masks stand in the order 11, 21, 31, 32, so this file fills index 1 and the other three
    // fall back.
    folder.write("Textures/coast21.dds", picture(2));
    ASSERT_TRUE(Texturas_Terreno_y_Cielo());
    EXPECT_EQ(TexCoast[0], TexTrans[0]);
    EXPECT_NE(TexCoast[1], TexTrans[1]);
    EXPECT_NE(TexCoast[1], 0u);
    EXPECT_EQ(TexCoast[2], TexTrans[2]);
    EXPECT_EQ(TexCoast[3], TexTrans[3]);
}

TEST_F(TextureTest, SceneryFilesComeBeforeTheProgramsOwn) {
    write_all_pictures();
    // The program's own pictures are 2 pixels wide, so a width of 4 or 8 shows that the scenery's
    // file was taken.
    scenery_file("runway1.dds", picture(4));
    scenery_file("Map.bmp", picture(8));
    ASSERT_TRUE(Texturas_Terreno_y_Cielo());
    EXPECT_EQ(device.texture_desc(TexRunway[1]).width, 4u);
    EXPECT_EQ(device.texture_desc(TexRunway[0]).width, 2u);
    EXPECT_EQ(device.texture_desc(TexRunway[2]).width, 2u);
    EXPECT_EQ(MapaEscenario, -1);
    EXPECT_EQ(device.texture_desc(TexMapScenery).width, 8u);
}

TEST_F(TextureTest, ReleaseFreesEveryTextureOnce) {
    write_all_pictures();
    ASSERT_TRUE(Texturas_Terreno_y_Cielo());
    // Comparing totals catches both errors: a texture left out lowers the release count, and a
    // shared handle released twice raises it.
    const size_t created = device.calls_of(Call::CreateTexture).size();
    release_session_textures();
    // Land type 6 borrows nothing here, and the coast masks share the transition masks.
    EXPECT_EQ(device.calls_of(Call::ReleaseTexture).size(), created);
}

}  // namespace
}  // namespace vant::testing
