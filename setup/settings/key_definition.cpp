/*
 * Lets the pilot give ten joystick buttons a key command from the Readme's key map and stores the
 * choice in Keys.def. Form_Load runs the steps in order: Lee_Readme parses the commands into a
 * hidden master list, that list is copied to the ten visible boxes, Lee_Keys_Menu fills the shared
 * KeyDefs, and the saved keys are looked up by name. List entries and NombresTecla must stay in
 * step, because an entry's position is the link back to its command. Saving turns the chosen name
 * into a key code through vbKeyRef and leaves KeyDefs as it was loaded.
 */
#include "setup/settings/key_definition.h"

#include <QGridLayout>

#include <algorithm>
#include <cerrno>
#include <cctype>

#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/screen_columns.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

constexpr int kButtons = 10;

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold beyond ASCII.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool contains_ci(std::string_view text, std::string_view part) {
    return lower(text).find(lower(part)) != std::string::npos;
}

bool starts_ci(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == lower(prefix);
}

// A command name split into its modifiers and its key name; the prefixes may come in either order.
struct Command {
    bool ctrl = false, shift = false;
    std::string key;
};

// A turn of the loop strips one leading prefix and sets its flag, so "Ctrl+Shift+F1" gives ctrl,
// shift and the key "F1". A flag already set blocks its prefix, so a repeated "Shift+" stays in
// the key name and ends the loop.
Command split_command(std::string_view name) {
    Command c;
    for (;;) {
        if (!c.shift && starts_ci(name, "Shift+")) {
            c.shift = true;
            name.remove_prefix(6);
        } else if (!c.ctrl && starts_ci(name, "Ctrl+")) {
            c.ctrl = true;
            name.remove_prefix(5);
        } else {
            break;
        }
    }
    c.key = std::string(name);
    return c;
}

// The editor writes an empty text where an unassigned button's key code goes; it reads as 0.
bool number_or_empty(TextReader& in, int16_t& value) {
    std::string item;
    if (!in.input(item)) return false;
    const size_t first = item.find_first_not_of(" \t");
    if (first == std::string::npos) {
        value = 0;
        return true;
    }
    const char c = item[first];
    // The first character after the blanks must be able to start a number, so a word is refused
    // instead of being converted.
    const bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == '&';
    // The range is tested before rounding, so a value too large for int16_t fails the read and
    // leaves the output untouched.
    if (!numeric || !fits_int16(val(item))) return false;
    value = round_to_int16(val(item));
    return true;
}

}  // namespace

const std::vector<KeyName>& key_name_table() {
    static const std::vector<KeyName> table = [] {
        // Static because the table keeps bare pointers into these strings for the rest of the run.
        static std::vector<std::string> names;   // owns the generated names
        std::vector<std::pair<std::string, int16_t>> rows{{"", 0}};
        // Codes follow from the index: F1 is 111 + 1 = 112 and F12 is 123.
        for (int i = 1; i <= 12; ++i) rows.emplace_back("F" + std::to_string(i), static_cast<int16_t>(111 + i));
        for (int i = 0; i <= 9; ++i) rows.emplace_back("Numpad" + std::to_string(i), static_cast<int16_t>(96 + i));
        for (int i = 0; i <= 9; ++i) rows.emplace_back(std::string(1, static_cast<char>('0' + i)), static_cast<int16_t>(48 + i));
        for (int i = 0; i < 26; ++i) rows.emplace_back(std::string(1, static_cast<char>('A' + i)), static_cast<int16_t>(65 + i));
        const std::pair<const char*, int16_t> rest[] = {{"Return", 13},  {"Space", 32},   {"Tab", 9},
                                                        {"Insert", 45},  {"Delete", 46},  {"End", 35},
                                                        {"PageUp", 33},  {"PageDown", 34}, {"-NumPad", 109},
                                                        {"+NumPad", 107}};
        for (const auto& [n, c] : rest) rows.emplace_back(n, c);
        // The reserve must cover the whole table. If the vector grew later, short strings would
        // move together with their characters and the pointers already stored would dangle.
        names.reserve(rows.size());
        std::vector<KeyName> out;
        for (const auto& [n, c] : rows) {
            names.push_back(n);
            out.push_back({names.back().c_str(), c});
        }
        return out;
    }();
    return table;
}

// The modifiers match in any case but the key name must match exactly: "shift+F2" gives 113, while
// "Shift+f2" gives 0.
int16_t vbKeyRef(std::string_view command) {
    const std::string key = split_command(command).key;
    for (const KeyName& k : key_name_table())
        if (key == k.name) return k.code;
    return 0;
}

std::string Quita_Nulos(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\0') out.push_back(c);
    return out;
}

// Remark lines are checked for the caption wherever they stand. Other lines are skipped until the
// first one containing "esc", which opens the list and is itself an entry.
ReadmeKeyMap parse_readme_key_map(std::string_view text) {
    ReadmeKeyMap map;
    bool in_list = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        // For a last line without a newline, end is the text size, so pos passes it and the loop
        // ends.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '\'') {
            // Only the apostrophe is replaced, by a blank; a later matching remark overwrites an
            // earlier one.
            if (contains_ci(line, "'Keymap")) map.caption = " " + line.substr(1);
            continue;
        }
        if (!in_list && contains_ci(line, "esc")) in_list = true;
        if (!in_list) continue;
        // A line with no blank or tab is a name without a description.
        const size_t split = line.find_first_of(" \t");
        // With no separator, split is npos and substr takes the whole line. A line that starts
        // with a blank gives an empty name and has its text as the description.
        std::string name = line.substr(0, split);
        const size_t b = name.find_first_not_of(' ');
        name = b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(' ') - b + 1);
        std::string description;
        if (split != std::string::npos) {
            const size_t d = line.find_first_not_of(" \t", split);
            if (d != std::string::npos) description = line.substr(d);
        }
        // Both lists grow together, so one index serves a name and its description.
        map.names.push_back(name);
        map.descriptions.push_back(description);
    }
    return map;
}

size_t key_description_column(const std::vector<std::string>& names) {
    size_t column = 12;
    // Name length plus 2 leaves one blank between the parts: a 14-character name ends in column 14
    // and its description starts in column 16.
    for (const std::string& name : names) column = std::max(column, name.size() + 2);
    return column;
}

std::string key_list_entry(const std::string& name, const std::string& description, size_t column) {
    const std::string field = fields_in_columns({{1, name}, {column, description}});
    const size_t b = field.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return field.substr(b, field.find_last_not_of(' ') - b + 1);
}

void Lee_Keys_Menu() {
    if (KeyDefs.size() != kJoystickButtons) KeyDefs.redim(kJoystickButtons);
    KeyDefs[1].key_code = 120;   // F9
    KeyDefs[2].key_code = 119;   // F8
    KeyDefs[3].key_code = 113;   // Shift+F2
    KeyDefs[3].shift = true;
    KeyDefs[4].key_code = 113;   // F2
    const std::string path = program_path("\\Keys.def");
    // Without a file the four defaults stand, and the clearing loop at the end is not reached.
    if (!file_exists(path)) return;
    TextReader in;
    int n = 0;
    if (in.open(path)) {
        while (!in.eof() && n < kJoystickButtons) {
            ++n;
            int16_t button = 0, key_code = 0, shift = 0, ctrl = 0;
            std::string key_name;
            // The line's position decides the button, not the number written in it. n has already
            // advanced, so a line that fails here keeps its button's present key: if the third
            // fails, button 3 stays Shift+F2 and clearing starts at 4.
            if (!(number_or_empty(in, button) && in.input(key_name) && number_or_empty(in, key_code))) break;
            KeyDefs[n].key_code = key_code;
            if (!(number_or_empty(in, shift) && number_or_empty(in, ctrl))) break;
            KeyDefs[n].shift = shift == 1;
            KeyDefs[n].ctrl = ctrl == 1;
        }
    }
    // A key code of 0 marks a button as unassigned. When the file exists but cannot be opened, n
    // is still 0 and this clears the defaults too.
    for (int k = n + 1; k <= kJoystickButtons; ++k) KeyDefs[k].key_code = 0;
}

void open_key_definition(QWidget* parent) {
    FKeyDefinition form(parent);
    form.Form_Load();
    form.exec();
}

FKeyDefinition::FKeyDefinition(QWidget* parent) : QDialog(parent) {
    setModal(true);
    auto* grid = new QGridLayout(this);
    // ComboRef and Combo1[0] are hidden and outside the layout; they serve as lookup list and
    // master list.
    ComboRef = new QComboBox(this);
    ComboRef->hide();
    Combo1[0] = new QComboBox(this);
    Combo1[0]->hide();
    // The entries are a name and its action in two columns: they line up in a fixed-pitch font.
    QFont columns(QStringLiteral("DejaVu Sans Mono"));
    columns.setStyleHint(QFont::TypeWriter);
    for (int i = 1; i <= kButtons; ++i) {
        Label1[i] = new QLabel(QStringLiteral("Button %1").arg(i), this);
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setFont(columns);
        grid->addWidget(Label1[i], i - 1, 0);
        grid->addWidget(Combo1[i], i - 1, 1);
    }
    Command1 = new QPushButton(QStringLiteral("Save"), this);
    Command2 = new QPushButton(QStringLiteral("Discard"), this);
    grid->addWidget(Command1, kButtons, 0);
    grid->addWidget(Command2, kButtons, 1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    make_default(*Command1);
}

void FKeyDefinition::Lee_Readme() {
    NombresTecla.clear();
    DescripcionesTecla.clear();
    TextReader in;
    Combo1[0]->clear();
    // The blank first entry means unassigned and shifts the commands by one. It is added before
    // the file is opened, so it remains when there is no Readme.
    Combo1[0]->addItem(QString());
    if (!in.open(program_path("\\Readme.txt"))) return;
    std::string bytes;
    for (std::string line; !in.eof() && in.line_input(line);) bytes += line + "\n";
    ReadmeKeyMap map = parse_readme_key_map(bytes);
    if (!map.caption.empty()) setWindowTitle(to_qt(map.caption));
    NombresTecla = std::move(map.names);
    DescripcionesTecla = std::move(map.descriptions);
    const size_t column = key_description_column(NombresTecla);
    for (size_t j = 0; j < NombresTecla.size(); ++j)
        Combo1[0]->addItem(to_qt(key_list_entry(NombresTecla[j], DescripcionesTecla[j], column)));
}

void FKeyDefinition::Form_Load() {
    for (const KeyName& k : key_name_table()) ComboRef->addItem(QString::fromUtf8(k.name), k.code);
    Lee_Readme();
    for (int i = 1; i <= kButtons; ++i) {
        Combo1[i]->clear();
        for (int e = 0; e < Combo1[0]->count(); ++e) Combo1[i]->addItem(Combo1[0]->itemText(e));
        Combo1[i]->setCurrentIndex(Combo1[i]->count() > 0 ? 0 : -1);
    }
    Lee_Keys_Menu();
    for (int i = 1; i <= kButtons; ++i) {
        const KeyDef& def = KeyDefs[i];
        if (def.key_code == 0) continue;
        // An unknown code gives -1 and the empty name is entry 0; neither can be shown.
        const int ref = ComboRef->findData(def.key_code);
        if (ref <= 0) continue;
        const std::string key = from_qt(ComboRef->itemText(ref));
        // The saved key is shown by its whole name: Shift+F1 is never taken for Shift+F10.
        for (size_t j = 0; j < NombresTecla.size(); ++j) {
            const Command c = split_command(NombresTecla[j]);
            // Key and both modifiers must agree: code 113 with shift set selects "Shift+F2", not
            // "F2". Without a match the box stays blank, and Save then writes the button as
            // unassigned.
            if (c.key == key && c.shift == def.shift && c.ctrl == def.ctrl) {
                Combo1[i]->setCurrentIndex(static_cast<int>(j + 1));
                break;
            }
        }
    }
}

// Writes a line for all ten buttons in order, blank ones included, because Lee_Keys_Menu assigns
// by position. "Shift+F2" on button 3 is written as 3, the name, 113, 1, 0.
void FKeyDefinition::Command1_Click() {
    TextWriter out;
    for (int i = 1; i <= kButtons; ++i) {
        const int j = Combo1[i]->currentIndex();
        const auto button = static_cast<int16_t>(i);
        if (j <= 0 || static_cast<size_t>(j) > NombresTecla.size()) {
            out.write(button, int16_t{0}, "", int16_t{0}, int16_t{0});
            continue;
        }
        const std::string& name = NombresTecla[static_cast<size_t>(j - 1)];
        out.write(button, name, vbKeyRef(name), static_cast<int16_t>(contains_ci(name, "Shift") ? 1 : 0),
                  static_cast<int16_t>(contains_ci(name, "Ctrl") ? 1 : 0));
    }
    // When the file cannot be written the dialog stays open with the choices still in its boxes.
    if (!out.save(program_path("\\Keys.def"))) {
        say_not_written("The key definitions", "\\Keys.def", errno);
        return;
    }
    accept();
}

// The edits live in the boxes alone, so closing is enough to drop them.
void FKeyDefinition::Command2_Click() { reject(); }

}  // namespace vant
