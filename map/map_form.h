#pragma once
// FMapa: the map window of the menu program, around the map engine of map/map.h.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <vector>

#include "menu/forms.h"

namespace vant {

class FBarograph;
class WeatherControls;

class FMapa : public QWidget {
public:
    // title: the club or competition name and " Map"; main_window is disabled while the map is
    // open and enabled again when it closes (on_closed then runs, e.g. the club sub-menu).
    FMapa(const QString& title, QWidget* main_window);
    std::function<void()> on_closed;

    D3DView* P3D = nullptr;
    QPushButton *CLeft = nullptr, *CRight = nullptr, *CUp = nullptr, *CDown = nullptr;
    QPushButton *CZoomPlus = nullptr, *CZoomMinus = nullptr;
    QPushButton* CThArea = nullptr;   // the thermal-area overlay, on while pressed
    QListWidget* List1 = nullptr;   // task listing
    QListWidget* List2 = nullptr;   // days
    QListWidget* List3 = nullptr;   // imported waypoints (planning_form.cpp fills and places it)
    QLabel *LPosicion = nullptr, *LongLat = nullptr;   // readouts under the pointer, 2D map only
    QLineEdit *TMViento = nullptr, *TRViento = nullptr;
    QComboBox *CStart = nullptr, *CTurnpoint = nullptr, *CFinish = nullptr;
    QWidget* FTask = nullptr;
    std::array<QLabel*, 6> Shape1{}, Label1{};   // legend, 1..5 used
    QTimer* Timer1 = nullptr;                     // the frame loop, 10 ms
    WeatherControls* weather = nullptr;           // the world weather view's menu and controls
    bool loaded() const { return loaded_; }
    QListWidget* File1 = nullptr;   // the flight records to read (planning_form.cpp fills and places it)
    // The height legend shows on the scenery map while no list stands in its place.
    void show_legend();
    // The menu bar's height: every control lies under it.
    int menu_bar_height() const;
    // The left edge of the column of controls right of the scenery map.
    int column_left() const;

    // The form's one menu bar. Each view shows its own entries (sync_menus); the planning tools
    // and the weather controls connect to the entries that are theirs.
    QMenuBar* MenuMapa = nullptr;
    QMenu* MFlightRecords = nullptr;
    QAction *MReadIGC = nullptr, *MSaveIGC = nullptr, *MResume = nullptr;
    QAction *M3DView = nullptr, *MWP_List = nullptr, *CBarograph = nullptr, *CNew = nullptr;
    void sync_menus();
    // The 3D replay's toolbar, readouts and barograph windows (replay_form.cpp).
    std::array<QPushButton*, 10> Picture1{};
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    std::vector<QPointer<FBarograph>> Barografos;   // by day - 1
    void M3DView_Click();
    void MResume_Click();
    FBarograph* CBarograph_Click();
    void Picture1_Click(int index);
    void sync_replay_controls();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void lay_out();
    int zone_box_width() const;
    void place_day_list();
    void place_legend_and_zones();
    void first_frame();
    void fill_controls();
    void refresh_day_controls();
    void build_replay_controls();
    void lay_out_replay_controls();
    QWidget* main_window_ = nullptr;
    bool loaded_ = false, failed_ = false;
};

// Opens the map for the club or competition in NombreClub (RamaCarrera says which); the main
// window is disabled until the map closes.
FMapa* open_map_form(QWidget* main_window);

// The map's questions (an IGC name, a zone radius) are asked in an input box over the map window.
void install_map_screen();

}  // namespace vant
