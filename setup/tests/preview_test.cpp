// The glider drawing of the menu's 3D views on a recording device: the part walk of a text model
// and the subset rules of an x-file model.
#include <gtest/gtest.h>

#include "platform/gfx/recording_device.h"
#include "records/records.h"
#include "setup/setup.h"

namespace vant {
namespace {

struct Draw {
    uint32_t type, start, count;
    bool operator==(const Draw&) const = default;
};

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
        {"surface end always 9", {{0, 1, 21}, {0, 2, 20}}, 10, false, {{kFan, 0, 7}, {kStrip, 9, 14}}},
        {"flaps: two halves", {{0, 2, 101}, {0, 2, 20}}, 10, false, {{kStrip, 0, 6}, {kStrip, 8, 6}, {kStrip, 16, 14}}},
        {"first row of 0 sections ends the walk", {{0, 0, 1}, {0, 3, 1}}, 10, false, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(walk(c.rows, c.distance, c.crashed), c.want) << c.what;
}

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
        if (d.drawn) {
            EXPECT_EQ(d.dest, c.dest) << c.name;
        }
    }
    const struct {
        float alpha;
        bool opaque;
    } alphas[] = {{1.0f, true}, {0.9999f, false}, {1.5f, false}};
    for (const auto& a : alphas) {
        Material m;
        m.diffuse.a = a.alpha;
        EXPECT_EQ(x_subset_opaque(m), a.opaque) << a.alpha;
    }
}

}  // namespace
}  // namespace vant
