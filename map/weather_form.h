#pragma once
// The world weather view's controls on the map window: the menu entries, the value boxes, the
// readout labels, the wind spin bars and the weather branch of the view's mouse handlers.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QObject>
#include <QScrollBar>

namespace vant {

class FMapa;

class WeatherControls : public QObject {
public:
    explicit WeatherControls(FMapa* form);

    QMenuBar* MenuBar = nullptr;
    QAction *MWeather = nullptr, *MLow = nullptr, *MHigh = nullptr, *MColdfront = nullptr,
            *MWarmfront = nullptr, *MClear = nullptr, *MSave = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    QScrollBar *HScroll1 = nullptr, *HScroll2 = nullptr;

    // Places the menu bar above everything the form laid out, and the weather controls.
    void lay_out();
    // After every frame: the readouts as the weather-time step left them.
    void after_frame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle_view();
    void show_world_view_controls(bool world);
    // The controls brought in line with the edit state after a click.
    void sync();
    void run_on_view(const std::function<void()>& action);
    void spin(QScrollBar* bar, bool speed);
    FMapa* form_;
    bool task_frame_shown_ = false;
};

}  // namespace vant
