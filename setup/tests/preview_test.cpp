// The glider drawing of the menu's 3D views on a recording device: the part walk of a text model
// and the subset rules of an x-file model.
#include <gtest/gtest.h>

#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "setup/setup.h"

namespace vant {
namespace {

// One recorded draw cut down to what the walk decides. The count is in primitives, not vertices: a
// strip or fan of n triangles takes n + 2 vertices, which is how the starts in the tables follow
// from one another.
struct Draw {
    uint32_t type, start, count;
    bool operator==(const Draw&) const = default;
};

// Runs the part walk over the given rows and returns its draws in order. The globals are reset on
// each call, so neither distance nor crash state carries over between cases. The rows' vertices
// are not needed, since the recording device only notes the calls.
std::vector<Draw> walk(const std::vector<DesignerPartRow>& rows, float distance, bool crashed) {
    reset_records_globals();
    reset_one_glider_world("T");
    Gliders[1].DistanciaCamara = distance;
    Gliders[1].Estrellado = crashed ? -1 : 0;
    GliderModel model;
    model.parts = rows;
    RecordingDevice device;
    Dibuja_Partes(device, model, designer_profile());
    std::vector<Draw> draws;
    for (const RecordedCall& c : device.calls_of(Call::DrawPrimitive)) draws.push_back({c.a, c.b, c.c});
    return draws;
}

constexpr uint32_t kStrip = static_cast<uint32_t>(PrimitiveType::TriangleStrip);
constexpr uint32_t kFan = static_cast<uint32_t>(PrimitiveType::TriangleFan);

// A part that is not drawn must still move the start past its vertices, or the parts after it
// would be drawn from the wrong place. A body of 3 sections takes 34 vertices for its strip and 18
// for each cap, so the next row starts at 34 + 18 + 18 = 70. The canopy row skips its caps but the
// next strip still starts at 70, and the crashed case passes over the first body in the same way.
// A code the walk does not know moves nothing.
TEST(PartWalk, DrawRangesByCodeCountCrashAndDistance) {
    const struct {
        const char* what;
        std::vector<DesignerPartRow> rows;
        float distance;
        bool crashed;
        std::vector<Draw> want;
    } cases[] = {
        {"body near", {{0, 3, 1}}, 50, false, {{kStrip, 0, 32}, {kFan, 34, 16}, {kFan, 52, 16}}},
        {"body at 100 m: no caps", {{0, 3, 1}}, 100, false, {{kStrip, 0, 32}}},
        {"body at 500 m: nothing", {{0, 3, 1}}, 500, false, {}},
        {"body of 2 sections: caps only", {{0, 2, 1}, {0, 2, 20}}, 10, false,
         {{kFan, 0, 16}, {kFan, 18, 16}, {kStrip, 36, 14}}},
        {"canopy has no caps", {{0, 3, 6}, {0, 2, 20}}, 10, false, {{kStrip, 0, 32}, {kStrip, 70, 14}}},
        {"crashed: blended body and rudder stay", {{0, 3, 1}, {0, 3, 9}, {0, 2, 104}, {0, 2, 20}}, 10, true,
         {{kStrip, 70, 32}, {kFan, 104, 16}, {kFan, 122, 16}, {kStrip, 140, 6}}},
        {"unknown code consumes nothing", {{0, 5, 77}, {0, 2, 22}}, 10, false, {{kStrip, 0, 14}}},
        {"cockpit of one section: nothing", {{0, 1, 5}, {0, 3, 5}}, 10, false, {{kStrip, 0, 2}}},
        {"cockpit of two sections: two vertices, nothing drawn", {{0, 2, 5}, {0, 2, 20}}, 10, false, {{kStrip, 2, 14}}},
        {"surface end always 9", {{0, 1, 21}, {0, 2, 20}}, 10, false, {{kFan, 0, 7}, {kStrip, 9, 14}}},
        {"flaps: two halves", {{0, 2, 101}, {0, 2, 20}}, 10, false, {{kStrip, 0, 6}, {kStrip, 8, 6}, {kStrip, 16, 14}}},
        {"first row of 0 sections ends the walk", {{0, 0, 1}, {0, 3, 1}}, 10, false, {}},
    };
    // The vectors are compared whole, so a change in the order of the draws fails as well as a
    // wrong range.
    for (const auto& c : cases) EXPECT_EQ(walk(c.rows, c.distance, c.crashed), c.want) << c.what;
}

// The name rules have an order: "propglass" is left out as a propeller part before its glass
// ending can matter, while "fSPROPeller" is drawn although it contains "prop". In the map view
// that one disappears only in the opaque pass with positive airspeed. Glass changes the
// destination blend in the blended pass only.
TEST(XSubsetRules, NamesAndPasses) {
    const struct {
        const char* name;
        bool opaque, map;
        float airspeed;
        bool drawn;
        Blend dest;
    } cases[] = {
        {"fSPROPeller", true, false, 10, true, Blend::InvSrcAlpha},
        {"fSPROPeller", true, true, 10, false, Blend::InvSrcAlpha},
        {"fSPROPeller", true, true, -1, true, Blend::InvSrcAlpha},
        {"fSPROPeller", false, true, 10, true, Blend::InvSrcAlpha},
        {"Propdisc", true, false, 0, false, Blend::InvSrcAlpha},
        {"fpropl01", false, false, 0, false, Blend::InvSrcAlpha},
        {"CanopyGLASS", false, false, 0, true, Blend::InvSrcColor},
        {"CanopyGLASS", true, false, 0, true, Blend::InvSrcAlpha},
        {"propglass", false, false, 0, false, Blend::InvSrcAlpha},
        {"Regnumber2", true, false, 0, false, Blend::InvSrcAlpha},
        {"IDCompetitL", false, false, 0, false, Blend::InvSrcAlpha},
        {"Fuselage", false, false, 0, true, Blend::InvSrcAlpha},
    };
    for (const auto& c : cases) {
        const SubsetDraw d = x_subset_rule(c.name, c.opaque, c.map, c.airspeed);
        EXPECT_EQ(d.drawn, c.drawn) << c.name << " opaque " << c.opaque << " map " << c.map;
        // For a subset that is not drawn the blend in the table is only a filler, so it is not
        // compared.
        if (d.drawn) {
            EXPECT_EQ(d.dest, c.dest) << c.name;
        }
    }
    const struct {
        float alpha;
        bool opaque;
    } alphas[] = {{1.0f, true}, {0.9999f, false}, {1.5f, false}};
    // Only an alpha of exactly 1 counts as opaque; values just below it and above it both go to
    // the blended pass.
    for (const auto& a : alphas) {
        Material m;
        m.diffuse.a = a.alpha;
        EXPECT_EQ(x_subset_opaque(m), a.opaque) << a.alpha;
    }
}


// One frame of a text-model glider with only the part meshes (no body): which draws come from
// which buffer and texture, and where the gear legs stand.
class ModelFrame : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_one_glider_world("T");
        Glider& g = Gliders[1];
        // Indices 0, 5, 10 and 15 are the diagonal, so this is the identity. With the position at
        // zero, the translations recorded later are the parts' own offsets in the model.
        for (int i = 0; i < 16; ++i) g.MatrizMundo.m[i] = i % 5 == 0 ? 1.0f : 0.0f;
        g.Posicion = {};
        AircraftDef& t = GliderTypes[1];
        t.ValorMotor2 = 1;
        t.Potencia = 50;
        t.TipoMotor = 1;
        t.ValorMotor1 = 0.6f;
        // The handles are arbitrary but all different, so each recorded draw can be traced to its
        // part by buffer or texture.
        model.BufferRueda = 11, model.BufferCompuerta = 12, model.BufferMotor = 13, model.BufferHelice = 14;
        model.TexturaRueda2 = 21, model.TexturaCompuerta = 22, model.TexturaMotor = 23, model.TexturaHelice = 24,
        model.TexturaBarra = 25;
        model.RuedaTren = {-1.0f, -0.85f, 0.9f, 0.3f};
        // The last component decides whether there is a leg at all: 1 gives the leg its top, and 0
        // removes it.
        model.PataTren = {-1.0f, -0.3f, 0.35f, 1};
        model.PosicionTren = -1.0f;
    }
    // A draw together with the state it was made under, since the draw call itself does not tell
    // which part it belongs to.
    struct Seen {
        VertexBufferHandle stream;
        TextureHandle texture;
        uint32_t start, count;
        float x, y, z;   // the world translation in force
        bool operator==(const Seen&) const = default;
    };
    // The draws of one frame, with the tube's draws (the unit bar is not loaded here: stream 0)
    // marked by the bar texture.
    std::vector<Seen> frame(const ViewProfile& profile) {
        RecordingDevice device;
        Dibuja_Modelo(device, model, profile);
        const std::vector<RecordedCall> draws = device.calls_of(Call::DrawPrimitive);
        std::vector<Seen> seen;
        for (size_t i = 0; i < draws.size(); ++i) {
            // The device keeps one state per draw, in the same order as the draw calls, so the
            // same index serves both. The translation is in the fourth row of the world matrix.
            const DeviceState& st = device.draw_states[i];
            seen.push_back({st.stream_vb, st.textures[0], draws[i].b, draws[i].c, st.world.m[3][0], st.world.m[3][1],
                            st.world.m[3][2]});
        }
        return seen;
    }
    // Picks the draws made with one texture and keeps their order, which the leg test relies on
    // for its side -1 and side +1.
    static std::vector<Seen> only(const std::vector<Seen>& all, TextureHandle texture) {
        std::vector<Seen> out;
        for (const Seen& s : all)
            if (s.texture == texture) out.push_back(s);
        return out;
    }
    GliderModel model;
};

TEST_F(ModelFrame, PairOfWheelsStandsOnTwoMirroredLegs) {
    // The mast is drawn with the bar texture too, so an engine kind without a mast leaves the legs
    // as the only bars.
    GliderTypes[1].TipoMotor = 2;   // no mast, no disc
    const std::vector<Seen> legs = only(frame(designer_profile()), model.TexturaBarra);
    ASSERT_EQ(legs.size(), 2u);
    for (const Seen& leg : legs) {
        EXPECT_FLOAT_EQ(leg.x, -1.0f);
        EXPECT_FLOAT_EQ(leg.y, -0.85f);   // the tube starts at the wheel centre
        EXPECT_EQ(leg.count, 8u);
    }
    EXPECT_FLOAT_EQ(legs[0].z, -0.9f);   // side -1 first
    EXPECT_FLOAT_EQ(legs[1].z, 0.9f);

    // A single centred wheel: only the leg of side +1; no leg at all without a leg top.
    model.RuedaTren.z = 0;
    EXPECT_EQ(only(frame(designer_profile()), model.TexturaBarra).size(), 1u);
    model.PataTren.w = 0;
    EXPECT_TRUE(only(frame(designer_profile()), model.TexturaBarra).empty());
}

TEST_F(ModelFrame, EngineKindDecidesMastEngineDoorsAndDisc) {
    const struct {
        const char* what;
        int16_t kind;
        bool map;
        size_t bars, engine_strips, doors, discs;
    } cases[] = {
        {"kind 1: mast, engine, doors, disc on the engine", 1, false, 3, 4, 1, 1},
        {"kind 0: nose disc only", 0, false, 2, 0, 0, 1},
        {"kind 2: neither disc nor mast", 2, false, 2, 0, 0, 0},
        {"kind 1 in the map view: no mast and no disc", 1, true, 1, 0, 0, 0},
    };
    // The bar counts are legs plus mast: 2 + 1 for kind 1 in the designer and 2 for kinds 0 and 2.
    // The designer shows both legs although the glider's gear position is 0, whereas the map view
    // follows that position and keeps one.
    for (const auto& c : cases) {
        GliderTypes[1].TipoMotor = c.kind;
        Gliders[1].PosicionTren = 0;   // the map view's gear is up: only the leg of side +1
        const std::vector<Seen> all = frame(c.map ? map_profile() : designer_profile());
        EXPECT_EQ(only(all, model.TexturaBarra).size(), c.bars) << c.what;
        const std::vector<Seen> engine = only(all, model.TexturaMotor);
        EXPECT_EQ(engine.size(), c.engine_strips) << c.what;
        for (size_t i = 0; i < engine.size(); ++i) {
            // Each engine strip of 32 triangles takes 34 vertices, so the four strips start at 0,
            // 34, 68 and 102.
            EXPECT_EQ(engine[i].start, 34 * i) << c.what;
            EXPECT_EQ(engine[i].count, 32u) << c.what;
            EXPECT_EQ(engine[i].stream, model.BufferMotor) << c.what;
        }
        EXPECT_EQ(only(all, model.TexturaCompuerta).size(), c.doors) << c.what;
        const std::vector<Seen> discs = only(all, model.TexturaHelice);
        // This has to be an assertion because the checks below index the first disc.
        ASSERT_EQ(discs.size(), c.discs) << c.what;
        if (c.discs == 1) {
            // The mast's foot is 0.5 m behind the main wheel at the mast height; the engine and its
            // disc sit at 95 % of the way up, 0.1 m ahead.
            const float x = c.kind == 1 ? -1.0f + 0.5f + 0.95f * 0.3f - 0.1f : model.PosHelice;
            // For kind 1 the expected place works out as x = -1 + 0.5 + 0.285 - 0.1 = -0.315 and y
            // = 0.6 + 1.425 = 2.025. The nose disc of kind 0 takes its x from the model and stays
            // at height 0.
            const float y = c.kind == 1 ? 0.6f + 0.95f * 1.5f : 0.0f;
            EXPECT_NEAR(discs[0].x, x, 1e-5f) << c.what;
            EXPECT_NEAR(discs[0].y, y, 1e-5f) << c.what;
        }
    }
}

}  // namespace
}  // namespace vant
