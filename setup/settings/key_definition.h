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
// A command's list entry: the name in an 11-character column, then the description; a longer
// name moves the description along, both whole.
std::string key_list_entry(const std::string& name, const std::string& description);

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
