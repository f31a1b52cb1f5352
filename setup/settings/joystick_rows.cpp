// The settings dialog's joystick rows: each control bound to a device, numbered as the simulator
// numbers its joysticks, and to one of that device's axes.
#include <QKeyEvent>
#include <QLineEdit>

#include "menu/forms.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/ui.h"
#include "setup/settings/settings_dialog.h"
#include "setup/setup.h"

namespace vant {

namespace {

const char* const kAxisNames[] = {"X", "Y", "Z", "Rx", "Ry", "Rz", "Slider0", "Slider1"};
constexpr int kAxes = 8;
constexpr int kRows = 4;

bool has_mouse(const QString& text) { return text.contains(QStringLiteral("mouse"), Qt::CaseInsensitive); }

}  // namespace

Input& frmSelectDevice::input() {
    if (input_source) return *input_source;
    if (!own_input_) own_input_ = std::make_unique<SdlInput>();
    return *own_input_;
}

void frmSelectDevice::InitDirectInput() {
    ListaDispositivos = input().list_joysticks(ListaCompletaDispositivos);
    if (ListaDispositivos.empty()) {
        // Once a run: the pilot who flies with the mouse opens the settings for other things.
        if (!no_joystick_told) message_box("No joystick attached.", MessageButtons::Ok);
        no_joystick_told = true;
        return;
    }
    if (EjesJoystick.contains(1) && EjesJoystick[1] == 0) {
        // First run: every control on the last stick-like device, on the usual axes.
        int16_t candidate = 0;
        for (size_t i = 0; i < ListaDispositivos.size(); ++i)
            if ((ListaDispositivos[i].device_type & 0x14) == 0x14) candidate = static_cast<int16_t>(i + 1);
        const int16_t axes[] = {0, 1, 2, 6, 7};
        for (int k = 1; k <= kRows; ++k) {
            EjesJoystick[k] = candidate;
            OpcionesEjes[k] = axes[k];
        }
    }
    for (const JoystickInfo& device : ListaDispositivos) {
        for (int k = 1; k <= kRows; ++k) {
            lstJoySticks[k]->addItem(to_qt(device.name));
            Pone_Axis(k);
        }
    }
}

void frmSelectDevice::Pone_Axis(int row) {
    Combo1[row]->setEditText(QString());
    if (!EjesJoystick.contains(row) || !OpcionesEjes.contains(row)) return;
    const int16_t device = EjesJoystick[row], axis = OpcionesEjes[row];
    if (axis <= 0 || device <= 0) return;
    // A device no longer listed cannot be opened: the assignment stays as it is.
    if (device > static_cast<int>(ListaDispositivos.size())) return;
    const JoystickInfo& info = ListaDispositivos[static_cast<size_t>(device - 1)];
    if (info.axis_count == 0) {
        EjesJoystick[row] = 0;
        return;
    }
    Combo1[row]->clear();
    for (int j = 1; j <= kAxes; ++j)
        if (info.axis_present[static_cast<size_t>(j)]) Combo1[row]->addItem(QString::fromUtf8(kAxisNames[j - 1]), j);
    if (device - 1 < lstJoySticks[row]->count()) lstJoySticks[row]->setCurrentIndex(device - 1);
    // The saved axis is named even when this device lacks it.
    Combo1[row]->setEditText(axis <= kAxes ? QString::fromUtf8(kAxisNames[axis - 1]) : QString());
}

void frmSelectDevice::lstJoySticks_Click(int row, int index) {
    if (has_mouse(lstJoySticks[row]->itemText(index))) {
        message_box("Mouse not allowed", MessageButtons::Ok);
        Pone_Axis(row);   // the list shows the assigned device again
        return;
    }
    EjesJoystick[row] = static_cast<int16_t>(index + 1);
    OpcionesEjes[row] = 1;
    Pone_Axis(row);
    if (EjesJoystick[row] == 0)
        message_box("Device not allowed. Use left and right arrows to roll and keys '1' and '2' to trim speed",
                    MessageButtons::Ok);
}

void frmSelectDevice::Combo1_Click(int row, int index) {
    OpcionesEjes[row] = static_cast<int16_t>(Combo1[row]->itemData(index).toInt());
    Combo1[row]->setEditText(Combo1[row]->itemText(index));
}

void frmSelectDevice::Borra_Eje_Tecla(int row, int key_code) {
    EjesJoystick[row] = static_cast<int16_t>(lstJoySticks[row]->currentIndex() + 1);
    OpcionesEjes[row] = 1;
    if (lstJoySticks[row]->currentText().isEmpty() || key_code == 8 || key_code == 46) OpcionesEjes[row] = 0;
    Pone_Axis(row);
}

void frmSelectDevice::Borra_Eje_Letra(int row, int character) {
    EjesJoystick[row] = static_cast<int16_t>(lstJoySticks[row]->currentIndex() + 1);
    OpcionesEjes[row] = 1;
    if (lstJoySticks[row]->currentText().isEmpty() || character == 8) OpcionesEjes[row] = 0;
    Pone_Axis(row);
}

void frmSelectDevice::CFullDeviceList_Click() {
    if (!CFullDeviceList->isEnabled()) return;
    ListaCompletaDispositivos = CFullDeviceList->isChecked();
    for (int k = 1; k <= kRows; ++k) lstJoySticks[k]->clear();
    InitDirectInput();
}

bool frmSelectDevice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FVario) return vario_event(event);
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    for (int k = 1; k <= kRows; ++k) {
        if (watched != lstJoySticks[k] && watched != lstJoySticks[k]->lineEdit()) continue;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc is the window's Cancel here too.
        if (key->key() == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
        // And Return its OK.
        if (press_default(*cmdOk, key)) return true;
        // The keys clear or re-read the row; they never edit the device's name.
        int code = 0;
        if (key->key() == Qt::Key_Backspace) code = 8;
        else if (key->key() == Qt::Key_Delete) code = 46;
        else code = key->key() & 0xFF;
        Borra_Eje_Tecla(k, code);
        const QString text = key->text();
        if (!text.isEmpty()) Borra_Eje_Letra(k, text.at(0).unicode());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vant
