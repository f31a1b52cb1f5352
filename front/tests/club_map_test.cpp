// The map as the menu opens it, on the generated starter world: the club's "Map" entry, the
// task drawn there, what "Fly" and "Go" make of it; the entries each view and each branch offers.
#include <QApplication>
#include <QInputDialog>
#include <QProcess>
#include <QXmlStreamReader>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "front/results_form.h"
#include "map/barograph_form.h"
#include "map/map.h"
#include "map/map_form.h"
#include "map/planning.h"
#include "map/weather_form.h"
#include "netlink/nmea.h"
#include "front/tests/front_fixture.h"
#include "front/tests/menu_window_fixture.h"
#include "front/tests/window_stacking.h"
#include "platform/clock/clock.h"
#include "platform/process/process.h"
#include "records/flight_order.h"
#include "records/records.h"
#include "records/snapshot.h"
#include "runtime/atomic_file.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "testing/installed_random.h"
#include "testing/own_mount.h"

namespace vant::test {
namespace {

// The snapshot the simulator keeps of an interrupted flight of Demo's (two gliders, in the air,
// five fixes) and the order it flew, as the launch left them: "\Flight.txt" and its copy that
// the login brings back. The menu's own values are left as they were. A later order_date is that
// of a launch of another evening beside the snapshot, which that flight could not replace.
void leave_interrupted_flight(const std::string& branch, const std::string& club, int16_t kind, int16_t day,
                              double order_date = 0) {
    FechaVuelo = date_serial(2026, 6, 1) + time_serial(12, 0, 0);
    TipoVuelo = kind;
    NombreEscenario = "Vantia.ter";
    NumGliders = 2;
    Gliders.redim(2);
    Gliders[1] = Glider{};
    Gliders[1].Slot = 1;
    Gliders[2] = Glider{};
    Gliders[2].Slot = 2;
    NumBases = 1;
    NumRemolcadores.redim(0);
    NumRemolcadores[0] = 1;
    Bases.redim(0);
    NumPuntosRuta = 0;
    NumTraza = 5;
    Traza.redim(5);
    for (int32_t i = 1; i <= 5; ++i) Traza[i] = {float(i), 500, 0, 0, 1};
    std::filesystem::create_directories(program_path("\\Results"));
    ASSERT_TRUE(replace_file(program_path("\\Results\\Demo.dat"), snapshot_bytes()));
    NombrePiloto = "Demo";
    MiPiloto = 1;
    DiaCompeticion = day;
    NombreClub = club;
    RamaCarrera = branch;
    if (order_date != 0) FechaVuelo = order_date;
    ASSERT_TRUE(write_flight_order("\\Flight.txt", false));
    reset_records_globals();
    reset_map_globals();
}

class ClubMap : public MenuWindowFixture {
protected:
    void SetUp() override {
        if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no display";
        // The menu's own waits run on the real clock.
        old_clock = clock_source;
        clock_source = &clock;
        MenuWindowFixture::SetUp();
        use_starter_world();
        reset_map_globals();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* map = dynamic_cast<FMapa*>(w)) map->close();
        QTest::qWait(10);
        MenuWindowFixture::TearDown();
        reset_map_globals();
        set_event_pump_hook(nullptr);
        clock_source = old_clock;   // the next test in this program waits on it
    }

    // Logs Demo in as a pilot does: the main menu is up.
    FVantMenu& log_in() {
        EXPECT_TRUE(Inicia_Menu());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(entry_form));
        QTest::keyClicks(entry_form->Text1, "Demo");
        QTest::keyClick(entry_form->Text1, Qt::Key_Return);
        QApplication::processEvents();
        return *vant_menu;
    }
    // Back to the main menu, the branch ("Clubs", "Competitions"), the entry named and "Go".
    void open_from_main_menu(FVantMenu& m, const QString& branch, const QString& name) {
        QLabel* entry = entry_of(m.CMenu, branch);
        for (int i = 0; i < 3 && !entry->isVisible(); ++i) QTest::mouseClick(m.LBack, Qt::LeftButton);
        ASSERT_TRUE(entry->isVisible());
        QTest::mouseClick(entry, Qt::LeftButton);
        QListWidget* list = branch == "Clubs" ? m.FClubs : m.FCompetitions;
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found[0]);
        QTest::mouseClick(m.LGo, Qt::LeftButton);
        ASSERT_EQ(EstadoMenu, "Fly") << (messages.texts.empty() ? "" : messages.texts.back());
    }
    // Logs Demo in and opens the club as a pilot does.
    FVantMenu& open_club() {
        FVantMenu& m = log_in();
        for (size_t i = 1; i < m.CMenu.size(); ++i)
            if (m.CMenu[i]->text() == "Clubs") QTest::mouseClick(m.CMenu[i], Qt::LeftButton);
        EXPECT_EQ(m.FClubs->count(), 1);
        QTest::mouseClick(m.FClubs->viewport(), Qt::LeftButton, {}, m.FClubs->visualItemRect(m.FClubs->item(0)).center());
        m.Abre_Club();
        return m;
    }
    static QLabel* entry_of(const std::vector<QLabel*>& entries, const QString& caption) {
        for (size_t i = 1; i < entries.size(); ++i)
            if (entries[i]->text() == caption) return entries[i];
        return nullptr;
    }
    static QLabel* club_entry(FVantMenu& m, const QString& caption) { return entry_of(m.CLClub, caption); }
    // The map the "Map" entry opened, once its load has run: in its first frame, once the window
    // manager has shown it, which on a crowded machine may take many seconds.
    FMapa* opened_map() {
        FMapa* form = nullptr;
        const bool loaded = QTest::qWaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* map = dynamic_cast<FMapa*>(w); map && map->isVisible()) form = map;
            return form && form->loaded();
        }, 60000);
        EXPECT_TRUE(loaded) << (messages.texts.empty() ? "" : messages.texts[0]);
        return form;
    }
    // The track a flown day leaves: forty fixes north-east of the home airfield, climbing.
    static void fly_a_day() {
        NumTraza = 40;
        Traza.redim(NumTraza);
        for (int i = 1; i <= NumTraza; ++i) {
            Tipo_Traza& t = Traza[i];
            t.x = Bases[0].position.x + 100.0f * i, t.z = Bases[0].position.z + 80.0f * i;
            t.y = Bases[0].position.y + 600 + 4.0f * i;
            t.time = date_serial(2026, 7, 1) + time_serial(13, 0, 4 * i);
        }
    }
    // The real simulator in the program folder, as the run script links it, flying by a script:
    // Esc then Y end the flight after some 18 s of flight, four track fixes, in a small window
    // that keeps the software renderer quick.
    // Its output goes to "flight.out"; with output_to_menu its standard error goes where the
    // menu's launch sends it.
    void place_real_simulator(bool output_to_menu = false) {
        // The world's own settings (its graphics among them) with the menu's window and axis.
        std::filesystem::copy_file(std::filesystem::path(VANT_STARTER_WORLD) / "Vant.ini", folder.root() / "Vant.ini",
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Lee_Ini());
        EjesJoystick[1] = 1;
        Windowed = true;
        MenuIzquierda = 12000;
        MenuArriba = 9000;
        AnchoPantalla = 640;
        AltoPantalla = 480;
        ASSERT_TRUE(Escribe_Ini());
        reset_records_globals();
        // A contest day asks once more whether the day is over: the second Y answers it.
        const auto script =
            folder.write("flight.script", "step 60\nseed 3\ndraw 100\nkey 300 0x1B\nkey 306 0x59\nkey 312 0x59\n");
        const std::filesystem::path program = folder.root() / "VantNow";
        std::ofstream(program) << "#!/bin/sh\nexport VANT_HOME='" << folder.root().string() << "'\nexport VANT_SCRIPT='"
                               << script.string() << "'\nexec '" << VANTNOW_BINARY << "' >flight.out"
                               << (output_to_menu ? "" : " 2>&1") << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    // Until the flight the menu started has ended and the menu has noticed it.
    void wait_for_flight() {
        for (int i = 0; i < 18000 && program_running(simulator_pid); ++i) QTest::qWait(10);
        ASSERT_FALSE(program_running(simulator_pid)) << folder.read("flight.out");
        static_cast<void>(QTest::qWaitFor([] { return simulator_pid <= 0; }, 60000));
    }
    // Until the stand-in simulator the menu started has ended: a shell on a crowded machine.
    static void wait_for_stand_in() {
        static_cast<void>(QTest::qWaitFor([] { return !program_running(simulator_pid); }, 60000));
    }
    // Back to the main menu, Clubs, the club, Go, Map; null when a step was not offered.
    FMapa* back_to_the_club_map(FVantMenu& m) {
        QLabel* clubs = entry_of(m.CMenu, "Clubs");
        for (int i = 0; i < 3 && !clubs->isVisible(); ++i) QTest::mouseClick(m.LBack, Qt::LeftButton);
        EXPECT_TRUE(clubs->isVisible());
        if (!clubs->isVisible()) return nullptr;
        QTest::mouseClick(clubs, Qt::LeftButton);
        QTest::mouseClick(m.FClubs->viewport(), Qt::LeftButton, {}, m.FClubs->visualItemRect(m.FClubs->item(0)).center());
        QTest::mouseClick(m.LGo, Qt::LeftButton);
        EXPECT_TRUE(club_entry(m, "Map")->isVisible());
        if (!club_entry(m, "Map")->isVisible()) return nullptr;
        QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
        return opened_map();
    }
    // "Go" on the task page, and the flight it starts flown to its end.
    void go_and_fly(FVantMenu& m) {
        QTest::mouseClick(m.LGo, Qt::LeftButton);
        ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts[0]);
        wait_for_flight();
    }
    // "Save as IGC" on the map, the name asked for answered as the pilot types it.
    static void save_flight_record(FMapa& form, const QString& name) {
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            answer.stop();
            box->setTextValue(name);
            box->accept();
        });
        answer.start();
        form.MSaveIGC->trigger();
    }
    // "Fly" on the club's page, with the roster's first glider when the club asks for one.
    void prepare_flight(FVantMenu& m) {
        QLabel* fly = club_entry(m, "Fly");
        ASSERT_TRUE(fly && fly->isEnabled());
        fly_with_first_glider(m, fly);
        ASSERT_GT(MiPiloto, 0);
    }
    // The route the map has read and the vertices of its task lines.
    struct DrawnTask {
        std::vector<std::pair<float, float>> points;
        int32_t line_vertices = 0;
        QString heading;
    };
    static DrawnTask drawn_task(FMapa& form) {
        DrawnTask t;
        for (int32_t i = 0; i <= NumPuntosRuta + 1 && NumPuntosRuta > 0; ++i) t.points.emplace_back(Ruta[i].x, Ruta[i].z);
        t.line_vertices = NumVerticesRuta;
        if (form.List1->count() > 0) t.heading = form.List1->item(0)->text();
        return t;
    }
    SteadyClock clock;
    Clock* old_clock = nullptr;
};

// A club without a task: the pilot draws one on the map, closes it, and "Fly" flies that task.
// A drawing cancelled on the map leaves the club without a task again, and "Fly" greyed.
TEST_F(ClubMap, ATaskDrawnOnTheMapIsTheOneFlown) {
    std::filesystem::remove(folder.root() / "Clubs" / "VantiaClub.tmp");
    vant::testing::InstalledRandom random;   // "New" draws a wind
    FVantMenu& m = open_club();
    ASSERT_EQ(TipoVuelo, 9);
    QLabel* fly = club_entry(m, "Fly");
    ASSERT_NE(fly, nullptr);
    EXPECT_FALSE(fly->isEnabled());

    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    EXPECT_FALSE(m.isEnabled());
    ASSERT_TRUE(form->CNew->isVisible() && form->CNew->isEnabled());
    form->CNew->trigger();
    const int side = form->P3D->width();
    const QPoint clicks[] = {{side * 3 / 10, side * 3 / 10}, {side * 7 / 10, side * 4 / 10}};
    std::vector<std::pair<float, float>> drawn;
    for (const QPoint& p : clicks) {
        drawn.emplace_back(PixelAMundoX(static_cast<float>(p.x())), PixelAMundoZ(static_cast<float>(p.y())));
        QTest::mouseClick(form->P3D, Qt::LeftButton, {}, p);
    }
    QTest::mouseClick(form->P3D, Qt::RightButton, {}, QPoint(side / 2, side / 2));
    ASSERT_TRUE(folder.exists("Clubs/VantiaClub.tmp"));
    form->close();
    QTest::qWait(10);

    EXPECT_TRUE(m.isEnabled());
    EXPECT_TRUE(fly->isEnabled());
    const std::filesystem::path stand_in = folder.root() / "VantNow";
    std::ofstream(stand_in) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);
    // A club free flight asks for a glider first: the pilot picks the roster's first one and flies.
    fly_with_first_glider(m, fly);
    ASSERT_GT(MiPiloto, 0);
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts[0]);
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    wait_for_stand_in();
    NumPuntosRuta = 0;
    ASSERT_TRUE(read_flight_order("\\Flight.txt"));
    EXPECT_EQ(TipoVuelo, 9);
    std::string said;
    for (const std::string& text : messages.texts) said += text + "\n";
    ASSERT_EQ(NumPuntosRuta, 4) << said;
    for (size_t i = 0; i < drawn.size(); ++i) {
        // The file holds hundredths of a minute: within 10 m.
        EXPECT_NEAR(Ruta[static_cast<int32_t>(i) + 2].x, drawn[i].first, 10) << i;
        EXPECT_NEAR(Ruta[static_cast<int32_t>(i) + 2].z, drawn[i].second, 10) << i;
    }
    // The landing point is the home airfield's landing area, by the start.
    EXPECT_LT(std::hypot(Ruta[4].x - Ruta[1].x, Ruta[4].z - Ruta[1].z), 1500);
    EXPECT_GT(std::hypot(Ruta[4].x, Ruta[4].z), 5000);

    // The launch brought the club's entries back; a drawing begun and cancelled at once (a right
    // click with only the take-off point) removes the task.
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    form->CNew->trigger();
    QTest::mouseClick(form->P3D, Qt::RightButton, {}, QPoint(side / 2, side / 2));
    EXPECT_FALSE(folder.exists("Clubs/VantiaClub.tmp"));
    form->close();
    QTest::qWait(10);
    EXPECT_FALSE(fly->isEnabled());
}

// "New" draws the club's task: a competition's map does not offer it, and in a club it asks
// before it deletes the interrupted flight and the day's flown track.
TEST_F(ClubMap, NewIsTheClubsAndAsksBeforeDeletingAFlight) {
    vant::testing::InstalledRandom random;
    ASSERT_TRUE(Lee_Terreno("Vantia.ter"));
    ASSERT_TRUE(Lee_Bases());
    RamaCarrera = "Competitions";
    NombreClub = "VantiaCup";
    ListaPilotos = "VantiaCup.txt";
    NumDiasTarea = 2;
    DiaCompeticion = 1;
    TipoVuelo = 10;
    const std::string task = folder.read("Competitions/VantiaCup.task");
    QWidget main_window;
    main_window.resize(900, 700);
    main_window.show();
    FMapa* cup = open_map_form(&main_window);
    ASSERT_TRUE(QTest::qWaitFor([cup] { return cup->loaded(); }, 60000));
    EXPECT_FALSE(cup->CNew->isEnabled() && cup->CNew->isVisible());
    cup->CNew->trigger();
    EXPECT_FALSE(DibujandoTarea);
    cup->close();
    QTest::qWait(10);
    EXPECT_EQ(folder.read("Competitions/VantiaCup.task"), task);
    EXPECT_FALSE(folder.exists("Clubs/VantiaCup.tmp"));

    // The club's own interrupted free flight and its day track: asked about, then deleted.
    reset_records_globals();
    reset_map_globals();
    leave_interrupted_flight("Clubs", "VantiaClub", 9, 1);
    FVantMenu& m = open_club();
    folder.write("Results/VantiaClub.1", "track");
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    ASSERT_TRUE(form->CNew->isEnabled());
    messages.texts.clear();
    messages.answer = MessageAnswer::No;
    form->CNew->trigger();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("interrupted flight and the flown track"), std::string::npos) << messages.texts[0];
    EXPECT_FALSE(DibujandoTarea);
    EXPECT_TRUE(folder.exists("Results/Demo.dat"));
    EXPECT_TRUE(folder.exists("Results/VantiaClub.1"));
    messages.answer = MessageAnswer::Yes;
    form->CNew->trigger();
    EXPECT_TRUE(DibujandoTarea);
    EXPECT_FALSE(folder.exists("Results/Demo.dat"));
    EXPECT_FALSE(folder.exists("Results/VantiaClub.1"));
}

// "New" with the day's flown track that cannot be removed (the results folder read-only): the box
// says so and why, and no drawing starts over the old flight's track, which stays with its task.
TEST_F(ClubMap, NewDrawsNothingWhenTheFlownTrackCannotBeRemoved) {
    vant::testing::InstalledRandom random;
    const std::string task = folder.read("Clubs/VantiaClub.tmp");
    FVantMenu& m = open_club();
    folder.write("Results/VantiaClub.1", "track");
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    ASSERT_TRUE(form->CNew->isEnabled());
    vant::testing::OwnMount read_only(folder.root() / "Results", vant::testing::OwnMount::Kind::read_only);
    if (!read_only.failure().empty()) GTEST_SKIP() << read_only.failure();
    messages.texts.clear();
    messages.answer = MessageAnswer::Yes;
    form->CNew->trigger();
    const std::string said = "The day's track " + folder.root().string() + "/Results/VantiaClub.1 could not be removed: " +
                             std::strerror(EROFS) + ".";
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[1].rfind(said, 0), 0u) << messages.texts[1];
    EXPECT_NE(messages.texts[1].find("No new task"), std::string::npos) << messages.texts[1];
    EXPECT_FALSE(DibujandoTarea) << "a drawing began over the old track";
    EXPECT_TRUE(folder.exists("Results/VantiaClub.1"));
    EXPECT_EQ(folder.read("Clubs/VantiaClub.tmp"), task);
}

// The contest's glider is the one the pilot keeps there (roster line 7 here): whatever he opened
// on the page before "Fly" (the map, the results), the flight order flies that line.
TEST_F(ClubMap, AContestFliesTheKeptEntryWhateverWasOpenedBeforeFly) {
    vant::testing::InstalledRandom random;
    const std::filesystem::path stand_in = folder.root() / "VantNow";
    std::ofstream(stand_in) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);
    FVantMenu& m = log_in();
    for (const char* opened : {"Map", "Results"}) {
        SCOPED_TRACE(opened);
        ASSERT_NO_FATAL_FAILURE(open_from_main_menu(m, "Competitions", "VantiaCup"));
        QTest::mouseClick(entry_of(m.CLCompetition, "Pilots"), Qt::LeftButton);
        ASSERT_TRUE(m.List1->isVisible());
        messages.answer = MessageAnswer::Ok;   // "Do you want to change your contest entry?"
        pick_glider(m, 7);
        ASSERT_EQ(MiPiloto, 7);
        QTest::mouseClick(entry_of(m.CLCompetition, opened), Qt::LeftButton);
        if (std::string(opened) == "Map") {
            FMapa* form = opened_map();
            ASSERT_TRUE(form && form->loaded());
            QTest::keyClick(form, Qt::Key_Escape);
        } else {
            ASSERT_NE(results_form, nullptr);
            QTest::keyClick(results_form, Qt::Key_Escape);
        }
        ASSERT_TRUE(QTest::qWaitFor([&m] { return m.isEnabled(); }, 60000));
        messages.texts.clear();
        QTest::mouseClick(entry_of(m.CLCompetition, "Fly"), Qt::LeftButton);
        ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
        std::filesystem::remove(folder.root() / "Flight.txt");
        QTest::mouseClick(m.LGo, Qt::LeftButton);
        wait_for_stand_in();
        std::vector<std::string> lines;
        const std::string order = folder.read("Flight.txt");
        for (size_t at = 0; at < order.size();) {
            const size_t end = order.find("\r\n", at);
            lines.push_back(order.substr(at, end - at));
            at = end == std::string::npos ? order.size() : end + 2;
        }
        ASSERT_GT(lines.size(), 5u) << order;
        EXPECT_EQ(lines[4], "7") << "the order's own entry";
        static_cast<void>(QTest::qWaitFor([] { return simulator_pid <= 0; }, 60000));
    }
}

// The pilot has one snapshot, whatever the branch: with a competition day interrupted ("Resume"
// offered on the main menu), a new task drawn on a club's map keeps it, asks nothing about it,
// and the competition's day can still be resumed.
TEST_F(ClubMap, AClubsNewTaskKeepsTheCompetitionsInterruptedDay) {
    vant::testing::InstalledRandom random;
    leave_interrupted_flight("Competitions", "VantiaCup", 10, 1);
    const std::string snapshot = folder.read("Results/Demo.dat");
    const auto resume_entry = [](FVantMenu& m) {
        for (size_t i = 1; i < m.CMenu.size(); ++i)
            if (m.CMenu[i]->text() == "Resume") return m.CMenu[i];
        return static_cast<QLabel*>(nullptr);
    };
    FVantMenu& m = open_club();
    ASSERT_NE(resume_entry(m), nullptr);
    ASSERT_TRUE(resume_entry(m)->isEnabled()) << "the login offers the competition's day";
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    messages.texts.clear();
    messages.answer = MessageAnswer::Yes;
    form->CNew->trigger();
    EXPECT_TRUE(DibujandoTarea);
    for (const std::string& text : messages.texts) EXPECT_EQ(text.find("interrupted flight"), std::string::npos) << text;
    ASSERT_TRUE(folder.exists("Results/Demo.dat"));
    EXPECT_EQ(folder.read("Results/Demo.dat"), snapshot);
    form->close();
    ASSERT_TRUE(QTest::qWaitFor([&m] { return m.isEnabled(); }, 60000));
    // Back on the main menu the competition's day is still offered.
    for (int i = 0; i < 2 && !resume_entry(m)->isVisible(); ++i) QTest::mouseClick(m.LBack, Qt::LeftButton);
    ASSERT_TRUE(resume_entry(m)->isVisible());
    EXPECT_TRUE(resume_entry(m)->isEnabled());
}

// A contest day launched on a later evening beside the snapshot of an earlier one, which it could not
// remove (nor write its own): "Resume" is not offered, as the snapshot is not of tonight's flight.
TEST_F(ClubMap, ResumeIsNotOfferedForTheSnapshotOfAnEarlierEvening) {
    leave_interrupted_flight("Competitions", "VantiaCup", 10, 1, date_serial(2026, 6, 4) + time_serial(20, 0, 0));
    FVantMenu& m = log_in();
    QLabel* resume = entry_of(m.CMenu, "Resume");
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(resume->isVisible());
    EXPECT_FALSE(resume->isEnabled()) << "the earlier evening's snapshot is offered as tonight's";
}

// The scenery map plans; the world view and the 3D replay show only their own entries, and
// coming back from the replay the listing still shows the task just drawn.
TEST_F(ClubMap, EachViewShowsItsOwnEntries) {
    vant::testing::InstalledRandom random;
    FVantMenu& m = open_club();
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    QAction* weather = form->weather->MWeather;
    struct Shown {
        bool records, three_d, waypoints, barograph, new_task, weather, weather_edit;
    };
    const auto shown = [&] {
        return Shown{form->MFlightRecords->menuAction()->isVisible(), form->M3DView->isVisible(),
                     form->MWP_List->isVisible(), form->CBarograph->isVisible(), form->CNew->isVisible(),
                     weather->isVisible(), form->weather->MLow->isVisible()};
    };
    const auto expect = [&](Shown want, const char* view) {
        const Shown got = shown();
        EXPECT_EQ(got.records, want.records) << view;
        EXPECT_EQ(got.three_d, want.three_d) << view;
        EXPECT_EQ(got.waypoints, want.waypoints) << view;
        EXPECT_EQ(got.barograph, want.barograph) << view;
        EXPECT_EQ(got.new_task, want.new_task) << view;
        EXPECT_EQ(got.weather, want.weather) << view;
        EXPECT_EQ(got.weather_edit, want.weather_edit) << view;
    };
    expect({true, true, true, true, true, true, false}, "map");
    // Pictures for a person to look at: the town names on the map, and below the world view.
    QTest::qWait(300);
    keep(form->grab().toImage(), "map_town_names.png");
    // The pointer readouts are the 2D map's alone.
    const auto readouts_shown = [&](bool want, const char* view) {
        EXPECT_EQ(form->LPosicion->isVisible(), want) << view;
        EXPECT_EQ(form->LongLat->isVisible(), want) << view;
    };
    readouts_shown(true, "map");
    int records_menus = 0;
    for (QAction* a : form->MenuMapa->actions()) records_menus += a->text().contains("Flight", Qt::CaseInsensitive);
    EXPECT_EQ(records_menus, 1);
    // Nothing of the planning controls lies over another.
    std::vector<QWidget*> controls = {form->CLeft, form->CRight, form->CUp, form->CDown, form->CZoomPlus,
                                      form->CZoomMinus, form->FTask};
    for (size_t i = 1; i <= 5; ++i) controls.push_back(form->Shape1[i]), controls.push_back(form->Label1[i]);
    for (size_t a = 0; a < controls.size(); ++a)
        for (size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(controls[a]->isVisible() && controls[b]->isVisible() &&
                         controls[a]->geometry().intersects(controls[b]->geometry()))
                << a << " over " << b;

    form->CNew->trigger();
    const int side = form->P3D->width();
    QTest::mouseClick(form->P3D, Qt::LeftButton, {}, QPoint(side / 3, side / 3));
    QTest::mouseClick(form->P3D, Qt::RightButton, {}, QPoint(side / 2, side / 2));
    std::vector<QString> listing;
    for (int i = 0; i < form->List1->count(); ++i) listing.push_back(form->List1->item(i)->text());
    ASSERT_EQ(listing.size(), 3u);

    weather->trigger();
    expect({false, false, false, false, false, true, true}, "world");
    QTest::qWait(300);
    keep(form->grab().toImage(), "map_world_view.png");
    readouts_shown(false, "world");
    // The weather time has its toolbar: one day on.
    ASSERT_TRUE(form->Picture1[6]->isVisible());
    QTest::mouseClick(form->Picture1[6], Qt::LeftButton);
    EXPECT_TRUE(MeteoEnMarcha);
    EXPECT_TRUE(form->Picture1[8]->isVisible());
    weather->trigger();
    expect({true, true, true, true, true, true, false}, "map again");
    readouts_shown(true, "map again");

    // The waypoint list open on the map closes with the switch and stays closed on the way back.
    form->MWP_List->trigger();
    ASSERT_TRUE(form->List3->isVisible());
    fly_a_day();   // the replay needs a flight
    form->M3DView->trigger();
    ASSERT_TRUE(vista_3d());
    expect({false, true, false, true, false, false, false}, "3D");
    readouts_shown(false, "3D");
    EXPECT_FALSE(form->List3->isVisible());
    QTest::mouseMove(form->P3D, QPoint(side / 2, side / 3));
    EXPECT_FALSE(form->List3->isVisible() || form->LPosicion->isVisible());
    weather->trigger();
    EXPECT_FALSE(vista_mundo());
    form->M3DView->trigger();
    ASSERT_FALSE(vista_3d());
    readouts_shown(true, "map after 3D");
    EXPECT_FALSE(form->List3->isVisible());
    std::vector<QString> after;
    for (int i = 0; i < form->List1->count(); ++i) after.push_back(form->List1->item(i)->text());
    EXPECT_EQ(after, listing);
}

// The map's own order: "3D View" without a flight says so and stays on the map; with a flown day
// the 3D view hides the wind boxes with their arrows, and the map brings them back; the pointer
// readouts stand clear of the buttons; the main window, brought forward by the window manager as
// a click does, stays under the map that waits for the pilot; Esc closes the map.
TEST_F(ClubMap, TheMapKeepsItsControlsInOrderStaysOnTopAndClosesOnEsc) {
    vant::testing::InstalledRandom random;
    FVantMenu& m = open_club();
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    WeatherControls& w = *form->weather;
    const std::vector<QWidget*> buttons = {form->CThArea, form->CLeft,    form->CRight,   form->CUp,    form->CDown,
                                           form->CZoomPlus, form->CZoomMinus, form->TMViento, form->TRViento,
                                           w.HScroll1,    w.HScroll2};
    for (QWidget* readout : {form->LPosicion, form->LongLat})
        for (size_t b = 0; b < buttons.size(); ++b)
            EXPECT_FALSE(readout->geometry().intersects(buttons[b]->geometry())) << "readout over control " << b;

    ASSERT_LT(NumTraza, 2);
    messages.texts.clear();
    form->M3DView->trigger();
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_FALSE(vista_3d());
    EXPECT_EQ(form->M3DView->text(), "3D View");
    for (QWidget* c : {static_cast<QWidget*>(form->List1), static_cast<QWidget*>(form->CThArea), static_cast<QWidget*>(w.HScroll1)})
        EXPECT_TRUE(c->isVisible());
    form->close();
    QTest::qWait(10);

    // The pilot flies the day; the map then opens on it.
    const int16_t day = DiaCompeticion;
    if (DiaCompeticion == 0) DiaCompeticion = 1;
    fly_a_day();
    ASSERT_TRUE(Escribe_Traza_Dia());
    DiaCompeticion = day;
    NumTraza = 0;
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    ASSERT_GE(NumTraza, 2);
    form->M3DView->trigger();
    ASSERT_TRUE(vista_3d());
    for (QWidget* c : {static_cast<QWidget*>(form->TMViento), static_cast<QWidget*>(form->TRViento),
                       static_cast<QWidget*>(form->weather->HScroll1), static_cast<QWidget*>(form->weather->HScroll2)})
        EXPECT_FALSE(c->isVisible());
    form->M3DView->trigger();
    ASSERT_FALSE(vista_3d());
    EXPECT_TRUE(form->weather->HScroll1->isVisible() && form->weather->HScroll2->isVisible());

    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const uint64_t map_id = form->winId(), menu_id = m.winId();
    const auto above = [&] {
        const std::vector<uint64_t> order = window_stacking_order();
        const auto map_at = std::find(order.begin(), order.end(), map_id);
        const auto menu_at = std::find(order.begin(), order.end(), menu_id);
        return map_at != order.end() && menu_at != order.end() && map_at > menu_at;
    };
    ASSERT_TRUE(QTest::qWaitFor(above, 5000)) << "the map opens above the main window";
    activate_by_window_manager(menu_id);
    // The window manager works on its own time: the order is read again until it settles.
    for (int i = 0; i < 20; ++i) QTest::qWait(25);
    EXPECT_TRUE(above()) << "the main window came over the map";

    QPointer<FMapa> open(form);
    QTest::keyClick(form->P3D, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 5000)) << "Esc left the map open";
    EXPECT_TRUE(m.isEnabled());
}

// A quick flight (no task, the club's scenery) leaves its snapshot and its day track behind. The
// club's map afterwards draws the task it lists, as it did before: the quick flight's route of
// no points is not this task's.
TEST_F(ClubMap, AfterAQuickFlightTheMapDrawsTheTaskItLists) {
    vant::testing::InstalledRandom random;   // the quick flight draws its glider
    place_real_simulator();
    FVantMenu& m = open_club();
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    const DrawnTask before = drawn_task(*form);
    ASSERT_GT(before.points.size(), 2u);
    ASSERT_GT(before.line_vertices, 0);
    ASSERT_TRUE(before.heading.startsWith("Day 1")) << before.heading.toStdString();
    form->close();
    QTest::qWait(10);

    QTest::mouseClick(m.LBack, Qt::LeftButton);
    QLabel* quick = entry_of(m.CMenu, "Quick Flight");
    ASSERT_TRUE(quick && quick->isVisible());
    QTest::mouseClick(quick, Qt::LeftButton);
    ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts[0]);
    wait_for_flight();
    ASSERT_TRUE(folder.exists("Results/Demo.dat")) << folder.read("flight.out");
    ASSERT_TRUE(folder.exists("Results/VantiaClub.1"));

    form = back_to_the_club_map(m);
    ASSERT_TRUE(form && form->loaded());
    const DrawnTask after = drawn_task(*form);
    EXPECT_EQ(after.heading, before.heading);
    EXPECT_EQ(after.points, before.points);
    EXPECT_EQ(after.line_vertices, before.line_vertices);
    keep(form->grab().toImage(), "map_after_quick_flight.png");
}

// A flight of the club's task leaves its track for the barograph; "New" deletes that track, and
// the barograph is no longer offered: it would plot nothing.
TEST_F(ClubMap, NewTakesTheBarographWithTheTrack) {
    vant::testing::InstalledRandom random;   // "New" draws a wind
    place_real_simulator();
    FVantMenu& m = open_club();
    prepare_flight(m);
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts[0]);
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts[0]);
    wait_for_flight();
    ASSERT_TRUE(folder.exists("Results/VantiaClub.1")) << folder.read("flight.out");

    ASSERT_TRUE(club_entry(m, "Map")->isVisible());
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    ASSERT_TRUE(form->CBarograph->isEnabled()) << "the flown day has its barograph";
    messages.answer = MessageAnswer::Yes;
    form->CNew->trigger();
    ASSERT_TRUE(DibujandoTarea);
    EXPECT_FALSE(folder.exists("Results/VantiaClub.1"));
    EXPECT_FALSE(form->CBarograph->isEnabled());
    form->CBarograph->trigger();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle().startsWith("Barograph")) << w->windowTitle().toStdString();
}

// The club's day flown, then the competition's first day in the same run: the club's map saves
// the club day's track as a flight record whose header names the club's glider that flew it (its
// type, registration, class, roster entry and list), not the competition's; the pilot is told
// where the file went.
TEST_F(ClubMap, AFlightRecordNamesTheGliderThatFlewItsTrack) {
    vant::testing::InstalledRandom random;
    place_real_simulator();
    FVantMenu& m = open_club();
    // The club's second glider: the competition's entries begin with another.
    fly_with_glider(m, club_entry(m, "Fly"), 2);
    ASSERT_GT(MiPiloto, 1);
    // What the club flies with, from the menu's own roster and types.
    const Glider club_glider = Gliders[MiPiloto];
    const int16_t flown_entry = MiPiloto;
    const std::string club_list = ListaPilotos;
    const std::string club_class = GliderTypes[club_glider.Tipo].Clase;
    ASSERT_FALSE(club_class.empty());
    ASSERT_NO_FATAL_FAILURE(go_and_fly(m));
    ASSERT_TRUE(folder.exists("Results/VantiaClub.1")) << folder.read("flight.out");

    QLabel* competitions = entry_of(m.CMenu, "Competitions");
    for (int i = 0; i < 3 && !competitions->isVisible(); ++i) QTest::mouseClick(m.LBack, Qt::LeftButton);
    ASSERT_TRUE(competitions->isVisible());
    QTest::mouseClick(competitions, Qt::LeftButton);
    const QList<QListWidgetItem*> cup = m.FCompetitions->findItems("VantiaCup", Qt::MatchExactly);
    ASSERT_EQ(cup.size(), 1);
    m.FCompetitions->setCurrentItem(cup[0]);
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    fly_with_first_glider(m, entry_of(m.CLCompetition, "Fly"));
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    ASSERT_NE(ListaPilotos, club_list) << "the competition flies from a list of its own";
    ASSERT_NO_FATAL_FAILURE(go_and_fly(m));
    ASSERT_TRUE(folder.exists("Results/VantiaCup.1")) << folder.read("flight.out");

    FMapa* form = back_to_the_club_map(m);
    ASSERT_TRUE(form && form->loaded());
    ASSERT_GE(NumTraza, 2) << "the club day's track is shown";

    messages.texts.clear();
    save_flight_record(*form, "clubday");
    const std::string path = (folder.root() / "Results" / "clubday.igc").string();
    ASSERT_TRUE(folder.exists("Results/clubday.igc"));
    EXPECT_EQ(messages.texts.empty() ? std::string() : messages.texts.back(), "The flight record was written: " + path);
    const std::string record = folder.read("Results/clubday.igc");
    for (const std::string& header :
         {"HFGTYGLIDERTYPE: " + club_glider.Planeador, "HFGIDGLIDERID: " + club_glider.Matricula,
          "HFCCLCOMPETITIONCLASS: " + club_class, "LXXXPLAYER:" + Formatea_Numero(static_cast<double>(flown_entry), "000"),
          "LXXXPILOTS:" + club_list})
        EXPECT_NE(record.find("\r\n" + header + "\r\n"), std::string::npos) << header << " in\n" << record.substr(0, 400);
}

// A record's position texts (DDMMmmmN, DDDMMmmmE) in minutes of arc, north and west positive.
double record_minutes(const std::string& text) {
    const size_t degree_digits = text.size() == 8 ? 2 : 3;
    const double minutes = std::stod(text.substr(0, degree_digits)) * 60 + std::stod(text.substr(degree_digits, 5)) / 1000;
    return text.back() == 'S' || text.back() == 'E' ? -minutes : minutes;
}

// What an outside reader of the format made of a record: its route points and its first track's
// points, each with latitude and longitude in degrees (north and east positive) and its time.
struct OutsidePoint {
    double lat = 0, lon = 0;
    std::string time, name;
};
struct OutsideReading {
    bool ran = false;
    std::string error;
    std::vector<OutsidePoint> route, track;
};
OutsideReading read_with_gpsbabel(const std::string& record_path, const std::string& gpx_path) {
    OutsideReading r;
    QProcess babel;
    babel.start("gpsbabel", {"-i", "igc", "-f", QString::fromStdString(record_path), "-o", "gpx", "-F",
                             QString::fromStdString(gpx_path)});
    if (!babel.waitForFinished(60000) || babel.exitStatus() != QProcess::NormalExit || babel.exitCode() != 0) {
        r.error = babel.errorString().toStdString() + " " + babel.readAllStandardError().toStdString();
        return r;
    }
    r.ran = true;
    QFile file(QString::fromStdString(gpx_path));
    if (!file.open(QIODevice::ReadOnly)) return r;
    QXmlStreamReader xml(&file);
    int tracks = 0;
    std::vector<OutsidePoint>* into = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"trk") ++tracks;
        if (xml.name() == u"rtept" || (xml.name() == u"trkpt" && tracks == 1)) {
            into = xml.name() == u"rtept" ? &r.route : &r.track;
            into->push_back({xml.attributes().value("lat").toDouble(), xml.attributes().value("lon").toDouble(), "", ""});
        } else if (xml.name() == u"trkpt" || xml.name() == u"rte") {
            into = nullptr;
        } else if (into && xml.name() == u"time") {
            into->back().time = xml.readElementText().toStdString();
        } else if (into && xml.name() == u"cmt") {
            into->back().name = xml.readElementText().toStdString();
        }
    }
    return r;
}

// The competition's first day on its sixth entry (Racer15, 15 m Class), then a club flight on the
// club's second (Club15, Standard Class), then the competition again: its page and its roster
// show the sixth entry, "Fly" flies it without asking, and both days' results keep the pilot in
// one class. The club asked for its own glider: the competition's entry is not the club's.
TEST_F(ClubMap, AClubFlightLeavesTheCompetitionEntryAlone) {
    vant::testing::InstalledRandom random;
    place_real_simulator();
    FVantMenu& m = log_in();
    ASSERT_NO_FATAL_FAILURE(open_from_main_menu(m, "Competitions", "VantiaCup"));
    QLabel* contest_fly = entry_of(m.CLCompetition, "Fly");
    fly_with_glider(m, contest_fly, 6);
    ASSERT_EQ(MiPiloto, 6);
    ASSERT_EQ(Gliders[6].Planeador, "Racer15");
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    ASSERT_NO_FATAL_FAILURE(go_and_fly(m));
    ASSERT_TRUE(folder.exists("Results/VantiaCup.dat")) << folder.read("flight.out");

    ASSERT_NO_FATAL_FAILURE(open_from_main_menu(m, "Clubs", "VantiaClub"));
    messages.texts.clear();
    fly_with_glider(m, club_entry(m, "Fly"), 2);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"You must select a plane first"});
    ASSERT_EQ(MiPiloto, 2);
    ASSERT_EQ(Gliders[2].Planeador, "Club15");
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    ASSERT_NO_FATAL_FAILURE(go_and_fly(m));
    ASSERT_TRUE(folder.exists("Results/VantiaClub.1")) << folder.read("flight.out");

    ASSERT_NO_FATAL_FAILURE(open_from_main_menu(m, "Competitions", "VantiaCup"));
    EXPECT_EQ(m.Label1->text().toStdString(), "VantiaCup    Day 2 (2)");
    QTest::mouseClick(entry_of(m.CLCompetition, "Pilots"), Qt::LeftButton);
    ASSERT_TRUE(m.List1->isVisible());
    ASSERT_NE(m.List1->currentItem(), nullptr);
    EXPECT_EQ(m.List1->currentItem()->data(Qt::UserRole).toInt(), 6);
    EXPECT_TRUE(m.List1->currentItem()->text().contains("Demo")) << m.List1->currentItem()->text().toStdString();
    for (int row = 0; row < m.List1->count(); ++row)
        if (m.List1->item(row)->data(Qt::UserRole).toInt() == 2) {
            EXPECT_FALSE(m.List1->item(row)->text().contains("Demo")) << "line 2 has its own pilot back";
        }
    messages.texts.clear();
    QTest::mouseClick(contest_fly, Qt::LeftButton);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
    EXPECT_FALSE(m.List1->isVisible()) << "Fly asked for a glider";
    ASSERT_TRUE(m.LGo->isVisible());
    ASSERT_NO_FATAL_FAILURE(go_and_fly(m));
    const std::string order = folder.read("Flight.txt");
    std::vector<std::string> lines;
    for (size_t at = 0; at < order.size();) {
        const size_t end = order.find("\r\n", at);
        lines.push_back(order.substr(at, end - at));
        at = end == std::string::npos ? order.size() : end + 2;
    }
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[4], "6") << "the order's own entry";

    // Both days' records of the pilot: one glider, one class.
    const std::string results = folder.read("Results/VantiaCup.dat");
    ASSERT_EQ(results.size() % kResultRecordBytes, 0u);
    std::vector<std::pair<std::string, std::string>> flown;   // glider, class
    std::string records;                                       // every record, for a failure
    for (size_t at = kResultRecordBytes; at < results.size(); at += kResultRecordBytes) {
        BinaryReader in(std::string_view(results).substr(at, kResultRecordBytes));
        Tipo_Resultado r;
        in.get(r);
        ASSERT_TRUE(in.ok());
        // Fixed-width fields, padded with blanks.
        const auto text = [](const std::string& t) {
            const std::string value = t.substr(0, t.find('\0'));
            return value.substr(0, value.find_last_not_of(' ') + 1);
        };
        records += "\n" + std::to_string(r.Slot) + " [" + text(r.Piloto.text) + "] " + text(r.Planeador.text) + " " +
                   text(r.Clase.text);
        if (text(r.Piloto.text) == "Demo") flown.emplace_back(text(r.Planeador.text), text(r.Clase.text));
    }
    BinaryReader header_in(std::string_view(results).substr(0, kResultRecordBytes));
    Tipo_Resultado header;
    header_in.get(header);
    EXPECT_EQ(header.Dia, 2);
    EXPECT_EQ(header.PilotoPropio, 6);
    const std::pair<std::string, std::string> racer{"Racer15", "15 m Class"};
    EXPECT_EQ(flown, (std::vector{racer, racer})) << records;
}

// The line of a record that begins with key, without its line end; "" when it has none.
std::string record_line(const std::string& record, const std::string& key) {
    const size_t at = record.find("\r\n" + key);
    if (at == std::string::npos) return {};
    return record.substr(at + 2, record.find("\r\n", at + 2) - at - 2);
}

// The first evening the competition's first day is flown on its sixth entry (Racer15, 15 m Class)
// and the club's day on roster line 2 (Club15), and the competition's day is saved from its map.
// The menu quits; the next evening the pilot picks line 7 for the club and changes his contest
// entry to 2, flies neither, and saves both days from their maps: each record names the glider
// that flew its day (type, ID, class, roster entry), the competition's from its results, the
// club's from the order it flew, never tonight's choice. The format's own reader opens them.
TEST_F(ClubMap, AFlightRecordOfAnEarlierRunNamesTheGliderThatFlewIt) {
    vant::testing::InstalledRandom random;
    place_real_simulator();
    FVantMenu& first_evening = log_in();
    ASSERT_NO_FATAL_FAILURE(open_from_main_menu(first_evening, "Competitions", "VantiaCup"));
    fly_with_glider(first_evening, entry_of(first_evening.CLCompetition, "Fly"), 6);
    ASSERT_EQ(MiPiloto, 6);
    ASSERT_TRUE(first_evening.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    ASSERT_NO_FATAL_FAILURE(go_and_fly(first_evening));
    ASSERT_TRUE(folder.exists("Results/VantiaCup.1")) << folder.read("flight.out");
    ASSERT_NO_FATAL_FAILURE(open_from_main_menu(first_evening, "Clubs", "VantiaClub"));
    fly_with_glider(first_evening, club_entry(first_evening, "Fly"), 2);
    ASSERT_EQ(MiPiloto, 2);
    const Glider club_glider = Gliders[2];
    ASSERT_EQ(club_glider.Planeador, "Club15");
    ASSERT_TRUE(first_evening.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    ASSERT_NO_FATAL_FAILURE(go_and_fly(first_evening));
    ASSERT_TRUE(folder.exists("Results/VantiaClub.1")) << folder.read("flight.out");

    // "Map" on the competition's page, its first day picked, "Save as IGC": the record written.
    const auto saved = [this](FMapa* form, const QString& name) {
        if (!form) return std::string();
        EXPECT_EQ(DiaMapa, 1);
        EXPECT_GE(NumTraza, 2) << "the first day's track is shown";
        save_flight_record(*form, name);
        form->close();
        QApplication::processEvents();
        return folder.exists("Results/" + name.toStdString() + ".igc") ? folder.read("Results/" + name.toStdString() + ".igc")
                                                                       : std::string();
    };
    const auto save_day_one = [this, &saved](FVantMenu& m, const QString& name) {
        open_from_main_menu(m, "Competitions", "VantiaCup");
        QTest::mouseClick(entry_of(m.CLCompetition, "Map"), Qt::LeftButton);
        FMapa* form = opened_map();
        if (form) {
            form->List2->setCurrentRow(0);
            QApplication::processEvents();
        }
        return saved(form, name);
    };
    const std::string same_evening = save_day_one(first_evening, "sameevening");
    ASSERT_FALSE(same_evening.empty()) << (messages.texts.empty() ? "" : messages.texts.back());

    // The menu quits; the next evening it starts on the same folder, and the pilot logs in again.
    delete entry_form;
    delete vant_menu;
    QApplication::processEvents();
    reset_menu_globals();
    reset_records_globals();
    FVantMenu& next_evening = log_in();
    // Tonight's choices, not flown: line 7 in the club, entry 2 in the competition.
    ASSERT_NO_FATAL_FAILURE(open_from_main_menu(next_evening, "Clubs", "VantiaClub"));
    QTest::mouseClick(club_entry(next_evening, "Pilots"), Qt::LeftButton);
    ASSERT_TRUE(next_evening.List1->isVisible());
    pick_glider(next_evening, 7);
    ASSERT_EQ(MiPiloto, 7);
    ASSERT_NE(Gliders[7].Planeador, club_glider.Planeador);
    const std::string club_next = saved(back_to_the_club_map(next_evening), "clubnext");
    ASSERT_NO_FATAL_FAILURE(open_from_main_menu(next_evening, "Competitions", "VantiaCup"));
    QTest::mouseClick(entry_of(next_evening.CLCompetition, "Pilots"), Qt::LeftButton);
    ASSERT_TRUE(next_evening.List1->isVisible());
    messages.answer = MessageAnswer::Ok;   // "Do you want to change your contest entry?"
    pick_glider(next_evening, 2);
    ASSERT_EQ(MiPiloto, 2);
    ASSERT_NE(Gliders[2].Planeador, "Racer15");
    const std::string later = save_day_one(next_evening, "nextevening");
    ASSERT_FALSE(later.empty()) << (messages.texts.empty() ? "" : messages.texts.back());
    ASSERT_FALSE(club_next.empty()) << (messages.texts.empty() ? "" : messages.texts.back());

    EXPECT_EQ(record_line(same_evening, "HFGTYGLIDERTYPE:"), "HFGTYGLIDERTYPE: Racer15");
    EXPECT_EQ(record_line(same_evening, "HFCCLCOMPETITIONCLASS:"), "HFCCLCOMPETITIONCLASS: 15 m Class");
    EXPECT_EQ(record_line(same_evening, "LXXXPLAYER:"), "LXXXPLAYER:006");
    for (const char* key : {"HFGTYGLIDERTYPE:", "HFGIDGLIDERID:", "HFCCLCOMPETITIONCLASS:", "LXXXPLAYER:", "LXXXPILOTS:"}) {
        EXPECT_EQ(record_line(later, key), record_line(same_evening, key)) << key;
        EXPECT_FALSE(record_line(same_evening, key).empty()) << key;
    }
    EXPECT_NE(record_line(same_evening, "HFGIDGLIDERID:"), "HFGIDGLIDERID: ");
    EXPECT_NE(record_line(same_evening, "HFGIDGLIDERID:"), "HFGIDGLIDERID: NKN");
    EXPECT_EQ(record_line(club_next, "HFGTYGLIDERTYPE:"), "HFGTYGLIDERTYPE: Club15");
    EXPECT_EQ(record_line(club_next, "HFGIDGLIDERID:"), "HFGIDGLIDERID: " + club_glider.Matricula);
    EXPECT_EQ(record_line(club_next, "HFCCLCOMPETITIONCLASS:"), "HFCCLCOMPETITIONCLASS: Standard Class");
    EXPECT_EQ(record_line(club_next, "LXXXPLAYER:"), "LXXXPLAYER:002");
    for (const char* name : {"sameevening", "nextevening", "clubnext"}) {
        const OutsideReading read = read_with_gpsbabel((folder.root() / "Results" / (std::string(name) + ".igc")).string(),
                                                       (folder.root() / (std::string(name) + ".gpx")).string());
        ASSERT_TRUE(read.ran) << name << ": " << read.error;
        EXPECT_GE(read.track.size(), 2u) << name;
    }
}

// The club day flown and saved as a flight record, then read back on the map: the same task, its
// points to the record's precision, the same lines in the listing (the landing named by where it
// is and by the leg to it) and the same distance; the track's fixes within a metre. The record's
// "Landing" names the landing with the scenery's north-south scale, the listing without it. The
// format's own reader takes the record whole: every fix with its time and position, the task's
// points, the task declaration in its published layout. The NMEA stream names a point of the
// track as the record does.
TEST_F(ClubMap, AFlightRecordReadBackIsTheTaskItWasWrittenFrom) {
    vant::testing::InstalledRandom random;
    place_real_simulator();
    FVantMenu& m = open_club();
    prepare_flight(m);
    ASSERT_NO_FATAL_FAILURE(go_and_fly(m));
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    ASSERT_GE(NumTraza, 2) << "the day's track is shown";

    // The task as the map lists it from the club's task file: each point line's number, name,
    // coordinates and leg; the day line's distance.
    struct Line { QString start, lon, lat; double km = 0; };
    const auto point_lines = [&form] {
        std::vector<Line> lines;
        const QRegularExpression shape(R"(^(\d+\) \S+(?: \S+)?) +([EW]\d+\*\d\d\.\d\d') ([NS]\d+\*\d\d\.\d\d') +(\d+\.\d) ?km)");
        for (int i = 0; i < form->List1->count(); ++i) {
            const QRegularExpressionMatch f = shape.match(form->List1->item(i)->text());
            if (f.hasMatch()) lines.push_back({f.captured(1), f.captured(2), f.captured(3), f.captured(4).toDouble()});
        }
        return lines;
    };
    const std::vector<Line> listed = point_lines();
    ASSERT_GE(listed.size(), 2u);
    ASSERT_TRUE(listed.back().start.endsWith("Landing area"));
    const QRegularExpressionMatch day = QRegularExpression(R"(\( *(\d+\.\d) km)").match(form->List1->item(0)->text());
    ASSERT_TRUE(day.hasMatch()) << form->List1->item(0)->text().toStdString();
    const int16_t points = NumPuntosRuta;
    std::vector<Tipo_Punto> route;
    for (int32_t i = 0; i <= points + 1; ++i) route.push_back(Ruta[i]);
    const std::vector<Tipo_Traza> track(Traza.begin(), Traza.begin() + NumTraza);
    ASSERT_GT(EscalaZ, 1.01f) << "the starter scenery stretches its latitudes";

    save_flight_record(*form, "roundtrip");
    const std::string record = folder.read("Results/roundtrip.igc");
    ASSERT_FALSE(record.empty());
    std::vector<std::string> lines;
    for (size_t at = 0, end = 0; at < record.size(); at = end + 2) {
        end = record.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(record.substr(at, end - at));
    }
    std::vector<std::string> c_records, b_records;
    for (const std::string& line : lines) {
        if (line.starts_with("C")) c_records.push_back(line);
        if (line.starts_with("B")) b_records.push_back(line);
    }
    ASSERT_EQ(b_records.size(), track.size());
    ASSERT_EQ(c_records.size(), static_cast<size_t>(points) + 3);
    EXPECT_EQ(lines.back()[0], 'B') << "no G record";
    // The declaration: its date and time, the flight date, the day as the task number, the
    // turnpoints between the start (WP-1) and the finish (WP-n).
    const QRegularExpressionMatch declaration =
        QRegularExpression(R"(^C(\d\d)(\d\d)(\d\d)([01]\d|2[0-3])([0-5]\d)([0-5]\d)(\d{6})(\d{4})(\d\d)$)")
            .match(QString::fromStdString(c_records[0]));
    ASSERT_TRUE(declaration.hasMatch()) << c_records[0];
    EXPECT_EQ(declaration.captured(7).toStdString(), format_date(track[0].time, "ddmmyy"));
    EXPECT_EQ(declaration.captured(8).toInt(), DiaMapa);
    EXPECT_EQ(declaration.captured(9).toInt(), points - 2);
    EXPECT_NE(record.find("\r\nHFDTE" + format_date(track[0].time, "ddmmyy") + "\r\n"), std::string::npos);

    // The landing's latitude in the record, taken back to minutes from the origin, is the
    // listing's stretched by the scale (the listing names hundredths); its longitude is the
    // listing's.
    const std::string c_landing = c_records.back().substr(1, 17);
    ASSERT_EQ(c_records.back().substr(18), "Landing");
    const auto listed_minutes = [](const QString& text) {
        return (text.mid(1, text.indexOf('*') - 1).toDouble() * 60 + text.mid(text.indexOf('*') + 1, 5).toDouble()) *
               (text[0] == 'S' || text[0] == 'E' ? -1 : 1);
    };
    const double origin_minutes = double{Lat0} * 60;
    EXPECT_NEAR((record_minutes(c_landing.substr(0, 8)) - origin_minutes) * EscalaZ,
                listed_minutes(listed.back().lat) - origin_minutes, 0.006)
        << c_landing << " " << listed.back().lat.toStdString();
    EXPECT_NEAR(record_minutes(c_landing.substr(8, 9)), listed_minutes(listed.back().lon), 0.006) << c_landing;

    // The NMEA sentence of a point of the track names it as the record's fix does, to the
    // record's thousandth of a minute.
    Gliders.redim_preserve(std::max<int32_t>(Gliders.upper(), 1));
    const Vector3 kept = Gliders[1].Posicion;
    const OneBasedTable<int16_t> sentences = NMEASentenceOn;
    NMEASentenceOn.redim(6);
    for (int k = 1; k <= 6; ++k) NMEASentenceOn[k] = k == 1 ? 1 : 0;
    for (size_t k : {size_t{0}, track.size() / 2, track.size() - 1}) {
        Gliders[1].Posicion = {track[k].x, track[k].y, track[k].z};
        const std::vector<std::string> nmea = nmea_sentences();
        ASSERT_EQ(nmea.size(), 1u);
        const QStringList gga = QString::fromStdString(nmea[0]).split(',');
        ASSERT_GE(gga.size(), 6) << nmea[0];
        const double nmea_lat = (gga[2].left(2).toDouble() * 60 + gga[2].mid(2).toDouble()) * (gga[3] == "S" ? -1 : 1);
        const double nmea_lon = (gga[4].left(3).toDouble() * 60 + gga[4].mid(3).toDouble()) * (gga[5] == "E" ? -1 : 1);
        EXPECT_NEAR(record_minutes(b_records[k].substr(7, 8)), nmea_lat, 0.001) << b_records[k] << " " << nmea[0];
        EXPECT_NEAR(record_minutes(b_records[k].substr(15, 9)), nmea_lon, 0.001) << b_records[k] << " " << nmea[0];
    }
    NMEASentenceOn = sentences;
    Gliders[1].Posicion = kept;

    // The format's own reader: every fix at its time and position, the task's points in order.
    const OutsideReading outside =
        read_with_gpsbabel((folder.root() / "Results" / "roundtrip.igc").string(), (folder.root() / "roundtrip.gpx").string());
    ASSERT_TRUE(outside.ran) << outside.error;
    ASSERT_EQ(outside.track.size(), b_records.size());
    for (size_t k = 0; k < b_records.size(); ++k) {
        const std::string& b = b_records[k];
        const OutsidePoint& p = outside.track[k];
        EXPECT_NEAR(p.lat * 60, record_minutes(b.substr(7, 8)), 1e-6) << b;
        EXPECT_NEAR(-p.lon * 60, record_minutes(b.substr(15, 9)), 1e-6) << b;
        ASSERT_GE(p.time.size(), 19u) << b;
        EXPECT_EQ(p.time.substr(11, 8), b.substr(1, 2) + ":" + b.substr(3, 2) + ":" + b.substr(5, 2)) << b;
    }
    ASSERT_EQ(outside.route.size(), c_records.size() - 1);
    for (size_t i = 0; i < outside.route.size(); ++i) {
        const std::string& c = c_records[i + 1];
        EXPECT_NEAR(outside.route[i].lat * 60, record_minutes(c.substr(1, 8)), 1e-6) << c;
        EXPECT_NEAR(-outside.route[i].lon * 60, record_minutes(c.substr(9, 9)), 1e-6) << c;
        EXPECT_EQ(outside.route[i].name, c.substr(18));
    }

    form->MReadIGC->trigger();
    const QList<QListWidgetItem*> file = form->File1->findItems("roundtrip.igc", Qt::MatchExactly);
    ASSERT_EQ(file.size(), 1);
    QTest::mouseClick(form->File1->viewport(), Qt::LeftButton, {}, form->File1->visualItemRect(file[0]).center());
    ASSERT_FALSE(form->File1->isVisible()) << "the record was read";
    ASSERT_EQ(NumPuntosRuta, points);
    // Half a thousandth of a minute: 0.95 m north-south, 0.73 m east-west here; a Single of 60 km
    // adds little.
    for (int32_t i = 0; i <= points + 1; ++i) {
        EXPECT_NEAR(Ruta[i].x, route[static_cast<size_t>(i)].x, 1.0) << "point " << i;
        EXPECT_NEAR(Ruta[i].z, route[static_cast<size_t>(i)].z, 1.0) << "point " << i;
    }
    ASSERT_EQ(NumTraza, static_cast<int32_t>(track.size()));
    for (int32_t k = 1; k <= NumTraza; ++k) {
        EXPECT_NEAR(Traza[k].x, track[static_cast<size_t>(k - 1)].x, 1.0) << "fix " << k;
        EXPECT_NEAR(Traza[k].z, track[static_cast<size_t>(k - 1)].z, 1.0) << "fix " << k;
    }
    const std::vector<Line> read = point_lines();
    ASSERT_EQ(read.size(), listed.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].start.toStdString(), listed[i].start.toStdString());
        // The same hundredth of a minute, or the next where the point lies on a rounding edge.
        EXPECT_NEAR(listed_minutes(read[i].lon), listed_minutes(listed[i].lon), 0.0101) << listed[i].start.toStdString();
        EXPECT_NEAR(listed_minutes(read[i].lat), listed_minutes(listed[i].lat), 0.0101) << listed[i].start.toStdString();
        EXPECT_NEAR(read[i].km, listed[i].km, 0.051) << listed[i].start.toStdString();
    }
    const QRegularExpressionMatch total =
        QRegularExpression(R"(^ +(\d+\.\d)km)").match(form->List1->item(form->List1->count() - 1)->text());
    ASSERT_TRUE(total.hasMatch());
    EXPECT_NEAR(total.captured(1).toDouble(), day.captured(1).toDouble(), 0.051);
    keep(form->grab().toImage(), "map_flight_record_read_back.png");
}

// A record made by hand in the program's older layout (a bare A and G, the own fields in H
// records, the first C record in the older task layout), its positions as that layout's writer
// names world points: with the scenery's north-south scale. Read on the starter scenery's map, its
// fixes and task points come back within a metre of those points, and its day, player, pilot list
// and wind are taken.
TEST_F(ClubMap, ARecordInTheOlderLayoutReadsBackWhereItsWriterPutItsPoints) {
    FVantMenu& m = open_club();
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    ASSERT_NEAR(EscalaZ, 1.0245, 0.001) << "the starter scenery's scale";
    ASSERT_NE(MarcaProyeccion, 12345);

    // World point to texts: lat = z / 1852.28 / 60 / EscalaZ + Lat0, lon (west positive) =
    // Lon0 - x / 1852.28 / EscalaX / 60, in degrees and thousandths of a minute.
    const auto texts = [](double x, double z) {
        const double lat = z / 1852.28 / 60 / EscalaZ + Lat0;
        double lon_w = Lon0 - x / 1852.28 / EscalaX / 60;
        if (lon_w < 0) lon_w += 360;
        const bool east = lon_w > 180;
        const long lat_th = std::lround(std::fabs(lat) * 60000), lon_th = std::lround((east ? 360 - lon_w : lon_w) * 60000);
        char text[64];
        std::snprintf(text, sizeof text, "%02ld%05ld%c%03ld%05ld%c", lat_th / 60000, lat_th % 60000, lat < 0 ? 'S' : 'N',
                      lon_th / 60000, lon_th % 60000, east ? 'E' : 'W');
        return std::string(text);
    };
    struct Point { float x, z; };
    const Point task[] = {{12000, 12000}, {12500, 13000}, {50000, 16000}, {30000, 52000}, {13000, 12500}, {12000, 12000}};
    const Point fixes[] = {{12100, 12200}, {25000, 14000}, {49800, 16100}, {40000, 40000}, {30100, 51900},
                           {60000, 63000}, {3000, 2000},  {12050, 12010}};
    std::string record = "A\r\nHFDTE250626\r\nHFPLTPILOT: Demo\r\nHDAYVANT:002\r\nHIPLAYER:004\r\nHSCENERY:" +
                         NombreEscenario + "\r\nHPILOTS:VantiaClub.txt\r\nHXWIND:-02.4\r\nHZWIND:001.4\r\n" +
                         "C250626120000020600000000\r\n";
    const char* names[] = {"Takeoff", "WP-1", "WP-2", "WP-3", "WP-4", "Landing"};
    for (size_t i = 0; i < std::size(task); ++i) record += "C" + texts(task[i].x, task[i].z) + names[i] + "\r\n";
    for (size_t k = 0; k < std::size(fixes); ++k) {
        char time[32];
        std::snprintf(time, sizeof time, "12%02zu00", k);
        record += std::string("B") + time + texts(fixes[k].x, fixes[k].z) + "A0080000800\r\n";
    }
    record += "G\r\n";
    folder.write("Results/older.igc", record);

    form->MReadIGC->trigger();
    const QList<QListWidgetItem*> file = form->File1->findItems("older.igc", Qt::MatchExactly);
    ASSERT_EQ(file.size(), 1);
    messages.texts.clear();
    QTest::mouseClick(form->File1->viewport(), Qt::LeftButton, {}, form->File1->visualItemRect(file[0]).center());
    ASSERT_FALSE(form->File1->isVisible()) << "the record was read";
    EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
    ASSERT_EQ(NumTraza, static_cast<int32_t>(std::size(fixes)));
    for (int32_t k = 1; k <= NumTraza; ++k) {
        EXPECT_NEAR(Traza[k].x, fixes[k - 1].x, 1.0) << "fix " << k;
        EXPECT_NEAR(Traza[k].z, fixes[k - 1].z, 1.0) << "fix " << k;
        EXPECT_EQ(Traza[k].y, 800) << "fix " << k;
    }
    ASSERT_EQ(NumPuntosRuta, 4);
    for (int32_t i = 0; i <= 5; ++i) {
        EXPECT_NEAR(Ruta[i].x, task[i].x, 1.0) << "point " << i;
        EXPECT_NEAR(Ruta[i].z, task[i].z, 1.0) << "point " << i;
    }
    EXPECT_EQ(DiaIGC, 2);
    EXPECT_EQ(JugadorIGC, 4);
    EXPECT_EQ(PilotosIGC, "VantiaClub.txt");
    EXPECT_FLOAT_EQ(VientoXIGC, -2.4f);
    EXPECT_FLOAT_EQ(VientoZIGC, 1.4f);
}

// A club task file that is refused leaves the task page with an empty plan: "Go" says why and
// starts no flight, and the interrupted flight it would have replaced stays.
TEST_F(ClubMap, GoSaysWhyWhenTheTaskFileWasRefused) {
    std::string task = folder.read("Clubs/VantiaClub.tmp");
    const size_t wind = task.find("Wind ");
    ASSERT_NE(wind, std::string::npos);
    folder.write("Clubs/VantiaClub.tmp", task.substr(0, wind) + "Wind 1e39, 240\r\n");
    leave_interrupted_flight("Clubs", "VantiaClub", 9, 1);
    const std::filesystem::path stand_in = folder.root() / "VantNow";
    std::ofstream(stand_in) << "#!/bin/sh\necho started >> started.txt\n";
    std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);
    FVantMenu& m = open_club();
    prepare_flight(m);
    ASSERT_TRUE(m.LGo->isVisible());
    messages.texts.clear();
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    // A stand-in started all the same has written its line once it has ended.
    wait_for_stand_in();
    EXPECT_FALSE(folder.exists("started.txt")) << "a flight started over an empty plan";
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("no task to fly"), std::string::npos) << messages.texts[0];
    EXPECT_NE(messages.texts[0].find("VantiaClub.tmp"), std::string::npos) << messages.texts[0];
    EXPECT_TRUE(folder.exists("Results/Demo.dat"));
}

// The barograph, opened from the map, closes on Esc as the map does, and leaves the map open.
TEST_F(ClubMap, TheBarographClosesOnEsc) {
    FVantMenu& m = open_club();
    QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
    FMapa* form = opened_map();
    ASSERT_TRUE(form && form->loaded());
    fly_a_day();
    form->CBarograph_Click();
    QPointer<FBarograph> barograph;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = dynamic_cast<FBarograph*>(w); b && b->isVisible()) barograph = b;
    ASSERT_NE(barograph, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(barograph));
    QTest::keyClick(barograph, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !barograph || !barograph->isVisible(); }, 5000)) << "Esc left it open";
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace vant::test

namespace vant::test {
namespace {

// The map's controls on its scenery view, as the pilot sees them: each inside the window and
// none over another. The day list and the waypoint list are among them once the list is shown.
void expect_controls_apart(FMapa& form, const char* when) {
    WeatherControls& w = *form.weather;
    std::vector<QWidget*> controls = {form.CLeft,    form.CRight,   form.CUp,      form.CDown,    form.CZoomPlus,
                                      form.CZoomMinus, form.CThArea, form.TMViento, form.TRViento, w.HScroll1,
                                      w.HScroll2,    form.LPosicion, form.LongLat, form.List2,    form.List3,
                                      form.FTask,    form.P3D,      form.List1};
    for (size_t i = 1; i <= 5; ++i) controls.push_back(form.Shape1[i]), controls.push_back(form.Label1[i]);
    const QRect window = form.rect();
    for (size_t a = 0; a < controls.size(); ++a) {
        if (!controls[a]->isVisible()) continue;
        EXPECT_TRUE(window.contains(controls[a]->geometry()))
            << when << ": control " << a << " reaches out of the window " << window.width() << "x" << window.height();
        for (size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(controls[b]->isVisible() && controls[a]->geometry().intersects(controls[b]->geometry()))
                << when << ": control " << a << " over " << b;
    }
}

// The waypoint list opens beside the day list, not over it, and every control keeps its own
// place: at the size the menu gives the map and at the menu's smallest size.
TEST_F(ClubMap, TheWaypointListAndTheDayListLieApartAtEverySize) {
    FVantMenu& m = open_club();
    for (const bool smallest : {false, true}) {
        const char* when = smallest ? "smallest" : "menu's size";
        if (smallest) {
            // The main window at its smallest, and the club opened again from the main menu.
            QTest::mouseClick(m.LBack, Qt::LeftButton);
            m.resize(m.minimumSize());
            for (size_t i = 1; i < m.CMenu.size(); ++i)
                if (m.CMenu[i]->text() == "Clubs") QTest::mouseClick(m.CMenu[i], Qt::LeftButton);
            QTest::mouseClick(m.FClubs->viewport(), Qt::LeftButton, {}, m.FClubs->visualItemRect(m.FClubs->item(0)).center());
            QTest::mouseClick(m.LGo, Qt::LeftButton);
        }
        ASSERT_TRUE(club_entry(m, "Map")->isVisible()) << when;
        QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
        FMapa* form = opened_map();
        ASSERT_TRUE(form && form->loaded());
        // Neither the map's own size nor a smaller one the window allows leaves a control out.
        form->resize(form->minimumSize());
        ASSERT_TRUE(form->List2->isVisible()) << when;
        expect_controls_apart(*form, when);
        form->MWP_List->trigger();
        ASSERT_TRUE(form->List2->isVisible() && form->List3->isVisible()) << when;
        const QRect days = form->List2->geometry(), waypoints = form->List3->geometry();
        EXPECT_FALSE(days.intersects(waypoints)) << when;
        EXPECT_TRUE(form->rect().contains(days) && form->rect().contains(waypoints)) << when;
        // Room for a few lines of waypoints at the least.
        EXPECT_GE(waypoints.height(), 4 * form->List3->fontMetrics().height()) << when;
        expect_controls_apart(*form, when);
        form->MWP_List->trigger();
        EXPECT_FALSE(form->List3->isVisible()) << when;
        EXPECT_TRUE(form->Shape1[1]->isVisible() && form->FTask->isVisible()) << when;
        QPointer<FMapa> open(form);
        form->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open; }, 5000));
    }
}

// Closing the map puts the pilot back on the club's page: one click on "Back" is the main menu,
// whichever way the map was closed.
TEST_F(ClubMap, OneClickOnBackAfterTheMapIsTheMainMenu) {
    FVantMenu& m = open_club();
    const auto main_menu_shown = [&] {
        for (size_t i = 1; i < m.CMenu.size(); ++i)
            if (m.CMenu[i]->text() == "Clubs") return m.CMenu[i]->isVisible();
        return false;
    };
    for (const bool by_escape : {true, false}) {
        QTest::mouseClick(club_entry(m, "Map"), Qt::LeftButton);
        FMapa* form = opened_map();
        ASSERT_TRUE(form && form->loaded());
        QPointer<FMapa> open(form);
        if (by_escape) QTest::keyClick(form->P3D, Qt::Key_Escape);
        else form->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open; }, 5000));
        ASSERT_TRUE(m.isEnabled());
        ASSERT_TRUE(club_entry(m, "Map")->isVisible());
        QTest::mouseClick(m.LBack, Qt::LeftButton);
        EXPECT_TRUE(main_menu_shown()) << (by_escape ? "Esc" : "closed");
        EXPECT_FALSE(club_entry(m, "Map")->isVisible());
        // Into the club again for the next way.
        for (size_t i = 1; i < m.CMenu.size(); ++i)
            if (m.CMenu[i]->text() == "Clubs") QTest::mouseClick(m.CMenu[i], Qt::LeftButton);
        QTest::mouseClick(m.FClubs->viewport(), Qt::LeftButton, {}, m.FClubs->visualItemRect(m.FClubs->item(0)).center());
        QTest::mouseClick(m.LGo, Qt::LeftButton);
        ASSERT_TRUE(club_entry(m, "Map")->isVisible());
    }
}


// The club map and competition day 1's map open on their task: every point of the task and its
// name lie inside the view with room to spare, as the labels are placed on the 2D map.
TEST_F(ClubMap, EachMapOpensFramedOnItsTask) {
    FVantMenu& m = log_in();
    for (const QString& branch : {QStringLiteral("Clubs"), QStringLiteral("Competitions")}) {
        SCOPED_TRACE(branch.toStdString());
        ASSERT_NO_FATAL_FAILURE(open_from_main_menu(m, branch, branch == "Clubs" ? "VantiaClub" : "VantiaCup"));
        QLabel* map_entry = entry_of(branch == "Clubs" ? m.CLClub : m.CLCompetition, "Map");
        ASSERT_NE(map_entry, nullptr);
        QTest::mouseClick(map_entry, Qt::LeftButton);
        FMapa* form = opened_map();
        ASSERT_NE(form, nullptr);
        ASSERT_GE(NumPuntosRuta, 2);
        ASSERT_NE(FuenteMapa, nullptr);
        const double w = AnchoVentana3D, h = AltoVentana3D;
        const double margin = 0.02 * std::min(w, h);
        int points = 0;
        for (int32_t i = 1; i <= NumPuntosRuta + 1 && i <= Ruta.upper(); ++i) {
            const Tipo_Punto& p = Ruta[i];
            if (i == NumPuntosRuta + 1 && p.x == 0 && p.z == 0) continue;
            const std::string name = NombresTarea.contains(i) ? NombresTarea[i] : std::string();
            const double left = w / 2 * (p.x - CentroVistaX) / (double{TamCeldaX} * CeldasVista) + w / 2;
            const double top = h / 2 - h / 2 * (p.z - CentroVistaZ) / (double{TamCeldaZ} * CeldasVista);
            // A point without a name still needs its own pixel.
            const QRectF box(left, top, std::max(1, FuenteMapa->text_width(name)), FuenteMapa->line_height());
            EXPECT_TRUE(QRectF(margin, margin, w - 2 * margin, h - 2 * margin).contains(box))
                << "point " << i << " \"" << name << "\" at " << box.x() << "," << box.y() << " " << box.width()
                << "x" << box.height() << " in a view of " << w << "x" << h << " (" << p.x << "," << p.z << " centre "
                << CentroVistaX << "," << CentroVistaZ << " half " << CeldasVista << " cells of " << TamCeldaX
                << " of " << Celdas_NX << "x" << Celdas_NZ << ", zoom " << ZoomMapa << ")";
            ++points;
        }
        EXPECT_GE(points, 3);
        keep(form->grab().toImage(), branch == "Clubs" ? "map_club_framed.png" : "map_day1_framed.png");
        form->close();
        QApplication::processEvents();
    }
}

// A flight the menu started with "\Results" a file where its folder should be: the simulator could
// not keep the flight's snapshot and track, and when the menu notices the flight's end it says so
// too, in a box and in its log, with the simulator's words and reasons.
TEST_F(ClubMap, AFlightWhoseResultCouldNotBeKeptIsSaidByTheMenu) {
    vant::testing::InstalledRandom random;
    place_real_simulator();
    FVantMenu& m = open_club();
    ASSERT_NO_FATAL_FAILURE(prepare_flight(m));
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    std::filesystem::remove_all(folder.root() / "Results");
    folder.write("Results", "a file where the folder should be\r\n");
    messages.texts.clear();
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts[0]);
    // The menu notices the end itself, as it does when no focus comes back to it.
    for (int i = 0; i < 18000 && SimEnMarcha; ++i) QTest::qWait(10);
    ASSERT_FALSE(SimEnMarcha) << folder.read("flight.out");
    const std::string said = "Demo.dat could not be written: Not a directory.";
    ASSERT_FALSE(messages.texts.empty()) << "no box\n" << folder.read("flight.out");
    EXPECT_NE(messages.texts.back().find("The flight's result could not all be kept."), std::string::npos)
        << messages.texts.back();
    EXPECT_NE(messages.texts.back().find(said), std::string::npos) << messages.texts.back();
    EXPECT_NE(folder.read("VantMenu.log").find(said), std::string::npos) << folder.read("VantMenu.log");
}

// A flight ended by a fault: the simulator says the signal on its standard error and in its log
// before it goes, and still ends by it, so the menu says it in its box too. The fault is an abort,
// as the C library's heap checks end a program: the sanitizer build keeps an invalid access for
// its own report, which ends the program with a status instead.
TEST_F(ClubMap, AFlightEndedByAFaultIsSaidByTheSimulatorAndTheMenu) {
    vant::testing::InstalledRandom random;
    place_real_simulator();
    FVantMenu& m = open_club();
    ASSERT_NO_FATAL_FAILURE(prepare_flight(m));
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    messages.texts.clear();
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts[0]);
    // Its start-up is under way once it shows its first caption.
    for (int i = 0; i < 6000 && folder.read("flight.out").find("caption ") == std::string::npos; ++i) QTest::qWait(10);
    ASSERT_EQ(::kill(simulator_pid, SIGABRT), 0);
    for (int i = 0; i < 18000 && SimEnMarcha; ++i) QTest::qWait(10);
    ASSERT_FALSE(SimEnMarcha) << folder.read("flight.out");
    const std::string said = "VantNow was ended by signal 6 (SIGABRT, aborted).";
    EXPECT_NE(folder.read("flight.out").find(said + "\n"), std::string::npos) << folder.read("flight.out");
    EXPECT_NE(folder.read("VantNow.log").find(said + "\r\n"), std::string::npos) << folder.read("VantNow.log");
    ASSERT_FALSE(messages.texts.empty()) << "no box";
    EXPECT_NE(messages.texts.back().find("The flight left no result: the simulator was ended by signal 6"),
              std::string::npos)
        << messages.texts.back();
}

// The same flight on a disk that fills up as it flies (the program folder on a small file system
// of its own, left without a free byte once "Go" has written the order): neither the simulator's
// log nor the menu's can be written, and the menu's box itself names each file lost and why.
TEST_F(ClubMap, AFlightOnAFullDiskNamesEveryLostFileAndWhyInTheMenusBox) {
    vant::testing::InstalledRandom random;
    place_real_simulator(true);
    FVantMenu& m = open_club();
    ASSERT_NO_FATAL_FAILURE(prepare_flight(m));
    ASSERT_TRUE(m.LGo->isVisible()) << (messages.texts.empty() ? "" : messages.texts.back());
    uintmax_t world = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(folder.root()))
        if (f.is_regular_file()) world += f.file_size() + 4096;
    vant::testing::OwnMount disk(folder.root(), vant::testing::OwnMount::Kind::small_disk, world + (8 << 20));
    if (!disk.failure().empty()) GTEST_SKIP() << disk.failure();
    messages.texts.clear();
    QTest::mouseClick(m.LGo, Qt::LeftButton);
    ASSERT_GT(simulator_pid, 0) << (messages.texts.empty() ? "" : messages.texts[0]);
    disk.fill();
    ASSERT_EQ(disk.free_bytes(), 0u);
    for (int i = 0; i < 18000 && SimEnMarcha; ++i) QTest::qWait(10);
    ASSERT_FALSE(SimEnMarcha);
    EXPECT_EQ(folder.read("VantNow.log"), "") << "nothing could be written";
    ASSERT_FALSE(messages.texts.empty()) << "no box";
    const std::string& box = messages.texts.back();
    const std::string full = std::string(" could not be written: ") + std::strerror(ENOSPC) + ".";
    const std::string results = folder.root().string() + "/Results/";
    for (const std::string& said : {std::string("The flight's result could not all be kept."),
                                    "The flight's resume snapshot " + results + "Demo.dat" + full,
                                    "The day's track " + results + "VantiaClub.1" + full})
        EXPECT_NE(box.find(said), std::string::npos) << said << "\nin the box:\n" << box;
}

}  // namespace
}  // namespace vant::test
