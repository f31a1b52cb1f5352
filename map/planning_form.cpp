/*
 * Joins the planning tools, which work on globals, to the Qt widgets of the map form. Menu
 * actions, list clicks, zone boxes and mouse events all end in PlanningWidgets::run, which copies
 * the widgets into the globals, calls the tool and copies the globals back out. A tool therefore
 * sees what the user typed, and its changes show as soon as it returns. install_planning_tools
 * sets this up and needs the form's widgets, including the weather form, to exist already.
 */
#include "map/planning_form.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLContext>

#include "map/map.h"
#include "map/map_form.h"
#include "map/planning.h"
#include "map/weather_form.h"
#include "records/records.h"

namespace vant {

namespace {

// A move event carries no button of its own and so gives 0, which P3D_MouseMove ignores.
int button_number(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

std::vector<std::string> items_of(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(from_qt(list->item(i)->text()));
    return items;
}

// An unchanged list is left alone: clearing it would lose the selection and scroll position, and
// push comes here on every pointer move.
void set_items(QListWidget* list, const std::vector<std::string>& items) {
    if (items_of(list) == items) return;
    list->clear();
    for (const std::string& line : items) list->addItem(to_qt(line));
}

// The widgets the form itself does not have, kept with it for the handlers below.
struct PlanningWidgets : QObject {
    FMapa& form;
    QListWidget *List3 = nullptr, *File1 = nullptr;
    QLabel *LPosicion = nullptr, *LongLat = nullptr;   // the form's own
    bool list1_drawing_shown = false;

    // The form is the Qt parent and deletes this object with itself, so nobody else may delete it
    // and the reference to the form stays good.
    explicit PlanningWidgets(FMapa& f) : QObject(&f), form(f) {}

    // The widgets' state into the tools before a handler runs.
    void pull() {
        // List3 and File1 are not read back: their contents flow only from the tools to the
        // widgets.
        List1Items = items_of(form.List1);
        TMVientoText = from_qt(form.TMViento->text());
        TRVientoText = from_qt(form.TRViento->text());
        // The speed box speaks for the whole frame; push gives both wind boxes the same state.
        Frame1Enabled = form.TMViento->isEnabled();
        FTaskEnabled = form.FTask->isEnabled();
    }

    // And back out afterwards.
    void push() {
        set_items(form.List1, List1Items);
        // Restyling re-polishes the list: only when the look changes, not on every pointer move.
        if (List1Drawing != list1_drawing_shown) {
            list1_drawing_shown = List1Drawing;
            form.List1->setStyleSheet(List1Drawing ? "QListWidget { background: rgb(150,150,150); color: white; }"
                                                   : "QListWidget { background: white; color: black; }");
        }
        form.TMViento->setText(to_qt(TMVientoText));
        form.TRViento->setText(to_qt(TRVientoText));
        form.TMViento->setEnabled(Frame1Enabled);
        form.TRViento->setEnabled(Frame1Enabled);
        form.FTask->setEnabled(FTaskEnabled);
        // A handler may take the day's track away (a new task deletes it) or bring one (a record
        // read): the barograph is offered only with a track to plot.
        form.CBarograph->setEnabled(CBarographEnabled && !vista_mundo());
        set_items(List3, List3Items);
        // The lists are placed again before they show, because their area depends on neighbours
        // that may have moved since.
        if (List3Visible || File1Visible) place_lists();
        List3->setVisible(List3Visible);
        // The list covers the zone boxes. Nothing here shows them again; the waypoint menu entry
        // does that when it closes the list.
        if (List3Visible) form.FTask->hide();
        File1->setVisible(File1Visible);
        form.show_legend();
        LPosicion->setText(to_qt(CaptionLPosicion));
        LongLat->setText(to_qt(CaptionLongLat));
        if (igc_day_switched) {
            // The request is good for one push, so it is taken down before the row changes.
            igc_day_switched = false;
            // setCurrentRow sends its change signals inside the call, so IgnoraCambioDia is raised
            // for just that long. Rows count from 0: day 3 is row 2.
            IgnoraCambioDia = true;
            form.List2->setCurrentRow(DiaMapa - 1);
            IgnoraCambioDia = false;
        }
    }

    template <class Handler>
    void run(Handler handler) {
        if (!form.loaded()) return;
        // Tools may create or release device buffers, which needs P3D's context. When it is
        // current already, as in a call from inside another run, it is left in place, since
        // doneCurrent here would take it from the outer code.
        const bool in_frame = QOpenGLContext::currentContext() == form.P3D->context();
        if (!in_frame) form.P3D->makeCurrent();
        // The order matters: a push without a fresh pull would overwrite what the user typed with
        // old globals.
        pull();
        handler();
        push();
        if (!in_frame) form.P3D->doneCurrent();
        // Only asks for a repaint, which Qt does later from the event loop.
        form.P3D->update();
    }

    // type is a function and not a value, so the global is read after the click has changed it. It
    // is also read when the tool refused the choice, which puts the old text back. Qt sends
    // activated only for a choice by the user, so setting the text here does not come back as
    // another click.
    void zone_box(QComboBox* box, bool (*click)(const std::string&), const std::string& (*type)()) {
        connect(box, &QComboBox::activated, this, [this, box, click, type](int index) {
            const std::string text = from_qt(box->itemText(index));
            // Stays false when run returns early because the form is not loaded.
            bool tips = false;
            run([&] { tips = click(text); });
            box->setCurrentText(to_qt(type()));
            if (!tips) return;
            const DayChoiceTexts t = zone_and_wind_texts();
            form.CStart->setToolTip(to_qt(t.start_tip));
            form.CTurnpoint->setToolTip(to_qt(t.turnpoint_tip));
            form.CFinish->setToolTip(to_qt(t.finish_tip));
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Must come before the cast below, which holds only for mouse events.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int button = button_number(mouse->button());
        const float x = static_cast<float>(mouse->position().x()), y = static_cast<float>(mouse->position().y());
        if (watched == form.P3D) {
            if (type == QEvent::MouseButtonPress) run([&] { P3D_MouseDown(button, 0, x, y); });
            else if (type == QEvent::MouseMove) run([&] { P3D_MouseMove(button, 0, x, y); });
            else run([&] { P3D_MouseUp(button, 0, x, y); });
            // The event goes on to P3D itself; the lists below return true and keep their presses
            // from Qt's own handling.
            return false;
        }
        if (type != QEvent::MouseButtonPress) return false;
        if (watched == form.List1->viewport()) {
            run([&] { List1_MouseDown(button); });
            return true;
        }
        if (watched == List3->viewport()) {
            // The line under the pointer is the selection the press acts on.
            const int row = List3->indexAt(mouse->position().toPoint()).row();
            // Since the press is swallowed, the selection has to be moved by hand. A press below
            // the last line gives row -1 and leaves the earlier selection in force.
            if (row >= 0) List3->setCurrentRow(row);
            const int selected = List3->currentRow();
            run([&] { List3_MouseDown(button, selected); });
            return true;
        }
        return false;
    }

    // The readouts must be placed before the lists, whose top edge is taken from LongLat.
    void lay_out() {
        const int x = form.column_left(), right = form.width() - 10;
        // The readouts stand under the pan and zoom buttons, the last of which is "Thermals".
        const int readout_top = form.CThArea->geometry().bottom() + 6;
        // The width does not fall below 100: with 70 pixels left of the form the text runs past
        // the margin.
        LPosicion->setGeometry(x, readout_top, std::max(right - x, 100), 16);
        LongLat->setGeometry(x, readout_top + 18, std::max(right - x, 100), 16);
        place_lists();
    }

    // The waypoint and record lists take the place of the height legend and the zone boxes: right
    // of the day list, under the readouts and the wind boxes, down to the map's lower edge.
    void place_lists() {
        int left = form.column_left();
        // QRect's right() is the last pixel inside, so 1 leads past the day list and 8 is the gap:
        // 200 gives 209.
        if (form.List2->count() > 0) left = form.List2->geometry().right() + 1 + 8;
        const int top = std::max(LongLat->geometry().bottom(), form.weather->HScroll2->geometry().bottom()) + 6;
        const QRect area(QPoint(left, top), QPoint(form.width() - 10, form.P3D->geometry().bottom()));
        for (QListWidget* list : {List3, File1}) list->setGeometry(area);
    }
};

}  // namespace

// To be called once per form: a second call would connect each action twice and run its tool twice
// per click. The widget pointers must be set before lay_out and before the event filters, which
// use them unchecked.
void install_planning_tools(FMapa& form) {
    reset_planning_globals();
    auto* tools = new PlanningWidgets(form);
    tools->List3 = form.List3;
    tools->LPosicion = form.LPosicion;
    tools->LongLat = form.LongLat;
    tools->File1 = new QListWidget(&form);
    tools->File1->setFont(QFont("Courier New", 9));
    tools->File1->hide();
    form.File1 = tools->File1;
    tools->lay_out();

    // tools is also the connection's context object, so Qt drops the connection when tools is
    // deleted and the captured pointer is not used after that.
    QObject::connect(form.CNew, &QAction::triggered, tools, [tools] { tools->run(&CNew_Click); });
    QObject::connect(form.MSaveIGC, &QAction::triggered, tools, [tools] { tools->run([] { MSaveIGC_Click(); }); });
    QObject::connect(form.MReadIGC, &QAction::triggered, tools, [tools] {
        tools->run(&MReadIGC_Click);
        // Filled anew on each click, so records saved since the last time appear.
        tools->File1->clear();
        for (const std::string& name : igc_file_names()) tools->File1->addItem(to_qt(name));
        tools->File1->raise();
    });
    QObject::connect(tools->File1, &QListWidget::itemClicked, tools, [tools](QListWidgetItem* item) {
        const std::string name = from_qt(item->text());
        tools->run([&name] { File1_Click(name); });
    });
    QObject::connect(form.MWP_List, &QAction::triggered, tools, [tools, &form] {
        // Read before the run, because the tool switches List3Visible.
        const bool was_shown = List3Visible;
        // The import yields to the window after every point: the entry waits for it to end.
        form.MWP_List->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        tools->run(&MWP_List_Click);
        QApplication::restoreOverrideCursor();
        form.MWP_List->setEnabled(true);
        if (was_shown) form.FTask->show();
        tools->List3->raise();
    });
    tools->zone_box(form.CStart, &CStart_Click, [] () -> const std::string& { return TipoSalida; });
    tools->zone_box(form.CTurnpoint, &CTurnpoint_Click, [] () -> const std::string& { return TipoViraje; });
    tools->zone_box(form.CFinish, &CFinish_Click, [] () -> const std::string& { return TipoLlegada; });
    // Without tracking Qt reports moves only while a button is held, and the readouts would not
    // follow a free pointer.
    form.P3D->setMouseTracking(true);
    form.P3D->installEventFilter(tools);
    // Qt delivers a list's mouse events to its viewport, so the filter sits there and eventFilter
    // compares against the viewport.
    form.List1->viewport()->installEventFilter(tools);
    tools->List3->viewport()->installEventFilter(tools);
}

}  // namespace vant
