#include <gtest/gtest.h>

#include <string>

#include "records/records.h"
#include "records/tests/scenery_fixture.h"

namespace vant {
namespace {

using testing::kTinyGround;
using testing::SceneryTest;

void expect_point(const Vector3& got, float x, float y, float z, const char* what) {
    EXPECT_NEAR(got.x, x, 0.05) << what;
    EXPECT_NEAR(got.y, y, 0.05) << what;
    EXPECT_NEAR(got.z, z, 0.05) << what;
}

class Airfields : public SceneryTest {
protected:
    void write_two_airfields() {
        scenery_file("Bases.txt",
                     "Home Field, 2000, 3000, 90, 0, 800, 200, 100, 15, 0, True\r\n"
                     "\"Second\", 9000, 9500, 0, -1, 600, 10000, 0, 0, 1.5, no\r\n"
                     "\r\n"
                     "After, 100, 100, 0, 0, 0, 0, 0, 0, 0, x\r\n");
    }
};

TEST_F(Airfields, BasesTxtFillsTheRecordsUpToTheFirstEmptyLine) {
    write_two_airfields();
    ASSERT_TRUE(Lee_Bases());
    ASSERT_EQ(NumBases, 2);
    ASSERT_EQ(NumRemolcadores.size(), 2);
    const BaseDef& home = Bases[0];
    EXPECT_EQ(home.name, "Home Field");
    expect_point(home.position, 2000, kTinyGround, 3000, "position");
    expect_point(home.runway_direction, 1, 0, 0, "runway direction");
    EXPECT_EQ(home.layout_number, 0);
    EXPECT_EQ(home.flag, -1);
    EXPECT_FLOAT_EQ(home.width_factor, 1.0f);   // 0 in the file
    EXPECT_FLOAT_EQ(home.layout_rotation, 15);
    EXPECT_EQ(Bases[1].name, "Second");
    EXPECT_EQ(Bases[1].flag, 0);
    EXPECT_EQ(Bases[1].layout_number, -1);
    EXPECT_FLOAT_EQ(Bases[1].width_factor, 1.5f);
}

// D(h) = h / 2 x 114 / 3.6, worked by hand.
TEST(Distancia_Velocidad, ClimbDistancesAtTowSpeed) {
    struct Case { float height; float want; };
    const Case cases[] = {{150, 2375}, {160, 2533.333f}, {100, 1583.333f}, {250, 3958.333f}};
    for (const Case& c : cases) EXPECT_NEAR(Distancia_Velocidad(c.height, 2, 114), c.want, 0.01) << c.height;
}

TEST_F(Airfields, DerivedPointsFollowTheLaunchDirectionAgainstTheWind) {
    write_two_airfields();
    ASSERT_TRUE(Lee_Bases());
    VientoX = -5;   // against the runway direction (east): launch towards the east
    Prepara_Bases();
    const BaseDef& home = Bases[0];
    // u = (1, 0, 0), p = (0, 0, 1); points worked by hand from the airfield point (2000, 100, 3000).
    expect_point(home.launch_direction, 1, 0, 0, "u");
    expect_point(home.circuit1, 1000, 200, 3030, "circuit 1");
    expect_point(home.circuit2, 1000, 400, 3270, "circuit 2");
    expect_point(home.circuit3, 1770, 100, 3030, "circuit 3");
    expect_point(home.tow_lineup, 2010, 100, 3000, "tow lineup");
    expect_point(home.queue_head, 1950, 100, 3000, "queue head");
    expect_point(home.tow_line_head, 1950, 100, 3030, "tow-line head");
    expect_point(home.winch_position, 3200, 100, 3000, "winch");
    expect_point(home.tow_climb[0], 4375, 250, 3000, "climb A");
    expect_point(home.tow_climb[1], 4375, 350, 4583.333f, "climb B");
    expect_point(home.tow_climb[2], 416.667f, 600, 4583.333f, "climb C");
    EXPECT_EQ(home.cell_i, 4);
    EXPECT_EQ(home.cell_j, 6);
    // The second airfield lay beyond the scenery on both axes: moved to its centre lines.
    expect_point(Bases[1].position, 4000, kTinyGround, 4000, "moved airfield");
}

TEST_F(Airfields, LaunchDirectionByWind) {
    struct Case { float wind_x, wind_z; float want_uz; };
    // Runway north (0, 0, 1): a head wind from the north blows towards -z.
    const Case cases[] = {{0, -5, 1}, {0, 5, -1}, {5, 0, -1}};   // against, tail, exactly across
    for (const Case& c : cases) {
        reset_airfields_globals();
        scenery_file("Bases.txt", "North, 2000, 3000, 0, 0, 800, 0, 0, 0, 0, x\r\n");
        ASSERT_TRUE(Lee_Bases());
        VientoX = c.wind_x;
        VientoZ = c.wind_z;
        Prepara_Bases();
        EXPECT_FLOAT_EQ(Bases[0].launch_direction.z, c.want_uz) << c.wind_x << ", " << c.wind_z;
    }
}

TEST_F(Airfields, RisingGroundSendsTheClimbOutToTheOtherSide) {
    write_two_airfields();
    ASSERT_TRUE(Lee_Bases());
    // A plateau at 1000 m over the north of the scenery (z from 3500 m on).
    for (int32_t i = Celdas.lower1(); i <= Celdas.upper1(); ++i)
        for (int32_t j = 7; j <= Celdas.upper2(); ++j) Celdas(i, j).height = 1000;
    VientoX = -5;
    Prepara_Bases();
    expect_point(Bases[0].tow_climb[1], 4375, 350, 1416.667f, "climb B");
    expect_point(Bases[0].tow_climb[2], 416.667f, 600, 1416.667f, "climb C");
}

TEST_F(Airfields, AirfieldCellsBecomeLandTypeOne) {
    write_two_airfields();
    ASSERT_TRUE(Lee_Bases());
    Prepara_Bases();
    // From cell (4, 6) 500 m towards +x and +z: cells 4..5 by 6..7.
    for (int32_t i = 4; i <= 5; ++i)
        for (int32_t j = 6; j <= 7; ++j) EXPECT_EQ(Celdas(i, j).land_type, 1) << i << ", " << j;
    EXPECT_EQ(Celdas(3, 6).land_type, 3);
    EXPECT_EQ(Celdas(4, 5).land_type, 3);
}

TEST_F(Airfields, AirfieldObjectsJoinTheStructureTable) {
    write_two_airfields();
    ASSERT_TRUE(Lee_Bases());
    Prepara_Bases();
    // Home: layout (4 records), windsock, runway (20); second: no layout, windsock, runway.
    ASSERT_EQ(NumGruposEstructuras, 5);
    ASSERT_EQ(NumEstructuras, 4 + 1 + 20 + 1 + 20);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(Estructuras[k].kind, 1);
        EXPECT_NEAR(Estructuras[k].x, 2200, 0.01);   // 2000 + sin 90 x 200
        EXPECT_NEAR(Estructuras[k].z, 3100, 0.01);   // 3000 + sin 90 x 100
        EXPECT_NEAR(Estructuras[k].angle, 1.8325957f, 1e-5);   // (15 + 90) degrees
    }
    const StructureRecord& windsock = Estructuras[5];
    EXPECT_EQ(windsock.kind, 6);
    EXPECT_EQ(windsock.index, 0);
    EXPECT_NEAR(windsock.x, 2000, 0.01);
    EXPECT_NEAR(windsock.z, 3100, 0.01);
    // The runway from one end to the other: 2000 -/+ 400 along x.
    EXPECT_EQ(Estructuras[6].kind, 5);
    EXPECT_NEAR(Estructuras[6].x, 1600, 0.01);
    EXPECT_NEAR(Estructuras[25].x, 2400, 0.01);
    EXPECT_EQ(GruposEstructuras[3].records, 20);
    EXPECT_EQ(Estructuras[26].kind, 6);
    EXPECT_EQ(Estructuras[26].index, 1);
    EXPECT_NEAR(Estructuras[27].z, 3700, 0.01);
}

TEST_F(Airfields, WithoutBasesTxtOneDefaultAirfieldStands) {
    EXPECT_FALSE(Lee_Bases());
    EXPECT_EQ(NumBases, 0);
    Prepara_Bases();
    ASSERT_EQ(NumBases, 1);
    EXPECT_EQ(Bases[0].name, "Base_0");
    // 194400, 87500 lies outside the 8 km scenery: moved to its centre; every derived point
    // collapses onto the airfield point.
    expect_point(Bases[0].position, 4000, kTinyGround, 4000, "default");
    expect_point(Bases[0].queue_head, 4000, kTinyGround, 4000, "queue head");
    expect_point(Bases[0].winch_position, 4000, kTinyGround, 4000, "winch");
    EXPECT_EQ(NumRemolcadores.size(), 1);
}

TEST_F(Airfields, RunwayOfNoLengthPutsEveryRecordAtTheAirfield) {
    scenery_file("Bases.txt", "Strip, 1000, 1000, 30, -1, 0, 0, 0, 0, 0, x\r\n");
    ASSERT_TRUE(Lee_Bases());
    Prepara_Bases();
    ASSERT_EQ(NumEstructuras, 21);   // windsock and runway only
    for (int k = 2; k <= 21; ++k) {
        EXPECT_FLOAT_EQ(Estructuras[k].x, 1000);
        EXPECT_FLOAT_EQ(Estructuras[k].z, 1000);
    }
}

}  // namespace
}  // namespace vant
