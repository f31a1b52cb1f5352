// The About box: the product's name and version, and its web site.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "front/forms.h"
#include "menu/menu.h"
#include "runtime/paths.h"

namespace vant {

// Builds a small dialog in code, its widgets stacked in the order of the list, with OK as the
// default button. Keys are offered to that button first and then to the Escape handling; closing
// the box ends in closeEvent, which hands control back to the main menu.
About::About() {
    setWindowTitle("About ");
    Image1 = new QLabel(this);
    QPixmap logo;
    // If the picture cannot be loaded, the label stays empty and the box still opens.
    if (logo.load(qt_path(program_path("\\Pictures\\Vant.jpg"))))
        Image1->setPixmap(logo.scaledToWidth(240, Qt::SmoothTransformation));
    Label4 = new QLabel("Vantoria", this);
    QFont big = Label4->font();
    big.setPointSize(big.pointSize() * 2);
    Label4->setFont(big);
    Label7 = new QLabel("A Sailplane and Glider Simulator.", this);
    Label1 = new QLabel("Version 1.0, December 2026", this);
    Command1 = new QPushButton("OK", this);
    Command4 = new QPushButton("WebSite", this);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, Label4, Label7, Label1, Command1, Command4})
        layout->addWidget(w);
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    connect(Command4, &QPushButton::clicked, this, [] { show_web_page(kProductSite); });
    make_default(*Command1);
}

void About::keyPressEvent(QKeyEvent* event) {
    if (!press_default(*Command1, event)) close_on_escape(*this, event);
}

void About::closeEvent(QCloseEvent* event) {
    // vant_menu may be null, in which case the box just closes.
    if (FVantMenu* menu = vant_menu) menu->give_back_after_dialog();
    event->accept();
}

}  // namespace vant
