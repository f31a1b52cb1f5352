#pragma once
// FKeyDefinition, the key-mapping editor: for each of ten joystick buttons, the simulator's key
// command it sends. The commands come from the key map of "\Readme.txt"; Save writes "\Keys.def".
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vant {

struct KeyName {
    const char* name;
    int16_t code;
};
// The key names a command may end in and their virtual-key codes, the empty name first.
const std::vector<KeyName>& key_name_table();

// The key code of a command name such as "Shift+F2" or "Ctrl+Shift+F1"; 0 for an unknown key.
int16_t vbKeyRef(std::string_view command);
// The text without its NUL characters.
std::string Quita_Nulos(std::string_view text);

// The key map of a Readme text: the caption its "'Keymap" remark gives (empty when none) and the
// key lines' names and descriptions, in file order.
struct ReadmeKeyMap {
    std::string caption;
    std::vector<std::string> names, descriptions;
};
ReadmeKeyMap parse_readme_key_map(std::string_view text);
// The column (from 1) where every entry's description starts: the twelfth, or further right when
// a name of the list needs more room, so that one long name does not break the column.
size_t key_description_column(const std::vector<std::string>& names);
// A command's list entry: the name, then the description from its column; both whole.
std::string key_list_entry(const std::string& name, const std::string& description, size_t column = 12);

// Fills KeyDefs from "\Keys.def" as the simulator will: the four default buttons, then the file's
// lines in order, the rest cleared. A line that cannot be read ends the reading there.
void Lee_Keys_Menu();

class FKeyDefinition : public QDialog {
public:
    explicit FKeyDefinition(QWidget* parent = nullptr);

    void Form_Load();
    void Command1_Click();   // Save
    void Command2_Click();   // Discard
    void Lee_Readme();

    QComboBox* ComboRef = nullptr;
    std::array<QComboBox*, 11> Combo1{};   // 0: the command list; 1..10 the buttons
    std::array<QLabel*, 11> Label1{};      // 1..10
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    std::vector<std::string> NombresTecla, DescripcionesTecla;   // 0-based here: entry j is list entry j + 1
};

// Opens the editor as a modal window over parent.
void open_key_definition(QWidget* parent);

}  // namespace vant
