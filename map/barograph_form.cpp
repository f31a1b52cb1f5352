/*
 * Shows the plot from plot_barograph in a fixed-size window. The first show event measures two
 * fonts, keeps the finished lines and labels in plot_ and starts the timer. Each tick recomputes
 * the cursor from IndiceTraza and requests a repaint. Painting reads only this stored state, so a
 * track loaded later leaves the drawn curve unchanged.
 */
#include "map/barograph_form.h"

#include <memory>

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include "menu/forms.h"

namespace vant {

namespace {

QColor colour(uint32_t rgb) { return QColor(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                                            static_cast<int>(rgb & 0xFF)); }

// Both lambdas share ownership of the metrics, so the returned BaroFont stays usable after this
// call.
BaroFont measure(const QFont& font) {
    const auto metrics = std::make_shared<QFontMetricsF>(font);
    return {[metrics](const std::string& t) { return static_cast<float>(metrics->horizontalAdvance(to_qt(t))); },
            [metrics](const std::string&) { return static_cast<float>(metrics->height()); }};
}

}  // namespace

FBarograph::FBarograph(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Closing deletes the object, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Barograph");
    setFixedSize(578, 325);
    QFont f("Courier New");
    f.setPointSizeF(8.25);
    setFont(f);
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void FBarograph::showEvent(QShowEvent* event) {
    if (!loaded_) Form_Load();
    QWidget::showEvent(event);
}

void FBarograph::keyPressEvent(QKeyEvent* event) { close_on_escape(*this, event); }

void FBarograph::Form_Load() {
    loaded_ = true;
    QFont plot_font = font();
    plot_font.setPointSize(8);
    plot_ = plot_barograph(kPlotWidth, kPlotHeight, measure(font()), measure(plot_font));
    Timer1_Timer();
    Timer1->start();
}

void FBarograph::Timer1_Timer() {
    float x = 0;
    cursor_visible_ = barograph_cursor_x(plot_, IndiceTraza, x);
    // Without a valid fix the old position stays, but paintEvent skips the line.
    if (cursor_visible_) cursor_x_ = x;
    update();
}

void FBarograph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRectF area(kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight);
    p.fillRect(area, palette().base());
    p.setFont(font());
    // Axis labels lie left of the plot area or below it, so they must be drawn before the clip is
    // set.
    for (const BaroText& t : plot_.texts) {
        if (t.in_plot) continue;
        p.setPen(palette().text().color());
        // drawText expects the baseline, while t.y is the top of the text, hence the added ascent.
        p.drawText(QPointF(kPlotLeft + t.x, kPlotTop + t.y + QFontMetricsF(font()).ascent()), to_qt(t.text));
    }
    p.save();
    p.setClipRect(area);
    p.translate(kPlotLeft, kPlotTop);
    for (const BaroLine& l : plot_.lines) {
        QPen pen(colour(l.rgb));
        pen.setStyle(l.dotted ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }
    // Keep this size equal to the one measured in Form_Load, since the label offsets were computed
    // from it.
    QFont plot_font = font();
    plot_font.setPointSize(8);
    p.setFont(plot_font);
    for (const BaroText& t : plot_.texts) {
        if (!t.in_plot) continue;
        p.setPen(colour(t.rgb));
        p.drawText(QPointF(t.x, t.y + QFontMetricsF(plot_font).ascent()), to_qt(t.text));
    }
    if (cursor_visible_) {
        p.setPen(QPen(QColor(255, 0, 0)));
        p.drawLine(QPointF(cursor_x_, 0), QPointF(cursor_x_, kPlotHeight));
    }
    p.restore();
}

}  // namespace vant
