// Clubs and competitions on the main window: the list screens' preview of the scenery, the
// opening of a club or a competition and the two sub-menus' entries.
#include <QApplication>

#include <algorithm>
#include <cmath>

#include "front/forms.h"
#include "map/map.h"
#include "menu/menu.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

namespace {

std::string unreadable_definition() { return "The definition of " + NombreClub + " could not be read."; }

}  // namespace

bool FVantMenu::Lee_Datos_Club() {
    ClubDefinition d;
    if (!read_club_definition(d)) return true;
    CoordenadasTarea = {d.first_point, d.second_point};
    NotaDescripcion = d.note;
    LDescription->setText(to_qt(d.description));
    return false;
}

void FVantMenu::Mundo() {
    QListWidget* list = RamaCarrera == "Clubs" ? FClubs : FCompetitions;
    NombreClub = list->currentItem() ? from_qt(list->currentItem()->text()) : std::string();
    if (Lee_Datos_Club()) return;
    if (!read_scenery_origin()) return;
    const double w = W(), h = H();
    const double size = 0.04 * w;
    const double l = Lon0 <= 180 ? Lon0 : Lon0 - 360;
    const double left = 0.35 * w - (0.3 * w / 180) * l - size / 2;
    const double top = 0.5 * h - (0.25 * h / 90) * Lat0 - size / 2 + 0.12 * h;
    Shape1->setGeometry(px(left), px(top), px(size), px(size));
    Shape1->show();
    Shape1->raise();
    const int cx = px(left + size / 2), cy = px(top + size / 2);
    LineLon->setGeometry(cx, Image3->y(), 1, Image3->height());
    LineLat->setGeometry(Image3->x(), cy, Image3->width(), 1);
    for (QWidget* line : {LineLon, LineLat}) {
        line->show();
        line->raise();
    }
}

void FVantMenu::FClubs_MouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton) Mundo();
    else if (button == Qt::RightButton) Vuelve_Atras();
}

void FVantMenu::FClubs_DblClick() { LGo_Click(); }

void FVantMenu::FCompetitions_DblClick() {
    TipoVuelo = static_cast<int16_t>(std::min<int>(NivelPiloto + 1, 9));
    LGo_Click();
}

// The club's or competition's picture over the whole window, else the branch's common one.
static void paint_branch_picture(FVantMenu& menu, const std::string& fallback) {
    const std::string own = "\\Pictures\\" + NombreClub + ".jpg";
    menu.paint_screen(Existe_Fichero(program_path(own)) ? own : fallback);
    pump_events();
}

static void load_scenery_files() {
    Lee_Terreno();
    Lee_Rios();
    Lee_Carreteras();
    Lee_Ciudades(false);
    Lee_Bases();
}

bool FVantMenu::Abre_Club() {
    TipoVuelo = static_cast<int16_t>(std::min<int>(NivelPiloto + 1, 9));
    VientoX = VientoZ = 0;
    if (TipoVuelo == 7) {
        VientoX = (0.5f - Rnd()) * 16;
        VientoZ = (0.5f - Rnd()) * 16;
    }
    FClubs->setCursor(Qt::WaitCursor);
    // The definition names the scenery: read first, so that a club chosen without the preview
    // never opens on the scenery of the entry previewed before.
    if (Lee_Datos_Club()) {
        FClubs->unsetCursor();
        message_box(unreadable_definition(), MessageButtons::Ok);
        return false;
    }
    load_scenery_files();
    // The glider the pilot chose in this club, not the last one flown elsewhere.
    MiPiloto = kept_own_entry();
    refused_roster_.clear();
    Lee_Pilotos(false);
    NumTraza = 0;
    NumPuntosRuta = 0;
    NumDiasTarea = 0;
    // The preview's marker and its cross lines go with the list: left up, they lie over the
    // sub-menu's entries and take their clicks.
    for (QWidget* c : std::initializer_list<QWidget*>{FClubs, Image3, Shape1, LineLon, LineLat}) c->hide();
    Quita_Botones_Menu();
    pump_events();
    paint_branch_picture(*this, "\\Pictures\\Clubs.jpg");
    Label1->setText(to_qt(NombreClub));
    Label1->adjustSize();
    Label1->show();
    Pone_Botones_Club();
    LDescription->hide();
    movie_out_of_sight();
    FClubs->unsetCursor();
    LMultiplayer->show();
    return true;
}

bool FVantMenu::Abre_Competition() {
    TipoVuelo = static_cast<int16_t>(std::min<int>(NivelPiloto + 1, 9));
    // The definition names the scenery whose airfields the day-1 task is read against.
    if (Lee_Datos_Club()) {
        message_box(unreadable_definition(), MessageButtons::Ok);
        return false;
    }
    if (NivelPiloto < kCompetitionLevel) {
        // A laps count left from another task must not let the pilot in.
        NumVueltas = 0;
        int16_t day = 1;
        Lee_Tarea_Menu(day);
        if (NumVueltas == 0) {
            message_box(not_qualified_message(NivelPiloto), MessageButtons::Ok);
            Vuelve_Atras();
            return false;
        }
    }
    NumTraza = 0;
    NumPuntosRuta = 0;
    if (ListaPilotos.empty()) {
        message_box(unreadable_definition(), MessageButtons::Ok);
        return false;
    }
    // The pilot's entry in this competition: a club flight between two days leaves it alone.
    // Without a kept one the results' header names the entry the days were flown on.
    MiPiloto = kept_own_entry();
    refused_roster_.clear();
    Lee_Pilotos(false);
    FCompetitions->setCursor(Qt::WaitCursor);
    load_scenery_files();
    Lee_Dia_Competition();
    int16_t day = DiaCompeticion;
    Lee_Tarea_Menu(day);
    for (QWidget* c : std::initializer_list<QWidget*>{FCompetitions, Image3, Shape1, LineLon, LineLat})
        c->hide();
    Quita_Botones_Menu();
    pump_events();
    paint_branch_picture(*this, "\\Pictures\\Competitions.jpg");
    if (!FinCompeticion) {
        LMultiplayer->show();
    } else {
        LMultiplayer->hide();
    }
    Label1->setText(to_qt(competition_caption()));
    Label1->adjustSize();
    Label1->show();
    Pone_Botones_Competition();
    LDescription->hide();
    movie_out_of_sight();
    FCompetitions->unsetCursor();
    return true;
}

// Rows of a sub-menu: n labels from 0.2 H down 0.6 H, each H / 30 high.
static void place_row(QLabel* label, int i, int n, double w, double h) {
    const double step = 0.6 * h / n, height = h / 30;
    // Its right edge rounded where the roster's left edge is (0.3 W): rounding the width apart
    // would let the two overlap by a pixel at some window widths.
    const int left = px(0.1 * w);
    label->setGeometry(left, px(0.2 * h + (i - 1) * step), px(0.3 * w) - left, px(height));
    QFont font = label->font();
    font.setPointSizeF(std::max(1.0, height / 25));
    label->setFont(font);
    label->show();
}

void FVantMenu::Pone_Botones_Club() {
    Quita_Botones_Menu();
    Quita_Botones_Competition();
    Quita_LTask();
    Quita_GTask();
    const bool task_drawn = is_safe_file_name(NombreClub) && Existe_Fichero(club_task_path());
    if (std::abs(TipoVuelo) == 10) TipoVuelo = 9;
    PuedeReanudar = false;
    const int n = static_cast<int>(CLClub.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        QLabel* label = CLClub[i];
        place_row(label, i, n, W(), H());
        const std::string caption = from_qt(label->text());
        if (caption == "Fly") {
            if (roster_refused()) {
                label->setEnabled(false);
            } else if (std::abs(TipoVuelo) == 9) {
                label->setEnabled(task_drawn);
                if (task_drawn) {
                    NumDiasTarea = 1;
                    DiaCompeticion = 1;
                }
            } else {
                label->setEnabled(true);
                NumDiasTarea = 0;
            }
        } else if (caption == "Resume") {
            bool resumable = false;
            if (!VueloRapido && !(std::abs(TipoVuelo) == 9 && !task_drawn)) resumable = TVuelveAVolar();
            label->setEnabled(resumable);
            NumDiasTarea = resumable ? 1 : 0;
            if (resumable) {
                PuedeReanudar = true;
                DiaCompeticion = 1;
            }
        }
    }
}

void FVantMenu::Quita_Botones_Club() {
    for (size_t i = 1; i < CLClub.size(); ++i) {
        CLClub[i]->setStyleSheet("background-color: #FFE0C0;");
        CLClub[i]->hide();
    }
}

void FVantMenu::Pone_Botones_Competition() {
    Quita_Botones_Club();
    Quita_Botones_Menu();
    Quita_LTask();
    Quita_GTask();
    PuedeReanudar = false;
    const int n = static_cast<int>(CLCompetition.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        QLabel* label = CLCompetition[i];
        label->setStyleSheet("background-color: #FFC080;");
        place_row(label, i, n, W(), H());
        label->setEnabled(true);
        const std::string caption = from_qt(label->text());
        if (caption == "Fly") label->setEnabled(!FinCompeticion && !roster_refused());
        if (caption == "Resume") {
            const bool resumable = TVuelveAVolar();
            label->setEnabled(resumable);
            if (resumable) PuedeReanudar = true;
        }
    }
}

void FVantMenu::Quita_Botones_Competition() {
    for (size_t i = 1; i < CLCompetition.size(); ++i) CLCompetition[i]->hide();
}

}  // namespace vant
