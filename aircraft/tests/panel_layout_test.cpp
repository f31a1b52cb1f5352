#include <string>
#include <vector>

#include "aircraft/lit_vertex.h"
#include "aircraft/tests/aircraft_fixture.h"

namespace vant::test {
namespace {

class PanelLayout : public AircraftTest {
protected:
    void write_layout(const std::string& text) {
        folder.write("Aircrafts/Def/Test.def", "\"Test.mod\",\"layout.txt\",\"none\",\"none\",\"face.bmp\"\r\n");
        folder.write("Aircrafts/Panels/layout.txt", text);
    }
    std::vector<LitVertex> face_vertices() {
        std::vector<LitVertex> v(static_cast<size_t>(2 * PanelOutlineCount));
        EXPECT_TRUE(device.read_vertex_buffer(VB_Panel, 0, v.data(), static_cast<uint32_t>(v.size() * 40)));
        return v;
    }
};

// The 28 numbers of step 3: H, origin, then slots 1..6 as (slot, slot/10, slot/100, size).
const char* kCommon =
    "0.3,1.0,0.2,0.1\r\n"
    "0.1,0.01,0.001,0.08, 0.2,0.02,0.002,0.08, 0.3,0.03,0.003,0.08,\r\n"
    "0.4,0.04,0.004,0.08, 0.5,0.05,0.005,0.08, 0.6,0.06,0.006,0.08\r\n";
// Slots 7..13 with size 0.05 each.
const char* kLongSlots =
    "0.7,0,0,0.05, 0.8,0,0,0.05, 0.9,0,0,0.05, 1.0,0,0,0.05, 1.1,0,0,0.05, 1.2,0,0,0.05, 1.3,0,0,0.05\r\n";

TEST_F(PanelLayout, VersionsFromTheFirstNumber) {
    struct Case {
        std::string header;
        float tex_width;
        uint8_t mirror, rim_cut;
        float face_shift;
        bool long_form;
    };
    // By hand from the three header forms.
    const Case cases[] = {
        {"-1.12,1,0.8\r\n", 0.8f, 1, 1, 0, true},
        {"-1.14,1,0,0.8," "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n", 0.8f, 1, 0, 0, true},
        {"-1.13\r\n", -1.13f, 0, 1, 0.02f, false},
        {"0.8\r\n", 0.8f, 0, 1, 0.02f, false},
    };
    for (const Case& c : cases) {
        reset_aircraft_globals();
        write_layout(c.header + kCommon + "1,0.5,-0.2\r\n0\r\n1\r\n" + kLongSlots);
        InitializePanel3D();
        EXPECT_FLOAT_EQ(PanelTexWidth, c.tex_width) << c.header;
        EXPECT_EQ(PanelMirror, c.mirror) << c.header;
        EXPECT_EQ(PanelRimCut, c.rim_cut) << c.header;
        EXPECT_FLOAT_EQ(PanelFaceShift, c.face_shift) << c.header;
        EXPECT_FLOAT_EQ(PanelTexTop, 0.3f);
        EXPECT_FLOAT_EQ(PanelX, 1.0f);
        EXPECT_FLOAT_EQ(DialTurnSlip.X, 0.6f);
        EXPECT_FLOAT_EQ(DialTurnSlip.Size, 0.08f);
        EXPECT_EQ(PanelArcKind, 1);
        EXPECT_FLOAT_EQ(LegAngle, -0.2f);
        EXPECT_EQ(PanelOutlineCount, 0);
        EXPECT_EQ(VB_Panel, 0u) << "no outline, no face";
        // A first-version file ends after the outline: the later dials stay off.
        EXPECT_EQ(PanelNoDepth, c.long_form ? 1 : 0) << c.header;
        EXPECT_FLOAT_EQ(DialHorizon.Size, c.long_form ? 0.05f : 0.0f) << c.header;
        EXPECT_FLOAT_EQ(DialGunSight.X, c.long_form ? 1.3f : 0.0f) << c.header;
    }
}

TEST_F(PanelLayout, OutlineHoldsOneTripleMoreAndHangsTheFace) {
    write_layout(std::string("0.8\r\n") + kCommon + "0,0,0\r\n3\r\n1.0,0.1,0.4\r\n1.0,0.2,0\r\n1.0,0.1,-0.4\r\n" +
                 "1.0,0.15,-0.4\r\n");
    InitializePanel3D();
    ASSERT_EQ(PanelOutlineCount, 3);
    EXPECT_FLOAT_EQ(PanelOutline[3].y, 0.15f) << "the extra triple replaces the last point";
    ASSERT_NE(VB_Panel, 0u);
    // W = 0.8, H = 0.3: u = (0.4 - z) / 0.8, lower v = 0.375, upper v = (0.3 - y) / 0.8.
    struct Want {
        float x, y, z, u, v;
    };
    const Want want[] = {{1, 0, 0.4f, 0, 0.375f},   {1, 0.1f, 0.4f, 0, 0.25f},      {1, 0, 0, 0.5f, 0.375f},
                         {1, 0.2f, 0, 0.5f, 0.125f}, {1, 0, -0.4f, 1, 0.375f},      {1, 0.15f, -0.4f, 1, 0.1875f}};
    const std::vector<LitVertex> v = face_vertices();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(v[i].y, want[i].y) << i;
        EXPECT_FLOAT_EQ(v[i].z, want[i].z) << i;
        EXPECT_NEAR(v[i].tu, want[i].u, 1e-6) << i;
        EXPECT_NEAR(v[i].tv, want[i].v, 1e-6) << i;
        EXPECT_EQ(v[i].diffuse, 0x00FFFFFFu);
        EXPECT_FLOAT_EQ(v[i].nx, 10);
    }
}

TEST_F(PanelLayout, MirroredFaceSitsOnTheHalfWidth) {
    write_layout(std::string("-1.12,1,0.8\r\n") + kCommon + "0,0,0\r\n2\r\n1,0.1,0\r\n1,0.1,0.4\r\n1,0.1,0.4\r\n" +
                 "0\r\n" + kLongSlots);
    InitializePanel3D();
    const std::vector<LitVertex> v = face_vertices();
    // z' = W/2 - z and u = (W/2 + z) / W, upper vertex first.
    EXPECT_FLOAT_EQ(v[0].z, 0.4f);
    EXPECT_FLOAT_EQ(v[0].y, 0.1f);
    EXPECT_FLOAT_EQ(v[0].tu, 0.5f);
    EXPECT_FLOAT_EQ(v[1].y, 0.0f);
    EXPECT_FLOAT_EQ(v[2].z, 0.0f);
    EXPECT_FLOAT_EQ(v[2].tu, 1.0f);
}

// A count the points do not fill keeps the points read whole; a count past the most the shadow
// can clip each pass stops the reading at the count, as a number out of range does, so the
// outline and the later items keep what they held.
TEST_F(PanelLayout, OutlineCountPastItsPointsOrTheLimit) {
    const auto triples = [](int n) {
        std::string t;
        for (int i = 1; i <= n; ++i) t += "1," + std::to_string(0.1 + 0.0001 * i) + ",0.2\r\n";
        return t;
    };
    const int most = kMaxPanelOutlinePoints;
    struct Case {
        const char* what;
        std::string outline;
        int16_t count;   // kept, with points 1..count as written and the face hanging from them
        bool rest_read;  // the version-2 items after the outline
    };
    const Case cases[] = {
        {"the count alone, at the 16-bit limit", "32767\r\n", 0, false},
        {"two whole points and a part of six", "6\r\n" + triples(2) + "1,0.5\r\n", 2, false},
        {"every point but not the extra one", "3\r\n" + triples(3), 3, false},
        {"the most the shadow can clip", std::to_string(most) + "\r\n" + triples(most + 1) + "0\r\n" + kLongSlots,
         static_cast<int16_t>(most), true},
        {"one more than that", std::to_string(most + 1) + "\r\n" + triples(most + 2) + "0\r\n" + kLongSlots, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_aircraft_globals();
        write_layout(std::string("-1.12,0,0.8\r\n") + kCommon + "0,0,0\r\n" + c.outline);
        InitializePanel3D();
        ASSERT_EQ(PanelOutlineCount, c.count);
        EXPECT_EQ(PanelOutline.upper(), c.count);
        for (int i = 1; i < c.count; ++i) EXPECT_FLOAT_EQ(PanelOutline[i].y, static_cast<float>(0.1 + 0.0001 * i)) << i;
        EXPECT_EQ(VB_Panel != 0, c.count > 0);
        if (c.count > 0) {
            EXPECT_FLOAT_EQ(face_vertices().back().y, PanelOutline[c.count].y);
        }
        EXPECT_FLOAT_EQ(DialHorizon.Size, c.rest_read ? 0.05f : 0.0f);
        EXPECT_TRUE(messages.texts.empty());
    }
}

TEST_F(PanelLayout, ShortOrMissingFileKeepsWhatWasRead) {
    write_layout("-1.12,0,0.8\r\n0.3,1.5,0.2\r\n");   // stops at PanelZ
    PanelZ = 7;
    InitializePanel3D();
    EXPECT_FLOAT_EQ(PanelTexWidth, 0.8f);
    EXPECT_FLOAT_EQ(PanelX, 1.5f);
    EXPECT_FLOAT_EQ(PanelY, 0.2f);
    EXPECT_FLOAT_EQ(PanelZ, 7) << "never read";
    EXPECT_EQ(VB_Panel, 0u);

    reset_aircraft_globals();
    write_layout("0.8,abc\r\n");   // a word where a number belongs
    InitializePanel3D();
    EXPECT_FLOAT_EQ(PanelTexWidth, 0.8f);
    EXPECT_FLOAT_EQ(PanelTexTop, 0);

    reset_aircraft_globals();
    folder.write("Aircrafts/Def/Test.def", "\"Test.mod\"\r\n");   // no second item: no layout name
    InitializePanel3D();
    EXPECT_FLOAT_EQ(PanelTexWidth, 0);
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
}  // namespace vant::test
