#pragma once
// What every window of the menu program shares, whichever folder it is in: the Windows-1252
// texts at the widgets, twips, Esc on secondary windows, the web addresses of the keys, and
// D3DView, the widget every 3D view draws in. The main window and the login are in front/.
#include <QOpenGLWidget>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/device.h"

class QColor;
class QFont;
class QLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QKeyEvent;
class QPixmap;
class QScreen;
class QWidget;

namespace vant {

// Texts of the files are Windows-1252; they become Qt strings here, at the widgets, and
// nowhere else.
QString to_qt(const std::string& cp1252);
std::string from_qt(const QString& text);
// The same; whole is false when a letter had no place in the code page (it became "?").
std::string from_qt(const QString& text, bool& whole);
// A real path (program_path's, in the file system's bytes) as Qt opens it: not a text of the
// files, so not to_qt's.
QString qt_path(const std::string& real_path);

// A name the pilot typed that becomes a file name of use (menu.h): its Windows-1252 text without
// the blanks before and after it in name, and an empty return when the files keep it whole, else
// why not, in the words of the box that refuses it.
struct FileNameUse;
std::string typed_file_name(const QString& typed, const FileNameUse& use, std::string& name);

// The layout is written in twips, as the window sizes in "\Vant.ini" are; 15 to a pixel.
constexpr int kTwipsPerPixel = 15;
int px(double twips);
int32_t twips(int pixels);

// A view whose GL context carries the menu's device: made when the view first shows, dropped
// when it goes. draw runs with the device ready; the frame is presented after it.
class D3DView : public QOpenGLWidget {
public:
    explicit D3DView(QWidget* parent = nullptr);
    ~D3DView() override;
    std::function<void()> draw;
    // Runs with the context current just before the device is made again (settings applied),
    // while the old device still stands: what was made on it goes now. The next draw finds the
    // new device in D3DDevice. A view without it keeps its device when settings are applied.
    std::function<void()> device_lost;
    // The view holds the menu's device: D3DDevice was made on its context and stands.
    bool device_ready() const;
    // Puts the view's window on screen (null: where it is), over the whole screen or in a window,
    // and makes the device again in the view's context. False when none could be made.
    bool remake_device(QScreen* screen, bool full_screen);

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    bool make_device(bool windowed);
    // Runs GL work in this view's context: the device's release, whoever drops the device.
    OwnContextRunner own_context();
    // Drops the device when this view holds it: at the view's end, and when its context goes
    // before that (the context is current then, as the device's release needs it).
    void release_device();
    bool started_ = false;
};

// Esc closes a secondary window as its own close button does; other keys go on to it.
void close_on_escape(QWidget& window, QKeyEvent* event);

// The main window while it exists (front/ sets it): the parent of the screens it opens and the
// size the designer takes. Null before the start-up and after the end.
extern QWidget* main_window;

// The largest inner size a window may have on the main window's screen: its usable area (no
// panels) less the frame the window manager puts around the main window.
QSize usable_window_size();
// Every secondary window goes through here before it shows: made no larger than the usable area,
// centred on the main window, moved inside the usable area where the centre would leave it, and
// kept above the main window by the window manager (a click on the disabled main window would
// otherwise bury a window that still waits for the pilot); keep_above false leaves that out, for
// a window shown while the main window still takes clicks.
void place_window(QWidget& window, bool keep_above = true);

// Return and Enter press a window's default button wherever the focus stands in it, as in a
// dialog; a focused button takes them itself. make_default marks the button (and lets the
// window's other buttons take Return when focused); press_default answers the window's key
// event and is true when the key was Return or Enter.
void make_default(QPushButton& button);
bool press_default(QPushButton& button, const QKeyEvent* event);

// A window whose controls may be taller than a small screen: they go into a scroll area, over
// the row of buttons, which stays in sight. The window asks for the size the controls want
// whole; place_window bounds it to the screen, and the controls then scroll.
QScrollArea* scroll_page(QWidget& window, QWidget* page, QLayout* buttons);

// Makes a text field wide enough to show sample whole (a date and time): no character of it
// scrolls out of sight.
void fit_whole(QLineEdit& field, const QString& sample);

// The fixed-pitch face of the menu's text tables, whose columns are lined up with blanks.
QFont column_font(double point_size = 0);
// The same face, made smaller where a line of `characters` would not fit the screen's usable
// width with room to spare for the window's margins and a scroll bar.
QFont column_font_for(int characters);

// How well two colours read on each other: the ratio of their relative luminances (each plus
// 0.05), 1 for equal colours up to 21 for black on white; text reads at 4.5 and above.
double contrast_ratio(const QColor& a, const QColor& b);
// A greyed widget still reads: its disabled text (and a selected line's) is moved from the style's
// grey toward its enabled ink until it reads at 4.5:1 or better on its disabled ground.
void readable_when_greyed(QWidget& widget);
// Black or white, whichever reads better on the picture's mean colour: the colour of texts that
// stand on it. Black without a picture (on the window's own grey).
QColor text_colour_on(const QPixmap& picture);

// Web addresses of the keys, the logos and the About box.
extern const char* const kProductSite;
extern const char* const kCommunitySite;
extern const char* const kPlannerMakerSite;
extern const char* const kPartnerSite;
extern const char* const kPartnerName;

}  // namespace vant
