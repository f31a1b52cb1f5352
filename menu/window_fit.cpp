// What makes a window usable on a small screen and from the keyboard: a default button that
// Return presses, controls that scroll above a row of buttons that stays, and a fixed face for
// the text tables.
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "menu/forms.h"

namespace vant {

namespace {

// A scroll area asks for the whole of its page, and room for the scroll bar beside it: a page
// that only needs to scroll down never scrolls sideways. Qt's own asks for a fixed small size.
class WholePageArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

}  // namespace

void make_default(QPushButton& button) {
    if (QWidget* window = button.window())
        for (QPushButton* other : window->findChildren<QPushButton*>()) other->setAutoDefault(true);
    button.setDefault(true);
}

bool press_default(QPushButton& button, const QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    if (button.isEnabled() && button.isVisible()) button.click();
    return true;
}

QScrollArea* scroll_page(QWidget& window, QWidget* page, QLayout* buttons) {
    auto* area = new WholePageArea(&window);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(area, 1);
    column->addLayout(buttons);
    return area;
}

void fit_whole(QLineEdit& field, const QString& sample) {
    // As the field measures itself: its text, two pixels of margin either side and the cursor,
    // then the frame the style puts round it.
    const QFontMetrics metrics(field.font());
    const QMargins margins = field.textMargins();
    const QSize text(metrics.horizontalAdvance(sample) + 2 * 2 + 1 + margins.left() + margins.right(),
                     metrics.height());
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    field.setMinimumWidth(field.style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, &field).width());
}

QFont column_font(double point_size) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (point_size > 0) font.setPointSizeF(point_size);
    return font;
}

QFont column_font_for(int characters) {
    QFont font = column_font();
    const int room = usable_window_size().width() - 80;
    const QString line(characters, QLatin1Char('M'));
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(line) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

}  // namespace vant
