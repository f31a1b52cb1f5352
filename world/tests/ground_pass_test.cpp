#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "world/tests/world_fixture.h"

namespace vant::test {
namespace {

// Tile (i, j) draws from slot (i + 13) + 27 (j + 13) + 1, whose triangle count is the slot
// number, so each draw names its tile. Tiles have no buffer of their own; a shadowed one draws
// from kShadowed.
int32_t slot_of(int i, int j) { return (i + 13) + 27 * (j + 13) + 1; }
constexpr VertexBufferHandle kShadowed = 99;

class GroundPassTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CeldasPorTesela = 2;
        TamCeldaX = TamCeldaZ = 2000;
        VentanaCeldas = 26;
        RadioNubes = 2;
        Nubes.redim(0, 4, 0, 4);
        CeldaTerrenoSetUp();
        TexturasSuelo.redim(364);
        for (int i = -13; i <= 13; ++i)
            for (int j = -13; j <= 13; ++j) {
                TexturasSuelo[27 * j + i].Buffer = static_cast<int16_t>(slot_of(i, j));
                TriangulosSuelo[slot_of(i, j)] = slot_of(i, j);
            }
        ASSERT_TRUE(InitializeFarQuads());
        ASSERT_TRUE(InitializeSkyDisc());
        CameraEye = OrigenRender = {54000, 500, 54000};
        CamaraDirInversa = {0, 0, -1};
        ViewMode = 1;
        // A flat view over a million metres each way: nothing of the window falls outside it, so
        // the cone rule alone leaves tiles out.
        Matrix wide = matrix_scaling(1e-6f, 1e-6f, 1e-7f);
        wide.m[3][2] = 0.5f;
        device.set_transform(TransformState::Projection, wide);
        device.forget_calls();
    }
    void CeldaTerrenoSetUp() { Celdas.redim(0, 60, 0, 60); }

    std::vector<int32_t> tiles_drawn() const {
        std::vector<int32_t> t;
        for (const RecordedCall& c : device.calls_of(Call::DrawPrimitive))
            if (c.a == static_cast<uint32_t>(PrimitiveType::TriangleList) && (c.d == 0 || c.d == kShadowed))
                t.push_back(static_cast<int32_t>(c.c));
        return t;
    }
    int cloud_calls() const {
        int n = 0;
        for (const RecordedCall& c : device.calls_of(Call::SetStreamSource)) n += c.b == CloudQuadBuffer;
        return n;
    }
    int horizon_draws() const {
        int n = 0;
        for (const DeviceState& s : device.draw_states) n += s.fvf_code == 0x2D2;
        return n;
    }

    // The ring of the last ground tile drawn before each draw from buffer vb (-1 before any):
    // the objects of a ring are drawn right after its tiles.
    std::vector<int> rings_before(VertexBufferHandle vb) const {
        std::vector<int> rings;
        int ring = -1;
        for (const RecordedCall& c : device.calls_of(Call::DrawPrimitive)) {
            if (c.a == static_cast<uint32_t>(PrimitiveType::TriangleList) && (c.d == 0 || c.d == kShadowed)) {
                const int i = static_cast<int>(c.c - 1) % 27 - 13, j = static_cast<int>(c.c - 1) / 27 - 13;
                ring = std::max(std::abs(i), std::abs(j));
            } else if (c.d == vb) {
                rings.push_back(ring);
            }
        }
        return rings;
    }
    // The tree pass's starts since the last forget_calls, each by the ring drawn before it.
    std::vector<int> tree_pass_rings() const {
        std::vector<int> rings;
        int ring = -1;
        for (const RecordedCall& c : device.calls) {
            if (c.call == Call::DrawPrimitive && c.a == static_cast<uint32_t>(PrimitiveType::TriangleList) &&
                (c.d == 0 || c.d == kShadowed)) {
                const int i = static_cast<int>(c.c - 1) % 27 - 13, j = static_cast<int>(c.c - 1) / 27 - 13;
                ring = std::max(std::abs(i), std::abs(j));
            } else if (c.call == Call::SetRenderState && c.a == static_cast<uint32_t>(RenderState::AlphaRef) && c.b == 8) {
                rings.push_back(ring);
            }
        }
        return rings;
    }
};

TEST_F(GroundPassTest, WalkOffersEveryTileOnceCornersFirst) {
    std::set<std::pair<int, int>> seen;
    for (int16_t r = 8; r >= 0; --r)
        for (const TileVisit& t : ground_ring_walk(r)) EXPECT_TRUE(seen.insert({t.i, t.j}).second);
    EXPECT_EQ(seen.size(), 289u);
    const auto outer = ground_ring_walk(8);
    const std::vector<std::pair<int, int>> want = {{-8, -8}, {-8, 8}, {8, 8}, {8, -8}, {-8, -7}, {-8, 7},
                                                   {-7, 8}, {7, 8}, {8, 7}, {8, -7}, {7, -8}, {-7, -8}};
    for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(std::make_pair(int{outer[k].i}, int{outer[k].j}), want[k]) << k;
    EXPECT_TRUE(outer[3].ends_walk);
    EXPECT_TRUE(outer[11].ends_walk);
    EXPECT_EQ(outer.back().i, -6);   // the rest of the ring ends beside (-7, -8), which closed the walk
    EXPECT_EQ(outer.back().j, -8);
    const auto one = ground_ring_walk(1);
    const std::vector<std::pair<int, int>> rest = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(std::make_pair(int{one[4 + k].i}, int{one[4 + k].j}), rest[k]);
}

TEST_F(GroundPassTest, BelowTheCloudsEachRingDrawsItsCloudsAndTheHorizonComesOnce) {
    VerNubes = true;
    TechoTermica = 1000;   // 1000 + AlturaMaxTerreno - 500 > 0: below the cloud level
    Render_Ground(matrix_identity());
    EXPECT_EQ(cloud_calls(), 9);
    EXPECT_EQ(horizon_draws(), 8);
    // The horizon band comes right after the four far corners.
    const auto tiles = tiles_drawn();
    ASSERT_GE(tiles.size(), 281u);
    EXPECT_EQ(tiles[3], slot_of(8, -8));

    CameraEye.y = 5000;
    device.forget_calls();
    Render_Ground(matrix_identity());
    EXPECT_EQ(cloud_calls(), 1);
    VerNubes = false;
    device.forget_calls();
    Render_Ground(matrix_identity());
    EXPECT_EQ(cloud_calls(), 0);
    EXPECT_EQ(horizon_draws(), 0);
    EXPECT_EQ(device.state().get(RenderState::ZEnable), ZBufferMode);
    EXPECT_EQ(device.state().get(RenderState::CullMode), static_cast<uint32_t>(Cull::Ccw));
}

// Rings 3..0 of tiles (k 10..13) are each followed by their objects: the structures walk cells
// (14 - k) T round the window centre down to (13 - k) T, the cities the cells outside the square
// of half side (13 - k) T, the trees from k 11 on. Hangars stand on the centre row at 0..8 cells
// from the window centre (cell 26); a building stands in each cell 0..4 east of the centre, one
// row north of it.
TEST_F(GroundPassTest, RingObjectsGetTheirCellRangesAndHeightLimits) {
    Celdas_NX = Celdas_NZ = 59;
    VBHangar = device.create_vertex_buffer(40 * 16, 0, 0, Pool::Managed);
    VBHangarTejado = device.create_vertex_buffer(40 * 6, 0, 0, Pool::Managed);
    Estructuras.redim(9);
    GruposEstructuras.redim(9);
    for (int16_t d = 0; d <= 8; ++d) {
        const int32_t k = ++NumEstructuras;
        StructureRecord& s = Estructuras[k];
        s.cell_i = static_cast<int16_t>(26 + d), s.cell_j = 26, s.kind = kKindAirfieldLayout, s.group = static_cast<int16_t>(k);
        s.x = (26 + d) * 2000.0f, s.z = 26 * 2000.0f, s.y = 1;
        GruposEstructuras[k].records = 1;
        Celdas(26 + d, 26).first_structure = static_cast<int16_t>(k);
    }
    TiposVentana.redim(0, 52, 0, 52);
    for (int d = 0; d <= 4; ++d) TiposVentana(26 + d, 27) = 1;
    DefEdificios.redim(1);
    DefEdificios[1] = 1;
    IndiceEdificios.redim(1, 1, 1, 5);
    for (int c = 1; c <= 5; ++c) IndiceEdificios(1, c) = c;   // one building in every cell of a tile
    Edificios.redim(1, 1, 1, 4);
    VBBloque = device.create_vertex_buffer(40 * 18, 0, 0, Pool::Managed);
    VBBloqueAzotea = device.create_vertex_buffer(40 * 4, 0, 0, Pool::Managed);
    RadioEdificios = 4;
    RadioArboles = 1;
    DistanciaArboles = 80;
    VerEdificios = true;
    AlturaCamara = 100;
    device.forget_calls();
    Render_Ground(matrix_identity());
    EXPECT_EQ(rings_before(VBHangar), (std::vector<int>{3, 3, 3, 2, 2, 1, 1, 0, 0}));
    EXPECT_EQ(rings_before(VBBloque), (std::vector<int>{2, 1, 1, 0, 0}));
    EXPECT_EQ(tree_pass_rings(), (std::vector<int>{2, 1, 0}));
    AlturaCamara = 1500;
    device.forget_calls();
    Render_Ground(matrix_identity());
    EXPECT_TRUE(tree_pass_rings().empty());
    EXPECT_EQ(rings_before(VBBloque).size(), 5u);
    EXPECT_TRUE(rings_before(VBHangar).empty()) << "each structure once a frame";
    AlturaCamara = 5000;
    for (int32_t k = 1; k <= 9; ++k) GruposEstructuras[k].drawn = 0;   // as each frame starts
    device.forget_calls();
    Render_Ground(matrix_identity());
    EXPECT_TRUE(rings_before(VBBloque).empty());
    EXPECT_EQ(rings_before(VBHangar).size(), 9u);
}

// FundidoSombras -100: the picture the tiles take is the current copy laid at alpha 100 with the
// previous one at 155 over it, blended again only when the fade changes; a shadowed tile is one
// draw of its two-uv buffer with the picture on stage 1.
TEST_F(GroundPassTest, CloudShadowsRideOnTheTilesOwnDraw) {
    SombraNubes = true;
    FundidoSombras = -100;
    TexShadowNow = device.create_texture(512, 512, 5, 0, Format::Unknown, Pool::Managed);
    TexShadowPrev = device.create_texture(512, 512, 5, 0, Format::Unknown, Pool::Managed);
    TexShadowMix = device.create_texture(512, 512, 5, usage::RenderTarget | usage::AutoMipmap, Format::Unknown,
                                         Pool::Default);
    TexturasSuelo[0].BufferSombra = 5;
    VBSombraSuelo[5] = kShadowed;
    const auto layers = [this] {
        std::vector<std::pair<TextureHandle, uint32_t>> laid;
        for (const DeviceState& s : device.draw_states)
            if (s.fvf_code == (fvf::XyzRhw | fvf::Tex1))
                laid.push_back({s.textures[0], s.get(RenderState::TextureFactor) >> 24});
        return laid;
    };
    Render_Ground(matrix_identity());
    using Laid = std::vector<std::pair<TextureHandle, uint32_t>>;
    EXPECT_EQ(layers(), (Laid{{TexShadowNow, 100}, {TexShadowPrev, 155}}));
    int shadowed = 0;
    for (const DeviceState& s : device.draw_states) {
        if (s.stream_vb != kShadowed) continue;
        ++shadowed;
        EXPECT_EQ(s.fvf_code, fvf::Lit2);
        EXPECT_EQ(s.stream_stride, TamVertice2);
        EXPECT_EQ(s.textures[1], TexShadowMix);
        EXPECT_EQ(s.get(1, TextureStageState::ColorOp), static_cast<uint32_t>(TextureOp::BlendTextureAlphaPm));
        EXPECT_EQ(s.get(1, TextureStageState::TexCoordIndex), 1u);
    }
    EXPECT_EQ(shadowed, 1);
    // Stage 1 is handed back as it was for whatever is drawn next.
    EXPECT_EQ(device.state().get(1, TextureStageState::ColorOp), static_cast<uint32_t>(TextureOp::Disable));
    EXPECT_EQ(device.state().textures[1], 0u);

    device.forget_calls();
    Render_Ground(matrix_identity());
    EXPECT_TRUE(layers().empty());
    FundidoSombras = 40;
    Render_Ground(matrix_identity());
    EXPECT_EQ(layers(), (Laid{{TexShadowNow, 40}, {TexShadowPrev, 215}}));
}

// A tile whose alpha is its picture's is blended only when that picture has alpha: blending by
// source alpha an alpha of 1 lays the tile's own colour, so the pictures without alpha go unblended.
// Any other alpha (here one taken with the texture factor) keeps the blending.
TEST_F(GroundPassTest, TilesOfPicturesWithoutAlphaAreNotBlended) {
    TexLandscape.redim(2);
    TexLandscape[1] = device.create_texture(64, 64, 1, 0, Format::R5G6B5, Pool::Managed);
    TexLandscape[2] = device.create_texture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed);
    for (int i = -13; i <= 13; ++i)
        for (int j = -13; j <= 13; ++j) TexturasSuelo[27 * j + i].Textura = static_cast<int16_t>((i + j) % 2 == 0 ? 1 : 2);
    device.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    device.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    device.set_texture_stage_state(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::Modulate));
    device.set_texture_stage_state(0, TextureStageState::AlphaArg1, texture_arg::Texture);
    for (const TextureOp alpha : {TextureOp::SelectArg1, TextureOp::Modulate}) {
        device.set_texture_stage_state(0, TextureStageState::AlphaOp, static_cast<uint32_t>(alpha));
        device.forget_calls();
        Render_Ground(matrix_identity());
        int unblended = 0, blended = 0;
        for (const DeviceState& s : device.draw_states) {
            if (s.textures[0] != TexLandscape[1] && s.textures[0] != TexLandscape[2]) continue;
            const bool blend = s.get(RenderState::AlphaBlendEnable) != 0;
            (blend ? blended : unblended) += 1;
            EXPECT_EQ(blend, alpha != TextureOp::SelectArg1 || s.textures[0] == TexLandscape[2]);
        }
        EXPECT_GT(blended, 0);
        EXPECT_EQ(unblended > 0, alpha == TextureOp::SelectArg1);
        EXPECT_EQ(device.state().get(RenderState::AlphaBlendEnable), 0u);   // as the pass leaves it
    }
}

// Looking straight away from tile (-3, -4), the last of ring 4, leaves only that tile of its
// ring out; looking toward it draws it.
TEST_F(GroundPassTest, TheLastTileOfARingBehindTheViewIsSkipped) {
    const auto ring4_drawn = [this] {
        std::set<int32_t> ring;
        for (const TileVisit& t : ground_ring_walk(4)) ring.insert(slot_of(t.i, t.j));
        int n = 0;
        for (int32_t t : tiles_drawn()) n += ring.count(t) != 0;
        return n;
    };
    const auto drawn = [this](int32_t slot) {
        const auto tiles = tiles_drawn();
        return std::count(tiles.begin(), tiles.end(), slot);
    };
    CamaraDirInversa = {-0.6f, 0, -0.8f};
    Render_Ground(matrix_identity());
    EXPECT_EQ(ring4_drawn(), 31);
    EXPECT_EQ(drawn(slot_of(-3, -4)), 0);
    CamaraDirInversa = {0.6f, 0, 0.8f};
    device.forget_calls();
    Render_Ground(matrix_identity());
    EXPECT_EQ(ring4_drawn(), 32);
    EXPECT_EQ(drawn(slot_of(0, 0)), 1);
}

// From the eye looking along +z with a 90-degree view, every tile behind the eye or beyond the
// view's sides is left out with its shadows, though the cone rule would draw it.
TEST_F(GroundPassTest, TilesWhollyOutsideTheViewAreLeftOut) {
    SombraNubes = true;
    for (int i = -13; i <= 13; ++i)
        for (int j = -13; j <= 13; ++j) TexturasSuelo[27 * j + i].BufferSombra = 5;
    VBSombraSuelo[5] = kShadowed;
    TexShadowMix = device.create_texture(512, 512, 5, usage::RenderTarget | usage::AutoMipmap, Format::Unknown,
                                         Pool::Default);
    device.set_transform(TransformState::View, matrix_look_at_lh({54000, 500, 54000}, {54000, 500, 60000}, {0, 1, 0}));
    device.set_transform(TransformState::Projection, matrix_perspective_fov_lh(3.14159265f / 2, 1, 1, 100000));
    Render_Ground(matrix_identity());
    const auto tiles = tiles_drawn();
    const auto drawn = [&tiles](int i, int j) { return std::count(tiles.begin(), tiles.end(), slot_of(i, j)); };
    for (int i = -8; i <= 8; ++i) EXPECT_EQ(drawn(i, -2), 0) << "behind the eye: " << i;
    EXPECT_EQ(drawn(8, 1), 0);    // far to the right: 28 km across, 8 km ahead
    EXPECT_EQ(drawn(0, 0), 1);    // under the eye
    EXPECT_EQ(drawn(0, 5), 1);    // straight ahead
    EXPECT_EQ(drawn(-5, 8), 1);   // ahead-left, inside the view
    int shadowed = 0;
    for (const DeviceState& s : device.draw_states) shadowed += s.stream_vb == kShadowed;
    EXPECT_EQ(shadowed, static_cast<int>(tiles.size()));
}

// A runway of 900 m on 2000 m cells: h = round(0.45) = 0, taken as 1: a 2 x 2 block round the
// layout centre; a field whose class has a tree file clears nothing.
TEST_F(GroundPassTest, AirfieldsWithRandomTreesClearASquareOfCells) {
    RadioArboles = 5;
    Bases.redim(0);
    NumBases = 1;
    BaseDef& b = Bases[0];
    b.position = {55000, 0, 55000};
    b.runway_direction = {0, 0, 1};
    b.runway_length = 900;
    b.cell_i = b.cell_j = 27;
    Celdas(27, 27).land_type = 2;
    CodigoArboles.redim(40);
    Render_Ground(matrix_identity());
    // Camera cell 27 and field cell 27: ci = 27 - 27 + 5 = 5, cells 4 and 5 each way.
    int marked = 0;
    for (int a = 0; a <= 10; ++a)
        for (int c = 0; c <= 10; ++c) marked += RejillaArboles(a, c);
    EXPECT_EQ(marked, 4);
    EXPECT_EQ(RejillaArboles(4, 4) + RejillaArboles(5, 5), 2);
    CodigoArboles[2] = "2";
    Render_Ground(matrix_identity());
    marked = 0;
    for (int a = 0; a <= 10; ++a)
        for (int c = 0; c <= 10; ++c) marked += RejillaArboles(a, c);
    EXPECT_EQ(marked, 0);
}

}  // namespace
}  // namespace vant::test
