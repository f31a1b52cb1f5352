// The club and competition sub-menus: what each entry does, "[Multiplayer]", the launch label's
// place, the club's movie or description, and the career's controls on the main window.
#include <QApplication>
#include <QGridLayout>
#include <QMediaPlayer>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVideoWidget>

#include <cmath>

#include "front/forms.h"
#include "lobby/forms.h"
#include "map/map.h"
#include "map/map_form.h"
#include "menu/menu.h"
#include "front/results_form.h"
#include "menu/results.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

namespace {

// A zero in one of the three counts as no scenery, and start_entry then refuses the entry,
// whichever it is.
bool scenery_loaded() { return TamCeldaX != 0 && TamCeldaZ != 0 && CeldasPorTesela != 0; }

// The name is tested first, so that no file is looked up for a club name that fails the test.
bool club_task_exists() { return is_safe_file_name(NombreClub) && Existe_Fichero(club_task_path()); }

// The map form with that caption over the main window; on_closed (may be empty) runs when it
// has closed.
void open_map(const std::string& caption, std::function<void()> on_closed) {
    FMapa* map = open_map_form(vant_menu);
    map->setWindowTitle(to_qt(caption));
    // The callback is moved into the form's own function object, because open_map has returned,
    // and its parameter is gone, by the time the map closes.
    map->on_closed = [on_closed = std::move(on_closed)] {
        // The pilot stands on the sub-menu again: "Back" from there is one step, to the main menu,
        // whatever the page before the map left up.
        EstadoMenu.clear();
        // The competition's map passes nullptr, and calling an empty std::function would throw.
        if (on_closed) on_closed();
    };
}

// The 48 colours of the roster's palette, RGB with red in the low byte.
std::vector<uint32_t> palette_of_48() {
    // Blue takes three levels and green and red four each, 3 * 4 * 4 = 48. Red runs fastest, so an
    // index is 16 * blue + 4 * green + red, counted in steps: 21 is 16 + 4 + 1, the colour
    // 0x804040. The order matters outside this function: MRegColor_Click falls back on index 32,
    // which is full blue with no green or red.
    const uint8_t levels[] = {0x00, 0x40, 0x80, 0xC0, 0xFF};
    std::vector<uint32_t> colours;
    for (uint8_t b : {levels[0], levels[2], levels[4]})
        for (uint8_t g : {levels[0], levels[1], levels[3], levels[4]})
            for (uint8_t r : {levels[0], levels[1], levels[3], levels[4]})
                colours.push_back(static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16);
    return colours;
}

}  // namespace

// Builds the career's frames, pop-up menu and palette, and ties the lists to their handlers. The
// labels, the lists and ColorPalette1 are used through their pointers, so they must exist before
// this runs. It is for one call per window: a second would connect each signal again and run the
// handlers twice per click.
void FVantMenu::make_career_controls() {
    Shape1 = new QFrame(this);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet("border: 2px solid red;");
    LineLon = new QFrame(this);
    LineLat = new QFrame(this);
    for (QFrame* line : {LineLon, LineLat}) line->setStyleSheet("background-color: red;");
    // Child widgets that are not hidden explicitly would appear together with the window when it
    // is first shown.
    for (QWidget* c : {static_cast<QWidget*>(Shape1), static_cast<QWidget*>(LineLon), static_cast<QWidget*>(LineLat)})
        c->hide();
    make_task_text();
    Label3.resize(1, nullptr);
    Line1.resize(1);
    Label5->setText("Left-click to select; Right-click to change glider type");
    LMultiplayer->setText("[Multiplayer]");
    LMultiplayer->installEventFilter(this);
    LDescription->setWordWrap(true);
    LDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LDescription->setAutoFillBackground(true);

    // Marca_Roster pops this menu up on a right click and returns before it touches MiPiloto. The
    // edits therefore apply to the pilot's own entry, not to the row under the cursor; "Restore
    // list" is the one that needs no own entry here.
    MChangeList = new QMenu("ChangeList", this);
    MChangeList->addAction("Change type", this, [this] { MChangetype_Click(); });
    MChangeList->addAction("Competition ID", this, [this] { MIDCompetition_Click(); });
    MChangeList->addAction("Reg. number", this, [this] { MRegnumber_Click(); });
    MChangeList->addAction("Reg. color", this, [this] { MRegColor_Click(); });
    MChangeList->addAction("Change Base", this, [this] { MChangeBase_Click(); });
    MChangeList->addAction("Restore list", this, [this] { MRestoreList_Click(); });

    palette_colours = palette_of_48();
    auto* grid = new QGridLayout(ColorPalette1);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);
    for (size_t i = 0; i < palette_colours.size(); ++i) {
        const uint32_t c = palette_colours[i];
        auto* swatch = new QPushButton(ColorPalette1);
        swatch->setObjectName(QString("colour%1").arg(i));
        swatch->setFixedSize(14, 14);
        // The low byte is red, so the bytes are taken from the bottom up: 0x804040 becomes
        // rgb(64,64,128).
        swatch->setStyleSheet(QString("background-color: rgb(%1,%2,%3);").arg(c & 0xFF).arg(c >> 8 & 0xFF).arg(c >> 16 & 0xFF));
        // The index is captured by value, since the loop variable is gone when the click comes. It
        // must be stored before Elige_Color runs, which looks the colour up through
        // palette_selected.
        connect(swatch, &QPushButton::clicked, this, [this, i] {
            palette_selected = static_cast<int>(i);
            Elige_Color();
        });
        // Eight swatches to a row give six rows, two for each level of blue; index 21 lands in row
        // 2, column 5, both counted from 0.
        grid->addWidget(swatch, static_cast<int>(i / 8), static_cast<int>(i % 8));
    }
    ColorPalette1->adjustSize();

    // itemPressed does not say which button was used, so the buttons held at that moment are
    // asked; whatever is not the right one counts as left.
    connect(FClubs, &QListWidget::itemPressed, this, [this] { FClubs_MouseDown(QApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton); });
    connect(FCompetitions, &QListWidget::itemPressed, this, [this] { FClubs_MouseDown(QApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton); });
    connect(FClubs, &QListWidget::itemDoubleClicked, this, [this] { FClubs_DblClick(); });
    connect(FCompetitions, &QListWidget::itemDoubleClicked, this, [this] { FCompetitions_DblClick(); });
    connect(List1, &QListWidget::itemPressed, this, [this] {
        // The point is relative to List1, because Marca_Roster adds the list's own position to
        // place the pop-up menu.
        const QPoint at = List1->mapFromGlobal(QCursor::pos());
        Marca_Roster(QApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton, at.x(), at.y());
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Elige_Roster(); });
    connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    connect(List3, &QListWidget::itemClicked, this, [this] { List3_Click(); });
}

// The player and its view are created together in show_site, so testing the player covers both.
// They are kept for the next movie, whose setGeometry brings the view back from the far left.
void FVantMenu::movie_out_of_sight() {
    if (!MediaPlayer1) return;
    MediaPlayer1->stop();
    movie_view->move(-30000, movie_view->y());
    movie_view->hide();
}

// Clears what a previous entry left over the page, but not the menu entries themselves. Hiding
// List1 also makes Marca_Roster ignore the roster until Lee_Pilotos shows it again.
void FVantMenu::take_page_away() {
    for (QWidget* c : {static_cast<QWidget*>(List1), static_cast<QWidget*>(Label5), static_cast<QWidget*>(LDescription),
                       static_cast<QWidget*>(LBook), static_cast<QWidget*>(List2), static_cast<QWidget*>(List3),
                       ColorPalette1})
        c->hide();
    movie_out_of_sight();
}

// The shared start of both sub-menus' entries; false when the entry must not run.
static bool start_entry(FVantMenu& menu, QLabel* label) {
    // Done before the checks, so the page is cleared even when the entry is then refused.
    menu.take_page_away();
    // The click handlers branch on this text and not on the entry's number, so a caption that is
    // changed must be changed in their comparisons too.
    EstadoMenu = from_qt(label->text());
    // The quick flight ends with its launch: from its club page on, the entries are the club's.
    VueloRapido = false;
    if (take_flight_end()) {
        if (EstadoMenu != "Resume") menu.Actualiza_Pantalla();
    }
    if (!scenery_loaded()) {
        message_box("Bad Scenery definition", MessageButtons::Ok);
        return false;
    }
    return true;
}

// Type 9 reads day 1 of the club's task file, if there is one; the other types get their task from
// Tareas_Club. The result is true on every path, and neither caller looks at it.
bool FVantMenu::prepare_club_task() {
    if (TipoVuelo != 9) {
        Tareas_Club();
    } else if (club_task_exists()) {
        int16_t day = 1;
        Lee_Tarea_Menu(day);
    }
    if (TipoVuelo == 6 || TipoVuelo == 7 || TipoVuelo == 9) Pon_GTask();
    Pon_LTask();
    return true;
}

// Entries count from 1, and the range is checked before start_entry is given the label.
// Elige_Roster relies on the numbering too: its 4 is "Fly".
void FVantMenu::CLClub_Click(int i) {
    if (i < 1 || i >= static_cast<int>(CLClub.size()) || !start_entry(*this, CLClub[i])) return;
    if (EstadoMenu == "Fly") {
        // The sign is dropped before the type is compared below: -9 becomes 9, so
        // prepare_club_task reads the task file instead of calling Tareas_Club.
        TipoVuelo = static_cast<int16_t>(std::abs(TipoVuelo));
        ModoRed = 0;
        // Reads the roster without drawing the list. This must come before MiPiloto is tested,
        // since it is also where a trainee is given a glider.
        Lee_Pilotos(false);
        // A list that could not be read has said so; with no glider there is nothing to prepare.
        if (NumGliders == 0) return;
        if (MiPiloto == 0) {
            // From type 9 on the pilot chooses, so the list is opened for it; below that
            // Lee_Pilotos has disabled the list and there is nothing to pick.
            if (TipoVuelo >= 9) {
                message_box("You must select a plane first", MessageButtons::Ok);
                Lee_Pilotos(true);
            } else {
                message_box("Sorry, no training glider available in the club.", MessageButtons::Ok);
            }
            return;
        }
        Lee_Bases();
        prepare_club_task();
        Pone_Go();
        pump_events();
        Quita_Botones_Club();
    } else if (EstadoMenu == "Pilot Book") {
        Lee_del_libro();
    } else if (EstadoMenu == "Pilots") {
        Lee_Pilotos(true);
    } else if (EstadoMenu == "Map") {
        setEnabled(false);
        // Closing the map shows the club's entries again: a task drawn there enables "Fly".
        open_map(NombreClub + " Map", [this] {
            // The branch is looked at when the map closes, not when it was opened.
            if (RamaCarrera == "Clubs") Pone_Botones_Club();
        });
    } else if (EstadoMenu == "Site") {
        show_site();
    } else if (EstadoMenu == "Resume") {
        VuelveAVolar();
    }
}

// The competition's counterpart of CLClub_Click, with the same numbering from 1. "Fly" has no
// training case here: the type is set to 10 and the task is that of DiaCompeticion.
void FVantMenu::CLCompetition_Click(int i) {
    if (i < 1 || i >= static_cast<int>(CLCompetition.size()) || !start_entry(*this, CLCompetition[i])) return;
    if (EstadoMenu == "Fly") {
        ModoRed = 0;
        // A list that was refused has already been reported, so the entry ends without a second
        // message.
        if (roster_refused()) return;
        if (NumDiasTarea == 0) {
            message_box("No task file defined", MessageButtons::Ok);
            return;
        }
        // Set before the roster can be shown: Lee_Pilotos puts up its hint, and Marca_Roster keeps
        // the chosen entry, only for types above 8.
        TipoVuelo = 10;
        // The map, its replay and the results fill the glider table with what they show: the
        // launch flies the roster's lines, read again as the club's "Fly" reads them.
        Lee_Pilotos(false);
        if (NumGliders == 0) return;
        // Zero also when the earlier choice no longer fits: with MiPiloto at 12 and a roster of 9,
        // Lee_Pilotos has just reset it, and the pilot is asked again.
        if (MiPiloto == 0) {
            message_box("You must select a plane first", MessageButtons::Ok);
            Lee_Pilotos(true);
            return;
        }
        Lee_Tarea_Menu(DiaCompeticion);
        Pon_GTask();
        Pon_LTask();
        Pone_Go();
        pump_events();
        Quita_Botones_Competition();
    } else if (EstadoMenu == "Pilots") {
        Lee_Pilotos(true);
    } else if (EstadoMenu == "Results") {
        setEnabled(false);
        open_results_form();
    } else if (EstadoMenu == "Map") {
        // Only the caption is held to the last day, DiaCompeticion itself stays as it is: day 6 of
        // 5 reads "5 (5)".
        const int16_t shown_day = DiaCompeticion > NumDiasTarea ? NumDiasTarea : DiaCompeticion;
        setEnabled(false);
        open_map(NombreClub + " Map  " + std::to_string(shown_day) + " (" + std::to_string(NumDiasTarea) + ")", nullptr);
    } else if (EstadoMenu == "Site") {
        show_site();
    } else if (EstadoMenu == "Contest") {
        Lee_Contest(*this);
    } else if (EstadoMenu == "Resume") {
        // When there is no flight to return to, the competition's entries are put up again.
        if (TVuelveAVolar()) VuelveAVolar();
        else Pone_Botones_Competition();
    }
}

// Makes the same preparations as the "Fly" entries, but ends in the lobby instead of showing the
// launch label. It does not pass through start_entry, so it takes the page away itself.
void FVantMenu::LMultiplayer_Click() {
    if (take_flight_end()) {
        if (EstadoMenu != "Resume") Actualiza_Pantalla();
    }
    Lee_Pilotos(false);
    if (roster_refused()) return;
    // The task text and its plan take the page, and the lobby's windows come over it: the
    // book, the roster or the description left up would lie under them.
    take_page_away();
    // An earlier "Fly" may have left the launch label up.
    LGo->hide();
    EstadoMenu = "Contest";
    LMultiplayer->setFrameShadow(QFrame::Sunken);
    pump_events();
    // A flag instead of early returns, so that every refusal below still reaches the end, where
    // the label's sunken frame is made plain again.
    bool open_lobby = true;
    if (RamaCarrera == "Competitions") {
        // A finished competition opens no lobby, and no message is given.
        if (FinCompeticion) {
            open_lobby = false;
        } else if (NumDiasTarea == 0) {
            message_box("No task file defined", MessageButtons::Ok);
            open_lobby = false;
        } else {
            TipoVuelo = 10;
            if (MiPiloto == 0) {
                message_box("You must select a plane first", MessageButtons::Ok);
                Lee_Pilotos(true);
                open_lobby = false;
            } else {
                Lee_Tarea_Menu(DiaCompeticion);
                Pon_GTask();
                Pon_LTask();
                pump_events();
                Quita_Botones_Competition();
            }
        }
    } else if (RamaCarrera == "Clubs") {
        if (MiPiloto == 0) Lee_Pilotos(false);
        if (MiPiloto == 0) {
            // The sign has not been dropped here as it is in the club's "Fly", hence the absolute
            // value.
            if (std::abs(TipoVuelo) < 9) {
                message_box("Sorry, no training glider available in the club.", MessageButtons::Ok);
            } else {
                message_box("You must select a plane first", MessageButtons::Ok);
                Lee_Pilotos(true);
            }
            open_lobby = false;
        } else {
            prepare_club_task();
            pump_events();
            Quita_Botones_Club();
        }
    }
    if (open_lobby) open_host_client();
    LMultiplayer->setFrameShadow(QFrame::Plain);
    pump_events();
}

void FVantMenu::Pone_Go() {
    LGo->setFrameShadow(QFrame::Plain);
    // Leaves a gap of the label's own width after "Back": with LBack at 100 and 60 wide, and LGo
    // 50 wide, LGo starts at 210.
    LGo->move(LBack->x() + LBack->width() + LGo->width(), LBack->y());
    LGo->raise();
    LGo->show();
}

// Plays the club's movie if one is found, otherwise shows the description. The menu entries are
// removed only for the movie; MediaPlayer1_MouseDown puts them back.
void FVantMenu::show_site() {
    std::string movie;
    if (is_safe_file_name(NombreClub)) {
        for (const char* ext : {".mpg", ".wmv", ".avi"}) {
            const std::string path = program_path("\\Movies\\" + NombreClub + ext);
            // The first extension found wins, in the order listed; once a path is set the
            // remaining files are not looked up.
            if (movie.empty() && Existe_Fichero(path)) movie = path;
        }
    }
    const double w = W(), h = H();
    if (!movie.empty()) {
        if (RamaCarrera == "Clubs") Quita_Botones_Club();
        else Quita_Botones_Competition();
        // Created at the first movie and then reused; the window, as their parent, deletes both.
        if (!MediaPlayer1) {
            MediaPlayer1 = new QMediaPlayer(this);
            movie_view = new QVideoWidget(this);
            movie_view->installEventFilter(this);
            MediaPlayer1->setVideoOutput(movie_view);
        }
        // The height follows from the width at 4:3: a layout 16000 twips wide gives 8000 by 6000.
        // The product runs from left to right in doubles; 480 / 640 in brackets would be an
        // integer division and give 0.
        movie_view->setGeometry(px(0.15 * w), px(0.16 * h), px(0.5 * w), px(0.5 * w * 480 / 640));
        movie_view->show();
        movie_view->raise();
        MediaPlayer1->setSource(QUrl::fromLocalFile(qt_path(movie)));
        MediaPlayer1->play();
        return;
    }
    double height = 0.4 * h;
    const double top = 0.25 * h;
    if (top + height > 0.8 * h) height = 0.8 * h - top;
    // The width does not go below 7000 twips: a layout 10000 wide gets 7000, not 6500.
    LDescription->setGeometry(px(0.3 * w), px(top), px(std::max(0.65 * w, 7000.0)), px(height));
    LDescription->show();
    LDescription->raise();
}

// The left button switches between pause and play, and a movie that has ended is played again.
// Other buttons close the movie and restore the entries show_site removed, chosen by the same test
// of RamaCarrera.
void FVantMenu::MediaPlayer1_MouseDown(Qt::MouseButton button) {
    if (!MediaPlayer1) return;
    if (button == Qt::LeftButton) {
        if (MediaPlayer1->playbackState() == QMediaPlayer::PlayingState) MediaPlayer1->pause();
        else MediaPlayer1->play();
        return;
    }
    movie_out_of_sight();
    if (RamaCarrera == "Clubs") Pone_Botones_Club();
    else Pone_Botones_Competition();
}

}  // namespace vant
