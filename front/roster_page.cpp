// The roster on the club's and the competition's pages: the list shown, the choice of the own
// entry and the pop-up menu's edits of it.
#include <QInputDialog>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "front/forms.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

namespace {

// The typed text, or "" for an empty answer and for Cancel.
std::string input_box(const std::string& prompt, const std::string& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(vant_menu, QString(), to_qt(prompt), QLineEdit::Normal, to_qt(initial), &ok);
    return ok ? from_qt(text) : std::string();
}

}  // namespace

bool FVantMenu::roster_refused() const { return !refused_roster_.empty() && refused_roster_ == ListaPilotos; }

void FVantMenu::Lee_Pilotos(bool refresh) {
    if (ListaPilotos.empty()) return;
    if (refresh) show();
    pump_events();
    Reset_Memoria();
    NumGliders = 0;
    // A trainee flies the club's training glider and does not choose.
    const bool training = RamaCarrera == "Clubs" && std::abs(TipoVuelo) < 9;
    if (training) MiPiloto = 0;
    List1->setEnabled(!training);
    if (roster_refused()) {
        if (refresh) message_box(refused_roster_message_, MessageButtons::Ok);
        return;
    }
    const PilotListRead read = read_pilot_list();
    if (read == PilotListRead::refused) {
        refused_roster_ = ListaPilotos;
        refused_roster_message_ = last_message_text();
    }
    if (NumGliders == 0) {
        if (read != PilotListRead::refused) message_box("No list of pilots found", MessageButtons::Ok);
        return;
    }
    load_roster_types();
    if (MiPiloto > NumGliders) MiPiloto = 0;
    choose_training_gliders();
    if (training && MiPiloto == 0) {
        const int task = std::abs(TipoVuelo);
        MiPiloto = task == 6 ? PlaneadorDistancia : task == 7 ? PlaneadorTriangulo : PlaneadorEscuela;
    }
    if (VueloRapido && MiPiloto == 0) {
        // 0 when the roster has no pure glider: the quick flight then says so and does not launch.
        MiPiloto = quick_flight_pick();
    }
    // The route of a training task starts at the home airfield of the glider it is flown in.
    if (MiPiloto > 0) MiBase = Gliders[MiPiloto].Base;
    if (!refresh) return;

    List1->clear();
    List1->setToolTip(to_qt("pilot list in Piltos\\" + ListaPilotos));
    const std::array<int, 5> columns = roster_columns(W());
    const auto shown = [](int i) { return GliderTypes[Gliders[i].Tipo].FinezaMaxima > 0; };
    int rows = 0;
    for (int i = 1; i <= NumGliders; ++i) rows += shown(i);
    // The number column is as wide as the largest row number, so that no number is cut; three
    // at least, as a short list has it.
    const size_t number_width = std::max<size_t>(3, std::to_string(rows).size());
    int listed = 0, widest = 0;
    const QFontMetrics metrics(List1->font());
    for (int i = 1; i <= NumGliders; ++i) {
        if (!shown(i)) continue;
        ++listed;
        std::string number = std::to_string(listed);
        number.resize(number_width, ' ');
        // The line is padded with blanks to its full length: only its values need room, and the
        // blanks after them would make the list scroll sideways for nothing.
        const QString line = to_qt(roster_line(i, columns, number)).trimmed();
        widest = std::max(widest, metrics.horizontalAdvance(line));
        auto* item = new QListWidgetItem(line);
        item->setData(Qt::UserRole, i);
        List1->addItem(item);
        if (i == MiPiloto) List1->setCurrentItem(item);
    }
    const double w = W(), h = H();
    double height = (listed + 1) * twips(QFontMetrics(List1->font()).height());
    const double top = 0.25 * h;
    if (top + height > 0.8 * h) height = 0.8 * h - top;
    // As wide as its longest line, so that every value is read whole without scrolling sideways,
    // up to the window's right edge.
    const int left = px(0.3 * w);
    const int text_width = widest + 2 * List1->frameWidth() + List1->verticalScrollBar()->sizeHint().width() + 4;
    const int list_width = std::max(px(std::min(0.6 * w, 7000.0)), text_width);
    List1->setGeometry(left, px(top), std::max(1, std::min(list_width, width() - left - px(0.02 * w))), px(height));
    List1->show();
    List1->raise();
    Label5->move(List1->x(), List1->y() - px(200));
    Label5->adjustSize();
    if (TipoVuelo > 8) Label5->show();
    show();
    pump_events();
}

void FVantMenu::Marca_Roster(Qt::MouseButton button, int x, int y) {
    for (QWidget* c : {static_cast<QWidget*>(List2), static_cast<QWidget*>(List3), ColorPalette1}) c->hide();
    if (!List1->isEnabled() || !List1->isVisible()) return;
    PlaneadorSesion.clear();
    QListWidgetItem* selected = List1->currentItem();
    pump_events();
    if (button == Qt::RightButton) {
        PopupX = List1->x() + x;
        PopupY = List1->y() + y;
        MChangeList->popup(mapToGlobal(QPoint(PopupX, PopupY)));
        return;
    }
    if (!selected) return;
    const int16_t entry = static_cast<int16_t>(selected->data(Qt::UserRole).toInt());
    const std::string snapshot = "\\Results\\" + NombrePiloto + ".dat";
    if (RamaCarrera == "Clubs") {
        if (entry != MiPiloto && TipoVuelo > 8) {
            // The flight in progress cannot be resumed with another glider.
            if (is_safe_file_name(NombrePiloto)) remove_file_saying_why("The resume snapshot", program_path(snapshot));
            Pone_Botones_Club();
            MiPiloto = entry;
            const bool quick = VueloRapido;
            VueloRapido = false;
            Lee_Pilotos(true);
            VueloRapido = quick;
        }
    } else if (RamaCarrera == "Competitions") {
        if (entry != MiPiloto) {
            if (MiPiloto > 0 &&
                message_box("Do you want to change your contest entry?", MessageButtons::OkCancel) ==
                    MessageAnswer::Cancel) {
                Vuelve_Atras();
                return;
            }
            if (is_safe_file_name(NombrePiloto)) remove_file_saying_why("The resume snapshot", program_path(snapshot));
            Pone_Botones_Competition();
            MiPiloto = entry;
            Lee_Pilotos(true);
        }
    } else {
        Vuelve_Atras();
    }
    if (Gliders.contains(MiPiloto) && MiPiloto > 0) MiBase = Gliders[MiPiloto].Base;
    // Kept for this club or competition alone; a trainee's glider is the club's, not a choice.
    if (MiPiloto == entry && TipoVuelo > 8) keep_own_entry(entry);
}

void FVantMenu::Elige_Roster() {
    Marca_Roster(Qt::NoButton, 0, 0);
    LBack_Click();
    if (RamaCarrera == "Competitions") CLCompetition_Click(4);
    else CLClub_Click(4);
}

void FVantMenu::show_popup(QWidget* popup) {
    popup->move(PopupX, PopupY);
    popup->show();
    popup->raise();
}

void FVantMenu::MChangetype_Click() {
    List2->clear();
    for (const std::string& item : roster_type_choices()) List2->addItem(to_qt(item));
    List2->resize(px(3000), px(2000));
    show_popup(List2);
}

void FVantMenu::List2_Click() {
    if (!own_entry_present() || !List2->currentItem()) return;
    Gliders[MiPiloto].Planeador = trim_blanks(from_qt(List2->currentItem()->text()));
    rewrite_roster();
    List2->hide();
    Lee_Pilotos(true);
}

// The answer of an input box for a roster text: false when nothing is to change.
static bool typed_roster_text(const std::string& prompt, std::string& value) {
    const std::string answer = input_box(prompt, value);
    if (answer.empty()) return false;
    if (!roster_text_acceptable(answer)) {
        message_box("A comma or a double quote cannot stand in the list of pilots.", MessageButtons::Ok);
        return false;
    }
    value = trim_blanks(answer);
    return true;
}

void FVantMenu::MIDCompetition_Click() {
    if (!own_entry_present()) return;
    if (!typed_roster_text("Competition ID =", Gliders[MiPiloto].IdCompeticion)) return;
    rewrite_roster();
    List2->hide();
    Lee_Pilotos(true);
}

void FVantMenu::MRegnumber_Click() {
    if (!own_entry_present()) return;
    if (!typed_roster_text("New Registration number =", Gliders[MiPiloto].Matricula)) return;
    rewrite_roster();
    List2->hide();
    Lee_Pilotos(true);
}

void FVantMenu::MRegColor_Click() {
    if (!own_entry_present()) return;
    const auto own = static_cast<uint32_t>(Gliders[MiPiloto].Color);
    const auto at = std::find(palette_colours.begin(), palette_colours.end(), own);
    palette_selected = at == palette_colours.end() ? 32 : static_cast<int>(at - palette_colours.begin());
    show_popup(ColorPalette1);
}

void FVantMenu::Elige_Color() {
    if (!ColorPalette1->isVisible() || !own_entry_present()) return;
    Gliders[MiPiloto].Color = static_cast<int32_t>(palette_colours.at(static_cast<size_t>(palette_selected)));
    rewrite_roster();
    ColorPalette1->hide();
    Lee_Pilotos(true);
}

void FVantMenu::MChangeBase_Click() {
    if (!own_entry_present()) return;
    List3->clear();
    for (int16_t b = 0; b < NumBases; ++b) List3->addItem(to_qt(Bases[b].name));
    List3->setCurrentRow(Gliders[MiPiloto].Base);
    List3->resize(px(3000), px(1500));
    show_popup(List3);
}

void FVantMenu::List3_Click() {
    if (!own_entry_present() || List3->currentRow() < 0) return;
    Gliders[MiPiloto].Base = static_cast<int16_t>(List3->currentRow());
    rewrite_roster();
    List3->hide();
    Lee_Pilotos(true);
}

void FVantMenu::MRestoreList_Click() {
    if (restore_roster()) Lee_Pilotos(true);
}

}  // namespace vant
