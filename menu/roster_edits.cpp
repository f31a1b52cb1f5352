// Roster edits: the own entry's glider type, competition ID, registration, colour and home
// airfield written back into the roster file, with a backup of the unedited file, and the
// restore of that backup.
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cctype>

#include "menu/forms.h"
#include "aircraft/preview/glider_preview.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

std::string trim_blanks(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string roster_file() { return program_path("\\Pilots\\" + ListaPilotos); }

bool own_entry_present() { return NumGliders > 0 && MiPiloto > 0 && MiPiloto <= NumGliders; }

void report_unwritten(const std::string& path) {
    message_box("The list of pilots " + path + " could not be written; it is left as it was.", MessageButtons::Ok);
}

}  // namespace

std::string Nombre_Nivel(int16_t level) {
    switch (level) {
    case 1: return "EXPERT";
    case 2: return "EXPERIENCE";
    case 3: return "BEGINNER";
    default: return "";
    }
}

bool roster_text_acceptable(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || static_cast<unsigned char>(c) < 32;
    });
}

bool rewrite_roster() {
    if (!is_safe_file_name(ListaPilotos)) return false;
    const std::string path = roster_file();
    const std::string backup = path + ".bak";
    if (!Existe_Fichero(backup)) {
        std::string unedited;
        if (!read_file(path, unedited) || !replace_file(backup, unedited)) {
            report_unwritten(path);
            return false;
        }
    }
    TextWriter out;
    for (int16_t i = 1; i <= NumGliders; ++i) {
        const Glider& g = Gliders[i];
        out.write(i, g.Planeador, g.Matricula, Nombre_Nivel(g.Nivel), g.Piloto, "", g.Pais, g.Base, g.Color,
                  g.IdCompeticion);
    }
    if (!out.save(path)) {
        report_unwritten(path);
        return false;
    }
    return true;
}

bool restore_roster() {
    if (!is_safe_file_name(ListaPilotos)) return false;
    const std::string path = roster_file();
    std::string unedited;
    if (!Existe_Fichero(path + ".bak") || !read_file(path + ".bak", unedited)) return false;
    if (!replace_file(path, unedited)) {
        report_unwritten(path);
        return false;
    }
    return true;
}

std::vector<std::string> roster_type_choices() {
    std::vector<std::string> choices;
    for (const std::string& file : folder_file_names("\\Aircrafts\\Def")) {
        const size_t dot = file.find('.');
        if (dot == std::string::npos) continue;
        const std::string name = file.substr(0, dot);
        std::string model;
        const std::string shown = Nombre_Planeador(file, model);
        // Of several definitions sharing one text model only the one named like it is offered.
        if (lower(model).find(".x") == std::string::npos && trim_blanks(name) != shown) continue;
        std::string item = name;
        item.resize(std::max<size_t>(item.size(), 60), ' ');
        choices.push_back(item);
    }
    return choices;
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
    const std::string answer = menu_hooks.input_box(prompt, value);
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
