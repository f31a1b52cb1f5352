// The training task on the club's page: its text and the route drawn over the club's picture.
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "front/forms.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {

namespace {

// Draws a row of the task text over its grey shadow, 30 twips right and 20 down, and gives every
// row one size: the widest line with its shadow, as high as the layout's row step. One size for
// all lets the list lay out a long listing without measuring each row.
class TaskRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize row;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data().toString();
        if (text.isEmpty()) return;
        painter->save();
        painter->setFont(option.font);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        painter->setPen(QColor(0x40, 0x40, 0x40));
        painter->drawText(option.rect.translated(px(30), px(20)), flags, text);
        painter->setPen(option.palette.color(QPalette::WindowText));
        painter->drawText(option.rect, flags, text);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return row; }
};

TaskRowDelegate& row_delegate(QListWidget& rows) { return *static_cast<TaskRowDelegate*>(rows.itemDelegate()); }

// A line of the task text as it shows: a task file's point lines are padded with blanks to a fixed
// length, which would only widen the list.
QString shown_line(const std::string& line) {
    const size_t end = line.find_last_not_of(' ');
    return to_qt(end == std::string::npos ? std::string() : line.substr(0, end + 1));
}

// The row step of the task text, in pixels: 250 twips on a window 9540 twips wide.
int row_step(double w) { return std::max(1, px(250 * w / 9540)); }

}  // namespace

void FVantMenu::make_task_text() {
    LTaskAux = new QListWidget(this);
    LTaskAux->setItemDelegate(new TaskRowDelegate(LTaskAux));
    LTaskAux->setFrameShape(QFrame::NoFrame);
    // A task file's listing lines its columns up with blanks.
    LTaskAux->setFont(column_font());
    // It stands over the page's picture as the labels of a text would.
    LTaskAux->setStyleSheet("QListWidget { background: transparent; }");
    LTaskAux->viewport()->setAutoFillBackground(false);
    LTaskAux->setSelectionMode(QAbstractItemView::NoSelection);
    LTaskAux->setFocusPolicy(Qt::NoFocus);
    LTaskAux->setUniformItemSizes(true);
    LTaskAux->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A press on the text is a press on the window (a right click goes back).
    LTaskAux->viewport()->installEventFilter(this);
    LTaskAux->hide();
}

// The task text's place: its first row where the layout puts the title line, 0.4 H and one row
// step down; as wide as its widest line where the window allows; as high as its rows, down to the
// bottom row at most ("Back", "Go"), which stays free for the pilot's clicks. Rows that do not
// fit scroll.
QRect FVantMenu::task_text_rect(QSize* row) const {
    const double w = W(), h = H();
    const int step = row_step(w);
    const QFontMetrics metrics(LTaskAux->font());
    int widest = 0;
    for (const std::string& line : LTask) widest = std::max(widest, metrics.horizontalAdvance(shown_line(line)));
    if (row) *row = QSize(widest + px(30) + 1, step);
    const QSize content(widest + px(30) + 1, step * static_cast<int>(LTask.size() + 1));
    const int left = px(0.05 * w), top = px(0.4 * h) + step;
    const int bottom = LBack->y() - std::max(1, LBack->height() / 4);
    const int right = width() - px(0.02 * w);
    const int room_height = std::max(step, bottom - top), room_width = std::max(1, right - left);
    const int bar = LTaskAux->verticalScrollBar()->sizeHint().width();
    const int list_width = std::min(room_width, content.width() + (content.height() > room_height ? bar : 0));
    const int list_height = std::min(room_height, content.height() + (content.width() > list_width ? bar : 0));
    return {left, top, list_width, list_height};
}

void FVantMenu::Pon_LTask() {
    if (LTask.empty()) {
        LTaskAux->hide();
        return;
    }
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(LTask.size() + 1));
    for (const std::string& line : LTask) rows.push_back(shown_line(line));
    // An empty row follows the title line.
    rows.insert(1, QString());
    const QRect place = task_text_rect(&row_delegate(*LTaskAux).row);
    LTaskAux->clear();
    LTaskAux->addItems(rows);
    LTaskAux->setGeometry(place);
    LTaskAux->scrollToTop();
    LTaskAux->show();
    LTaskAux->raise();
}

void FVantMenu::Quita_LTask() {
    LTaskAux->hide();
    LTaskAux->clear();
    LTask.clear();
}

// The page's picture is a view of the scenery, not its plan: the route is drawn on a plan of
// the scenery of its own, north up, where the task text and the bottom row leave room: right of
// the text, or above it when its lines are long (a task file's listing), whichever is larger.
QRect FVantMenu::task_plan_room() const {
    const double w = W(), h = H();
    const int text_left = px(0.05 * w);
    const int text_right = LTask.empty() ? text_left : task_text_rect().right() + 1;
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
    // A name that would lie over one already shown is left out: it could not be read there, and
    // a task of thousands of points gets only the names its plan has room for.
    std::vector<QRect> named;
    const QFontMetrics names(font());
    for (int i = 1; i <= n; ++i) {
        Line1[i] = {Line1[i - 1][1], screen(Ruta[i])};
        if (i == 1 && TipoVuelo != 6) continue;
        std::string caption;
        if (NombresTarea.contains(i)) caption = NombresTarea[i];
        else caption = i == n ? "Landing area" : "WP-" + std::to_string(i);
        const QString text = to_qt(caption);
        const QSize size = names.size(Qt::TextSingleLine, text);
        // A point by the window's right edge keeps its name on the window, and one by the plan's
        // lower edge keeps it on the plan, clear of the bottom row.
        const QPoint at(std::min(Line1[i][1].x(), width() - size.width()),
                        std::min(Line1[i][1].y(), task_plan_.bottom() + 1 - size.height()));
        const QRect box(at, size);
        QLabel*& label = Label3[i];
        if (std::any_of(named.begin(), named.end(), [&box](const QRect& r) { return r.intersects(box); })) {
            if (label) label->hide();
            continue;
        }
        if (!label) label = make_label({});
        label->setText(text);
        label->adjustSize();
        label->move(at);
        label->show();
        label->raise();
        named.push_back(label->geometry());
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
