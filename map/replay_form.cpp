// The map window's 3D replay controls: the view switch, "Resume", the barograph windows, the
// image toolbar and the three readouts.
#include <QPainter>
#include <QPainterPath>

#include "map/barograph_form.h"
#include "map/map.h"
#include "map/weather.h"
#include "map/map_form.h"
#include "map/map_load.h"
#include "map/planning.h"
#include "map/weather_form.h"
#include "menu/forms.h"
#include "records/records.h"

namespace vant {

namespace {

enum class Glyph { Rewind, Forward, Play, Stop, Loop };

// The 52 x 27 pixel pictures of the toolbar, grey for the unavailable layer.
QIcon toolbar_picture(Glyph glyph, bool black) {
    QPixmap pm(52, 27);
    pm.fill(QColor(212, 208, 200));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = black ? Qt::black : QColor(160, 160, 160);
    p.setPen(ink);
    p.setBrush(ink);
    const auto triangle = [&](float x, bool right) {
        QPainterPath path;
        if (right) path.moveTo(x, 7), path.lineTo(x + 9, 13.5), path.lineTo(x, 20);
        else path.moveTo(x + 9, 7), path.lineTo(x, 13.5), path.lineTo(x + 9, 20);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (glyph) {
    case Glyph::Rewind: triangle(16, false), triangle(26, false); break;
    case Glyph::Forward: triangle(17, true), triangle(27, true); break;
    case Glyph::Play: triangle(22, true); break;
    case Glyph::Stop: p.drawRect(20, 8, 11, 11); break;
    case Glyph::Loop: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2));
        p.drawArc(QRectF(17, 6, 17, 15), 60 * 16, 300 * 16);
        p.setBrush(ink);
        QPainterPath head;
        head.moveTo(31, 3), head.lineTo(36, 9), head.lineTo(29, 10);
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    }
    return QIcon(pm);
}

}  // namespace

void FMapa::build_replay_controls() {
    MenuMapa = new QMenuBar(this);
    MFlightRecords = MenuMapa->addMenu("Flight Records");
    MReadIGC = MFlightRecords->addAction("Read IGC Flight Record");
    MSaveIGC = MFlightRecords->addAction("Save as IGC");
    MResume = MFlightRecords->addAction("Resume");
    M3DView = MenuMapa->addAction("3D View");
    MWP_List = MenuMapa->addAction("WP List");
    CBarograph = MenuMapa->addAction("Barograph");
    CNew = MenuMapa->addAction("New");
    connect(M3DView, &QAction::triggered, this, [this] { M3DView_Click(); });
    connect(MResume, &QAction::triggered, this, [this] { MResume_Click(); });
    connect(CBarograph, &QAction::triggered, this, [this] { CBarograph_Click(); });
    const Glyph glyphs[5] = {Glyph::Rewind, Glyph::Forward, Glyph::Play, Glyph::Stop, Glyph::Loop};
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(this);
        const bool black = i == 4 || (i >= 5 && i <= 8);
        b->setIcon(toolbar_picture(glyphs[i % 5], black));
        b->setIconSize(QSize(52, 27));
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->resize(52, 27);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { Picture1_Click(i); });
        Picture1[static_cast<size_t>(i)] = b;
    }
    // The upper layer lies above the lower one.
    for (int i = 5; i < 10; ++i) Picture1[static_cast<size_t>(i)]->raise();
    Label4 = new QLabel(this);
    Label5 = new QLabel(this);
    Label6 = new QLabel(this);
    for (QLabel* l : {Label4, Label5, Label6}) l->hide();
}

void FMapa::lay_out_replay_controls() {
    if (!MenuMapa) return;
    const int bar = menu_bar_height();
    const int w = width(), h = height() - bar;
    MenuMapa->setGeometry(0, 0, w, bar);
    MenuMapa->raise();
    const int bw = Picture1[0]->width();
    for (int i = 0; i < 10; ++i)
        Picture1[static_cast<size_t>(i)]->move(static_cast<int>(0.01 * w) + (i % 5) * bw, bar + static_cast<int>(0.72 * h));
    Label4->setGeometry(static_cast<int>(0.01 * w), bar + static_cast<int>(0.8 * h), static_cast<int>(0.6 * w), 20);
    Label5->setGeometry(static_cast<int>(0.7 * w), bar + static_cast<int>(0.8 * h), static_cast<int>(0.25 * w), 20);
    Label6->setGeometry(static_cast<int>(0.6 * w), bar + static_cast<int>(0.73 * h), static_cast<int>(0.35 * w), 20);
}

void FMapa::sync_replay_controls() {
    if (!MenuMapa) return;
    // The replay and the weather time share the toolbar; the scenery map has none.
    const bool toolbar = vista_3d() || vista_mundo();
    for (int i = 0; i < 10; ++i)
        Picture1[static_cast<size_t>(i)]->setVisible(toolbar && Picture1Visible[static_cast<size_t>(i)]);
    Label4->setText(to_qt(Label4Caption));
    Label5->setText(to_qt(Label5Caption));
    Label6->setText(to_qt(Label6Caption));
    CBarograph->setEnabled(CBarographEnabled && !vista_mundo());
}

void FMapa::M3DView_Click() {
    if (!loaded() || vista_mundo()) return;
    const bool to_3d = !vista_3d();
    if (to_3d && !replay_track_ready()) return;
    const int w = width(), h = height();
    for (QWidget* c : std::initializer_list<QWidget*>{CLeft, CRight, CUp, CDown, CZoomPlus, CZoomMinus, CThArea, FTask, TMViento,
                                                       TRViento, weather->HScroll1, weather->HScroll2, List1})
        c->setVisible(!to_3d);
    List2->setVisible(!to_3d && NumDiasTarea > 0);
    // The listing stays as it was (a task drawn before the replay included); the zone boxes
    // come back as the day's task has them.
    if (!to_3d) FTask->setVisible(NumVueltas == 0 && TipoVuelo != 20);
    for (QLabel* l : {Label4, Label5, Label6}) l->setVisible(to_3d);
    // The waypoint list closes both ways; the pointer readouts belong to the 2D map.
    List3->hide();
    LPosicion->setVisible(!to_3d);
    LongLat->setVisible(!to_3d);
    if (File1) File1->hide();
    P3D->resize(to_3d ? static_cast<int>(0.98 * w) : P3D->height(), P3D->height());
    P3DWidth = P3D->width(), P3DHeight = P3D->height();
    AnchoVentana3D = static_cast<int32_t>(P3D->width() * P3D->devicePixelRatio());
    AltoVentana3D = static_cast<int32_t>(P3D->height() * P3D->devicePixelRatio());
    (void)h;
    P3D->makeCurrent();
    vant::M3DView_Click();
    P3D->doneCurrent();
    M3DView->setText(to_qt(CaptionM3DView));
    show_legend();
    sync_menus();
    sync_replay_controls();
    P3D->update();
}

// The scenery map plans (task, records, waypoints, the other two views); the 3D replay offers
// only its way back and the barograph; the world view only its own weather entries.
// A hidden entry is disabled too, so that no shortcut or stray trigger reaches it.
void FMapa::sync_menus() {
    const bool three_d = vista_3d(), world = vista_mundo(), planning = !three_d && !world;
    const auto offer = [](QAction* entry, bool shown, bool enabled = true) {
        entry->setVisible(shown);
        entry->setEnabled(shown && enabled);
    };
    offer(MFlightRecords->menuAction(), planning);
    offer(MWP_List, planning);
    offer(CNew, planning, new_task_offered());
    offer(M3DView, !world);
    offer(CBarograph, !world, CBarographEnabled);
    offer(weather->MWeather, !three_d);
}

void FMapa::MResume_Click() {
    if (!vant::MResume_Click()) return;
    close();
    RepiteVuelo = true;
    if (menu_hooks.LGo_Click) menu_hooks.LGo_Click();
}

FBarograph* FMapa::CBarograph_Click() {
    // One window per task day; the day of a record read from elsewhere cannot reach past them.
    const int days = std::max<int>(1, NumDiasTarea);
    const int day = std::clamp<int>(DiaMapa == 0 ? 1 : DiaMapa, 1, days);
    if (static_cast<int>(Barografos.size()) < days) Barografos.resize(static_cast<size_t>(days));
    QPointer<FBarograph>& window = Barografos[static_cast<size_t>(day - 1)];
    if (!window) {
        window = new FBarograph(this);
        place_window(*window);
    }
    window->show();
    window->setWindowTitle(QString("Barograph Day %1").arg(day));
    return window;
}

void FMapa::Picture1_Click(int index) {
    vant::Picture1_Click(static_cast<int16_t>(index));
    sync_replay_controls();
}

}  // namespace vant
