#pragma once
// FGliderDes, the glider designer ("Planes"): the glider list, the data sheet, the polar table
// and plot, "Dump ballast", and the turning 3D preview on the menu's device.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineF>
#include <QListWidget>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "menu/forms.h"

namespace vant {

// The polar plot as the form draws it, in the form's pixels: the axes ranged to hold every curve,
// the tick labels beside the axes, and the name of each line beside it.
struct PolarPlot {
    QRect frame;                            // between the axes: the zero-sink level on top, 30 km/h left
    double last_kmh = 160;                  // the speed at the frame's right edge
    double deepest_sink = 2.3;              // m/s, at the frame's bottom edge
    struct Text {
        QString text;
        QRect rect;
    };
    std::vector<Text> tick_labels, line_names;
    std::vector<QLineF> ticks;
    QRect ground;                           // the white ground: the frame and its tick labels
    QRect lines_clip;                       // where the curves and lines are drawn
    QPointF at(float v, float w) const;     // airspeed and vertical speed, m/s
};

class FGliderDes : public QWidget {
public:
    FGliderDes();
    ~FGliderDes() override;

    void Form_Load();
    void Combo1_Click();
    void Check1_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Tecla_Des(int key);
    // The drag on the preview, in pixels of P3D.
    void P3D_MouseDown(float x, float y);
    void P3D_MouseMove(float x, float y);
    void P3D_MouseUp();

    QComboBox* Combo1 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QCheckBox* Check1 = nullptr;
    D3DView* P3D = nullptr;
    QLabel *LVmx = nullptr, *LCoef = nullptr, *LVymin = nullptr, *LMinSpeed = nullptr, *LMDS = nullptr,
           *LVmin = nullptr, *Label2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    float ElevacionCamara = 0.2843601f, AzimutCamara = 0.8896644f;
    bool loaded() const { return model_ready_; }
    // The plot area between the two axes, in the form's pixels.
    QRect polar_plot_rect() const;
    // The plot of the strokes made so far, as paintEvent draws it.
    PolarPlot polar_plot() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_polar();
    void draw_frame();
    void place_figures();
    // Where the figures under the plot stand, on white: those shown, or every one of them.
    QRect figures_ground(bool shown_only) const;
    bool load_model();
    void place_x_model();
    void reload_model();
    QPixmap background_;
    float raton_x_ = 0, raton_y_ = 0;
    bool arrastrando_ = false;
    bool model_ready_ = false;
    bool in_click_ = false;
    int axis_x_ = 0, axis_y_ = 0;   // Line2.X1 and Line1.Y1 in pixels
    int axis_bottom_ = 0;           // Line2.Y2 in pixels
};

// The open designer, or nullptr.
extern FGliderDes* glider_designer;
// Opens the designer as the main menu's "Planes" entry does.
void open_glider_designer();

}  // namespace vant
