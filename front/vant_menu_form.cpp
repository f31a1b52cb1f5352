// The main window: its controls, its load and unload, its events, the layout after every resize,
// the keys, the logos and the slide show. The menu screens themselves are in main_menu.cpp.
#include <QApplication>
#include <QVideoWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "front/forms.h"
#include "menu/menu.h"
#include "platform/gfx/font.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

FVantMenu* vant_menu = nullptr;

const char* const kAlreadyRunningMessage = "Vant Menu is running already: only one may run at a time.";

void add_menu_entry(std::vector<QLabel*>& array, int i, const std::string& caption) {
    if (static_cast<int>(array.size()) <= i) array.resize(i + 1, nullptr);
    QLabel* label = new QLabel(to_qt(caption), vant_menu);
    label->setObjectName(to_qt(caption));
    label->setMouseTracking(true);
    label->setAutoFillBackground(true);
    label->hide();
    label->installEventFilter(vant_menu);
    array[i] = label;
}

QLabel* FVantMenu::make_label(const QString& text) {
    auto* label = new QLabel(text, this);
    label->setMouseTracking(true);
    label->hide();
    return label;
}

FVantMenu::FVantMenu() {
    vant_menu = this;
    main_window = this;
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(800, 600);
    // The entries' font is a thirtieth of their height, a thirty-third of the window's: below
    // 480 pixels it is too small to read, and below 640 the widest caption no longer fits the
    // entries' seventh of the width.
    setMinimumSize(640, 480);
    // Element 0 of each array exists from the start and is never captioned.
    CMenu.push_back(make_label({}));
    CLClub.push_back(make_label({}));
    CLCompetition.push_back(make_label({}));
    const char* hints[] = {"", "F1 - Documentation", "F2 - Main Page ", "F3 - Community"};
    for (int i = 1; i <= 3; ++i) Label4[i] = make_label(hints[i]);
    Label1 = make_label({});
    Label2 = make_label({});
    Label5 = make_label({});
    Image2 = make_label({});
    Image2->setScaledContents(true);
    Image3 = make_label({});
    Image3->setScaledContents(true);
    Image3->installEventFilter(this);
    LBack = make_label("Back");
    LBack->installEventFilter(this);
    LBack->setFrameShape(QFrame::Panel);
    LGo = make_label("Go");
    LGo->installEventFilter(this);
    LGo->setFrameShape(QFrame::Panel);
    LMultiplayer = make_label("Multiplayer");
    LDescription = make_label({});
    for (QListWidget** list : {&FClubs, &FCompetitions, &List1, &List2, &List3, &LBook}) {
        *list = new QListWidget(this);
        (*list)->hide();
        // A training task's roster is greyed: the pilot reads which glider he flies.
        readable_when_greyed(**list);
    }
    // The book and the roster are lines of fixed columns: they need a fixed-pitch font.
    LBook->setFont(QFont("DejaVu Sans Mono"));
    List1->setFont(QFont("DejaVu Sans Mono"));
    LBook->viewport()->installEventFilter(this);
    ColorPalette1 = new QWidget(this);
    ColorPalette1->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(7000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer2 = new QTimer(this);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    Timer3 = new QTimer(this);
    Timer3->setInterval(50);
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3_Timer(); });
    flight_watch = new QTimer(this);
    flight_watch->setInterval(1000);
    connect(flight_watch, &QTimer::timeout, this, [this] {
        // A window manager may keep the menu from getting the focus back; the simulator's end
        // is then what brings the refresh. The ended simulator is collected whether or not the
        // menu was refreshed before, so none is left behind as a zombie.
        if (simulator_pid > 0 && !simulator_running()) Vuelta_Del_Vuelo();
    });
    flight_watch->start();
    make_career_controls();
    qApp->installEventFilter(this);
}

FVantMenu::~FVantMenu() {
    qApp->removeEventFilter(this);
    if (vant_menu == this) vant_menu = nullptr;
    if (main_window == this) main_window = nullptr;
}

int32_t FVantMenu::W() const { return twips(width()); }
int32_t FVantMenu::H() const { return twips(height()); }

bool FVantMenu::Form_Load() {
    D3DDisponible = probe_3d_device();
    if (!D3DDisponible) return false;
    File2 = picture_folder_files();
    if (!MemoriaCompartida.create(shared_block_name) && MemoriaCompartida.held_elsewhere()) {
        // The simulator finds its block by its name alone: a second menu would take the first
        // one's block and remove it at its end. It ends here, and says so as every end for an
        // error does.
        report_fatal(kAlreadyRunningMessage);
        return false;
    }
    if (!MemoriaCompartida.is_open()) {
        // Said once; the copies into the block are skipped while it is closed.
        message_box("The block shared with the simulator could not be made; head tracking is off.",
                    MessageButtons::Ok);
    }
    return true;
}

void FVantMenu::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    D3DInit_Release();
    MemoriaCompartida.close();
    Espera(100);
    hide();
    QCoreApplication::exit(0);
}

void FVantMenu::store_window_size() {
    // The stored size is the outer one, frame included, as the start-up restores it.
    MenuIzquierda = twips(frameGeometry().width());
    MenuArriba = twips(frameGeometry().height());
    write_settings_saying_why("The window's size is not kept for the next start.");
}

void FVantMenu::closeEvent(QCloseEvent* event) {
    // The close box and a desktop's log-out end the program as "Exit" does. A window that never
    // came on screen (the start-up stopped before it) has no size of the pilot's to keep.
    if (!unloaded_ && isVisible()) store_window_size();
    Form_Unload();
    event->accept();
}

void FVantMenu::give_back_after_dialog() {
    RamaCarrera.clear();
    setEnabled(true);
    Timer1->start();
}

void FVantMenu::paint_screen(const std::string& backslash_path) {
    QPixmap picture;
    if (!picture.load(qt_path(program_path(backslash_path)))) return;
    screen_picture_ = picture;
    for (QObject* o : children())
        if (stands_on_picture(o)) ink_on_picture(static_cast<QLabel*>(o));
    update();
}

// The captions without a ground of their own: they stand on the screen's picture.
bool FVantMenu::stands_on_picture(const QObject* o) const {
    if (!o || o->parent() != this) return false;
    if (o == Label1 || o == Label2 || o == Label5 || o == LMultiplayer || o == LBack || o == LGo) return true;
    return std::find(Label4.begin() + 1, Label4.end(), o) != Label4.end();
}

// A caption on the picture takes the ink that reads best on the part of the picture behind it,
// as paintEvent stretches the picture over the window: the pictures differ from club to club, and
// a sky darkens toward the top.
void FVantMenu::ink_on_picture(QLabel* label) {
    if (screen_picture_.isNull() || label->width() <= 0 || label->height() <= 0) return;
    const double sx = double(screen_picture_.width()) / std::max(1, width());
    const double sy = double(screen_picture_.height()) / std::max(1, height() + px(350));
    const QRect g = label->geometry();
    const QRect behind = QRect(int(g.x() * sx), int(g.y() * sy), std::max(1, int(g.width() * sx)),
                               std::max(1, int(g.height() * sy))) & screen_picture_.rect();
    if (behind.isEmpty()) return;
    const QColor ink = text_colour_on(screen_picture_.copy(behind));
    if (label->palette().color(QPalette::WindowText) == ink) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
}

void FVantMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!screen_picture_.isNull()) painter.drawPixmap(QRect(0, 0, width(), height() + px(350)), screen_picture_);
    // The scenery's plan under the drawn task: light, so that the legs and names read on it.
    if (!task_plan_.isNull()) {
        painter.fillRect(task_plan_, QColor(255, 255, 255, 150));
        painter.setPen(QPen(QColor(40, 40, 40), 1));
        painter.drawRect(task_plan_);
    }
    // The legs of the drawn task; leg 0 only anchors the first one.
    painter.setPen(QPen(Qt::red, 2));
    for (size_t i = 1; i < Line1.size(); ++i) painter.drawLine(Line1[i][0], Line1[i][1]);
}

void FVantMenu::resizeEvent(QResizeEvent*) { Coloca_Controles(); }

// The window a disabled main window stands under: a box first, else a screen it opened.
static QWidget* window_above(const QWidget& menu) {
    if (QWidget* box = QApplication::activeModalWidget()) return box;
    QWidget* above = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != &menu && w->isVisible() && (type == Qt::Window || type == Qt::Dialog)) above = w;
    }
    return above;
}

void FVantMenu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // A window manager gives the focus back to the main window when a box of its closes,
        // even while a screen it opened (the lobby, the results) is up: the pilot's keys belong
        // there, not to a window that takes none.
        if (!isEnabled()) {
            if (QWidget* above = window_above(*this)) {
                above->raise();
                above->activateWindow();
            }
        } else if (entry_form && entry_form->isVisible()) {
            // The login stays above the main window until it is answered (a click on the main
            // window, Alt-Tab): the keyboard goes with it, for the name the pilot types.
            entry_form->raise();
            entry_form->activateWindow();
        }
        Vuelta_Del_Vuelo();
    }
    QWidget::changeEvent(event);
}

void FVantMenu::mouseMoveEvent(QMouseEvent* event) {
    Raton_Logos(twips(event->position().toPoint().x()), twips(event->position().toPoint().y()));
}

void FVantMenu::mousePressEvent(QMouseEvent* event) { Raton_Menu(event->button()); }

static int index_in(const std::vector<QLabel*>& array, QObject* object) {
    for (size_t i = 1; i < array.size(); ++i)
        if (array[i] == object) return static_cast<int>(i);
    return 0;
}

bool FVantMenu::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && stands_on_picture(watched))
        ink_on_picture(static_cast<QLabel*>(watched));
    if (type == QEvent::KeyPress) {
        // The window sees every key before its controls do.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != this || !isEnabled()) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool acts = (SimEnMarcha && !simulator_running()) || key == Qt::Key_Escape || key == Qt::Key_F1 || key == Qt::Key_F2 ||
                          key == Qt::Key_F3;
        if (acts) Teclas_Menu(key);
        return acts;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A greyed entry, or any entry while the window is disabled under a screen it opened, takes
    // its clicks and does nothing with them.
    const auto* target = qobject_cast<QWidget*>(watched);
    const bool live = target && target->isEnabled();
    const bool left_release = live && type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
    if (int i = index_in(CMenu, watched)) {
        if (type == QEvent::MouseMove) CMenu_Marca(i);
        if (left_release) CMenu_Click(i);
        return true;
    }
    if (int i = index_in(CLClub, watched)) {
        if (type == QEvent::MouseMove) CLClub_Marca(i);
        if (left_release) CLClub_Click(i);
        return true;
    }
    if (int i = index_in(CLCompetition, watched)) {
        if (type == QEvent::MouseMove) CLCompetition_Marca(i);
        if (left_release) CLCompetition_Click(i);
        return true;
    }
    if (watched == LGo || watched == LMultiplayer) {
        if (left_release) {
            if (watched == LGo) LGo_Click();
            else LMultiplayer_Click();
        }
        return type != QEvent::MouseMove;
    }
    if (movie_view && watched == movie_view) {
        if (live && type == QEvent::MouseButtonPress) MediaPlayer1_MouseDown(mouse->button());
        return type != QEvent::MouseMove;
    }
    if (watched == LBack) {
        if (left_release) LBack_Click();
        return type != QEvent::MouseMove;
    }
    if (watched == Image3) {
        if (live && type == QEvent::MouseButtonPress) Image3_Atras(mouse->button());
        return type != QEvent::MouseMove;
    }
    if ((watched == LBook->viewport() || watched == LTaskAux->viewport()) && type == QEvent::MouseButtonPress) {
        Raton_Menu(mouse->button());
        return false;
    }
    return false;
}

void FVantMenu::open_page(const std::string& url) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pump_events();
    const bool opened = menu_hooks.open_web_page(url);
    QApplication::restoreOverrideCursor();
    if (!opened) say_no_browser(url);
}

void FVantMenu::Teclas_Menu(int key) {
    if (take_flight_end()) {
        Actualiza_Pantalla();
        return;
    }
    switch (key) {
    case Qt::Key_Escape: LBack_Click(); break;
    case Qt::Key_F1: open_page(program_path("\\Doc\\Vantoria.htm")); break;
    case Qt::Key_F2: open_page(kProductSite); break;
    case Qt::Key_F3: open_page(kCommunitySite); break;
    default: break;
    }
}

void FVantMenu::Raton_Logos(int x, int y) {
    const double w = W(), h = H();
    if (RamaCarrera.empty()) {
        std::string logo;
        if (y >= 0.06 * h && y < 0.13 * h) {
            if (x < 0.05 * w) logo.clear();
            else if (x > 0.73 * w) logo = kPartnerName;
            else if (x > 0.37 * w && x < 0.6 * w) logo = "Planner";
            else if (x < 0.22 * w) logo = "Vant";
        }
        logo_under_mouse = logo;
        setToolTip(to_qt(logo));
        if (logo.empty()) unsetCursor();
        else setCursor(Qt::PointingHandCursor);
    }
    if (MenuMarcado > -1) {
        if (RamaCarrera.empty()) mark_cmenu(MenuMarcado, false);
        else if (RamaCarrera == "Clubs" && MenuMarcado < static_cast<int>(CLClub.size()))
            CLClub[MenuMarcado]->setStyleSheet("background-color: #FFE0C0;");
        else if (RamaCarrera == "Competitions" && MenuMarcado < static_cast<int>(CLCompetition.size()))
            CLCompetition[MenuMarcado]->setStyleSheet("background-color: #FFC080;");
        MenuMarcado = -1;
    }
}

void FVantMenu::Raton_Menu(Qt::MouseButton button) {
    if (take_flight_end()) {
        Actualiza_Pantalla();
        return;
    }
    if ((EstadoMenu == "Pilots" && button == Qt::LeftButton) || button == Qt::RightButton) {
        LBack_Click();
        return;
    }
    if (button != Qt::LeftButton) return;
    if (logo_under_mouse == "Vant") open_page(kProductSite);
    else if (logo_under_mouse == "Planner") open_page(kPlannerMakerSite);
    else if (logo_under_mouse == kPartnerName) open_page(kPartnerSite);
}

void FVantMenu::Timer1_Timer() {
    if (NombrePiloto.empty()) return;
    const int next = next_slide(File2, slide_index);
    if (next < 0) {
        // Nothing in the folder may be shown: the show stops until the menu starts it again.
        Timer1->stop();
        return;
    }
    slide_index = next;
    const std::string& name = File2[next];
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return;
    Label2->setText(to_qt(name.substr(0, dot)));
    // Sized at the layout while empty: it takes the caption's own size, or shows one letter.
    Label2->adjustSize();
    Image2->hide();
    pump_events();
    QPixmap picture;
    if (!picture.load(qt_path(program_path("\\Pictures\\" + name)))) return;
    Image2->setPixmap(picture);
    Image2->show();
}

void FVantMenu::Coloca_Controles() {
    const double w = W(), h = H();
    for (int i = 1; i <= 3; ++i) Label4[i]->hide();
    Quita_Botones_Menu();
    Quita_Botones_Club();
    Quita_Botones_Competition();
    Image2->hide();
    Label2->hide();
    Pone_Botones_Menu();
    paint_screen("\\Screens\\Vantoria.bmp");
    Image2->setGeometry(px(0.561 * w), px(0.51 * h), px(0.35 * w), px(0.35 * h));
    Image2->show();
    QPixmap main_picture;
    if (Existe_Fichero(program_path("\\Pictures\\Vant.jpg")) &&
        main_picture.load(qt_path(program_path("\\Pictures\\Vant.jpg"))))
        Image2->setPixmap(main_picture);
    Label2->clear();
    for (QWidget* c : std::initializer_list<QWidget*>{Image3, List1, List2, List3, ColorPalette1, LDescription})
        c->hide();
    movie_out_of_sight();
    Quita_LTask();
    Quita_GTask();
    Label2->adjustSize();
    Label2->move(Image2->x() + Image2->width() / 4, Image2->y() + Image2->height() + Label2->height() / 2);
    Label2->show();
    Timer1->start();
    for (QWidget* c : std::initializer_list<QWidget*>{FClubs, FCompetitions, List1, Label5}) c->hide();
    for (int i = 1; i <= 3; ++i) {
        Label4[i]->adjustSize();
        Label4[i]->move(px((0.23 + 0.2 * (i - 1)) * w), px(0.01 * h));
        Label4[i]->show();
    }
    // The bottom row's font follows the width; its places follow from the labels' own sizes.
    QFont bottom = LBack->font();
    bottom.setPointSizeF(std::max(1.0, 21 * w / 9540));
    for (QLabel* c : {LBack, LGo, LMultiplayer}) {
        c->setFont(bottom);
        c->adjustSize();
    }
    // The row stands on the window's lower edge, a little above it, below the world map of the
    // list screens (which ends at 0.87 H).
    const int back_left = px(0.07 * w);
    const int back_top = px(h) - LBack->height() - px(0.02 * h);
    LBack->move(back_left, back_top);
    LGo->move(back_left + LBack->width() + LGo->width(), back_top);
    LMultiplayer->move(back_left + LBack->width() + 3 * LGo->width(), back_top);
    for (QLabel* c : {LBack, LGo, LMultiplayer}) c->hide();
    // The screen's title stands over the sub-menu's column in the bottom row's size: it is the
    // only place that names the club, and the competition's day. Its box keeps the width any
    // title needs, whoever sets the text.
    QFont title = bottom;
    title.setBold(true);
    Label1->setFont(title);
    Label1->setMinimumSize(px(0.8 * w), QFontMetrics(title).height());
    Label1->move(px(0.1 * w), px(0.07 * h));
    QFont task = LTaskAux->font();
    task.setPointSizeF(std::max(1.0, 10 * w / 9540));
    LTaskAux->setFont(task);
}

}  // namespace vant
