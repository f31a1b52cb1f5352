// The training task on the club's page: its text and the route drawn over the club's picture.
#include <QPainter>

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
        if (!shadow) shadow = make_label(caption);
        if (!text) text = make_label(caption);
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

void FVantMenu::Pon_GTask() {
    if (NumVueltas > 0) return;
    const double w = W(), h = H();
    const double width_m = AnchoTerrenoKm * 1000.0, length_m = LargoTerrenoKm * 1000.0;
    if (width_m <= 0 || length_m <= 0 || !Ruta.contains(NumPuntosRuta)) return;
    auto screen = [&](const Tipo_Punto& p) {
        return QPoint(px(p.x / width_m * w), px((length_m - p.z) / length_m * h));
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
        label->move(Line1[i][1]);
        label->show();
        label->raise();
    }
    update();
}

void FVantMenu::Quita_GTask() {
    for (size_t i = 1; i < Label3.size(); ++i) delete Label3[i];
    Label3.resize(1);
    if (Line1.size() > 1) Line1.resize(1);
    update();
}

}  // namespace vant
