// The login FEntry: the list of pilot books, a new book for a new name, the login, the fast
// qualification and the removal of a book.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "front/forms.h"
#include "setup/settings/settings_dialog.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {

FEntry* entry_form = nullptr;

FEntry::FEntry() {
    entry_form = this;
    setWindowTitle("Application for Entry  ");
    Label1 = new QLabel("Enter your name or select one from the list.", this);
    Text1 = new QLineEdit(this);
    List1 = new QListWidget(this);
    FastQualification = new QCheckBox("\"Fast Qualification\"", this);
    Command1 = new QPushButton("Enter", this);
    Command2 = new QPushButton("Remove", this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Text1, 1, 0, 1, 2);
    layout->addWidget(List1, 2, 0, 1, 2);
    layout->addWidget(FastQualification, 3, 0, 1, 2);
    layout->addWidget(Command1, 4, 0);
    layout->addWidget(Command2, 4, 1);
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Text1->setText(item->text()); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        Text1->setText(item->text());
        Command1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    make_default(*Command1);
    Muestra_Pilots();
}

FEntry::~FEntry() {
    if (entry_form == this) entry_form = nullptr;
}

void FEntry::Muestra_Pilots() {
    List1->clear();
    for (const std::string& name : pilot_book_names()) List1->addItem(to_qt(name));
}

void FEntry::keyPressEvent(QKeyEvent* event) {
    if (!press_default(*Command1, event)) QWidget::keyPressEvent(event);
}

void FEntry::Command1_Click() {
    if (Text1->text().isEmpty()) return;
    // A name the files cannot keep whole would share another pilot's book, or have none and lose
    // every flight: it is refused here, and the form stays for another.
    std::string name;
    if (const std::string why = typed_file_name(Text1->text(), kPilotName, name); !why.empty()) {
        message_box(why, MessageButtons::Ok);
        return;
    }
    if (!log_in_pilot(name, FastQualification->isChecked())) return;
    logged_in_ = true;
    if (FVantMenu* menu = vant_menu) {
        menu->show();
        menu->setEnabled(true);
    }
    close();
    if (EjesJoystick.contains(1) && EjesJoystick[1] == 0 && vant_menu) {
        vant_menu->setEnabled(false);
        // The settings open once the handler that logged in (Enter, Return, the list's
        // double-click) has returned: a box they show runs its own event loop, which deletes the
        // closed form, and with it the list whose double-click would still be on the stack.
        QMetaObject::invokeMethod(vant_menu, [] { open_settings_dialog(); }, Qt::QueuedConnection);
    }
}

void FEntry::Command2_Click() {
    if (Text1->text().isEmpty()) return;
    std::string name;
    const std::string why = typed_file_name(Text1->text(), kPilotName, name);
    if (is_demo_pilot(name)) {
        message_box("Sorry, Demo user can't be removed.", MessageButtons::OkCancel);
        return;
    }
    if (!why.empty()) {
        message_box(why, MessageButtons::Ok);
        return;
    }
    if (message_box("Are you sure you want to remove " + name + "'s Pilot Book from your files?",
                    MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    remove_pilot_book(name);
    Text1->clear();
    pump_events();
    Muestra_Pilots();
}

void FEntry::closeEvent(QCloseEvent* event) {
    event->accept();
    if (entry_form == this) entry_form = nullptr;
    deleteLater();
    if (NombrePiloto.empty() || !logged_in_) {
        // Closed without a login: the program ends here.
        MemoriaCompartida.close();
        QCoreApplication::exit(0);
        return;
    }
    if (FVantMenu* menu = vant_menu) menu->Pone_Botones_Menu();
}

}  // namespace vant
