#include <memory>
#include <vector>

#include "platform/gfx/texture_files.h"

#include "terrain/tests/texture_fixture.h"

namespace vant::testing {
namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF,
                   kYellow = 0xFFFFFF00, kMagenta = 0xFFFF00FF;
// Land textures 1..6 as solid colours that 16-bit textures keep exactly.
const uint32_t kLandColours[7] = {0, kRed, kBlue, kGreen, kWhite, kYellow, kMagenta};

// Tiny: 8 cells per tile, composed at 32 pixels, so one cell is 4 x 4 pixels. The window is laid
// by hand: H = 16 and its first cell is cell -8, so window record (ci, cj) is cell
// (ci - 8, cj - 8), and the centre texture 11 covers the tile of cells 1..8 both ways.
class CompositionTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        for (int n = 1; n <= 6; ++n) scenery_file("landscape" + std::to_string(n) + ".bmp", picture(8, kLandColours[n]));
        for (const char* f : {"Trans11.dds", "Trans21.dds", "Trans31.dds", "Trans32.dds"})
            folder.write(std::string("Textures/") + f, picture(4, kWhite));
        TamTextura = 32;
    }
    // Loads what the composer draws with on the current device.
    void prepare() {
        ASSERT_TRUE(Lee_Texturas_Terreno(Format::R5G6B5));
        ASSERT_TRUE(build_composition_quads());
        TexTrans.redim(3);
        TexCoast.redim(3);
        for (int k = 0; k < 4; ++k) TexCoast[k] = TexTrans[k] = TexLandscape[4];   // white, opaque
        VentanaCeldas = 16;
        EsquinaCeldas = {-8, -8};
        CeldasVentana.redim(0, 33, 0, 33);
        TiposVentana.redim(-8, 41, -8, 41);
        TexturasSuelo.redim(364);
        DefineDiagonales();
        for (int i = 0; i <= 33; ++i)
            for (int j = 0; j <= 33; ++j)
                CeldasVentana(i, j).Clase = Celdas.contains(i - 8, j - 8) ? Celdas(i - 8, j - 8).land_type : int16_t{6};
        for (int16_t k = 7; k <= 15; ++k) {
            const int a = (k - 7) % 3 - 1, b = (k - 7) / 3 - 1;
            TablaTexturasSuelo[k].EsquinaX = static_cast<int16_t>(8 * a);
            TablaTexturasSuelo[k].EsquinaZ = static_cast<int16_t>(8 * b);
            TablaTexturasSuelo[k].Escala = 1;
            TexturasSuelo[27 * b + a].Textura = k;
        }
        OrigenVentana = OrigenTexturas = {1, 1};
    }
    static CeldaVentana& cell(int i, int j) { return CeldasVentana(i + 8, j + 8); }
    // A 32-pixel picture of one colour, as a photo tile's texture is.
    TextureHandle photo(uint32_t argb) {
        scenery_file("photo.bmp", picture(32, argb));
        return create_texture_from_file_ex(*gfx_device, real_path(CarpetaEscenario + "photo.bmp"),
                                           texture_loads::photo_tile(32));
    }
};

class CompositionDrawingTest : public CompositionTest {
protected:
    void SetUp() override {
        CompositionTest::SetUp();
        window_ = create_hidden_window(64, 64);
        if (!window_) GTEST_SKIP() << "no display for a GL window";
        PresentParameters pp;
        pp.back_buffer_width = pp.back_buffer_height = 64;
        gl_ = create_gl_device(window_, pp);
        ASSERT_TRUE(gl_) << "no GL 3.3 core context";
        gfx_device = gl_.get();
    }
    void TearDown() override {
        if (gl_) {
            release_composition_quads();
            release_landscape_textures();
        }
        gfx_device = nullptr;
        gl_.reset();
        if (window_) destroy_hidden_window(window_);
        CompositionTest::TearDown();
    }
    Image picture_of(TextureHandle t) {
        Image out;
        EXPECT_TRUE(gl_->read_texture(t, out));
        return out;
    }
    // The colour of the pixel at the middle of cell column i, row j (from the low-z side) of a
    // 32-pixel tile texture.
    static uint32_t cell_colour(const Image& p, int i, int j) { return p.at(4 * i + 2, 32 - 4 * j - 2) | 0xFF000000; }

    void* window_ = nullptr;
    std::unique_ptr<Device> gl_;
};

// Each cell square shows its own land texture; u grows with x, v toward smaller z.
TEST_F(CompositionDrawingTest, EachCellShowsItsLandTexture) {
    prepare();
    cell(1 + 2, 1 + 5).Clase = 1;   // column 2, row 5 of the centre tile
    cell(1 + 7, 1 + 0).Clase = 5;   // the low-z, high-x corner cell
    CreaTexturaGround(11, 11);
    const Image p = picture_of(TexLandscape[11]);
    ASSERT_EQ(p.width, 32);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const uint32_t want = i == 2 && j == 5 ? kRed : (i == 7 && j == 0 ? kYellow : kGreen);
            EXPECT_EQ(cell_colour(p, i, j), want) << i << "," << j;
        }
    EXPECT_EQ(p.at(27, 27) | 0xFF000000, kGreen);
    EXPECT_EQ(p.at(28, 28) | 0xFF000000, kYellow);   // bottom right: high x, low z
    EXPECT_EQ(p.at(31, 31) | 0xFF000000, kYellow);
}

// Water (land type 2) from cell column 4 on. The diagonal pass turns cell 3 to water too (its
// corners disagree). Cell 2 keeps land, split along (3, j)-(2, j + 1) (diagonal 1); its half B
// (corners (3, j), (2, j + 1), (3, j + 1): the upper right of its square) faces water across
// its i side alone: code 31, the third mask, here opaque, so that half turns to water. Its
// half A faces land and stays; rows below j = 2 get no transition at all.
TEST_F(CompositionDrawingTest, LandMeetsWaterWithATransition) {
    for (int i = 4; i <= 17; ++i)
        for (int j = 0; j <= 17; ++j) Celdas(i, j).land_type = 2;
    prepare();
    ASSERT_EQ(Celdas(3, 4).land_type, 2);
    ASSERT_EQ(Celdas(2, 4).diagonal, 1);
    CreaTexturaGround(11, 11);
    const Image p = picture_of(TexLandscape[11]);
    // Cell 2 is column 1 of the tile (its first cell is 1); row j = 4 is tile row 3.
    const int x0 = 4, y0 = 32 - 4 * 4;   // top-left pixel of that cell square
    EXPECT_EQ(p.at(x0 + 3, y0 + 0) | 0xFF000000, kBlue);    // upper right: half B
    EXPECT_EQ(p.at(x0 + 0, y0 + 3) | 0xFF000000, kGreen);   // lower left: half A
    EXPECT_EQ(p.at(x0 + 3, 28) | 0xFF000000, kGreen);       // cell (2, 1): too near the edge
    EXPECT_EQ(cell_colour(p, 0, 3), kGreen);                // cell 1: land all round
    EXPECT_EQ(cell_colour(p, 2, 3), kBlue);                 // cell 3: water
}

// A near tile under a loaded photo is the photo itself, without transitions.
TEST_F(CompositionDrawingTest, ANearTileUnderAPhotoIsThePhoto) {
    prepare();
    TexLandscape.redim_preserve(34);
    TexLandscape[34] = photo(kYellow);   // the photo in slot 1
    cell(1, 1).Clase = 34;
    CreaTexturaGround(11, 11);
    const Image p = picture_of(TexLandscape[11]);
    EXPECT_EQ(cell_colour(p, 3, 3), kYellow);
    EXPECT_EQ(cell_colour(p, 7, 7), kYellow);
}

// A 3 x 3 area at a third of the scale: 24 cells across 32 pixels; the cells outside the cell
// window are drawn with land texture 6.
TEST_F(CompositionDrawingTest, AnAreaDrawsOutsideCellsWithLandTypeSix) {
    prepare();
    Tipo_TexturaTerreno& area = TablaTexturasSuelo[16];
    area.EsquinaX = -8;   // tiles -1..1 of cells -7..16: the first column lies outside
    area.EsquinaZ = 0;
    area.Escala = 1.0f / 3;
    CreaTexturaGround(16, 16);
    const Image p = picture_of(TexLandscape[16]);
    EXPECT_EQ(p.at(4, 16) | 0xFF000000, kMagenta);   // the left tile: cells -7..0 are outside but 0
    EXPECT_EQ(p.at(20, 16) | 0xFF000000, kGreen);
}

// The photo border pass lays land texture 1 over the border halves facing land type 1.
TEST_F(CompositionDrawingTest, ANewPhotoIsBlendedIntoLandTypeOne) {
    prepare();
    for (int j = 0; j <= 17; ++j) Celdas(0, j).land_type = 1;
    TexLandscape.redim_preserve(34);
    TexLandscape[34] = photo(kYellow);
    TablaTexturasSuelo.redim_preserve(34);
    TablaTexturasSuelo[34].EsquinaX = 0;   // the photo covers cells 1..8; column 0 is land type 1
    TablaTexturasSuelo[34].EsquinaZ = 0;
    SlotsFoto.redim(1);
    SlotsFoto[1].Tesela = 34;
    NumCandidatosFoto = 1;
    CreaTexturaGround(11, 11);
    EXPECT_EQ(SlotsFoto[1].Procesada, -1);
    const Image p = picture_of(TexLandscape[34]);
    // Cell 1 of row 3 (pixels 0..3, 16..19): its half A toward -x takes land texture 1.
    EXPECT_EQ(p.at(0, 18) | 0xFF000000, kRed);
    EXPECT_EQ(p.at(3, 16) | 0xFF000000, kYellow);
    EXPECT_EQ(cell_colour(p, 4, 4), kYellow);
}

// Moves of the window on the recording device: copies carried over and textures composed.
TEST_F(CompositionTest, AMoveOfOneTileCarriesNearTexturesOver) {
    struct Case {
        int16_t dx, dz;        // tiles
        size_t copies;         // near-texture copies (the twelve border strips come on top)
        size_t composed;       // near textures drawn again
    };
    // By hand: along x two columns of three are copied and all nine composed again; a
    // diagonal move copies six along z and six along x, and the four carried over both ways
    // are not composed; two tiles or more reuse nothing.
    const Case cases[] = {{1, 0, 6, 9}, {-1, 0, 6, 9}, {0, 1, 6, 9}, {1, 1, 12, 5}, {-1, -1, 12, 5}, {2, 0, 0, 9}};
    prepare();
    for (const Case& c : cases) {
        OrigenTexturas = {1, 1};
        OrigenVentana = {static_cast<int16_t>(1 + 8 * c.dx), static_cast<int16_t>(1 + 8 * c.dz)};
        device.forget_calls();
        CreaTexturaGround(7, 15);
        EXPECT_EQ(device.calls_of(Call::CopyRects).size(), c.copies + 12) << c.dx << "," << c.dz;
        size_t composed = 0;
        for (const RecordedCall& call : device.calls_of(Call::BeginRenderToSurface)) composed += call.a == RTSuelo;
        EXPECT_EQ(composed, c.composed) << c.dx << "," << c.dz;
        EXPECT_EQ(OrigenTexturas.x, OrigenVentana.x);
    }
}

TEST_F(CompositionTest, TheSmallSetMovesTheBanks) {
    prepare();
    for (int16_t k = 16; k <= 33; ++k) TablaTexturasSuelo[k].Escala = 0;
    TexturasSuelo[27 * 5 + 5].Banco = 0;
    CreaTexturaGround(16, 33);
    EXPECT_EQ(TexturasSuelo[27 * 5 + 5].Banco, -1);
    EXPECT_EQ(TexturasSuelo[27 * -13 + -13].Banco, -1);
    EXPECT_EQ(TexturasSuelo[0].Banco, 0);
    EXPECT_EQ(TexturasSuelo[27 * 1 + -1].Banco, 0);
    TexturasSuelo[27 * 5 + 5].Banco = -1;
    CreaTexturaGround(20, 20);   // one texture alone: banks stay
    EXPECT_EQ(TexturasSuelo[27 * 5 + 5].Banco, -1);
    TexturaPendiente[12] = -1;
    CreaTexturaGround(12, 12);
    EXPECT_EQ(TexturaPendiente[12], 0);
}

}  // namespace
}  // namespace vant::testing

namespace vant::testing {
namespace {

// One building in the middle of the centre tile (cell units (4, 4) of 8): at 512 pixels its
// square is 0.00625 x 512 = 3.2 pixels wide, centred at u = 0.5 - 0.001 (sun straight down),
// v = 1 - (0.5 + 0.0025): pixel (255.5, 254.7).
TEST_F(CompositionDrawingTest, BuildingsStampShadowsAndNearTilesShareTheirBorders) {
    TamTextura = 512;
    prepare();
    size_tree_and_building_slots(8);
    scenery_file("landscape3.bui", "8\r\n37, 4, 4, 0, \"\"\r\n");
    ASSERT_TRUE(Lee_Definicion_Bui(3, CarpetaEscenario + "landscape3.bui"));
    DefEdificios.redim(33);
    DefEdificios[3] = 3;
    TiposVentana(1 + 8, 1 + 8) = 3;   // the centre tile's first cell
    Image stamp;
    stamp.width = stamp.height = 3;
    stamp.pixels.assign(9, 0xFF000000);
    stamp.has_alpha = true;
    const TextureHandle wing_shadow = gl_->create_texture_from_image(stamp, 1, Format::A8R8G8B8);
    terrain_scene_hooks.TexWingShadow = [wing_shadow] { return wing_shadow; };
    for (int i = 1; i <= 8; ++i)
        for (int j = 9; j <= 16; ++j) cell(i, j).Clase = 5;   // the tile north of the centre
    OrigenTexturas = {-1000, -1000};
    CreaTexturaGround(7, 15);
    const Image p = picture_of(TexLandscape[11]);
    ASSERT_EQ(p.width, 512);
    EXPECT_EQ(p.at(255, 255) & 0xFFFFFF, 0u);
    EXPECT_EQ(p.at(255, 250) | 0xFF000000, kGreen);
    EXPECT_EQ(p.at(100, 100) | 0xFF000000, kGreen);
    // The north tile's bottom row became the centre tile's top row; the row below stays.
    EXPECT_EQ(p.at(100, 0) | 0xFF000000, kYellow);
    EXPECT_EQ(p.at(100, 1) | 0xFF000000, kGreen);
    EXPECT_EQ(gl_->render_state(RenderState::Lighting), 1u);
    gl_->release_texture(wing_shadow);
}

}  // namespace
}  // namespace vant::testing

namespace vant::testing {
namespace {

// The main loop's upkeep: a 3 x 3 block with a tile whose middle lies within the fine-texture
// distance of the camera is composed at full size once and all its tiles switch to that set;
// then the pending textures are redrawn.
TEST_F(CompositionTest, UpkeepRaisesNearBlocksAndRedrawsPendingTextures) {
    prepare();
    for (int a = -13; a <= 13; ++a)
        for (int b = -13; b <= 13; ++b) {
            TexturaSuelo& tile = TexturasSuelo[27 * b + a];
            if (std::abs(a) <= 1 && std::abs(b) <= 1) continue;
            tile.Banco = -1;
            tile.Textura = static_cast<int16_t>(a >= 2 && a <= 4 && std::abs(b) <= 1 ? 21 : (a < 0 ? 30 : 31));
        }
    Tipo_TexturaTerreno& block = TablaTexturasSuelo[21];
    block.EsquinaX = 8, block.EsquinaZ = -16, block.Escala = 1.0f / 3;
    OrigenVentanaC = {0, 0};
    DistanciaVision2 = 5e7f;   // 7071 m: the block's tiles (2, -1..1) alone
    // Tile (2, 0)'s middle is (15 x 8 x 500 + 2000, 13 x 8 x 500 + 2000) = (62000, 54000).
    CameraEye = {62000, 500, 54000};
    TexturaPendiente[12] = -1;
    // A pass that re-centred the window leaves all of it to the next.
    hold_ground_upkeep();
    device.forget_calls();
    upkeep_ground_textures();
    EXPECT_TRUE(device.calls_of(Call::BeginRenderToSurface).empty());
    EXPECT_EQ(TexturaPendiente[12], -1);
    upkeep_ground_textures();
    const auto passes = device.calls_of(Call::BeginRenderToSurface);
    ASSERT_EQ(passes.size(), 2u);
    for (const RecordedCall& c : passes) EXPECT_EQ(c.a, RTSuelo);
    EXPECT_EQ(TexturasSuelo[27 * 1 + 4].Banco, 0);    // the whole block switched
    EXPECT_EQ(TexturasSuelo[27 * 0 - 2].Banco, -1);   // 16 km away: stays small
    EXPECT_EQ(TexturaPendiente[12], 0);
}

// Two blocks come due together, as after a commit: none is raised in the commit's own pass, then
// one a pass.
TEST_F(CompositionTest, UpkeepRaisesOneBlockAPass) {
    prepare();
    commit_ground_textures(7, 15, 16, 33);
    for (int a = -13; a <= 13; ++a)
        for (int b = -13; b <= 13; ++b) {
            if (std::abs(a) <= 1 && std::abs(b) <= 1) continue;
            TexturaSuelo& tile = TexturasSuelo[27 * b + a];
            const bool beside = std::abs(a) >= 2 && std::abs(a) <= 4 && std::abs(b) <= 1;
            tile.Banco = beside ? -1 : 0;
            tile.Textura = static_cast<int16_t>(beside ? (a < 0 ? 19 : 21) : 30);
        }
    for (int16_t k : {19, 21}) {
        TablaTexturasSuelo[k].EsquinaX = static_cast<int16_t>(k == 19 ? -32 : 8);
        TablaTexturasSuelo[k].EsquinaZ = -16;
        TablaTexturasSuelo[k].Escala = 1.0f / 3;
    }
    OrigenVentanaC = {0, 0};
    DistanciaVision2 = 8e7f;
    CameraEye = {54000, 500, 54000};   // 8000 m from the middles of tiles (-2, 0) and (2, 0)
    const auto raised = [this] {
        device.forget_calls();
        upkeep_ground_textures();
        return device.calls_of(Call::BeginRenderToSurface).size();
    };
    EXPECT_EQ(raised(), 0u);
    EXPECT_EQ(raised(), 1u);
    EXPECT_EQ(TexturasSuelo[27 * 0 - 3].Banco, 0);
    EXPECT_EQ(TexturasSuelo[27 * 0 + 3].Banco, -1);
    EXPECT_EQ(raised(), 1u);
    EXPECT_EQ(TexturasSuelo[27 * 0 + 3].Banco, 0);
    EXPECT_EQ(raised(), 0u);
}

}  // namespace
}  // namespace vant::testing

namespace vant::testing {
namespace {

// A staged rebuild draws the same near pictures as the commit's composition call would, a
// texture at a time into spares, and shows none of them before the commit: here a diagonal move,
// which carries pictures over along z and then along x.
TEST_F(CompositionDrawingTest, StagedCompositionShowsTheSamePicturesOnlyAtTheCommit) {
    prepare();
    for (int16_t k = 16; k <= 33; ++k) TablaTexturasSuelo[k].Escala = 0;
    for (int i = 1; i <= 8; ++i)
        for (int j = 9; j <= 16; ++j) cell(i, j).Clase = 5;
    const auto pictures = [this] {
        std::vector<std::vector<uint32_t>> all;
        for (int16_t k = 7; k <= 15; ++k) all.push_back(picture_of(TexLandscape[k]).pixels);
        return all;
    };
    const auto compose_from_the_start = [] {
        OrigenVentana = OrigenTexturas = {1, 1};
        CreaTexturaGround(7, 15);
        OrigenVentana = {9, 9};
    };
    compose_from_the_start();
    CreaTexturaGround(7, 15);
    const auto composed_at_once = pictures();

    compose_from_the_start();
    const auto before = pictures();
    int steps = 0;
    while (!stage_ground_textures(7, 15, 16, 33, 1000)) ++steps;
    EXPECT_GE(steps, 5);   // five near textures are drawn again, each over more than one step
    EXPECT_EQ(pictures(), before);
    commit_ground_textures(7, 15, 16, 33);
    EXPECT_EQ(pictures(), composed_at_once);
    EXPECT_EQ(OrigenTexturas.x, 9);
}

// The spares are made while the window is built in one go: a staged rebuild and its commit make
// no texture in flight, and the commit still shows the new pictures.
TEST_F(CompositionDrawingTest, StagedRebuildMakesNoTextureInFlight) {
    prepare();
    for (int16_t k = 16; k <= 33; ++k) TablaTexturasSuelo[k].Escala = 0;
    OrigenVentana = OrigenTexturas = {1, 1};
    CreaTexturaGround(7, 15);
    make_staging_spares(7, 15, 16, 33);
    const auto next_texture = [this] {
        const TextureHandle probe = gl_->create_texture(1, 1, 1, 0, Format::A8R8G8B8, Pool::Managed);
        gl_->release_texture(probe);
        return probe;
    };
    const TextureHandle before = next_texture();
    const TextureHandle shown = TexLandscape[11];
    for (int i = 1; i <= 8; ++i)
        for (int j = 9; j <= 16; ++j) cell(i, j).Clase = 5;
    OrigenVentana = {9, 9};
    while (!stage_ground_textures(7, 15, 16, 33, 1000)) {
    }
    commit_ground_textures(7, 15, 16, 33);
    EXPECT_EQ(next_texture(), before + 1);
    EXPECT_NE(TexLandscape[11], shown);   // the centre's new picture came from a spare
}

// Drawn in the smallest slices, a texture over many passes, with other drawing between the
// passes, a staged rebuild still shows the pictures one composition call draws: near tiles with
// water, coast and foam, and a 3 x 3 and a 9 x 9 area of the 64-pixel set. The frames between the
// passes find the device as they left it.
TEST_F(CompositionDrawingTest, SlicesOverManyPassesDrawTheSamePictures) {
    for (int i = 4; i <= 17; ++i)
        for (int j = 0; j <= 17; ++j) Celdas(i, j).land_type = j < 6 || (i + j) % 3 == 0 ? 2 : 6;
    prepare();
    for (int16_t k = 16; k <= 33; ++k) TablaTexturasSuelo[k].Escala = 0;
    const auto area = [](int16_t k, int16_t corner, float scale) {
        TablaTexturasSuelo[k].EsquinaX = TablaTexturasSuelo[k].EsquinaZ = corner;
        TablaTexturasSuelo[k].Escala = scale;
    };
    area(16, -8, 1.0f / 3);
    area(25, -40, 1.0f / 9);
    const std::vector<int16_t> textures = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 25};
    const auto pictures = [&] {
        std::vector<std::vector<uint32_t>> all;
        for (int16_t k : textures) all.push_back(picture_of(k < 16 ? TexLandscape[k] : TexLandscapeBaja[k]).pixels);
        return all;
    };
    CreaTexturaGround(7, 15);
    CreaTexturaGround(16, 33);
    const auto composed_at_once = pictures();
    ASSERT_NE(composed_at_once[4], composed_at_once[3]);   // the water shows in the centre tile

    // What the frame leaves between two passes: base states, its own transform and textures.
    const auto other_drawing = [this] {
        gl_->set_transform(TransformState::World, matrix_scaling(0.5f, 0.5f, 0.5f));
        gl_->set_vertex_shader(fvf::Lit);
        gl_->set_texture(0, TexLandscape[1]);
        gl_->set_texture(1, 0);
        gl_->set_texture_stage_state(1, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::Disable));
        gl_->set_texture_stage_state(1, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::Disable));
        gl_->set_texture_stage_state(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::Modulate));
        gl_->set_render_state(RenderState::AlphaBlendEnable, 0);
        gl_->set_texture_stage_state(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Linear));
        gl_->set_texture_stage_state(0, TextureStageState::AddressU, static_cast<uint32_t>(TextureAddress::Wrap));
        gl_->set_viewport(Viewport{0, 0, 64, 64, 0, 1});
        gl_->clear(clear_flags::Target, 0xFF101010, 1, 0);
        HayCosta = 0;
    };
    const auto as_the_frame_left_it = [this] {
        using S = TextureStageState;
        return gl_->texture_stage_state(0, S::MagFilter) == static_cast<uint32_t>(TextureFilter::Linear) &&
               gl_->texture_stage_state(0, S::AddressU) == static_cast<uint32_t>(TextureAddress::Wrap) &&
               gl_->transform(TransformState::World).m[0][0] == 0.5f && gl_->viewport().width == 64u;
    };
    int steps = 0, changed = 0;
    other_drawing();
    while (!stage_ground_textures(7, 15, 16, 33, 1000)) {
        ++steps;
        changed += as_the_frame_left_it() ? 0 : 1;
        other_drawing();
    }
    EXPECT_GT(steps, 5184 / 64);   // the 9 x 9 area alone takes that many
    EXPECT_EQ(changed, 0);
    commit_ground_textures(7, 15, 16, 33);
    const auto staged = pictures();
    for (size_t n = 0; n < textures.size(); ++n)
        EXPECT_TRUE(staged[n] == composed_at_once[n]) << "texture " << textures[n];
}

}  // namespace
}  // namespace vant::testing
