// The launch as a pilot meets it: logged in, the flight prepared, "Go" clicked on the real label;
// the flight order is compared with files written by hand and a stand-in simulator is started.
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "front/tests/menu_window_fixture.h"
#include "platform/process/process.h"
#include "platform/random/random.h"
#include "runtime/atomic_file.h"
#include "runtime/dates.h"
#include "runtime/paths.h"

namespace vant::test {

namespace {

// The prepared club flight of a training task without turnpoints.
void prepare_task_without_points() {
    FechaVuelo = date_serial(2026, 6, 1) + time_serial(15, 30, 0);
    VueloRapido = false;
    TipoVuelo = 1;
    DiaCompeticion = 3;
    NumGliders = 2;
    MiPiloto = 0;   // none chosen: the order names entry 1
    ListaPilotos = "Pilots1.txt";
    PlaneadorSesion.clear();
    ModoRed = 0;
    ServidorSesion = "127.0.0.1";
    VientoX = 2.5f;
    VientoZ = -1.25f;
    NombreEscenario = "Vantia.trn";
    NombreClub = "VantiaClub";
    RamaCarrera = "Clubs";
    NumVueltas = 0;
    NumPuntosRuta = 0;
    Ruta.redim(0);
    TipoSalida = "Line";
    TipoViraje = "FAI_Sector";
    TipoLlegada = "Line";
    RadioSalida = 1000;
    RadioSector = 5000;
    RadioCilindro = 500;
    RadioLlegada = 1000;
}

// Written by hand from the order's layout: 26 lines.
const char* const kOrderWithoutPoints =
    "#2026-06-01 11:00:00#\r\n#FALSE#\r\n3\r\n1\r\n1\r\n\"Demo\"\r\n\"Pilots1.txt\"\r\n\"\"\r\n0\r\n"
    "\"127.0.0.1\"\r\n1800\r\n2100\r\n2100\r\n2.5,-1.25\r\n\"Vantia.trn\"\r\n\"VantiaClub\"\r\n\"Clubs\"\r\n"
    "\"Task:\"\r\n0\r\n\"Line\"\r\n\"FAI_Sector\"\r\n\"Line\"\r\n1000\r\n5000\r\n500\r\n1000\r\n";

// The triangle task: three turnpoints and three laps.
void prepare_task_with_three_points() {
    prepare_task_without_points();
    TipoVuelo = 7;
    NumVueltas = 3;
    NumPuntosRuta = 3;
    Ruta.redim(4);
    const float xz[5][2] = {{0, 0}, {1000, 2000}, {-1500.5f, 3000}, {10, 20}, {-4, 8.25f}};
    for (int i = 0; i <= 4; ++i) Ruta[i] = {xz[i][0], 123, xz[i][1]};   // y is never written
}

// 36 lines; kind is line 4.
std::string order_with_three_points(const std::string& kind) {
    return "#2026-06-01 11:00:00#\r\n#FALSE#\r\n3\r\n" + kind +
           "\r\n1\r\n\"Demo\"\r\n\"Pilots1.txt\"\r\n\"\"\r\n0\r\n"
           "\"127.0.0.1\"\r\n1800\r\n2100\r\n2100\r\n2.5,-1.25\r\n\"Vantia.trn\"\r\n\"VantiaClub\"\r\n\"Clubs\"\r\n"
           "\"3 laps\"\r\n3\r\n0\r\n0\r\n1000\r\n2000\r\n-1500.5\r\n3000\r\n10\r\n20\r\n-4\r\n8.25\r\n"
           "\"Line\"\r\n\"FAI_Sector\"\r\n\"Line\"\r\n1000\r\n5000\r\n500\r\n1000\r\n";
}

int line_count(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

}  // namespace

class Launch : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        // The results folder of every installation, where the launch keeps the order's copy.
        std::filesystem::create_directory(folder.root() / "Results");
        ASSERT_TRUE(Inicia_Menu());
        QTest::keyClicks(entry_form->Text1, "Demo");
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(NombrePiloto, "Demo");
    }
    void TearDown() override {
        if (simulator_pid > 0) wait_for_simulator();
        MenuWindowFixture::TearDown();
    }
    // The stand-in simulator notes the folder it was started in.
    void place_stand_in_simulator() {
        const auto script = folder.write("VantNow", "#!/bin/sh\npwd > started.txt\n");
        chmod(script.c_str(), 0755);
    }
    // A shell, which on a crowded machine may take seconds to start and end.
    void wait_for_simulator() {
        static_cast<void>(QTest::qWaitFor([] { return !program_running(simulator_pid); }, 60000));
        simulator_pid = -1;
    }
    // The club's "Fly" entry has shown "Go": the pilot clicks it.
    void fly() {
        EstadoMenu = "Fly";
        vant_menu->LGo->show();
        click(vant_menu->LGo);
        QApplication::processEvents();
    }
    // The same wait with no event handled meanwhile: the menu has not yet taken the flight's end.
    void wait_for_simulator_untaken() {
        for (int i = 0; i < 6000 && program_running(simulator_pid); ++i) usleep(10000);
        simulator_pid = -1;
    }
    std::string flight_order() const { return folder.read("Flight.txt"); }
    // At the next pass of the event loop, as a hand moving the mouse would.
    static void pass_mouse_over_first_club_entry() {
        QTimer::singleShot(0, vant_menu, [] {
            QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(vant_menu->CLClub[1], &move);
        });
    }
};

TEST_F(Launch, GoWritesTheOrderKeepsACopyAndStartsTheSimulatorInTheProgramFolder) {
    place_stand_in_simulator();
    folder.write("Results/Demo.dat", "snapshot");
    prepare_task_without_points();
    fly();
    EXPECT_EQ(flight_order(), kOrderWithoutPoints);
    EXPECT_EQ(line_count(flight_order()), 26);
    EXPECT_EQ(folder.read("Results/DemoFlight.txt"), kOrderWithoutPoints);
    EXPECT_FALSE(folder.exists("Results/Demo.dat")) << "a new flight from \"Fly\" drops the snapshot";
    EXPECT_TRUE(SimEnMarcha);
    ASSERT_GT(simulator_pid, 0);
    wait_for_simulator();
    ASSERT_TRUE(folder.exists("started.txt"));
    EXPECT_EQ(std::filesystem::path(folder.read("started.txt").substr(0, folder.read("started.txt").size() - 1)),
              std::filesystem::canonical(folder.root()));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(MiPiloto, 1);
}

TEST_F(Launch, AThreePointTaskAndItsResumeReadBackThroughTheSimulatorsReader) {
    place_stand_in_simulator();
    prepare_task_with_three_points();
    fly();
    EXPECT_EQ(flight_order(), order_with_three_points("7"));
    EXPECT_EQ(line_count(flight_order()), 36);
    wait_for_simulator_untaken();

    // Resume: the order is read back and launched again with the kind negated; the snapshot
    // stays, as the simulator continues from it.
    folder.write("Results/Demo.dat", "snapshot");
    messages.texts.clear();
    // The first flight's end is not taken yet: the mouse passing over the club's first entry
    // while the resume builds its page must not rebuild it and swap the kind read from the order.
    ASSERT_TRUE(SimEnMarcha);
    pass_mouse_over_first_club_entry();
    vant_menu->VuelveAVolar();
    EXPECT_EQ(flight_order(), order_with_three_points("-7"));
    EXPECT_FALSE(RepiteVuelo) << "cleared once written";
    EXPECT_TRUE(folder.exists("Results/Demo.dat"));
    wait_for_simulator_untaken();

    reset_flight_order_globals();
    ASSERT_TRUE(read_flight_order("\\Flight.txt"));
    EXPECT_EQ(TipoVuelo, -7);
    EXPECT_EQ(NumVueltas, 3);
    EXPECT_EQ(NumPuntosRuta, 3);
    ASSERT_TRUE(Ruta.contains(4));
    EXPECT_FALSE(Ruta.contains(5));
    EXPECT_EQ(Ruta[2].x, -1500.5f);
    EXPECT_EQ(Ruta[4].z, 8.25f);

    // The next launch without resuming writes the kind as it stands, the resumed flight's end
    // not yet taken and the mouse passing over an entry as "Go" goes down.
    prepare_task_with_three_points();
    ASSERT_TRUE(SimEnMarcha);
    pass_mouse_over_first_club_entry();
    fly();
    EXPECT_EQ(flight_order(), order_with_three_points("7"));
}

// A launch that cannot hand the flight over says why and does not count a flight as running.
TEST_F(Launch, AnOrderThatCannotBeWrittenOrASimulatorThatCannotStartIsReported) {
    struct Case { const char* name; bool stand_in; bool order_blocked; const char* message_start; };
    const Case cases[] = {
        {"no simulator", false, false, "The simulator "},
        {"order blocked", true, true, "The flight order "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.root() / "Flight.txt");
        if (c.stand_in) place_stand_in_simulator();
        else std::filesystem::remove(folder.root() / "VantNow");
        if (c.order_blocked) std::filesystem::create_directory(folder.root() / "Flight.txt");
        messages.texts.clear();
        SimEnMarcha = false;
        prepare_task_without_points();
        fly();
        EXPECT_FALSE(SimEnMarcha);
        EXPECT_EQ(simulator_pid, -1);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].rfind(c.message_start, 0), 0u) << messages.texts[0];
        EXPECT_FALSE(folder.exists("started.txt"));
    }
}

TEST_F(Launch, WithoutACameraHeadTrackingIsReportedOnceAndTheFlightStarts) {
    if (!VideoCapture::driver_names().empty()) GTEST_SKIP() << "a camera is attached";
    place_stand_in_simulator();
    UsarWebcam = true;
    prepare_task_without_points();
    fly();
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(SimEnMarcha);
    EXPECT_FALSE(vant_menu->Timer3->isActive());
    EXPECT_EQ(flight_order(), kOrderWithoutPoints);
}

TEST_F(Launch, TheFirstClickInAListOpensTheChosenEntryOnly) {
    vant_menu->CMenu_Click(2);   // "Clubs"
    QApplication::processEvents();
    ASSERT_EQ(RamaCarrera, "Clubs");
    folder.write("Clubs/VantiaClub", "\"Vantia\",\"Pilots1.txt\",\"Vantia.ter\",0,\"\",\"\",\"\"\r\n");
    vant_menu->FClubs->addItem("VantiaClub");
    vant_menu->LGo_Click();   // nothing picked
    EXPECT_EQ(EstadoMenu, "");
    EXPECT_EQ(NombreClub, "");
    vant_menu->FClubs->setCurrentRow(0);
    messages.texts.clear();
    vant_menu->LGo_Click();
    EXPECT_EQ(NombreClub, "VantiaClub");
    EXPECT_EQ(EstadoMenu, "Fly");
    EXPECT_FALSE(vant_menu->LGo->isVisible());
    EXPECT_FALSE(folder.exists("Flight.txt"));
    EXPECT_FALSE(SimEnMarcha);
}

TEST_F(Launch, AClientAtTheTopLevelLaunchesAtOnce) {
    place_stand_in_simulator();
    prepare_task_without_points();
    ModoRed = 2;
    EstadoMenu.clear();
    folder.write("Results/Demo.dat", "snapshot");
    vant_menu->LGo_Click();
    EXPECT_TRUE(SimEnMarcha);
    const std::string order = flight_order();
    EXPECT_NE(order.find("\"Demo\"\r\n\"Pilots1.txt\"\r\n\"\"\r\n2\r\n"), std::string::npos) << order;
    EXPECT_TRUE(folder.exists("Results/Demo.dat")) << "only \"Fly\" drops the snapshot";
}

TEST_F(Launch, ACompetitionFlightOffersItsResumeAtOnce) {
    place_stand_in_simulator();
    prepare_task_without_points();
    RamaCarrera = "Competitions";
    vant_menu->CLCompetition[5]->setEnabled(false);
    vant_menu->Label1->show();
    fly();
    EXPECT_TRUE(SimEnMarcha);
    EXPECT_TRUE(vant_menu->CLCompetition[5]->isEnabled());
    EXPECT_FALSE(vant_menu->Label1->isVisible());
}

TEST_F(Launch, AMissingQuickFlightOrderDoesNotLaunch) {
    place_stand_in_simulator();
    vant_menu->CMenu_Click(1);   // "Quick Flight"
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("QuickFlight.txt"), std::string::npos);
    EXPECT_FALSE(folder.exists("Flight.txt"));
    EXPECT_FALSE(SimEnMarcha);
    // Back at the main menu as it was.
    EXPECT_EQ(RamaCarrera, "");
    EXPECT_TRUE(vant_menu->CMenu[1]->isVisible());
    EXPECT_TRUE(vant_menu->Timer1->isActive());
}

TEST_F(Launch, AQuickFlightOnARosterOfMotorGlidersOnlySaysSoAndDoesNotLaunch) {
    place_stand_in_simulator();
    // The roster and its one type, an engine of 60 hp in the model's header, for the roster's
    // load; the same loaded into the tables for a load that keeps them.
    folder.write("Pilots/Motors.txt", "1,Motor,AB,EXPERT,Ann,,DE,0,0,D-KAAA\r\n2,Motor,CD,EXPERT,Bob,,DE,0,0,D-KBBB\r\n");
    folder.write("Aircrafts/Def/Motor.def", "\"motor.txt\"\r\n");
    folder.write("Aircrafts/MODEL/motor.txt", "1 7.5 400 0 30 10 0 0 0 60 0\r\n");
    prepare_task_without_points();
    TipoVuelo = 9;
    ListaPilotos = "Motors.txt";
    NombreEscenario.clear();
    ASSERT_TRUE(replace_file(program_path("\\QuickFlight.txt"), flight_order_text(false)));
    NumGliders = 2;
    Gliders.redim(2);
    GliderTypes.redim(1);
    GliderTypes[1].Potencia = 60;
    for (int i = 1; i <= 2; ++i) Gliders[i].Tipo = 1;
    messages.texts.clear();
    vant_menu->CMenu_Click(1);   // "Quick Flight"
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "No glider without an engine in the list of pilots Motors.txt.");
    EXPECT_FALSE(folder.exists("Flight.txt"));
    EXPECT_FALSE(SimEnMarcha);
}

TEST_F(Launch, AQuickFlightDrawsAGliderWithoutAnEngineAndKeepsTheSessionHost) {
    place_stand_in_simulator();
    folder.write("Pilots/Mixed.txt", "1,Motor,AB,EXPERT,Ann,,DE,0,0,D-KAAA\r\n2,Pure,CD,EXPERT,Bob,,DE,0,0,D-1234\r\n");
    folder.write("Aircrafts/Def/Motor.def", "\"motor.txt\"\r\n");
    folder.write("Aircrafts/MODEL/motor.txt", "1 7.5 400 0 30 10 0 0 0 60 0\r\n");
    folder.write("Aircrafts/Def/Pure.def", "\"pure.txt\"\r\n");
    folder.write("Aircrafts/MODEL/pure.txt", "1 7.5 300 0 35 10 0 0 0 0 0\r\n");
    prepare_task_without_points();
    VueloRapido = true;
    TipoVuelo = 9;
    ListaPilotos = "Mixed.txt";
    NombreEscenario.clear();
    ASSERT_TRUE(replace_file(program_path("\\QuickFlight.txt"), flight_order_text(false)));
    NumGliders = 2;
    Gliders.redim(2);
    GliderTypes.redim(2);
    GliderTypes[1].Potencia = 60;
    Gliders[1].Tipo = 1;
    Gliders[2].Tipo = 2;
    ServidorSesion = "10.0.0.9";
    // 2 x 0.5 = 1: the motor glider, drawn again; 2 x 0.9 = 1.8 rounds to 2.
    ScriptedRandom draws{0.5f, 0.9f};
    RandomSource* kept = random_source;
    random_source = &draws;
    vant_menu->CMenu_Click(1);   // "Quick Flight"
    random_source = kept;
    EXPECT_TRUE(SimEnMarcha);
    EXPECT_EQ(MiPiloto, 2);
    const std::string order = flight_order();
    EXPECT_EQ(order.substr(0, order.find("\"Demo\"")), "#2026-06-01 11:00:00#\r\n#TRUE#\r\n1\r\n-9\r\n2\r\n");
    EXPECT_NE(order.find("\r\n\"10.0.0.9\"\r\n"), std::string::npos) << order;
}

}  // namespace vant::test
