#pragma once
// FBarograph: the barograph window of one map day. It plots the loaded track once, when it is
// first shown, and then only moves its red cursor to the fix the replay shows.
#include <QTimer>
#include <QWidget>

#include "map/map.h"

namespace vant {

class FBarograph : public QWidget {
public:
    explicit FBarograph(QWidget* parent = nullptr);
    // The plot area, in the window's pixels.
    static constexpr int kPlotLeft = 51, kPlotTop = 21, kPlotWidth = 499, kPlotHeight = 262;
    const BaroPlot& plot() const { return plot_; }
    bool cursor_visible() const { return cursor_visible_; }
    float cursor_x() const { return cursor_x_; }
    QTimer* Timer1 = nullptr;   // 100 ms, the cursor
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    BaroPlot plot_;
    bool loaded_ = false, cursor_visible_ = false;
    float cursor_x_ = 0;
};

}  // namespace vant
