/*
 * Builds the map window in Qt and ties its controls to the map's global state and handlers. The
 * constructor creates and places the controls, but the map itself loads inside the first frame the
 * view draws, because that needs the view's graphics context. From then on a timer repaints the
 * view, and buttons, keys and the day list call the map's handlers with that context current. The
 * flags loaded_ and failed_ hold back drawing and input until the load has succeeded. Closing
 * unloads the map and gives the main window back.
 */
#include "map/map_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QInputDialog>
#include <QKeyEvent>
#include <QOpenGLContext>

#include <algorithm>

#include "map/map.h"
#include "map/map_load.h"
#include "map/weather_form.h"
#include "map/planning.h"
#include "map/planning_form.h"
#include "menu/menu.h"
#include "records/records.h"

namespace vant {

namespace {

// The legend shows the band colours as the map shows them: red and blue exchanged.
QString swatch_style(uint32_t colour) {
    // Takes red from bits 16 to 23, so 0x00FF8000 gives rgb(255,128,0); the top byte is ignored.
    const uint32_t r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
    return QString("background-color: rgb(%1,%2,%3);").arg(r).arg(g).arg(b);
}

// Translates Qt keys to the Windows virtual key codes that P3D_KeyDown is given. Zero means the
// key is not for the map. Plus and minus count on the numeric keypad alone.
int virtual_key(int qt_key, bool keypad) {
    switch (qt_key) {
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Plus: return keypad ? 107 : 0;
        case Qt::Key_Minus: return keypad ? 109 : 0;
        default: return 0;
    }
}

}  // namespace

FMapa::FMapa(const QString& title, QWidget* main_window) : main_window_(main_window) {
    // The form deletes itself once a close is accepted, so a pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    P3D = new D3DView(this);
    P3D->setFocusPolicy(Qt::StrongFocus);
    CLeft = new QPushButton("<", this);
    CRight = new QPushButton(">", this);
    CUp = new QPushButton("Up", this);
    CDown = new QPushButton("Down", this);
    CZoomPlus = new QPushButton("Zoom +", this);
    CZoomMinus = new QPushButton("Zoom -", this);
    CThArea = new QPushButton("Thermals", this);
    CThArea->setCheckable(true);
    // Buttons that took the focus would use the arrow keys to move between themselves; without it
    // the keys reach the map.
    for (QPushButton* b : {CLeft, CRight, CUp, CDown, CZoomPlus, CZoomMinus, CThArea}) b->setFocusPolicy(Qt::NoFocus);
    List1 = new QListWidget(this);
    List1->setFont(column_font(9));
    List2 = new QListWidget(this);
    List2->hide();
    List3 = new QListWidget(this);
    List3->setFont(column_font(9));
    List3->hide();
    LPosicion = new QLabel(this);
    LongLat = new QLabel(this);
    TMViento = new QLineEdit(this);
    TRViento = new QLineEdit("0", this);
    FTask = new QWidget(this);
    CStart = new QComboBox(FTask);
    CTurnpoint = new QComboBox(FTask);
    CFinish = new QComboBox(FTask);
    // The entries must match the texts zone_and_wind_texts returns: setCurrentText on a box that
    // cannot be edited ignores a text that is not in its list.
    CStart->addItems({"Line", "FAI", "Cylinder", "Arc", "(radius)"});
    CTurnpoint->addItems({"FAI_Sector", "Cylinder", "Both", "(radius)"});
    CFinish->addItems({"Line", "FAI", "Cylinder", "(radius)"});
    FTask->hide();
    // Slots 1 to 5 are used, the same numbering as ColoresAltura.
    for (size_t i = 1; i <= 5; ++i) Shape1[i] = new QLabel(this), Label1[i] = new QLabel(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);

    // Wraps a plain handler for a button. The handler may touch device objects, so the view's
    // context is made current around it. The inner lambda copies click, since it outlives this
    // call.
    const auto rebuild_and_draw = [this](void (*click)()) {
        return [this, click] {
            P3D->makeCurrent();
            click();
            P3D->doneCurrent();
            P3D->update();
        };
    };
    connect(CLeft, &QPushButton::clicked, this, rebuild_and_draw(&CLeft_Click));
    connect(CRight, &QPushButton::clicked, this, rebuild_and_draw(&CRight_Click));
    connect(CUp, &QPushButton::clicked, this, rebuild_and_draw(&CUp_Click));
    connect(CDown, &QPushButton::clicked, this, rebuild_and_draw(&CDown_Click));
    connect(CZoomPlus, &QPushButton::clicked, this, rebuild_and_draw(&CZoomPlus_Click));
    connect(CZoomMinus, &QPushButton::clicked, this, rebuild_and_draw(&CZoomMinus_Click));
    connect(CThArea, &QPushButton::clicked, this, [this, click = rebuild_and_draw(&CThArea_Click)] {
        click();
        // A click has already flipped the button by itself; setting it from VerTermicas keeps it
        // true to what the map shows.
        CThArea->setChecked(VerTermicas);
    });
    connect(List2, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, which is no day.
        if (row < 0 || !loaded_) return;
        // The load selects the day from inside the first frame, where the view's context is
        // already current and must stay so for the frame's drawing.
        const bool inside_frame = QOpenGLContext::currentContext() == P3D->context();
        if (!inside_frame) P3D->makeCurrent();
        const bool changed = List2_Click(row);
        if (!inside_frame) P3D->doneCurrent();
        if (changed) refresh_day_controls();
    });
    connect(Timer1, &QTimer::timeout, P3D, [this] {
        P3D->update();
        if (vista_3d() || vista_mundo()) sync_replay_controls();
    });
    P3D->draw = [this] {
        // loaded_ is tested again after first_frame because the load sets it, so a successful load
        // draws in the same frame and a failed one draws nothing.
        if (!loaded_) first_frame();
        if (loaded_) draw_map_frame();
        if (loaded_) weather->after_frame();
    };
    build_replay_controls();
    // The main window stays disabled while the map is open; closeEvent enables it again.
    if (main_window_) main_window_->setEnabled(false);
    // The controls take the main window's size; the menu bar stands above them, and all must fit.
    const QSize bar(0, menu_bar_height());
    // The bar is taken off the limit and then added to the result, so the total still fits: a main
    // window 800 high, 800 usable and a bar of 24 give 776 + 24 = 800.
    if (main_window_) resize(main_window_->size().boundedTo(usable_window_size() - bar) + bar);
    // lay_out places the weather and replay controls too, so both must have been built before it
    // runs.
    weather = new WeatherControls(this);
    lay_out();
    install_planning_tools(*this);
    CNew->setEnabled(false);   // until the load has read the task
    place_window(*this);
    // The controls are placed once, for the size the map opens at: it may grow, not shrink over them.
    setMinimumSize(size());
}

int FMapa::menu_bar_height() const { return MenuMapa->sizeHint().height(); }

// Uses the view's height, not its width. The view is square in 2D but nearly as wide as the window
// in 3D, and the column must not move with it.
int FMapa::column_left() const { return 2 * P3D->x() + P3D->height(); }

void FMapa::lay_out() {
    // The controls lie under the menu bar, in the size the form had before it.
    const int bar = menu_bar_height();
    const int w = width(), h = height() - bar;
    // For a width of 1000, a height of 800 without the bar and a bar of 24: side is 560 and the
    // view starts at (10, 32). List1 then starts at 600 and is 800 - 568 - 16 - 38 = 178 high.
    const int side = static_cast<int>(0.7 * h);
    const int left = static_cast<int>(0.01 * w), top = bar + static_cast<int>(0.01 * h);
    const bool wide_view = vista_3d() || vista_mundo();
    P3D->setGeometry(left, top, wide_view ? static_cast<int>(0.98 * w) : side, side);
    List1->setGeometry(left, top + side + static_cast<int>(0.01 * h), static_cast<int>(w - 0.06 * w),
                       h - (top - bar + side) - static_cast<int>(0.02 * h) - 38);
    const int x = 2 * left + side;
    // The pan buttons stand as a cross under the zoom pair: up and down between the two, left
    // and right beside them, none over another.
    const int top_zoom = bar + static_cast<int>(0.03 * h);
    CZoomMinus->setGeometry(x, top_zoom, 46, 16);
    CZoomPlus->setGeometry(x + 59, top_zoom, 49, 16);
    const int up_x = x + 34, up_y = top_zoom + 24, down_y = up_y + 20;
    CUp->setGeometry(up_x, up_y, 40, 16);
    CDown->setGeometry(up_x, down_y, 40, 16);
    // Halfway between the two: up at 72 and down at 92 give 82.
    const int side_y = (up_y + down_y + 16) / 2 - 8;
    CLeft->setGeometry(up_x - 32, side_y, 28, 16);
    CRight->setGeometry(up_x + 44, side_y, 28, 16);
    CThArea->setGeometry(x, down_y + 22, 108, 18);
    TMViento->setGeometry(x + 130, top_zoom, 40, 20);
    TRViento->setGeometry(x + 175, top_zoom, 40, 20);
    // These positions are relative to FTask, so place_legend_and_zones moves the three boxes by
    // moving their parent.
    CStart->setGeometry(0, 0, zone_box_width(), 24);
    CTurnpoint->setGeometry(0, 30, zone_box_width(), 24);
    CFinish->setGeometry(0, 60, zone_box_width(), 24);
    // Must follow the view's setGeometry, since the list and the legend take their place from it.
    place_day_list();
    place_legend_and_zones();
    lay_out_replay_controls();
    weather->lay_out();
}

int FMapa::zone_box_width() const {
    int widest = 0;
    for (const QComboBox* box : {CStart, CTurnpoint, CFinish}) widest = std::max(widest, box->sizeHint().width());
    return widest;
}

// The days from 0.4 of the height down, one line each and one spare, as wide as "Day 10" needs;
// never below the map.
void FMapa::place_day_list() {
    const int bar = menu_bar_height();
    const int h = height() - bar;
    const int frame = 2 * List2->frameWidth();
    // An empty list has no row to measure and would give -1, so the font height stands in.
    const int row = List2->count() > 0 ? List2->sizeHintForRow(0) : List2->fontMetrics().height();
    const int text = List2->fontMetrics().horizontalAdvance("Day 00") + 8;
    const int list_top = bar + static_cast<int>(0.4 * h);
    const int wanted = (std::max(List2->count(), 1) + 1) * row + frame;
    // With rows of 16 and a frame of 2, ten days want 11 * 16 + 2 = 178. If the view ends 248
    // below the list's top, they fit, while twenty days want 338 and are cut to 248, leaving the
    // list to scroll.
    const int room = P3D->geometry().bottom() + 1 - list_top;
    List2->setGeometry(column_left(), list_top, std::max(58, text + frame), std::max(row + frame, std::min(wanted, room)));
}

// The height legend to the right of the day list, and the zone boxes to the right of the legend's
// texts, inside the window however narrow it is.
void FMapa::place_legend_and_zones() {
    const int bar = menu_bar_height();
    const int w = width(), h = height() - bar;
    const int swatch_left = column_left() + static_cast<int>(1.5 * 58);
    int texts_right = 0;
    for (size_t i = 1; i <= 5; ++i) {
        // The rows are 19.5 apart and cut to whole pixels, so they fall 0, 19, 39, 58 and 78 below
        // the first when 0.4 * h is whole.
        const int y = bar + static_cast<int>(0.4 * h + 1.5 * (i - 1) * 13);
        Shape1[i]->setGeometry(swatch_left, y, 31, 13);
        // Before the load the labels are empty; the sample text reserves their width until
        // fill_controls places them again.
        const QString text = Label1[i]->text().isEmpty() ? QString("0000 mts") : Label1[i]->text();
        Label1[i]->setGeometry(swatch_left + 37, y, Label1[i]->fontMetrics().horizontalAdvance(text) + 4, 13);
        texts_right = std::max(texts_right, Label1[i]->geometry().right());
    }
    const int box_w = zone_box_width() + 4;
    int box_left = std::max(swatch_left + 31 + static_cast<int>(0.1 * w), texts_right + 8);
    // The window's edge wins over the distance from the legend, so in a narrow window the boxes
    // may move left.
    box_left = std::min(box_left, w - 4 - box_w);
    FTask->setGeometry(box_left, bar + static_cast<int>(0.35 * h), box_w, 90);
}

void FMapa::show_legend() {
    const bool planning = !vista_3d() && !vista_mundo();
    // isHidden tells whether the widget itself was hidden, even while the form is not yet on
    // screen. File1 may still be null.
    const bool list_over = !List3->isHidden() || (File1 && !File1->isHidden());
    for (size_t i = 1; i <= 5; ++i) Shape1[i]->setVisible(planning && !list_over), Label1[i]->setVisible(planning && !list_over);
}

// The load's device-bound steps run in the first frame, when the view's context exists.
void FMapa::first_frame() {
    // The view can be painted again before the queued close runs; this keeps the failed load from
    // being tried a second time.
    if (failed_) return;
    MapDevice = D3DDevice.get();
    P3DWidth = P3D->width(), P3DHeight = P3D->height();
    AnchoVentana3D = WindowWidth, AltoVentana3D = WindowHeight;
    FuenteMapa = Font::create(*MapDevice, 8, true);
    if (!Carga_Mapa()) {
        failed_ = true;
        // The close waits for the event loop, because closing here would unload the map and drop
        // the context in the middle of a frame.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    // Must be set before fill_controls, whose day selection is ignored by the List2 handler while
    // loaded_ is false.
    loaded_ = true;
    fill_controls();
    sync_menus();
    sync_replay_controls();
    Timer1->start();
}

void FMapa::fill_controls() {
    for (size_t i = 1; i <= 5; ++i) {
        Shape1[i]->setStyleSheet(swatch_style(ColoresAltura[i]));
        // The limits count from 0 and the colours from 1, so band i takes limit i - 1.
        Label1[i]->setText(to_qt(Formatea_Numero(LimitesAltura[i - 1], "####0") + " mts"));
    }
    place_legend_and_zones();
    if (NumDiasTarea > 0) {
        // Signals are held back while the list is refilled, so clearing it does not reach the day
        // handler. The setCurrentRow after the unblock is meant to reach it.
        List2->blockSignals(true);
        List2->clear();
        for (int d = 1; d <= NumDiasTarea; ++d) List2->addItem(QString("Day %1").arg(d));
        List2->show();
        place_day_list();
        List2->blockSignals(false);
        // A day past the end falls back to the last one: 7 of 5 selects row 4. Day 0 is raised to
        // row 0.
        const int day = DiaCompeticion <= NumDiasTarea ? DiaCompeticion : NumDiasTarea;
        List2->setCurrentRow(std::max(0, day - 1));
    }
    // Runs here as well because without days, or when List2_Click reports no change, the handler
    // does not refresh the controls.
    refresh_day_controls();
}

void FMapa::refresh_day_controls() {
    List1->clear();
    for (const std::string& line : LTask) List1->addItem(to_qt(line));
    const DayChoiceTexts t = zone_and_wind_texts();
    TMViento->setText(to_qt(t.wind_kmh));
    TRViento->setText(to_qt(t.wind_deg));
    const bool zones = NumVueltas == 0 && TipoVuelo != 20;
    FTask->setVisible(zones);
    // In this branch the zones can be seen but not changed.
    FTask->setEnabled(RamaCarrera != "Competitions");
    CStart->setCurrentText(to_qt(t.start));
    CTurnpoint->setCurrentText(to_qt(t.turnpoint));
    CFinish->setCurrentText(to_qt(t.finish));
    CStart->setToolTip(to_qt(t.start_tip));
    CTurnpoint->setToolTip(to_qt(t.turnpoint_tip));
    CFinish->setToolTip(to_qt(t.finish_tip));
}

// Every key of the form comes here once, whichever control has the focus.
void FMapa::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return close_on_escape(*this, event);
    const int key = virtual_key(event->key(), event->modifiers() & Qt::KeypadModifier);
    // Keys the map does not use, and all but Escape before the load is done, go on to Qt's own
    // handling.
    if (key == 0 || !loaded_) return QWidget::keyPressEvent(event);
    P3D->makeCurrent();
    P3D_KeyDown(key);
    P3D->doneCurrent();
    P3D->update();
}

void FMapa::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    // The unload runs with the context current and MapDevice still set: release_map_glider frees
    // the model's device objects only while that pointer is there.
    P3D->makeCurrent();
    map_unload();
    MapDevice = nullptr;
    P3D->doneCurrent();
    if (main_window_) main_window_->setEnabled(true);
    if (on_closed) on_closed();
    event->accept();
}

FMapa* open_map_form(QWidget* main_window) {
    auto* form = new FMapa(to_qt(NombreClub + " Map"), main_window);
    form->show();
    return form;
}

void install_map_screen() {
    map_input_box = [](std::string_view prompt, std::string_view title, const std::string& proposed,
                       std::string& answer, bool& letters_whole) {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), to_qt(std::string(title)),
                                                   to_qt(std::string(prompt)), QLineEdit::Normal, to_qt(proposed), &ok);
        // The answer is overwritten even when the dialog is cancelled, so the caller must go by
        // the returned flag.
        answer = from_qt(text, letters_whole);
        return ok;
    };
}

}  // namespace vant
