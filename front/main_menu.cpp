// The main window's screens: the main menu, its entries dispatched by caption, the list screens,
// the one back-one-level operation every back gesture uses, and the refresh after a flight.
#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "front/forms.h"
#include "lobby/forms.h"
#include "setup/designer/designer_form.h"
#include "setup/settings/settings_dialog.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

void FVantMenu::mark_cmenu(int i, bool on) {
    if (i <= 0 || i >= static_cast<int>(CMenu.size())) return;
    QFont font = CMenu[i]->font();
    font.setUnderline(on);
    CMenu[i]->setFont(font);
}

void FVantMenu::Pone_Botones_Menu() {
    MenuMarcado = -1;
    Quita_Botones_Club();
    Quita_Botones_Competition();
    pump_events();
    if (NombrePiloto.empty()) return;
    RamaCarrera.clear();
    NombreClub.clear();
    VueloRapido = false;
    const double w = W(), h = H();
    const double entry_height = 0.24 * h / 8;
    for (size_t i = 1; i < CMenu.size(); ++i) {
        QLabel* entry = CMenu[i];
        entry->setGeometry(px(0.06 * w), px(0.5 * h + (i - 1) * (0.38 * h / 8)), px(0.14 * w), px(entry_height));
        QFont font = entry->font();
        font.setPointSizeF(std::max(1.0, entry_height / 30));
        font.setUnderline(false);
        entry->setFont(font);
        if (entry->text() == "Resume") {
            NombreEscenario.clear();
            entry->setEnabled(TVuelveAVolar());
        }
        entry->show();
    }
    Label1->hide();
    Image2->show();
    Label2->show();
    Timer1->start();
}

void FVantMenu::Quita_Botones_Menu() {
    for (size_t i = 1; i < CMenu.size(); ++i) CMenu[i]->hide();
    Image2->hide();
    Label2->hide();
    Timer1->stop();
}

void FVantMenu::CMenu_Marca(int i) {
    if (take_flight_end()) {
        Actualiza_Pantalla();
    }
    if (i == MenuMarcado) return;
    mark_cmenu(i, true);
    if (MenuMarcado > 0) mark_cmenu(MenuMarcado, false);
    MenuMarcado = static_cast<int16_t>(i);
}

void FVantMenu::CLClub_Marca(int i) {
    if (take_flight_end()) {
        Actualiza_Pantalla();
    }
    if (i == MenuMarcado) return;
    CLClub[i]->setStyleSheet("background-color: #E0E0E0;");
    if (MenuMarcado > 0 && MenuMarcado < static_cast<int>(CLClub.size()))
        CLClub[MenuMarcado]->setStyleSheet("background-color: #FFE0C0;");
    MenuMarcado = static_cast<int16_t>(i);
}

void FVantMenu::CLCompetition_Marca(int i) {
    if (take_flight_end()) {
        Actualiza_Pantalla();
    }
    if (i == MenuMarcado) return;
    CLCompetition[i]->setStyleSheet("background-color: #FFE0C0;");
    if (MenuMarcado > 0 && MenuMarcado < static_cast<int>(CLCompetition.size()))
        CLCompetition[MenuMarcado]->setStyleSheet("background-color: #FFC080;");
    MenuMarcado = static_cast<int16_t>(i);
}

void FVantMenu::CMenu_Click(int i) {
    mark_cmenu(i, false);
    MenuMarcado = -1;
    const std::string caption = from_qt(CMenu[i]->text());
    RamaCarrera = caption;
    EstadoMenu.clear();
    ModoRed = 0;
    for (QWidget* c : std::initializer_list<QWidget*>{FCompetitions, Image3, FClubs}) c->hide();
    Timer1->stop();
    pump_events();
    if (caption == "Exit") {
        store_window_size();
        Form_Unload();
    } else if (caption == "About") {
        setEnabled(false);
        auto* box = new About();
        box->setAttribute(Qt::WA_DeleteOnClose);
        place_window(*box);
        box->show();
    } else if (caption == "Join on-line") {
        if (TipoVuelo < 7) {
            message_box("Sorry, you must qualified for competitions...", MessageButtons::Ok);
        } else {
            setEnabled(false);
            open_sessions();
        }
    } else if (caption == "Configuration") {
        setEnabled(false);
        Lee_Ini();
        open_settings_dialog();
    } else if (caption == "Quick Flight") {
        // There is one snapshot for the pilot: the quick flight's would replace the flight the
        // "Resume" entry offers.
        const bool resumable = std::any_of(CMenu.begin() + 1, CMenu.end(), [](QLabel* e) {
            return e->text() == "Resume" && e->isEnabled();
        });
        if (resumable && message_box("Your last flight can still be resumed, and a quick flight replaces it. "
                                     "Fly the quick flight?",
                                     MessageButtons::YesNo) != MessageAnswer::Yes) {
            Pone_Botones_Menu();
            return;
        }
        VueloRapido = true;
        VuelveAVolar();
    } else if (caption == "Planes") {
        Quita_Botones_Menu();
        pump_events();
        setEnabled(false);
        open_glider_designer();
    } else if (caption == "Competitions") {
        list_screen("\\Screens\\Vantoria_Comps.bmp", FCompetitions, "\\Competitions", "Competitions");
    } else if (caption == "Clubs") {
        list_screen("\\Screens\\Vantoria_Clubs.bmp", FClubs, "\\Clubs", "Clubs");
    } else if (caption == "Resume") {
        VuelveAVolar();
    }
}

void FVantMenu::list_screen(const std::string& bitmap, QListWidget* list, const std::string& folder,
                            const std::string& title) {
    Quita_Botones_Menu();
    pump_events();
    paint_screen(bitmap);
    pump_events();
    const double w = W(), h = H();
    // Half the window high, ending above the bottom row: "Back" and "Go" never lie over it, not
    // even in a wide and low window, whose larger font makes the row higher.
    const int map_top = px(0.37 * h);
    const int map_height = std::min(px(0.5 * h), LBack->y() - px(0.01 * h) - map_top);
    Image3->setGeometry(px(0.05 * w), map_top, px(0.6 * w), std::max(map_height, 1));
    // The whole globe, as the preview places its marker: the world map of the program's textures.
    if (Image3->pixmap().isNull()) Image3->setPixmap(QPixmap(qt_path(program_path("\\Textures\\World.bmp"))));
    Image3->show();
    // Beside the picture and as high as it, ending short of the window's right edge.
    const int list_left = px(0.69 * w);
    list->setGeometry(list_left, px(0.37 * h), std::min(list->sizeHint().width(), width() - list_left - px(0.02 * w)),
                      std::min(list->sizeHint().height(), px(0.5 * h)));
    list->show();
    list->clear();
    // Definitions have no extension; the task files and pictures beside them are not listed.
    for (const std::string& name : folder_file_names(folder))
        if (name.find('.') == std::string::npos) list->addItem(to_qt(name));
    LBack->show();
    Label1->setText(to_qt(title));
    Label1->adjustSize();
    Label1->show();
    LGo->show();
}

void FVantMenu::LBack_Click() {
    if (sessions_loaded()) unload_sessions();
    lback_pressed = true;
    LBack->setFrameShadow(QFrame::Sunken);
    pump_events();
    Vuelve_Atras();
    lback_pressed = false;
    LBack->setFrameShadow(QFrame::Plain);
}

void FVantMenu::Image3_Atras(Qt::MouseButton button) {
    if (button == Qt::RightButton) Vuelve_Atras();
}

void FVantMenu::Vuelve_Atras() {
    for (QWidget* c : std::initializer_list<QWidget*>{List2, List3, ColorPalette1}) c->hide();
    movie_out_of_sight();
    if (PuertoNMEA > 0) {
        Timer2->stop();
        stop_nmea_relay();
    }
    if (take_flight_end()) {
        if (EstadoMenu != "Resume") Actualiza_Pantalla();
        if (!lback_pressed) return;
    }
    LBook->hide();
    unsetCursor();
    if (Windowed) setWindowTitle(kMenuCaption);
    if (LDescription->isVisible()) {
        LDescription->hide();
        EstadoMenu.clear();
        if (RamaCarrera == "Clubs") Pone_Botones_Club();
        else Pone_Botones_Competition();
        return;
    }
    const bool branch_view = List1->isVisible() || LGo->isVisible() || EstadoMenu == "Pilot Book" ||
                             EstadoMenu == "Contest";
    if (branch_view && !EstadoMenu.empty()) {
        List1->hide();
        Label5->hide();
        LGo->hide();
        pump_events();
        if (RamaCarrera == "Clubs") {
            const std::string picture = program_path("\\Pictures\\" + NombreClub + ".jpg");
            if (is_safe_file_name(NombreClub) && Existe_Fichero(picture)) paint_screen("\\Pictures\\" + NombreClub + ".jpg");
            pump_events();
            Pone_Botones_Club();
        } else if (RamaCarrera == "Competitions") {
            Pone_Botones_Competition();
        }
        EstadoMenu.clear();
        return;
    }
    // Back to the main menu: the club that was open is forgotten.
    NumGliders = 0;
    NumTipos = 0;
    Celdas_NX = 0;
    Celdas_NZ = 0;
    for (QWidget* c : std::initializer_list<QWidget*>{FClubs, FCompetitions, Image3, Label1, Shape1, LineLon, LineLat})
        c->hide();
    pump_events();
    for (QWidget* c : std::initializer_list<QWidget*>{LGo, LBack, LMultiplayer}) c->hide();
    Quita_Botones_Menu();
    Quita_Botones_Club();
    Quita_Botones_Competition();
    Quita_LTask();
    Quita_GTask();
    pump_events();
    paint_screen("\\Screens\\Vantoria.bmp");
    pump_events();
    Pone_Botones_Menu();
    EstadoMenu.clear();
}

void FVantMenu::Vuelta_Del_Vuelo() {
    if (!take_flight_end()) return;
    Actualiza_Pantalla();
}

void FVantMenu::Actualiza_Pantalla() {
    // A flown day moves the competition on: its day is read again before the screen is built.
    if (RamaCarrera == "Competitions") Lee_Dia_Competition();
    if (RamaCarrera == "Clubs") {
        Pone_Botones_Club();
    } else if (RamaCarrera == "Competitions") {
        Pone_Botones_Competition();
        Label1->show();
    } else {
        Pone_Botones_Menu();
    }
    if (RamaCarrera == "Competitions") {
        const std::string title = competition_caption();
        Label1->setText(to_qt(title));
        Label1->adjustSize();
    }
    if (!lback_pressed && !RamaCarrera.empty()) Label1->show();
    read_pilot_book_header();
    // The kind offered next is the one after the last task passed, as at the login.
    if (TipoVuelo != 20) TipoVuelo = static_cast<int16_t>(std::min(NivelPiloto + 1, 9));
}

// The book and the contest report start a quarter across the window, or right of the sub-menu's
// entries when those reach further: the entries stay up beside the list, and over it they would
// hide the first columns of its lines and its scroll bar. The list is as wide as the 80 columns of
// a line where the window allows.
std::pair<int, int> FVantMenu::book_columns() const {
    const double w = twips(width());
    int left = px(0.25 * w);
    for (const std::vector<QLabel*>* entries : {&CLClub, &CLCompetition})
        for (size_t i = 1; i < entries->size(); ++i)
            if ((*entries)[i]->isVisible()) left = std::max(left, (*entries)[i]->geometry().right() + 1 + px(0.02 * w));
    const int line_width = QFontMetrics(LBook->font()).horizontalAdvance(QString(80, QLatin1Char('M'))) +
                           2 * LBook->frameWidth() + LBook->verticalScrollBar()->sizeHint().width();
    return {left, std::max(1, std::min(line_width, width() - left - px(0.02 * w)))};
}

void FVantMenu::Lee_del_libro() {
    const std::vector<std::string> lines = pilot_book_lines();
    LBook->clear();
    for (const std::string& line : lines) LBook->addItem(to_qt(line));
    const double h = twips(height());
    // Rows as the list draws them in its own (fixed-pitch) font, and its frame: the window's
    // font would size a box that shows barely two of them.
    const int row = std::max(LBook->sizeHintForRow(0), QFontMetrics(LBook->font()).height());
    const int frame = 2 * LBook->frameWidth();
    const double line_height = twips(row);
    double list_height = std::min((lines.size() + 1) * line_height, 0.4 * h);
    const double top = 0.25 * h;
    if (top + list_height > 0.8 * h) list_height = 0.8 * h - top;
    const auto [left, list_width] = book_columns();
    LBook->setGeometry(left, px(top), list_width, px(list_height) + frame);
    LBook->show();
    LBook->raise();
    LBook->scrollToBottom();
    // The date and glider stand at the left of each line: that is where the book is read from.
    LBook->horizontalScrollBar()->setValue(0);
}

}  // namespace vant
