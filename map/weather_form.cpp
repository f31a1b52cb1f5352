/*
 * Joins the Qt controls of the map window to the weather functions, which keep their state in
 * globals and know nothing of widgets. Clicks that may touch graphics resources pass through
 * run_on_view: it makes the view's context current, runs the action, lets sync copy the edit state
 * back to the controls and asks for a repaint. Mouse events over P3D come in through the event
 * filter, and after_frame refreshes the readouts. The weather flags must be up to date before the
 * controls are shown or hidden from them.
 */
#include "map/weather_form.h"

#include <QMouseEvent>
#include <QOpenGLContext>

#include <algorithm>

#include "map/map_form.h"
#include "map/weather.h"
#include "menu/forms.h"
#include "records/records.h"

namespace vant {

namespace {

QComboBox* value_box_widget(QWidget* parent, const std::vector<std::string>& items) {
    auto* box = new QComboBox(parent);
    // Editable so that the point's own value (979, say) shows although the list lacks it.
    box->setEditable(true);
    // With the default policy, pressing Enter would add the typed text to the list as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& item : items) box->addItem(to_qt(item));
    box->hide();
    return box;
}

// Gives the button numbers weather_mouse_down expects; other buttons become 0.
int button_code(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

}  // namespace

// The form must already have its menu bar and P3D. The widgets are children of the form and the
// actions belong to the menu bar, so Qt deletes them with their parents.
WeatherControls::WeatherControls(FMapa* form) : QObject(form), form_(form) {
    // The weather entries follow the form's own in its one menu bar.
    MenuBar = form->MenuMapa;
    MWeather = MenuBar->addAction("Weather");
    MLow = MenuBar->addAction("Low");
    MHigh = MenuBar->addAction("High");
    MColdfront = MenuBar->addAction("Cold front");
    MWarmfront = MenuBar->addAction("Warm front");
    MClear = MenuBar->addAction("Clear");
    MSave = MenuBar->addAction("Save");
    Combo1 = value_box_widget(form, Combo1_List());
    Combo2 = value_box_widget(form, Combo2_List());
    Combo3 = value_box_widget(form, Combo3_List());
    Label4 = new QLabel(form);
    Label5 = new QLabel(form);
    Label6 = new QLabel(form);
    HScroll1 = new QScrollBar(Qt::Horizontal, form);
    HScroll2 = new QScrollBar(Qt::Horizontal, form);
    // With the range 0 to 2 and a resting value of 1, a bar works as a pair of arrow buttons: a
    // click moves it to 0 or 2, and spin puts it back.
    for (QScrollBar* bar : {HScroll1, HScroll2}) {
        bar->setRange(0, 2);
        bar->setValue(1);
        bar->setFocusPolicy(Qt::NoFocus);
    }
    // Starts with the scenery map's controls. task_frame_shown_ is still false here, so FTask is
    // left hidden.
    show_world_view_controls(false);

    connect(MWeather, &QAction::triggered, this, [this] { toggle_view(); });
    // Builds the slot for a menu entry. The function pointer is captured by value, because the
    // parameter is gone by the time the signal fires.
    const auto mode = [this](void (*click)()) { return [this, click] { run_on_view(click); }; };
    connect(MLow, &QAction::triggered, this, mode(&MLow_Click));
    connect(MHigh, &QAction::triggered, this, mode(&MHigh_Click));
    connect(MColdfront, &QAction::triggered, this, mode(&MColdfront_Click));
    connect(MWarmfront, &QAction::triggered, this, mode(&MWarmfront_Click));
    connect(MClear, &QAction::triggered, this, mode(&MClear_Click));
    // Saving only writes a file, so it needs neither the graphics context nor a repaint.
    connect(MSave, &QAction::triggered, this, [] { MSave_Click(); });
    const auto choice = [this](QComboBox* box, void (*click)(const std::string&)) {
        // activated also fires when the same entry is chosen again, so "Add point" works twice in
        // a row; a signal for index changes would miss the second choice.
        connect(box, &QComboBox::activated, this, [this, box, click](int index) {
            const std::string text = from_qt(box->itemText(index));
            run_on_view([&] { click(text); });
        });
    };
    choice(Combo1, &Combo1_Click);
    choice(Combo2, &Combo2_Click);
    choice(Combo3, &Combo3_Click);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { spin(HScroll1, true); });
    connect(HScroll2, &QScrollBar::valueChanged, this, [this] { spin(HScroll2, false); });

    // Without tracking, Qt sends move events only while a button is held, and the position readout
    // would not follow the pointer.
    form->P3D->setMouseTracking(true);
    form->P3D->installEventFilter(this);
}

void WeatherControls::lay_out() {
    // The form's controls lie under its menu bar; these follow them.
    const int bar = MenuBar->sizeHint().height();
    MenuBar->setGeometry(0, 0, form_->width(), bar);
    // The fractions apply to the area below the menu bar, and the bar's height is added back. With
    // a form 620 high and a bar of 20, fh is 600 and Label4 starts at 20 + 480 = 500.
    const int fw = form_->width(), fh = form_->height() - bar;
    Label4->setGeometry(static_cast<int>(0.01 * fw), bar + static_cast<int>(0.8 * fh), static_cast<int>(0.55 * fw), 20);
    Label5->setGeometry(static_cast<int>(0.7 * fw), bar + static_cast<int>(0.8 * fh), static_cast<int>(0.28 * fw), 20);
    Label6->setGeometry(static_cast<int>(0.6 * fw), bar + static_cast<int>(0.73 * fh), static_cast<int>(0.38 * fw), 20);
    // The spin bars hang under the wind boxes, so the form must have placed those boxes before
    // this runs.
    const QRect tm = form_->TMViento->geometry(), tr = form_->TRViento->geometry();
    HScroll1->setGeometry(tm.x(), tm.bottom() + 2, 28, 10);
    HScroll2->setGeometry(tr.x(), tr.bottom() + 2, 28, 10);
}

// May be called while the view is already painting. In that case the context is current and must
// stay so, since releasing it would take it away from the rest of the frame; otherwise it is made
// current just for the action. update only schedules the repaint.
void WeatherControls::run_on_view(const std::function<void()>& action) {
    const bool in_frame = QOpenGLContext::currentContext() == form_->P3D->context();
    if (!in_frame) form_->P3D->makeCurrent();
    action();
    if (!in_frame) form_->P3D->doneCurrent();
    sync();
    form_->P3D->update();
}

void WeatherControls::show_world_view_controls(bool world) {
    // The entries and readouts follow their own flags and not the world argument, so
    // MWeather_Click has to run before this call.
    for (QAction* a : {MLow, MHigh, MColdfront, MWarmfront, MClear, MSave}) a->setVisible(weather_entries.shown);
    for (QLabel* l : {Label4, Label5, Label6}) l->setVisible(weather_labels.shown);
    for (QWidget* w : std::initializer_list<QWidget*>{form_->CLeft, form_->CRight, form_->CUp, form_->CDown,
                                                     form_->CZoomPlus, form_->CZoomMinus, form_->CThArea, form_->List1,
                                                     form_->LPosicion, form_->LongLat,
                                                     form_->TMViento, form_->TRViento, HScroll1, HScroll2})
        w->setVisible(!world);
    // The zone boxes come back as the day's task had them.
    if (world) {
        // Must be read before the frame is hidden, or it would not come back on return.
        task_frame_shown_ = form_->FTask->isVisible();
        form_->FTask->hide();
        form_->List2->hide();
    } else {
        form_->FTask->setVisible(task_frame_shown_);
        form_->List2->setVisible(form_->List2->count() > 0);
    }
    form_->show_legend();
}

// The view switch: the widgets first, so that the new size of P3D gives the world scale.
void WeatherControls::toggle_view() {
    if (!form_->loaded() || vista_3d()) return;
    // Read before MWeather_Click, which changes the view.
    const bool to_world = !vista_mundo();
    QRect g = form_->P3D->geometry();
    // The world view takes nearly the whole width, 980 of a form 1000 wide. On the way back the
    // view becomes square again: a height of 600 gives a width of 600.
    g.setWidth(to_world ? static_cast<int>(0.98 * form_->width()) : g.height());
    form_->P3D->setGeometry(g);
    P3DWidth = g.width(), P3DHeight = g.height();
    run_on_view(&MWeather_Click);
    MWeather->setText(to_qt(CaptionMWeather));
    show_world_view_controls(to_world);
    form_->sync_menus();
    form_->sync_replay_controls();
}

void WeatherControls::sync() {
    MLow->setEnabled(weather_entries.MLow);
    MHigh->setEnabled(weather_entries.MHigh);
    MColdfront->setEnabled(weather_entries.MColdfront);
    MWarmfront->setEnabled(weather_entries.MWarmfront);
    QComboBox* open = value_box.open == 1 ? Combo1 : value_box.open == 2 ? Combo2 : value_box.open == 3 ? Combo3 : nullptr;
    for (QComboBox* box : {Combo1, Combo2, Combo3}) {
        if (box != open) {
            box->hide();
            continue;
        }
        // A box already on screen is left alone, so that another click does not move it or
        // overwrite the text being typed.
        if (box->isVisible()) continue;
        // value_box holds view pixels, while the box is placed in the form. A view at (10, 50) and
        // a point at (200, 100) put it at (210, 150).
        const QPoint at = form_->P3D->geometry().topLeft() + QPoint(static_cast<int>(value_box.x), static_cast<int>(value_box.y));
        box->move(at);
        box->setEditText(to_qt(value_box.text));
        box->show();
        box->raise();
    }
    Label4->setText(to_qt(weather_labels.Label4));
}

void WeatherControls::after_frame() {
    if (!vista_mundo()) return;
    Label4->setText(to_qt(weather_labels.Label4));
    Label5->setText(to_qt(weather_labels.Label5));
    Label6->setText(to_qt(weather_labels.Label6));
}

// Both arguments are passed by reference: the handler reads the text and the bar position, then
// returns the new text and the bar at 1.
void WeatherControls::spin(QScrollBar* bar, bool speed) {
    QLineEdit* box = speed ? form_->TMViento : form_->TRViento;
    std::string text = from_qt(box->text());
    int value = bar->value();
    if (speed) HScroll1_Change(text, value);
    else HScroll2_Change(text, value);
    box->setText(to_qt(text));
    // Setting the bar back would otherwise emit valueChanged and run spin a second time.
    const QSignalBlocker quiet(bar);
    bar->setValue(value);
}

bool WeatherControls::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse events reach the form's fields: the view also reports its own destruction here,
    // when the form is half gone.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    // Outside the world view the events pass on unchanged, so the form's own handling of the
    // scenery map still sees them. Returning true further down consumes the event.
    if (watched != form_->P3D || !form_->loaded() || !vista_mundo() || TamCeldaX == 0 || TamCeldaZ == 0)
        return QObject::eventFilter(watched, event);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return QObject::eventFilter(watched, event);
    const float x = static_cast<float>(mouse->position().x()), y = static_cast<float>(mouse->position().y());
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            run_on_view([&] { weather_mouse_down(button_code(mouse->button()), x, y); });
            return true;
        case QEvent::MouseMove:
            // Moves come in large numbers, so they skip the context switch, the full sync and the
            // repaint request; just the position readout is refreshed.
            weather_mouse_move(x, y);
            Label4->setText(to_qt(weather_labels.Label4));
            return true;
        case QEvent::MouseButtonRelease:
            run_on_view([&] { weather_mouse_up(x, y); });
            return true;
        default: return QObject::eventFilter(watched, event);
    }
}

}  // namespace vant
