#pragma once
// The menu program's own forms: the intro Movie, the main window FVantMenu, the login FEntry
// and the About box. They open the map, the settings, the designer and the lobby, which sit
// below them; what every window shares is in menu/forms.h.
#include <QLabel>
#include <QListWidget>
#include <QOpenGLWidget>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menu/forms.h"

class QCheckBox;
class QKeyEvent;
class QMenu;
class QLineEdit;
class QPushButton;
class QScreen;
class QMediaPlayer;
class QVideoWidget;

namespace vant {

class FVantMenu : public QWidget {
public:
    FVantMenu();
    ~FVantMenu() override;

    // Form_Load: the device probe and the shared block (false: the program must end, for want of
    // a device or because another menu runs), the picture list. Form_Unload: the normal end of
    // the program.
    bool Form_Load();
    void Form_Unload();
    // The window's size, framed, into settings fields 35 and 36 and the settings file: every
    // orderly end stores it, so that the next start opens the window so.
    void store_window_size();

    // Main menu and navigation.
    void Pone_Botones_Menu();
    void Quita_Botones_Menu();
    void Pone_Botones_Club();
    void Quita_Botones_Club();
    void Pone_Botones_Competition();
    void Quita_Botones_Competition();
    void CMenu_Marca(int i);
    void CLClub_Marca(int i);
    void CLCompetition_Marca(int i);
    void CMenu_Click(int i);
    void Vuelve_Atras();
    void LBack_Click();
    void Vuelta_Del_Vuelo();
    void Actualiza_Pantalla();
    void Image3_Atras(Qt::MouseButton button);
    void VuelveAVolar();
    void Timer2_Timer();   // the NMEA relay
    void Timer3_Timer();   // head tracking
    void Lee_del_libro();
    // Where LBook stands across the window, in pixels: its left edge and its width.
    std::pair<int, int> book_columns() const;
    void LGo_Click();   // the launch
    // Clubs and competitions: the list screens' preview, the definition, the opening.
    void Mundo();
    bool Lee_Datos_Club();   // true when the definition could NOT be read
    // False when the club or competition could not be opened: the list stays, nothing is armed.
    bool Abre_Club();
    bool Abre_Competition();
    void FClubs_MouseDown(Qt::MouseButton button);
    void FClubs_DblClick();
    void FCompetitions_DblClick();
    // The sub-menus' entries.
    void CLClub_Click(int i);
    void CLCompetition_Click(int i);
    void LMultiplayer_Click();
    // Hides what the entry before showed on the page (roster and its pop-up lists, description,
    // book or contest report, movie): each entry shows its own page alone.
    void take_page_away();
    void Pone_Go();
    void MediaPlayer1_MouseDown(Qt::MouseButton button);
    // The training course: the task text and the drawn route.
    void Pon_LTask();
    void Quita_LTask();
    void Pon_GTask();
    void Quita_GTask();
    // The roster: loading, the list, the choice and the edits.
    void Lee_Pilotos(bool refresh);
    // The open club's or competition's list was refused when it opened: it has no glider to fly.
    bool roster_refused() const;
    void Marca_Roster(Qt::MouseButton button, int x, int y);
    void Elige_Roster();
    void MChangetype_Click();
    void List2_Click();
    void MIDCompetition_Click();
    void MRegnumber_Click();
    void MRegColor_Click();
    void Elige_Color();
    void MChangeBase_Click();
    void List3_Click();
    void MRestoreList_Click();
    // Keys, logos, slide show; the layout.
    void Teclas_Menu(int key);
    void Raton_Logos(int x, int y);
    void Raton_Menu(Qt::MouseButton button);
    void Timer1_Timer();
    void Coloca_Controles();
    // What a closing dialog (About, settings) does for the main window.
    void give_back_after_dialog();
    // Paints a picture of the program folder over the whole window; a missing one leaves it.
    void paint_screen(const std::string& backslash_path);
    // W and H of the layout in twips: the window's inner size, what the pilot sees. The frame is
    // the window manager's, and known only some time after the window is shown: pages laid out
    // from it would move by its height between one start and the next.
    int32_t W() const;
    int32_t H() const;

    // Controls, as the forms name them. Label arrays are one-based: element 0 exists, unused.
    std::vector<QLabel*> CMenu, CLClub, CLCompetition;
    std::array<QLabel*, 4> Label4{};   // 1..3: the function-key hints
    QLabel* Label1 = nullptr;          // screen title
    QLabel* Label2 = nullptr;          // caption of the slide
    QLabel* Label5 = nullptr;
    QLabel* Image2 = nullptr;          // the slide
    QLabel* Image3 = nullptr;          // the list screens' large picture
    QLabel* LBack = nullptr;
    QLabel* LGo = nullptr;
    QLabel* LMultiplayer = nullptr;
    QLabel* LDescription = nullptr;
    QFrame* Shape1 = nullptr;          // the preview's marker on the world picture
    QFrame* LineLon = nullptr;
    QFrame* LineLat = nullptr;
    QListWidget* FClubs = nullptr;
    QListWidget* FCompetitions = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QListWidget* LBook = nullptr;
    QWidget* ColorPalette1 = nullptr;
    std::vector<uint32_t> palette_colours;   // RGB, red in the low byte
    int palette_selected = 0;
    QMenu* MChangeList = nullptr;           // the roster's pop-up menu
    QMediaPlayer* MediaPlayer1 = nullptr;   // the club's movie; out of sight at left -30000
    QVideoWidget* movie_view = nullptr;
    // The task text: one row per line of LTask, each drawn over its shadow, and an empty row
    // after the title line. It scrolls where the window has no room for every line: a task file
    // may hold thousands of points.
    QListWidget* LTaskAux = nullptr;
    // The legs of the drawn route and the point names; element 0 of each is never shown.
    std::vector<QLabel*> Label3;
    std::vector<std::array<QPoint, 2>> Line1;
    // The scenery's plan of the drawn task: right of the task text, above the bottom row.
    QRect task_plan() const { return task_plan_; }
    std::string NotaDescripcion;
    int PopupX = 0, PopupY = 0;                     // pixels of the window
    QTimer* Timer1 = nullptr;          // the slide show, 7 s
    QTimer* Timer2 = nullptr;          // the NMEA relay, IntervaloNMEA
    QTimer* Timer3 = nullptr;          // head tracking, 50 ms
    QTimer* flight_watch = nullptr;    // notices the simulator's end when no focus event comes
    std::vector<std::string> File2;    // the picture folder's files
    int slide_index = 0;
    bool lback_pressed = false;
    std::string logo_under_mouse;      // "Vant", "Planner", the partner's name, or ""

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void list_screen(const std::string& bitmap, QListWidget* list, const std::string& folder, const std::string& title);
    void open_page(const std::string& url);
    void mark_cmenu(int i, bool on);
    QLabel* make_label(const QString& text);
    void make_career_controls();
    void show_site();
    void movie_out_of_sight();
    bool prepare_club_task();
    void show_popup(QWidget* popup);
    QRect task_plan_room() const;
    QRect task_text_rect(QSize* row = nullptr) const;   // row: one row's size, pixels
    void make_task_text();
    bool stands_on_picture(const QObject* o) const;
    void ink_on_picture(QLabel* label);
    QPixmap screen_picture_;
    QRect task_plan_;   // where the drawn task's scenery lies on the window; empty with no drawing
    bool unloaded_ = false;
    // The list refused at the opening of the club or competition: the pilot has been told once,
    // and it is not read again until the next opening. "Pilots" asks for it and is told again,
    // in the same words.
    std::string refused_roster_;
    std::string refused_roster_message_;
};

// The main window: made by the start-up, lives for the whole run.
extern FVantMenu* vant_menu;
// Creates element i of a label array with its caption, hidden.
void add_menu_entry(std::vector<QLabel*>& array, int i, const std::string& caption);

class FEntry : public QWidget {
public:
    FEntry();
    ~FEntry() override;
    void Muestra_Pilots();
    void Command1_Click();   // "Enter": the login
    void Command2_Click();   // "Remove"
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* FastQualification = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool logged_in_ = false;
};
extern FEntry* entry_form;

class About : public QWidget {
public:
    About();
    QLabel* Image1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;   // "OK"
    QPushButton* Command4 = nullptr;   // "WebSite"

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;   // Esc closes
};

// The intro: a title movie and a start movie from "\Movies\", skipped by any click or key, or
// at once when the settings say so. Its unload starts the menu, once.
class Movie : public QWidget {
public:
    Movie();
    void Form_Load();
    void Fin_Intro();
    void skip();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void make_player();
    void unload();
    QMediaPlayer* MediaPlayer1 = nullptr;
    QVideoWidget* video_ = nullptr;
    QLabel* Label1 = nullptr;
    bool start_movie_ = false;
    bool unloaded_ = false;
};

// Said when a second menu starts while one runs; the second then ends.
extern const char* const kAlreadyRunningMessage;

}  // namespace vant
