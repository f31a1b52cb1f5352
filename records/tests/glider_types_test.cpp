// The Gliders and GliderTypes tables: types built from the roster, their files read in order,
// the own glider in element 1, and what the network link does to element 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/records.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class GliderTypesTest : public ::testing::Test {
protected:
    void SetUp() override { reset_records_globals(); }
    void TearDown() override { reset_records_globals(); }

    // A roster of gliders named as given; each Slot is its index and each pilot "P<index>".
    void roster(const std::vector<std::string>& names) {
        NumGliders = static_cast<int16_t>(names.size());
        Gliders.redim(NumGliders);
        for (int16_t i = 1; i <= NumGliders; ++i) {
            Gliders[i].Slot = i;
            Gliders[i].Planeador = names[static_cast<size_t>(i - 1)];
            Gliders[i].Piloto = "P" + std::to_string(i);
        }
    }
    std::vector<int16_t> slots() const {
        std::vector<int16_t> out;
        for (const Glider& g : Gliders) out.push_back(g.Slot);
        return out;
    }
    testing::TempProgramFolder folder;
};

TEST_F(GliderTypesTest, OneTypePerDistinctNameComparedExactly) {
    roster({"LS4", "Discus", "LS4", "ls4"});
    build_types_from_roster();
    ASSERT_EQ(NumTipos, 3);
    EXPECT_EQ(GliderTypes[1].Nombre, "LS4");
    EXPECT_EQ(GliderTypes[2].Nombre, "Discus");
    EXPECT_EQ(GliderTypes[3].Nombre, "ls4");
    EXPECT_EQ(GliderTypes[3].DisposicionTren, 0.006f);
    EXPECT_EQ(GliderTypes[3].Masa, 0.0f);
    const int16_t want[] = {1, 2, 1, 3};
    for (int16_t i = 1; i <= 4; ++i) EXPECT_EQ(Gliders[i].Tipo, want[i - 1]) << "glider " << i;
}

TEST_F(GliderTypesTest, BuscaTipoFindsAPartOfTheNameInAnyCase) {
    roster({"Discus 2b", "ASW28", "LS4"});
    build_types_from_roster();
    struct Case { const char* name; int16_t want; };
    const Case cases[] = {{"sw", 2}, {"", 1}, {"zz", 0}, {"DIS", 1}, {"s4", 3}, {"2", 1}, {"asw28", 2}};
    for (const Case& c : cases) EXPECT_EQ(Busca_Tipo(c.name), c.want) << c.name;
    // Accented letters fold too (Windows-1252: 0xC9 is E acute, 0xE9 e acute).
    GliderTypes[3].Nombre = "Fl\xE9" "che";
    EXPECT_EQ(Busca_Tipo("FL\xC9" "CHE"), 3);
    reset_records_globals();
    EXPECT_EQ(Busca_Tipo(""), 0);
}

TEST_F(GliderTypesTest, FillReadsEachTypesFilesAndFallsBackToASW28) {
    folder.write("Aircrafts/Def/LS4.def", "\"ls4.X\",\"no_panel\",\"none\"\r\n");
    folder.write("xFiles/aircraft/LS4/plane.cfg", "310 [mass]\r\n");
    folder.write("Aircrafts/Def/ASW28.def", "\"asw28.mod\",\"std\"\r\n");
    folder.write("Aircrafts/MODEL/ASW28.gun", "0.5 [gun1_x]\r\n");
    roster({"LS4", "Ka8", "../../Ka8", "LS4"});
    MiPiloto = 1;
    ASSERT_TRUE(fill_glider_types());

    EXPECT_EQ(GliderTypes[1].ModeloX, 1);
    EXPECT_EQ(NumxModelos, 1);
    EXPECT_EQ(xModelos[1].name, "LS4");
    EXPECT_EQ(GliderTypes[1].Masa, 310.0f);     // from its plane.cfg
    EXPECT_EQ(GliderTypes[2].Nombre, "ASW28");
    EXPECT_EQ(GliderTypes[2].Modelo, "asw28.mod");
    EXPECT_EQ(GliderTypes[2].ModeloX, 0);
    EXPECT_EQ(GliderTypes[2].Canones[1].z, 0.5f);   // from its gun file
    EXPECT_EQ(GliderTypes[3].Nombre, "ASW28");   // a name with separators never becomes a path
    EXPECT_EQ(Gliders[2].Planeador, "ASW28");
    EXPECT_EQ(Gliders[3].Planeador, "ASW28");
    EXPECT_EQ(RuedaPrincipal.upper(), 3);
    EXPECT_EQ(TieneAerofrenos.upper(), 3);
    EXPECT_EQ(MiAvion, 1);
}

TEST_F(GliderTypesTest, OwnGliderGoesToElementOneWithItsSessionType) {
    roster({"LS4", "Ka8", "Discus"});
    build_types_from_roster();
    MiPiloto = 3;
    PlaneadorSesion = "Ka8";
    ASSERT_TRUE(own_glider_to_element_1());
    EXPECT_EQ(slots(), (std::vector<int16_t>{3, 2, 1}));
    EXPECT_EQ(Gliders[1].Tipo, 2);
    EXPECT_EQ(Gliders[1].Planeador, "Ka8");
    EXPECT_EQ(MiAvion, 2);
}

TEST_F(GliderTypesTest, OwnGliderNumberIsLoweredOrRefused) {
    roster({"LS4", "Ka8"});
    build_types_from_roster();
    MiPiloto = 9;
    PlaneadorSesion = "no such glider";
    ASSERT_TRUE(own_glider_to_element_1());
    EXPECT_EQ(MiPiloto, 2);
    EXPECT_EQ(slots(), (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(MiAvion, 2);
    MiPiloto = 0;
    EXPECT_FALSE(own_glider_to_element_1());
    EXPECT_EQ(slots(), (std::vector<int16_t>{2, 1}));
}

TEST_F(GliderTypesTest, HostAssignedSlotBecomesElementOne) {
    roster({"LS4", "Ka8", "Discus", "LS4"});
    build_types_from_roster();
    NombrePiloto = "Ann";
    MiPiloto = 3;
    ASSERT_TRUE(own_glider_to_element_1());   // roster order 3, 2, 1, 4
    ASSERT_TRUE(move_own_glider_to_slot(2));
    EXPECT_EQ(slots(), (std::vector<int16_t>{2, 1, 3, 4}));
    EXPECT_EQ(MiPiloto, 2);
    EXPECT_EQ(Gliders[1].Piloto, "Ann");
    EXPECT_EQ(Gliders[1].Tipo, 3);               // the own type stays
    EXPECT_EQ(Gliders[1].Planeador, "Discus");
    EXPECT_EQ(Gliders[2].Piloto, "P1");

    ASSERT_TRUE(move_own_glider_to_slot(2));     // the same slot again: nothing moves
    EXPECT_EQ(slots(), (std::vector<int16_t>{2, 1, 3, 4}));
}

// The glider a moved client leaves goes by its roster pilot's name again, not by his, who flies
// another now: he was shown flying two gliders until the host renamed the one he left. A quick
// flight's pilot bears that roster name himself: the glider waits nameless for the host's word.
// Moved on, the glider he leaves goes by the name it had when he took it.
TEST_F(GliderTypesTest, TheGliderAMovedClientLeavesIsNoLongerShownUnderHisName) {
    struct Case { const char* pilot; const char* left_name; };
    for (const Case c : {Case{"Ann", "P3"}, Case{"", ""}}) {
        SCOPED_TRACE(*c.pilot ? "a named pilot" : "a quick flight");
        SetUp();
        roster({"LS4", "Ka8", "Discus", "LS4"});
        build_types_from_roster();
        NombrePiloto = c.pilot;
        MiPiloto = 3;
        name_own_pilot(Gliders[3]);                 // as the roster is read
        const std::string own = Gliders[3].Piloto;
        ASSERT_TRUE(own_glider_to_element_1());
        Gliders[4].Piloto = "Bea";                  // line 4 as the host last named it
        ASSERT_TRUE(move_own_glider_to_slot(4));
        EXPECT_EQ(Gliders[1].Piloto, own);
        EXPECT_EQ(Gliders[glider_of_line(3)].Piloto, c.left_name);
        ASSERT_TRUE(move_own_glider_to_slot(2));
        EXPECT_EQ(Gliders[1].Piloto, own);
        EXPECT_EQ(Gliders[glider_of_line(4)].Piloto, "Bea");
        EXPECT_EQ(Gliders[glider_of_line(1)].Piloto, "P1");
        for (int16_t i = 2; i <= NumGliders; ++i) EXPECT_NE(Gliders[i].Piloto, own) << "element " << i;
    }
}

TEST_F(GliderTypesTest, SlotFromAPeerOutsideThePlayersIsRefused) {
    roster({"LS4", "Ka8", "Discus"});
    build_types_from_roster();
    NumGliders = 2;   // the third element is a bird
    MiPiloto = 1;
    for (int32_t slot : {0, -3, 3, 40, 32767}) {
        EXPECT_FALSE(move_own_glider_to_slot(slot)) << slot;
        EXPECT_EQ(slots(), (std::vector<int16_t>{1, 2, 3}));
        EXPECT_EQ(MiPiloto, 1);
    }
    EXPECT_FALSE(exchange_gliders(1, 4));
}

TEST_F(GliderTypesTest, PanelKind) {
    struct Case { const char* panel; const char* second_item; int16_t want; };
    const Case cases[] = {
        {"no_panel", "", 0}, {"My_NO_PANEL", "x", 0}, {"\\LS4", "none", 1}, {"\\LS4", "", 1},
        {"\\LS4", "ls4.sit", 3}, {"\\LS4", "None", 3}, {"", "", 0}, {"std", "", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(panel_type_of(c.panel, c.second_item), c.want) << c.panel << " / " << c.second_item;
}

TEST_F(GliderTypesTest, BirdTypesFollowTheRosterTypesWithTheirSideTables) {
    roster({"LS4", "Ka8"});
    build_types_from_roster();
    size_type_side_tables(NumTipos);
    DistanciaRueda[2] = 1.5f;
    EXPECT_EQ(add_bird_type("Eagle"), 3);
    EXPECT_EQ(add_bird_type("Crow"), 4);
    EXPECT_EQ(NumTipos, 2);
    EXPECT_EQ(GliderTypes[3].Modelo, "Eagle.mod");
    EXPECT_EQ(GliderTypes[4].Nombre, "Crow");
    EXPECT_EQ(GliderTypes[4].Masa, 320.0f);
    EXPECT_EQ(GliderTypes[4].Superficie, 12.0f);
    EXPECT_EQ(PosicionPiloto.upper(), 4);
    EXPECT_EQ(DistanciaRueda[2], 1.5f);
}

}  // namespace
}  // namespace vant
