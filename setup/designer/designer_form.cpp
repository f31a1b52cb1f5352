#include "setup/designer/designer_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/blanks.h"
#include "runtime/paths.h"
#include "setup/setup.h"

namespace vant {

FGliderDes* glider_designer = nullptr;
// The preview's eye distance, m; the map's 3D view keeps its own under the same name.
static float DistanciaCamara = 10;

namespace {
void fill(QListWidget* list, const std::vector<std::string>& lines) {
    list->clear();
    for (const std::string& l : lines) list->addItem(to_qt(l));
}

// The lines as the list shows them: a line wider than the list is broken at its blanks (inside
// a word only when the word alone is wider), so that the whole text is read without scrolling.
QStringList wrapped(const std::vector<std::string>& lines, const QFontMetrics& metrics, int width) {
    QStringList shown;
    for (const std::string& l : lines) {
        QString rest = to_qt(l);
        while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
            qsizetype fit = 1;
            while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width) ++fit;
            const qsizetype blank = rest.lastIndexOf(' ', fit);
            const qsizetype cut = blank > 0 ? blank : fit;
            shown << rest.left(cut);
            rest = rest.mid(cut).trimmed();
        }
        shown << rest;
    }
    return shown;
}
}  // namespace

void open_glider_designer() {
    if (glider_designer) return;
    glider_designer = new FGliderDes();
    glider_designer->Form_Load();
}

FGliderDes::FGliderDes() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Gliders"));
    QFont courier(QStringLiteral("Courier New"), 8);
    courier.setStyleHint(QFont::Monospace);
    setFont(courier);
    Combo1 = new QComboBox(this);
    List1 = new QListWidget(this);
    List2 = new QListWidget(this);
    List2->setStyleSheet(QStringLiteral("background-color: #404040; color: white;"));
    List1->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    Check1 = new QCheckBox(QStringLiteral("Dump ballast"), this);
    P3D = new D3DView(this);
    P3D->setCursor(Qt::CrossCursor);
    P3D->installEventFilter(this);
    P3D->draw = [this] { draw_frame(); };
    // Applied settings may make the device again under the preview: the model's buffers and
    // textures go with the old device and are made anew on the new one.
    P3D->device_lost = [this] {
        designer_model.release(*D3DDevice);
        if (model_ready_) QTimer::singleShot(0, this, [this] { reload_model(); });
        model_ready_ = false;
    };
    for (QLabel** l : {&LVmx, &LCoef, &LVymin, &LMinSpeed, &LMDS, &LVmin, &Label2}) *l = new QLabel(this);
    Label2->setText(QStringLiteral("Polar (m/s - km/h)"));
    // The result labels and the option are in the narrow sans face: two labels share a row.
    QFont sans(QStringLiteral("MS Sans Serif"), 8);
    sans.setStyleHint(QFont::SansSerif);
    sans.setStretch(QFont::SemiCondensed);
    for (QWidget* w : std::initializer_list<QWidget*>{LVmx, LCoef, LVymin, LMinSpeed, LMDS, LVmin, Check1}) w->setFont(sans);
    QFont bold = courier;
    bold.setBold(true);
    Label2->setFont(bold);
    bold.setPointSize(12);
    Combo1->setFont(bold);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    Timer2 = new QTimer(this);
    Timer2->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    connect(Combo1, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Combo1_Click(); });
    connect(Check1, &QCheckBox::clicked, this, [this](bool) { Check1_Click(); });
    for (QWidget* w : std::initializer_list<QWidget*>{List1, List2, P3D, LVmx, LCoef, LVymin, LMinSpeed, LMDS, LVmin,
                                                      Label2, Check1})
        w->hide();
    setFocusPolicy(Qt::StrongFocus);
}

FGliderDes::~FGliderDes() {
    if (glider_designer == this) glider_designer = nullptr;
}

void FGliderDes::Form_Load() {
    DistanciaCamara = 10;
    ElevacionCamara = 0.2843601f;
    AzimutCamara = 0.8896644f;
    OffsetCamara = {DistanciaCamara * std::cos(ElevacionCamara) * std::sin(AzimutCamara),
                    DistanciaCamara * std::sin(ElevacionCamara),
                    DistanciaCamara * std::cos(ElevacionCamara) * std::cos(AzimutCamara)};
    QSize size(1024, 768);
    if (main_window) size = main_window->size();
    size = size.boundedTo(usable_window_size());
    const int w = size.width(), h = size.height();
    resize(size);
    place_window(*this);
    show();
    P3D->setGeometry(int(0.03 * w), int(0.03 * h), int(0.47 * w), int(0.5 * h));
    const int list1_left = P3D->x() + P3D->width() + int(0.02 * w);
    const int list1_top = P3D->y() + P3D->height() + int(0.01 * h);
    List1->setGeometry(list1_left, list1_top, w - list1_left - int(0.02 * w), h - list1_top - int(0.1 * h));
    List1->addItem(QString::fromLatin1(kPolarHeader));
    Combo1->setGeometry(int(0.03 * w), P3D->y() + P3D->height() + int(0.02 * h), 175, Combo1->sizeHint().height());
    const int list2_top = Combo1->y() + int(0.08 * h);
    List2->setGeometry(int(0.03 * w), list2_top, P3D->width(), h - list2_top - int(0.07 * h));
    background_.load(qt_path(program_path("\\Pictures\\blanik.jpg")));
    axis_x_ = int(0.53 * w);
    axis_y_ = int(0.1 * h);
    const int line1_x1 = axis_x_ - int(0.01 * w), line1_x2 = int(0.97 * w);
    EscalaPolar = float(line1_x2 - line1_x1) / 130;
    const QFontMetrics fm(font());
    axis_bottom_ = axis_y_ + 2300 / kTwipsPerPixel;
    Label2->move((line1_x1 + line1_x2) / 2 - fm.horizontalAdvance(Label2->text()) / 2, axis_y_ - 2 * fm.height() - 20);
    Check1->show();
    place_figures();
    // The figures stand between the plot and the table: the table gives way where the window is
    // too low for both.
    const int table_top = std::max(List1->y(), figures_ground(false).bottom() + 6);
    List1->setGeometry(List1->x(), table_top, List1->width(), std::max(1, List1->y() + List1->height() - table_top));
    for (const GliderEntry& e : Muestra_Gliders()) Combo1->addItem(to_qt(e.name), e.x_model ? 1 : 0);
    Timer1->start();
}

void FGliderDes::Timer1_Timer() {
    for (QWidget* wd : std::initializer_list<QWidget*>{P3D, List1, List2, Label2, LMinSpeed, LVymin, LCoef, LMDS, LVmin,
                                                       LVmx})
        wd->show();
    place_figures();
    if (!P3D->device_ready()) {
        // The device could not be made (its message is shown): the designer goes, the menu stays.
        close();
        return;
    }
    if (Combo1->count() == 0) return;   // no definitions: an empty designer
    Combo1->setCurrentIndex(0);
    Combo1_Click();
}

bool FGliderDes::load_model() {
    designer_model.release(*D3DDevice);
    designer_model = GliderModel{};
    std::string why;
    if (ModeloX) return Init_xPlane(*D3DDevice, xModelos[1].name, designer_model);
    const std::string texture = "\\Aircrafts\\textures\\" + GliderTypes[1].Nombre + ".bmp";
    if (!Existe_Fichero(program_path(texture))) {
        message_box("file " + shown_path(texture) + " doesn't exist");
        return false;
    }
    AircraftDef keep = GliderTypes[1];
    if (!read_text_model("\\Aircrafts\\MODEL\\" + GliderTypes[1].Modelo, designer_model, why)) {
        GliderTypes[1] = keep;
        message_box(why);
        return false;
    }
    // The model's own reading of the figures is the one the sweep and the drawing then use.
    if (!load_text_model_device(*D3DDevice, designer_model, why)) message_box(why);
    return true;
}

// An x-file model is scaled to the type's span and stands on its wheel.
void FGliderDes::place_x_model() {
    const float s = designer_model.box_max.x > 0 ? GliderTypes[1].SemiEnvergadura / designer_model.box_max.x : 0;
    xModelos[1].value = s;
    designer_model.AlturaCentroModelo = s * (designer_model.box_min.y + designer_model.box_max.y) / 2;
    designer_model.PosicionTren = s * DistanciaRueda[1];
}

void FGliderDes::reload_model() {
    if (!P3D->device_ready() || !D3DDevice) return;
    P3D->makeCurrent();
    const bool ok = load_model();
    P3D->doneCurrent();
    if (ModeloX) place_x_model();
    model_ready_ = ok;
    P3D->update();
}

void FGliderDes::Combo1_Click() {
    InterrumpePolar = true;
    if (!PolarEnCurso.empty() || in_click_) return;
    in_click_ = true;
    for (;;) {
        polar_view.strokes.clear();
        Check1->setChecked(false);
        update();
        const std::string name = trim_blanks(from_qt(Combo1->currentText()));
        std::string model_entry;
        NombreGlider = Nombre_Planeador(name + ".def", model_entry);
        reset_one_glider_world(NombreGlider);
        const bool x = Combo1->currentData().toInt() == 1;
        bool ok = true;
        if (x) {
            ModeloX = true;
            xModelos.redim(0);
            NumxModelos = 0;
            GliderTypes[1].ModeloX = Busca_Nombre1(name);
            if (!Lee_PlaneCfg(1, name)) ok = false;
        } else {
            ModeloX = false;
            if (!Glider_Tipo1(1, Gliders[1].Planeador) || GliderTypes[1].Modelo.empty()) ok = false;
        }
        if (!ok) {
            Timer2->stop();
            model_ready_ = false;
            Check1->setEnabled(false);
            break;
        }
        bool x_loaded = false;
        if (x && P3D->device_ready()) {
            P3D->makeCurrent();
            x_loaded = load_model();
            P3D->doneCurrent();
            place_x_model();
        }
        Define_Prestaciones(1);
        const AircraftDef& t = GliderTypes[1];
        const bool wrong = t.Superficie <= 0;
        if (wrong) message_box("Wrong glider definition " + t.Modelo);
        Inicia_Glider(1);
        // An unusable definition gets no run at all, not even one without ballast.
        Check1->setEnabled(!wrong && t.CapacidadAgua > 0);
        std::vector<std::string> sheet = data_sheet_lines();
        for (const std::string& l : Lee_Description()) sheet.push_back(l);
        List2->clear();
        // The room beside a scroll bar, whether or not the sheet comes to need one.
        const int room = List2->width() - 2 * List2->frameWidth() - List2->verticalScrollBar()->sizeHint().width() - 8;
        List2->addItems(wrapped(sheet, List2->fontMetrics(), room));
        if (wrong) {
            Timer2->stop();
            break;
        }
        model_ready_ = x ? x_loaded : false;
        if (!x && P3D->device_ready()) {
            P3D->makeCurrent();
            model_ready_ = load_model();
            P3D->doneCurrent();
        }
        setWindowTitle(to_qt(name));
        Timer2->stop();
        Timer2_Timer();
        P3D->setCursor(Qt::WaitCursor);
        InterrumpePolar = false;
        Inicia_Polar();
        show_polar();
        if (trim_blanks(from_qt(Combo1->currentText())) == trim_blanks(from_qt(windowTitle()))) break;
    }
    Timer2->start();
    P3D->setCursor(Qt::CrossCursor);
    in_click_ = false;
}

void FGliderDes::Check1_Click() {
    if (!PolarEnCurso.empty()) {
        Check1->setChecked(false);
        return;
    }
    if (!Check1->isChecked()) return;
    Timer2->stop();
    InterrumpePolar = false;
    SinLastre = true;
    Plot_Speeds();
    show_polar();
    Timer2->start();
    // A glider picked while the run went on waited for it: it is loaded now.
    if (trim_blanks(from_qt(Combo1->currentText())) != trim_blanks(from_qt(windowTitle()))) Combo1_Click();
}

void FGliderDes::show_polar() {
    fill(List1, polar_view.List1);
    LMDS->setText(to_qt(polar_view.LMDS));
    LMinSpeed->setText(to_qt(polar_view.LMinSpeed));
    LVymin->setText(to_qt(polar_view.LVymin));
    LVmin->setText(to_qt(polar_view.LVmin));
    LCoef->setText(to_qt(polar_view.LCoef));
    LVmx->setText(to_qt(polar_view.LVmx));
    Check1->setVisible(polar_view.check1_visible);
    place_figures();
    update();
}

// The figures of the polar read whole under the plot, never over its curves: two columns as
// wide as their texts, and the ballast option under them.
void FGliderDes::place_figures() {
    const int left = axis_x_ + 4, top = axis_bottom_ + 4;
    const int row = QFontMetrics(LMinSpeed->font()).lineSpacing() + 2;
    QLabel* const first_column[] = {LMinSpeed, LVymin, LCoef, LMDS};
    int column_width = 0;
    for (int i = 0; i < 4; ++i) {
        QLabel* l = first_column[i];
        l->resize(l->sizeHint());
        l->move(left, top + i * row);
        column_width = std::max(column_width, l->width());
    }
    const int second = left + column_width + QFontMetrics(LMinSpeed->font()).horizontalAdvance(QStringLiteral("    "));
    LVmin->resize(LVmin->sizeHint());
    LVmin->move(second, LVymin->y());
    LVmx->resize(LVmx->sizeHint());
    LVmx->move(second, LCoef->y());
    Check1->resize(Check1->sizeHint());
    Check1->move(left, top + 4 * row + 2);
}

QRect FGliderDes::figures_ground(bool shown_only) const {
    QRect r;
    for (const QWidget* w : std::initializer_list<const QWidget*>{LMinSpeed, LVymin, LCoef, LMDS, LVmin, LVmx, Check1})
        if (!shown_only || !w->isHidden()) r |= w->geometry();
    if (r.isEmpty()) return r;
    return r.adjusted(-4, -2, 4, 2);
}

void FGliderDes::Timer2_Timer() {
    if (Gliders.contains(1)) CentroVista = {Gliders[1].Posicion.x, Gliders[1].Posicion.y, Gliders[1].Posicion.z};
    P3D->update();
}

void FGliderDes::draw_frame() {
    if (!D3DDevice || !model_ready_ || !Gliders.contains(1)) return;
    Pone_Luces_Des(*D3DDevice);
    if (ModeloX) Dibuja_xModelo(*D3DDevice, designer_model, designer_profile());
    else Dibuja_Modelo(*D3DDevice, designer_model, designer_profile());
}

void FGliderDes::Tecla_Des(int key) {
    if (key == Qt::Key_Escape) {
        // Esc first stops a running sweep; with none running it closes, as on every other window.
        if (PolarEnCurso.empty()) close();
        else InterrumpePolar = true;
    } else if (key == Qt::Key_F1) show_web_page(program_path("\\Doc\\Vantoria.htm"));
    else if (key == Qt::Key_F2) show_web_page(kProductSite);
    else if (key == Qt::Key_F3) show_web_page(kCommunitySite);
}

void FGliderDes::P3D_MouseDown(float x, float y) {
    InterrumpePolar = true;
    raton_x_ = x, raton_y_ = y;
    arrastrando_ = true;
}

void FGliderDes::P3D_MouseMove(float x, float y) {
    if (!arrastrando_ || !PolarEnCurso.empty()) return;
    const float h = float(std::max(1, P3D->height()));
    ElevacionCamara += 2 * (y - raton_y_) / h;
    OffsetCamara.y = DistanciaCamara * std::sin(ElevacionCamara);
    const float r = DistanciaCamara * std::cos(ElevacionCamara);
    AzimutCamara += 2 * (x - raton_x_) / h;
    OffsetCamara.x = r * std::sin(AzimutCamara);
    OffsetCamara.z = r * std::cos(AzimutCamara);
    raton_x_ = x, raton_y_ = y;
}

void FGliderDes::P3D_MouseUp() { arrastrando_ = false; }

bool FGliderDes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == P3D) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            P3D_MouseDown(float(m->position().x()), float(m->position().y()));
        } else if (event->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(event);
            P3D_MouseMove(float(m->position().x()), float(m->position().y()));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            P3D_MouseUp();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FGliderDes::keyPressEvent(QKeyEvent* event) { Tecla_Des(event->key()); }

QPointF PolarPlot::at(float v, float w) const {
    const double x = (v * 3.6 - 30) / (last_kmh - 30) * frame.width();
    const double y = -w / deepest_sink * frame.height();
    return QPointF(frame.left() + x, frame.top() + y);
}

namespace {

// The first multiple of step above value.
double next_multiple(double value, double step) { return (std::floor(value / step + 1e-6) + 1) * step; }

// A step of the ticks that puts no more than most of them along span: the class's own, doubled
// as often as needed.
double tick_step(double base, double span, int most) {
    double step = base;
    while (span / step > most) step *= 2;
    return step;
}

// Where a name goes beside a point of its line: above and to the left of it, moved inside the
// room where the line is drawn.
QRect name_beside(const QFontMetrics& fm, const QString& text, QPointF point, const QRect& room) {
    QRect r(0, 0, fm.horizontalAdvance(text) + 2, fm.height());
    r.moveBottomRight(QPoint(int(point.x()) - 3, int(point.y()) - 3));
    r.moveLeft(std::clamp(r.left(), room.left() + 2, std::max(room.left() + 2, room.right() - r.width() - 2)));
    r.moveTop(std::clamp(r.top(), room.top() + 2, std::max(room.top() + 2, room.bottom() - r.height() - 2)));
    return r;
}

// The pixels a stroke passes through where the lines are drawn, about one a pixel.
std::vector<QPointF> stroke_pixels(const PolarPlot& plot, const PolarStroke& s) {
    std::vector<QPointF> out;
    for (size_t i = 0; i < s.points.size(); ++i) {
        const QPointF b = plot.at(s.points[i].first, s.points[i].second);
        const QPointF a = i == 0 ? b : plot.at(s.points[i - 1].first, s.points[i - 1].second);
        const int steps = std::max(1, int(QLineF(a, b).length()));
        for (int k = i == 0 ? steps : 1; k <= steps; ++k) {
            const QPointF p = a + (b - a) * (double(k) / steps);
            if (plot.lines_clip.contains(p.toPoint())) out.push_back(p);
        }
    }
    return out;
}

// A place for a line's name beside its line, as near to where it would go first as may be: where
// no line runs through the name and it meets no other name, inside the room of the lines. Empty
// when there is none.
QRect clear_place(const QFontMetrics& fm, const QString& text, QPointF first, const std::vector<QPointF>& line,
                  const std::vector<std::vector<QPointF>>& lines, const std::vector<PolarPlot::Text>& taken,
                  const QRect& room) {
    std::vector<QPointF> candidates;
    for (size_t i = 0; i < line.size(); i += 4) candidates.push_back(line[i]);
    std::sort(candidates.begin(), candidates.end(), [&](const QPointF& a, const QPointF& b) {
        return QLineF(a, first).length() < QLineF(b, first).length();
    });
    const QRect inside = room.adjusted(2, 2, -2, -2);
    const auto clear = [&](const QRect& r) {
        if (!inside.contains(r)) return false;
        const QRectF apart = QRectF(r).adjusted(-1, -1, 1, 1);
        for (const std::vector<QPointF>& l : lines)
            for (const QPointF& p : l)
                if (apart.contains(p)) return false;
        for (const PolarPlot::Text& t : taken)
            if (t.rect.intersects(r)) return false;
        return true;
    };
    const QSize size(fm.horizontalAdvance(text) + 2, fm.height());
    for (const QPointF& p : candidates) {
        // On each of the four corners of the point: a falling line leaves the upper right and the
        // lower left free, a level one the sides above and below.
        const int x = int(p.x()), y = int(p.y());
        QRect places[4] = {QRect(QPoint(0, 0), size), QRect(QPoint(0, 0), size), QRect(QPoint(0, 0), size),
                           QRect(QPoint(0, 0), size)};
        places[0].moveBottomRight(QPoint(x - 3, y - 3));
        places[1].moveBottomLeft(QPoint(x + 3, y - 3));
        places[2].moveTopLeft(QPoint(x + 3, y + 3));
        places[3].moveTopRight(QPoint(x - 3, y + 3));
        for (const QRect& r : places)
            if (clear(r)) return r;
    }
    return {};
}

QString line_name(const PolarStroke& s) {
    switch (s.kind) {
        case StrokeKind::MinSink: return QStringLiteral("min. sink");
        case StrokeKind::BestGlide: return QStringLiteral("best L/D");
        case StrokeKind::Polar: break;
    }
    if (s.style == PenStyle::Dashed) return QStringLiteral("ballast dumped");
    return GliderTypes.contains(1) && GliderTypes[1].CapacidadAgua > 0 ? QStringLiteral("full ballast")
                                                                       : QStringLiteral("polar");
}

}  // namespace

PolarPlot FGliderDes::polar_plot() const {
    PolarPlot plot;
    plot.frame = polar_plot_rect();
    const bool motor = motor_class();
    // The class's own ranges (30 to 160 km/h and 2.3 m/s of sink; twice and five times that
    // for "Motor"), widened to the fastest and the deepest point of the curves.
    const double speed_base = motor ? 25 : 10, sink_base = motor ? 2 : 0.4;
    plot.last_kmh = motor ? 290 : 160;
    plot.deepest_sink = motor ? 11.5 : 2.3;
    for (const PolarStroke& s : polar_view.strokes) {
        if (s.kind != StrokeKind::Polar) continue;
        for (const auto& [v, w] : s.points) {
            if (v * 3.6 >= plot.last_kmh) plot.last_kmh = next_multiple(v * 3.6, speed_base);
            if (-w >= plot.deepest_sink) plot.deepest_sink = next_multiple(-w, sink_base);
        }
    }
    const QFontMetrics fm(font());
    const double speed_step = tick_step(speed_base, plot.last_kmh - 30, 13);
    for (double kmh = 40; kmh <= plot.last_kmh + 1e-6; kmh += speed_step) {
        const QPointF at = plot.at(float(kmh / 3.6), 0);
        // Ticks on the side away from their labels: a mark between a label and its axis would
        // read as a sign.
        plot.ticks.emplace_back(at.x(), at.y(), at.x(), at.y() + 3);
        const QString text = QString::number(int(std::lround(kmh)));
        QRect r(0, 0, fm.horizontalAdvance(text), fm.height());
        r.moveCenter(QPoint(int(at.x()), 0));
        r.moveBottom(plot.frame.top() - 4);
        plot.tick_labels.push_back({text, r});
    }
    // The sink labels stand inside the frame, right of its axis: left of it lies the preview.
    int label_column = 0;
    const double sink_step = tick_step(sink_base, plot.deepest_sink, 7);
    for (double sink = sink_step; sink <= plot.deepest_sink + 1e-6; sink += sink_step) {
        const QPointF at = plot.at(0, float(-sink));
        const QPointF y(plot.frame.left(), at.y());
        plot.ticks.emplace_back(y.x() - 3, y.y(), y.x(), y.y());
        const QString text = to_qt(mask_number(float(sink), "#0.0"));
        QRect r(0, 0, fm.horizontalAdvance(text), fm.height());
        r.moveCenter(QPoint(0, int(y.y())));
        r.moveLeft(plot.frame.left() + 5);
        // The last label stays above the frame's bottom edge.
        if (r.bottom() > plot.frame.bottom() - 1) r.moveBottom(plot.frame.bottom() - 1);
        label_column = std::max(label_column, r.right() + 4 - plot.frame.left());
        plot.tick_labels.push_back({text, r});
    }
    plot.ground = plot.frame.adjusted(-5, -fm.height() - 6, 0, 0);
    plot.lines_clip = plot.frame.adjusted(label_column, 1, 0, 0);
    std::vector<std::vector<QPointF>> lines;
    for (const PolarStroke& s : polar_view.strokes) lines.push_back(stroke_pixels(plot, s));
    for (size_t n = 0; n < polar_view.strokes.size(); ++n) {
        const PolarStroke& s = polar_view.strokes[n];
        if (s.points.empty()) continue;
        QPointF anchor = plot.at(s.points.back().first, s.points.back().second);
        if (s.kind == StrokeKind::MinSink) anchor = QPointF(plot.lines_clip.left() + fm.horizontalAdvance(line_name(s)) + 8,
                                                            plot.at(0, s.points.back().second).y());
        if (s.kind == StrokeKind::BestGlide) {
            // Below the tangent, two thirds along the part of it the frame shows: clear of the
            // minimum sink's name by the axis.
            double shown = 0;
            for (int k = 1; k <= 60; ++k) {
                const double t = k / 60.0;
                if (plot.lines_clip.contains(plot.at(float(t * s.points.back().first), float(t * s.points.back().second)).toPoint()))
                    shown = t;
            }
            const QPointF on = plot.at(float(0.66 * shown * s.points.back().first), float(0.66 * shown * s.points.back().second));
            const QString name = line_name(s);
            anchor = on + QPointF(fm.horizontalAdvance(name) + 8, fm.height() + 8);
        }
        const QRect first = name_beside(fm, line_name(s), anchor, plot.lines_clip);
        const QRect clear = clear_place(fm, line_name(s), first.center(), lines[n], lines, plot.line_names, plot.lines_clip);
        plot.line_names.push_back({line_name(s), clear.isEmpty() ? first : clear});
    }
    return plot;
}

void FGliderDes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!background_.isNull()) p.drawPixmap(rect(), background_);
    const PolarPlot plot = polar_plot();
    // The plot stands on a plain ground of its own, whatever the picture behind the form.
    p.fillRect(plot.ground, Qt::white);
    if (const QRect ground = figures_ground(true); !ground.isEmpty()) p.fillRect(ground, Qt::white);
    p.setPen(Qt::black);
    p.drawLine(axis_x_, int(0.095 * height()), axis_x_, axis_bottom_);
    p.drawLine(axis_x_ - int(0.01 * width()), axis_y_, int(0.97 * width()), axis_y_);
    for (const QLineF& tick : plot.ticks) p.drawLine(tick);
    for (const PolarPlot::Text& t : plot.tick_labels) p.drawText(t.rect, Qt::AlignCenter, t.text);
    for (const PolarPlot::Text& t : plot.line_names) p.drawText(t.rect, Qt::AlignCenter, t.text);
    // The curves and the lines end at the frame, and leave the sink labels clear.
    p.setClipRect(plot.lines_clip);
    for (const PolarStroke& s : polar_view.strokes) {
        p.setPen(QPen(Qt::black, 1, s.style == PenStyle::Dotted ? Qt::DotLine : Qt::DashLine));
        if (s.points.size() == 1) p.drawPoint(plot.at(s.points[0].first, s.points[0].second));
        for (size_t i = 1; i < s.points.size(); ++i)
            p.drawLine(plot.at(s.points[i - 1].first, s.points[i - 1].second),
                       plot.at(s.points[i].first, s.points[i].second));
    }
}

QRect FGliderDes::polar_plot_rect() const {
    return QRect(QPoint(axis_x_, axis_y_), QPoint(int(0.97 * width()), axis_bottom_));
}

void FGliderDes::closeEvent(QCloseEvent* event) {
    InterrumpePolar = true;
    if (!PolarEnCurso.empty()) {
        event->ignore();   // the sweep ends at its next step; the close comes again then
        QTimer::singleShot(50, this, [this] { close(); });
        return;
    }
    Timer2->stop();
    if (P3D->device_ready() && D3DDevice) {
        P3D->makeCurrent();
        designer_model.release(*D3DDevice);
        P3D->doneCurrent();
    }
    designer_model = GliderModel{};
    if (menu_hooks.back_to_main_menu) menu_hooks.back_to_main_menu();
    event->accept();
}

}  // namespace vant
