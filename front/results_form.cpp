/*
 * Shows a contest's result tables in a window of its own: a page for each day and an overall page,
 * for one class at a time. DiaTabla, ClaseTabla and NombreClase hold the choice; the buttons
 * change them, Dibuja_Resultados lays the window out again and Lee_Resultados fills in a day's
 * table. The overall page needs a call of Overall afterwards, since Lee_Resultados leaves it
 * alone. The main window is disabled while this one is open. Lee_Contest stands apart and writes
 * the contest report into the main window's list.
 */
#include "front/results_form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QPixmap>

#include <algorithm>

#include "front/forms.h"
#include "menu/menu.h"
#include "menu/results.h"
#include "platform/ui/ui.h"
#include "records/flight_order.h"
#include "runtime/paths.h"

namespace vant {

// The open results window, or null. The constructor sets it and the destructor clears it.
FReport* results_form = nullptr;

const QColor FReport::kChosen(255, 192, 128);
const QColor FReport::kNotChosen(255, 224, 192);
const QColor FReport::kNotFlown(224, 224, 224);

namespace {

// Pages 1 to 10 are days; kOverallPage is also the last index used in CDay.
constexpr int16_t kDogfight = 20, kOverallPage = 11;
constexpr int32_t kFormHeight = 9000;        // twips; the design's height
constexpr int32_t kClassButtonWidth = 1500;  // twips, wide enough for "Standard Class"
// When this is false the class name is "Motor", and the class buttons and the handicap box stay
// hidden.
bool soaring_contest() { return NumVueltas == 0 && TipoVuelo != kDogfight; }

// The colour is also kept as a property, so that button_colour can return it without parsing the
// style sheet.
void set_colour(QPushButton* button, const QColor& colour) {
    button->setProperty("vant_colour", colour);
    button->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

QString table_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return to_qt(text);
}

}  // namespace

QColor FReport::button_colour(const QPushButton* button) { return button->property("vant_colour").value<QColor>(); }

// The day buttons are not made here but in Form_Load, which therefore has to run before CDay_Click
// or Dibuja_Resultados.
FReport::FReport() {
    results_form = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Results");
    QFont table_font("DejaVu Sans Mono");
    table_font.setStyleHint(QFont::Monospace);
    table_font.setPointSizeF(8.25);
    setFont(table_font);
    QFont button_font("DejaVu Sans");
    button_font.setPointSizeF(8.25);

    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    List1 = new QPlainTextEdit(this);
    List1->setReadOnly(true);
    List1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Label1 = new QLabel(this);
    QFont bold = table_font;
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    bold.setPointSize(9);
    Label3->setFont(bold);
    const char* classes[] = {"", "Standard Class", "15 m Class", "Open Class"};
    for (int i = 1; i <= 3; ++i) {
        CClass[i] = new QPushButton(classes[i], this);
        CClass[i]->setFont(button_font);
        CClass[i]->resize(px(kClassButtonWidth), CClass[i]->sizeHint().height());
        set_colour(CClass[i], i == 1 ? kChosen : kNotChosen);
        CClass[i]->hide();
        connect(CClass[i], &QPushButton::clicked, this, [this, i] { CClass_Click(i); });
    }
    CHandicap = new QCheckBox("Handicaps", this);
    CHandicap->adjustSize();
    CHandicap->hide();
    connect(CHandicap, &QCheckBox::clicked, this, [this] { CHandicap_Click(); });
    CReset = new QPushButton("Reset", this);
    CReset->setFont(button_font);
    CReset->resize(CReset->sizeHint());
    connect(CReset, &QPushButton::clicked, this, [this] { CReset_Click(); });
    resize(width(), px(kFormHeight));
}

FReport::~FReport() {
    // Another FReport's constructor would have taken the pointer over, and then it must stay.
    if (results_form == this) results_form = nullptr;
}

int32_t FReport::W() const { return twips(width()); }
int32_t FReport::H() const { return twips(height()); }

// The class name is set before the first drawing because the title and the day's table are built
// from it. Call this once for a window: a second call would make a second set of day buttons.
void FReport::Form_Load() {
    DiaTabla = 1;
    ClaseTabla = 1;
    NombreClase = soaring_contest() ? from_qt(CClass[1]->text()) : "Motor";
    QFont button_font = CReset->font();
    for (int i = 1; i <= kOverallPage; ++i) {
        CDay[i] = new QPushButton(this);
        CDay[i]->setFont(button_font);
        set_colour(CDay[i], i == 1 ? kChosen : kNotChosen);
        connect(CDay[i], &QPushButton::clicked, this, [this, i] { CDay_Click(i); });
    }
    Dibuja_Resultados();
}

void FReport::CClass_Click(int i) {
    ClaseTabla = static_cast<int16_t>(i);
    NombreClase = from_qt(CClass[i]->text());
    for (int k = 1; k <= 3; ++k) set_colour(CClass[k], k == i ? kChosen : kNotChosen);
    Label1->setText(to_qt(NombreClase + " - " + NombreClub));
    Dibuja_Resultados();
    // On the overall page Dibuja_Resultados leaves the former class's lines in the box and writes
    // the plain title; Overall replaces both.
    if (DiaTabla == kOverallPage) Overall();
}

void FReport::CDay_Click(int i) {
    // The day shown is 0 while no day is written: no button stands for it.
    if (DiaTabla >= 1 && DiaTabla <= kOverallPage) set_colour(CDay[DiaTabla], kNotChosen);
    set_colour(CDay[i], kChosen);
    DiaTabla = static_cast<int16_t>(i);
    Dibuja_Resultados();
    // The test is on i because Lee_Resultados may have changed DiaTabla to the day it was given.
    if (i == kOverallPage) {
        Overall();
        if (soaring_contest()) CHandicap->show();
    } else {
        // Hiding the box keeps its tick, which applies again when the overall page is next opened.
        CHandicap->hide();
    }
}

// The page and its width stay the same, so the table is read again without a new layout.
void FReport::CHandicap_Click() { Overall(); }

void FReport::CReset_Click() {
    if (message_box("Would you like to delete contest results?", MessageButtons::OkCancel) != MessageAnswer::Ok) return;
    if (!delete_contest_results()) {
        // What stays is said: the window and the main window show what the files now hold, the
        // results that stayed or none, and the day they give.
        Lee_Dia_Competition();
        if (FVantMenu* menu = vant_menu) {
            menu->Label1->setText(to_qt(competition_caption()));
            menu->Label1->adjustSize();
            menu->Pone_Botones_Competition();
            menu->LMultiplayer->setVisible(!FinCompeticion);
        }
        // With DiaCompeticion 4, days 1 to 3 count as flown: day 3 stays on show, while day 4
        // falls back to day 1. The overall page is kept in either case.
        const bool still_flown = DiaTabla == kOverallPage || (DiaTabla >= 1 && DiaTabla <= DiaCompeticion - 1);
        CDay_Click(still_flown ? DiaTabla : 1);
        return;
    }
    // Closing enables the main window and marks this one for deletion, so the rest works only on
    // the main window and the globals.
    close();
    FVantMenu* menu = vant_menu;
    if (!menu) return;
    // The day and the end mark are put back before the title and the entries are built again.
    // Without task days the title is just the name.
    if (NumDiasTarea > 0) {
        DiaCompeticion = 1;
        FinCompeticion = false;
        menu->Label1->setText(to_qt(competition_caption()));
        menu->Pone_Botones_Competition();
    } else {
        menu->Label1->setText(to_qt(NombreClub));
    }
    menu->Label1->adjustSize();
    if (!RamaCarrera.empty()) menu->Label1->show();
    menu->LMultiplayer->show();
}

// The distance from the box's outer edge to its text. With a frame of 1 and a margin of 4 pixels
// it is 5, and the allowance in Dibuja_Resultados comes to 2 * 5 + 4 = 14 pixels.
int FReport::inner_offset() const {
    return List1->frameWidth() + static_cast<int>(List1->document()->documentMargin());
}

// Only the horizontal place changes, so the caller sets the height first. It uses the window's
// present width and has to be repeated after a resize or a new text.
void FReport::centre(QLabel* label) {
    label->adjustSize();
    label->move((width() - label->width()) / 2, label->y());
}

// The order matters: the heading's width gives the window's width, the screen then limits it, and
// everything else is placed from the size that results.
void FReport::Dibuja_Resultados() {
    const QFontMetrics metrics(font());
    // The box's frame and margins come on top of the heading's width, so that a table line as
    // wide as the heading fits without scrolling.
    const int32_t allowance = twips(2 * inner_offset() + 4);
    double list_left = 0, list_width = 0;
    if (DiaTabla != kOverallPage) {
        const QString heading = to_qt(day_heading());
        Label2->setText(heading);
        list_width = twips(metrics.horizontalAdvance(heading)) + allowance;
        // A list 10000 twips wide gives a window of 12000, with the list starting at 1200 and 800
        // left on its right.
        resize(px(list_width * 1.2), height());
        list_left = 0.1 * W();
    } else {
        const QString heading = to_qt(overall_heading());
        Label2->setText(heading);
        list_width = twips(metrics.horizontalAdvance(heading)) + allowance;
        // The overall page has narrow, equal margins: a list of 10000 twips gives a window of
        // 10400 and 200 on either side.
        resize(px(list_width * 1.04), height());
        list_left = (W() - list_width) / 2;
    }
    // The page is laid out in the size the screen leaves it: laid out taller, its lowest buttons
    // would fall below the window's edge once place_window bounds it.
    resize(size().boundedTo(usable_window_size()));
    const double w = W(), h = H();
    List1->setGeometry(px(list_left), px(0.2 * h), px(list_width), px(0.6 * h));

    Image1->setGeometry(0, 0, width(), height());
    QPixmap picture;
    if (picture.load(qt_path(program_path("\\Pictures\\Results.jpg")))) Image1->setPixmap(picture);
    // The picture covers the whole window, so it has to lie beneath the other widgets.
    Image1->lower();
    // The labels and the check box stand on the picture, not on the window's grey.
    QPalette on_picture = palette();
    on_picture.setColor(QPalette::WindowText, text_colour_on(picture));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, CHandicap}) w->setPalette(on_picture);

    QFont title = Label1->font();
    // The title grows with the window: 14 points at 8000 twips, 21 at 12000. The lower limit keeps
    // the size positive, as Qt requires.
    title.setPointSizeF(std::max(1.0, w * 14 / 8000));
    Label1->setFont(title);
    Label1->setText(to_qt(NombreClase + " - " + NombreClub));
    Label1->move(0, px(0.035 * h));
    centre(Label1);

    // The heading stands over the box's text, not its frame, so its columns meet the table's.
    Label2->setGeometry(List1->x() + inner_offset(), List1->y() - px(1.5 * twips(metrics.height())),
                        List1->width() - inner_offset(), metrics.height());
    // Slightly below the middle of the two labels' tops: with 20 and 100 pixels it stands at 66.
    // Its horizontal place comes from centre, once the caption is known.
    Label3->move(Label3->x(), static_cast<int>((Label1->y() + Label2->y()) * 0.55));

    if (soaring_contest()) {
        // With three buttons of 1500 twips in a window of 12000, the left edges fall at 2250, 5250
        // and 8250, so one button's width stays free between neighbours.
        const double w1 = twips(CClass[1]->width()), w2 = twips(CClass[2]->width()), w3 = twips(CClass[3]->width());
        const int top = px(0.86 * h);
        CClass[1]->move(px(w / 2 - 2 * w1 - w2 / 2), top);
        CClass[2]->move(px(w / 2 - w2 / 2), top);
        CClass[3]->move(px(w / 2 + 2 * w3 - w2 / 2), top);
        for (int i = 1; i <= 3; ++i) CClass[i]->show();
    }
    CHandicap->move(List1->x(), px(0.86 * h));
    // A row below the class buttons: on the narrow day page the third one reaches the right edge.
    CReset->move(px(w - 1.5 * twips(CReset->width())), px(0.93 * h));

    for (int i = 1; i <= kOverallPage; ++i) {
        QPushButton* day = CDay[i];
        day->setGeometry(px(list_left + (i - 1) * list_width / 11), px(0.8 * h), px(list_width / 11),
                         day->sizeHint().height());
        day->setText(i == kOverallPage ? QString("Overall") : QString::number(i));
        // With DiaCompeticion 4, buttons 1 to 3 and "Overall" work and 4 to 10 are grey. With 1 no
        // day is flown, and even the chosen first button turns grey.
        const bool flown = i == kOverallPage || i <= DiaCompeticion - 1;
        day->setEnabled(flown);
        if (!flown) set_colour(day, kNotFlown);
        day->show();
    }
    // Read after the layout, because the caption is centred in the final width.
    Lee_Resultados();
    // Each page has its own width: the window is placed again, whole on the screen.
    place_window(*this);
}

void FReport::Lee_Resultados() {
    if (DiaTabla == kOverallPage) return;
    const DayTable table = day_table(DiaTabla, ClaseTabla, NombreClase);
    DiaTabla = table.day;
    // A negative count means none was given, and the former one stays. Overall passes this number
    // on, so the value read with a day's page carries over to the overall page.
    if (table.pilots_per_day >= 0) PilotosPorDia = table.pilots_per_day;
    List1->setPlainText(table_text(table.lines));
    Label3->setText(to_qt(table.caption));
    centre(Label3);
}

void FReport::Overall() {
    const OverallTable table = overall_table(PilotosPorDia, NombreClase, CHandicap->isChecked());
    List1->setPlainText(table_text(table.lines));
    Label1->setText(to_qt(table.title));
    centre(Label1);
    Label3->setText(to_qt(table.caption));
    centre(Label3);
}

void FReport::keyPressEvent(QKeyEvent* event) { close_on_escape(*this, event); }

void FReport::closeEvent(QCloseEvent* event) {
    // Undoes the disabling in open_results_form; without it the main window would take no more
    // input.
    if (FVantMenu* menu = vant_menu) menu->setEnabled(true);
    event->accept();
}

void open_results_form() {
    if (FVantMenu* menu = vant_menu) menu->setEnabled(false);
    // One results window at a time: a second opening brings the open one forward.
    if (results_form) {
        results_form->raise();
        results_form->activateWindow();
        return;
    }
    // Nobody has to delete the form: WA_DeleteOnClose does so when it closes.
    auto* form = new FReport();
    form->Form_Load();
    form->show();
}

void Lee_Contest(FVantMenu& menu) {
    const std::vector<std::string> lines = contest_report_lines();
    QListWidget* book = menu.LBook;
    book->clear();
    for (const std::string& line : lines) book->addItem(to_qt(line));
    const double h = twips(menu.height());
    const double line_height = twips(QFontMetrics(menu.font()).height());
    // At least 0.4 of the window's height, then cut to end at 0.8 of it. In a window of 10000
    // twips with lines of 300, three lines still get 4000, while thirty ask for 9300 and get 5500.
    double list_height = std::max((lines.size() + 1) * line_height, 0.4 * h);
    const double top = 0.25 * h;
    if (top + list_height > 0.8 * h) list_height = 0.8 * h - top;
    const auto [left, list_width] = menu.book_columns();
    book->setGeometry(left, px(top), list_width, px(list_height));
    book->show();
    book->raise();
    // Makes the last line current, which scrolls it into view. An empty report gives row -1, which
    // selects nothing.
    book->setCurrentRow(book->count() - 1);
}

}  // namespace vant
