// The training task on the club's page: its text and the route drawn over the club's picture.
#include <QPainter>

#include <algorithm>

#include "front/forms.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {

void FVantMenu::Pon_LTask() {
    const double w = W(), h = H();
    const double row = 250 * w / 9540;
    const size_t n = LTask.size();
    for (std::vector<QLabel*>* labels : {&LTaskAux, &LTaskAux1})
        if (labels->size() < n + 1) labels->resize(n + 1, nullptr);
    int k = 0;
    for (size_t i = 1; i <= n; ++i) {
        ++k;
        const QString caption = to_qt(LTask[i - 1]);
        QLabel*& shadow = LTaskAux1[i];
        QLabel*& text = LTaskAux[i];
        if (!shadow) shadow = make_label(caption), shadow->setFont(LTaskAux1[0]->font());
        if (!text) text = make_label(caption), text->setFont(LTaskAux[0]->font());
        shadow->setStyleSheet("color: #404040;");
        shadow->setText(caption);
        text->setText(caption);
        shadow->adjustSize();
        text->adjustSize();
        shadow->move(px(0.05 * w + 30), px(0.4 * h + k * row + 20));
        text->move(px(0.05 * w), px(0.4 * h + k * row));
        shadow->show();
        shadow->raise();
        text->show();
        text->raise();
        if (i == 1) ++k;
    }
}

void FVantMenu::Quita_LTask() {
    // Every row made for the text goes, however long the text was.
    for (std::vector<QLabel*>* labels : {&LTaskAux, &LTaskAux1}) {
        for (size_t i = 1; i < labels->size(); ++i) delete (*labels)[i];
        labels->resize(1);
    }
    LTask.clear();
}

// The page's picture is a view of the scenery, not its plan: the route is drawn on a plan of
// the scenery of its own, north up, where the task text and the bottom row leave room: right of
// the text, or above it when its lines are long (a task file's listing), whichever is larger.
QRect FVantMenu::task_plan_room() const {
    const double w = W(), h = H();
    const int text_left = px(0.05 * w);
    int text_right = text_left;
    const QFontMetrics rows(LTaskAux[0]->font());
    for (const std::string& line : LTask)
        text_right = std::max(text_right, text_left + rows.horizontalAdvance(to_qt(line)) + px(30));
    const int right = width() - px(0.04 * w);
    const int top = px(0.2 * h);
    const QRect beside(QPoint(std::max(px(0.5 * w), text_right + px(0.03 * w)), top),
                       QPoint(right, LBack->y() - LBack->height() / 2));
    const QRect above(QPoint(text_left, top), QPoint(right, px(0.4 * h + 250 * w / 9540) - px(0.02 * h)));
    const auto side = [](const QRect& r) { return std::min(r.width(), r.height()); };
    return side(beside) >= side(above) ? beside : above;
}

void FVantMenu::Pon_GTask() {
    if (NumVueltas > 0) return;
    const double width_m = AnchoTerrenoKm * 1000.0, length_m = LargoTerrenoKm * 1000.0;
    if (width_m <= 0 || length_m <= 0 || !Ruta.contains(NumPuntosRuta)) return;
    const QRect room = task_plan_room();
    if (room.width() <= 0 || room.height() <= 0) return;
    const double scale = std::min(room.width() / width_m, room.height() / length_m);
    const QSize plan(static_cast<int>(width_m * scale), static_cast<int>(length_m * scale));
    task_plan_ = QRect(room.topLeft() + QPoint((room.width() - plan.width()) / 2, 0), plan);
    auto screen = [&](const Tipo_Punto& p) {
        return QPoint(task_plan_.left() + static_cast<int>(p.x * scale),
                      task_plan_.top() + static_cast<int>((length_m - p.z) * scale));
    };
    if (Line1.empty()) Line1.resize(1);
    Line1[0][1] = screen(Ruta[0]);
    set_home(1);
    set_home(0);
    const int n = NumPuntosRuta;
    if (static_cast<int>(Line1.size()) < n + 1) Line1.resize(n + 1);
    if (static_cast<int>(Label3.size()) < n + 1) Label3.resize(n + 1, nullptr);
    for (int i = 1; i <= n; ++i) {
        Line1[i] = {Line1[i - 1][1], screen(Ruta[i])};
        if (i == 1 && TipoVuelo != 6) continue;
        std::string caption;
        if (NombresTarea.contains(i)) caption = NombresTarea[i];
        else caption = i == n ? "Landing area" : "WP-" + std::to_string(i);
        QLabel*& label = Label3[i];
        if (!label) label = make_label({});
        label->setText(to_qt(caption));
        label->adjustSize();
        // A point by the window's edge keeps its name on the window.
        label->move(std::min(Line1[i][1].x(), width() - label->width()), Line1[i][1].y());
        label->show();
        label->raise();
    }
    update();
}

void FVantMenu::Quita_GTask() {
    for (size_t i = 1; i < Label3.size(); ++i) delete Label3[i];
    Label3.resize(1);
    if (Line1.size() > 1) Line1.resize(1);
    task_plan_ = QRect();
    update();
}

}  // namespace vant
