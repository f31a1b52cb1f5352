// The career on the generated starter world: rosters, roster edits, competition days, and a
// pilot who logs in, opens the club and is given the training task of his level.
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "front/tests/menu_window_fixture.h"
#include "platform/process/process.h"
#include "records/flight_order.h"
#include "platform/random/random.h"
#include "runtime/binary_record.h"

namespace vant::test {

class Career : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        use_starter_world();
    }
    void load_club_roster() {
        ListaPilotos = "VantiaClub.txt";
        NumGliders = 0;
        Reset_Memoria();
        ASSERT_TRUE(Lee_Lista_Pilotos());
        load_roster_types();
    }
};

TEST_F(Career, TheClubRosterGivesTypesClassesAndTrainingGliders) {
    load_club_roster();
    ASSERT_EQ(NumGliders, 10);
    ASSERT_EQ(NumTipos, 4);
    const std::pair<const char*, const char*> want[] = {
        {"Trainer", "Open Class"}, {"Club15", "Standard Class"}, {"Racer15", "15 m Class"}, {"Tug", "Motor"}};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(GliderTypes[k].Nombre, want[k - 1].first);
        EXPECT_EQ(GliderTypes[k].Clase, want[k - 1].second) << want[k - 1].first;
    }
    EXPECT_EQ(Gliders[3].Tipo, 2);
    EXPECT_EQ(Gliders[9].Tipo, 1);
    // Fields 3 and 10: registration and competition letters.
    EXPECT_EQ(Gliders[1].Matricula, "D-V01");
    EXPECT_EQ(Gliders[1].IdCompeticion, "V1");

    choose_training_gliders();
    EXPECT_EQ(PlaneadorEscuela, 9);     // the last Trainer: glide 20-30, over 350 kg
    EXPECT_EQ(PlaneadorDistancia, 2);   // the first of the lightest, a Club15
    EXPECT_EQ(PlaneadorTriangulo, 2);

    // The Tug (entry 10) is drawn first and passed over; 0.05 x 10 rounds to 0, which is 1.
    ScriptedRandom draws{0.99f, 0.05f};
    random_source = &draws;
    EXPECT_EQ(quick_flight_pick(), 1);
    Gliders.redim(1);
    Gliders[1].Tipo = 4;
    NumGliders = 1;
    EXPECT_EQ(quick_flight_pick(), 0);   // only a powered aircraft: no pick, no endless draw
    random_source = nullptr;
}

TEST_F(Career, AnEditKeepsTheUneditedFileAsBackupAndRestoreBringsItBack) {
    const std::string original = folder.read("Pilots/VantiaClub.txt");
    load_club_roster();
    MiPiloto = 2;
    Gliders[2].IdCompeticion = "ZZ";
    ASSERT_TRUE(rewrite_roster());
    Gliders[2].Matricula = "D-NEW";
    Gliders[2].Nivel = 0;
    ASSERT_TRUE(rewrite_roster());
    EXPECT_EQ(folder.read("Pilots/VantiaClub.txt.bak"), original);
    const std::string edited = folder.read("Pilots/VantiaClub.txt");
    EXPECT_NE(edited.find("2,\"Club15\",\"D-NEW\",\"\",\"Bruno\",\"\",\"Vantia\",0,15096360,\"ZZ\"\r\n"), std::string::npos)
        << edited;
    load_club_roster();
    EXPECT_EQ(Gliders[2].IdCompeticion, "ZZ");
    EXPECT_EQ(Gliders[2].Matricula, "D-NEW");
    ASSERT_TRUE(restore_roster());
    EXPECT_EQ(folder.read("Pilots/VantiaClub.txt"), original);
    EXPECT_EQ(folder.read("Pilots/VantiaClub.txt.bak"), original);
}

TEST_F(Career, CompetitionDaysFromTheTaskFileAndTheResultsHeader) {
    NombreClub = "Five";
    folder.write("Competitions/Five.task", "5 days\r\nDay 1\r\n");
    Lee_Dia_Competition();
    EXPECT_EQ(std::tuple(NumDiasTarea, DiaCompeticion, FinCompeticion), std::tuple(int16_t{5}, int16_t{1}, false));

    struct Case { int16_t stored_day; int16_t day; bool over; };
    for (const Case c : {Case{2, 3, false}, Case{5, 6, true}}) {
        Tipo_Resultado header;
        header.Dia = c.stored_day;
        header.PilotoPropio = 4;
        BinaryWriter out;
        out.put(header);
        ASSERT_EQ(out.bytes().size(), kResultRecordBytes);
        folder.write("Results/Five.dat", out.bytes());
        MiPiloto = 0;
        Lee_Dia_Competition();
        EXPECT_EQ(DiaCompeticion, c.day);
        EXPECT_EQ(FinCompeticion, c.over);
        EXPECT_EQ(MiPiloto, 4);
    }
    NombreClub = "Missing";
    Lee_Dia_Competition();
    EXPECT_EQ(std::tuple(NumDiasTarea, DiaCompeticion, FinCompeticion), std::tuple(int16_t{0}, int16_t{1}, true));
}

TEST_F(Career, APilotBelowTheLevelIsRefusedByASoaringCompetition) {
    ASSERT_TRUE(Inicia_Menu());
    NombrePiloto = "Eva";
    NivelPiloto = 5;
    RamaCarrera = "Competitions";
    NombreClub = "VantiaCup";
    NumVueltas = 3;   // left from a lap race flown before; day 1 is a triangle
    vant_menu->Abre_Competition();
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.front(), not_qualified_message(5));
    // The same day flown as a lap race lets the pilot in.
    std::string task = folder.read("Competitions/VantiaCup.task");
    const size_t header = task.find("\r\n", task.find("Day 1\r\n") + 7) + 2;
    task.replace(header, 15, "3 Laps         ");
    folder.write("Competitions/VantiaCup.task", task);
    messages.texts.clear();
    RamaCarrera = "Competitions";
    NombreClub = "VantiaCup";
    vant_menu->Abre_Competition();
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(vant_menu->Label1->text().toStdString(), "VantiaCup    Day 1 (2)");
}

TEST_F(Career, ATraineeOpensTheClubAndIsGivenTheDistanceTask) {
    folder.write("PilotBooks/Eva.txt", "\"Eva\"\r\n5\r\n0\r\n#2026-06-01 10:00:00#\r\n");
    ASSERT_TRUE(Inicia_Menu());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entry_form));
    QTest::keyClicks(entry_form->Text1, "Eva");
    QTest::keyClick(entry_form->Text1, Qt::Key_Return);
    QApplication::processEvents();
    FVantMenu& m = *vant_menu;
    QLabel* clubs = nullptr;
    for (size_t i = 1; i < m.CMenu.size(); ++i)
        if (m.CMenu[i]->text() == "Clubs") clubs = m.CMenu[i];
    ASSERT_NE(clubs, nullptr);
    QTest::mouseClick(clubs, Qt::LeftButton);
    ASSERT_EQ(m.FClubs->count(), 1);
    const QRect item = m.FClubs->visualItemRect(m.FClubs->item(0));
    QTest::mouseClick(m.FClubs->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(NombreClub, "VantiaClub");
    EXPECT_TRUE(m.Shape1->isVisible());   // the preview marks the scenery
    // What the launch's first call does with the chosen entry.
    m.Abre_Club();
    EXPECT_EQ(TipoVuelo, 6);
    EXPECT_EQ(m.Label1->text(), "VantiaClub");
    std::vector<std::string> shown;
    for (size_t i = 1; i < m.CLClub.size(); ++i)
        if (m.CLClub[i]->isVisible()) shown.push_back(m.CLClub[i]->text().toStdString());
    EXPECT_EQ(shown, club_menu_captions());
    // Nothing of the preview is left over the entries to take their clicks.
    EXPECT_FALSE(m.Shape1->isVisible());
    EXPECT_EQ(m.childAt(m.CLClub[4]->geometry().center()), m.CLClub[4]);

    QTest::mouseClick(m.CLClub[4], Qt::LeftButton);   // "Fly"
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    EXPECT_EQ(EstadoMenu, "Fly");
    EXPECT_EQ(MiPiloto, PlaneadorDistancia);
    EXPECT_EQ(LTask.front(), "Your task for today: Silver 'C' Distance");
    ASSERT_EQ(m.LTaskAux->count(), static_cast<int>(LTask.size()) + 1);
    EXPECT_TRUE(m.LTaskAux->isVisible());
    const auto row_top = [&m](int row) { return m.LTaskAux->visualItemRect(m.LTaskAux->item(row)).y(); };
    EXPECT_GT(row_top(2) - row_top(0), 1.5 * (row_top(3) - row_top(2)));
    ASSERT_EQ(NumPuntosRuta, 2);
    float x = 0, z = 0;
    ASSERT_TRUE(coordinate_point(CoordenadasTarea[0], x, z));
    EXPECT_EQ(std::pair(Ruta[2].x, Ruta[2].z), std::pair(x, z));
    EXPECT_EQ(m.Label3[1]->text(), "Base");
    EXPECT_EQ(m.Label3[2]->text(), "Landing area");
    EXPECT_TRUE(m.LGo->isVisible());

    // "Go": the order of this task is written and read back, and the simulator of the program
    // folder (a stand-in that notes where it started) is started.
    const std::filesystem::path stand_in = folder.root() / "VantNow";
    {
        std::ofstream script(stand_in);
        script << "#!/bin/sh\npwd > started.txt\n";
    }
    std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    EXPECT_TRUE(SimEnMarcha);
    static_cast<void>(QTest::qWaitFor([] { return !program_running(simulator_pid); }, 60000));
    std::ifstream started(folder.root() / "started.txt");
    std::string where;
    std::getline(started, where);
    EXPECT_EQ(std::filesystem::path(where), std::filesystem::canonical(folder.root()));
    const int16_t kind = TipoVuelo, route_points = NumPuntosRuta;
    TipoVuelo = 0, NumPuntosRuta = 0;
    ASSERT_TRUE(read_flight_order("\\Flight.txt"));
    EXPECT_EQ(TipoVuelo, kind);
    EXPECT_EQ(NumPuntosRuta, route_points);
    EXPECT_EQ(std::pair(Ruta[2].x, Ruta[2].z), std::pair(x, z));
    EXPECT_TRUE(std::filesystem::exists(folder.root() / "Results" / "EvaFlight.txt"));

    // The launch went back one level: the text and the drawing go, every row of them, and the
    // sub-menu returns.
    EXPECT_FALSE(m.LTaskAux->isVisible());
    EXPECT_EQ(m.LTaskAux->count(), 0);
    EXPECT_EQ(m.Label3.size(), 1u);
    EXPECT_TRUE(m.CLClub[4]->isVisible());
}

}  // namespace vant::test
