#include "front/install_menu.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QAbstractButton>
#include <QUrl>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "aircraft/models/glider_models.h"
#include "front/forms.h"
#include "lobby/lobby.h"
#include "map/map_form.h"
#include "map/planning.h"
#include "menu/menu.h"
#include "netlink/flight_link.h"
#include "platform/process/instance_names.h"
#include "platform/shm/shared_block.h"
#include "platform/ui/ui.h"
#include "runtime/fatal.h"
#include "runtime/paths.h"
#include "setup/setup.h"

namespace vant {

namespace {

// Set once the menu is ending on a signal: a message asked on the way out has nobody to answer it.
bool ending_on_signal = false;

// A word wider than a line of the box: it may break after its "/" and "-" as Qt breaks them, and
// a part still wider than the line where the line ends, at a zero-width space (not drawn).
QString break_where_needed(const QString& word, const QFontMetrics& metrics, int widest) {
    QString out, part;
    for (const QChar c : word) {
        if (!part.isEmpty() && metrics.horizontalAdvance(part + c) > widest) {
            out += QChar(0x200B);
            part.clear();
        }
        out += c;
        part += c;
        if (c == u'/' || c == u'-') part.clear();
    }
    return out;
}

// The box wraps its text where a line would break, and Qt breaks after a "/" or a "-" as well:
// a file's path came apart over two lines. Inside a word that holds a "/", a word joiner after
// each of them keeps the path whole; it is not drawn. A word too wide for one line of the box
// (widest pixels in its font) breaks instead: kept whole, it ran past the box's edge.
QString keep_paths_whole(const QString& text, const QFontMetrics& metrics, int widest) {
    QString out;
    out.reserve(text.size());
    qsizetype word_start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace()) continue;
        const QString word = text.mid(word_start, i - word_start);
        if (metrics.horizontalAdvance(word) > widest) {
            out += break_where_needed(word, metrics, widest);
        } else if (word.contains(u'/')) {
            for (qsizetype k = 0; k < word.size(); ++k) {
                out += word.at(k);
                if ((word.at(k) == u'/' || word.at(k) == u'-') && k + 1 < word.size()) out += QChar(0x2060);
            }
        } else {
            out += word;
        }
        if (i < text.size()) out += text.at(i);
        word_start = i + 1;
    }
    return out;
}

// A box sizes itself to its text and buttons; a short text gave a frame so narrow that the window
// manager cut the title down to a few letters. Room for the title in a bold face (title bars
// use one) and for the title bar's icon and three buttons, each about a line and a half square.
void keep_title_whole(QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int buttons = 4 * (metrics.height() * 3 / 2 + 4);
    const int needed = metrics.horizontalAdvance(box.windowTitle()) + buttons + 2 * metrics.height();
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  std::max(1, grid->columnCount()));
}

MessageAnswer show_message(std::string_view text, MessageButtons buttons, std::string_view caption) {
    if (ending_on_signal) return answer_unshown_message(text, buttons);
    // A box that comes up over one of the menu's windows belongs to it: the window manager keeps it
    // above that window and it is modal to it.
    QWidget* owner = QApplication::activeWindow();
    if (!owner && main_window && main_window->isVisible()) owner = main_window;
    // On the heap: an owner that goes while the box is open takes the box with it.
    QPointer<QMessageBox> box = new QMessageBox(owner);
    // A box may come before any window (a damaged settings file at the start): its closing is not
    // the last window's, which would end the program. The menu ends only by its own exit.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowTitle(caption.empty() ? QString(kMenuCaption) : to_qt(std::string(caption)));
    const int widest = box_line_width(usable_window_size().width());
    box->setText(keep_paths_whole(to_qt(std::string(text)), QFontMetrics(box->font()), widest));
    switch (buttons) {
    case MessageButtons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    keep_title_whole(*box);
    box->exec();
    // A box closed by the program's end, not by a button, takes the answer its closing gives.
    QAbstractButton* clicked = box ? box->clickedButton() : nullptr;
    const QMessageBox::StandardButton pressed = clicked ? box->standardButton(clicked) : QMessageBox::NoButton;
    delete box;
    if (!clicked) return closing_answer(buttons);
    switch (pressed) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Ok;
    }
}

// Qt gives its windows a colormap of their own, even on the screen's own visual. The screen shows
// them rightly, but the desktop's usual capture of the screen (xwd) leaves out a window that lies
// wholly inside another window of that same colormap: a box or the login over the main window came
// out an empty black rectangle (under a compositor, the main window beneath) in every screenshot,
// while one that stuck out past the main window's edge came out whole. A window on the screen's
// own visual takes the screen's own colormap instead, which gives the same colours; windows on
// another visual (a 3D view's) keep theirs, which that visual needs.
void use_screen_colormap(const QWindow& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (attributes && geometry) {
        for (auto s = xcb_setup_roots_iterator(xcb_get_setup(connection)); s.rem; xcb_screen_next(&s)) {
            if (s.data->root != geometry->root || s.data->root_visual != attributes->visual) continue;
            if (attributes->colormap != s.data->default_colormap) {
                const uint32_t colormap = s.data->default_colormap;
                xcb_change_window_attributes(connection, id, XCB_CW_COLORMAP, &colormap);
                xcb_flush(connection);
            }
        }
    }
    std::free(attributes);
    std::free(geometry);
}

// Every window of the menu, as its native window is made and before it is shown.
class ScreenColormapFilter : public QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto* window = qobject_cast<QWindow*>(watched)) use_screen_colormap(*window);
        }
        return false;
    }
};

void install_screen_colormap() {
    static QPointer<ScreenColormapFilter> filter;
    if (filter || !qApp) return;
    filter = new ScreenColormapFilter();
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

// Nothing ends the menu without saying why: a failed check of a table and an exception that
// no handler took both end here, in a box, on standard error and in the log.
void install_fatal_path() {
    set_program_log(program_path("\\VantMenu.log"));
    set_fatal_error_hook([](const std::string& text) { report_fatal(text); });
    std::set_terminate([] {
        std::string why = "Vant Menu ended on an unexpected error";
        try {
            if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
        } catch (const std::exception& e) {
            why += std::string(": ") + e.what();
        } catch (...) {
        }
        report_fatal(why + ".");
        std::abort();
    });
}

// The map, the settings, the designer and the results call back into the main window through
// these; the main window may be gone (at the end, or in a test of one screen): then nothing.
void install_main_window_hooks() {
    MenuHooks& h = menu_hooks;
    menu_hooks.give_back_main_window = [] {
        if (vant_menu) vant_menu->give_back_after_dialog();
    };
    h.stop_slide_show = [] {
        if (vant_menu && vant_menu->Timer1) vant_menu->Timer1->stop();
    };
    h.back_to_main_menu = [] {
        if (!vant_menu) return;
        vant_menu->setEnabled(true);
        vant_menu->Pone_Botones_Menu();
    };
    h.LGo_Click = [] {
        if (vant_menu) vant_menu->LGo_Click();
    };
    h.show_launch_entries = [] {
        if (!vant_menu) return;
        for (QLabel* l : {vant_menu->LBack, vant_menu->LGo, vant_menu->LMultiplayer})
            if (l) l->setVisible(true);
    };
    h.open_web_page = [](const std::string& url) {
        return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromLatin1(url.c_str())));
    };
    install_setup_hooks();
    install_map_screen();
}

// The names by which this menu meets its simulator and the lobby's peers, as the simulator takes
// them; an unusable setting leaves the defaults and main ends the program.
void install_instance_names() {
    const InstanceNames names = instance_names();
    shared_block_name = names.shared_block;
    PuertoCliente = names.client_port;
    PuertoHost = names.host_port;
}

}  // namespace

void install_vantmenu() {
    // A pilot's own movies play through Qt's FFmpeg backend, which ships with Qt's multimedia
    // library; its GStreamer one ends the program where GStreamer's plugins are missing, as on a
    // fresh desktop. A backend chosen in the environment is kept.
    if (!std::getenv("QT_MEDIA_BACKEND")) ::setenv("QT_MEDIA_BACKEND", "ffmpeg", 1);
    set_message_box_hook(show_message);
    install_screen_colormap();
    set_event_pump_hook([] { QCoreApplication::processEvents(); });
    install_fatal_path();
    install_instance_names();
    install_main_window_hooks();
    install_lobby_hooks();
}

void end_menu_program() {
    ending_on_signal = true;
    // Each open box or dialog runs a loop of its own, inside which the end is noticed: they close
    // first and give back to the code that opened them, which finds its answer and goes on.
    for (int i = 0; i < 100; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        if (QApplication::activeModalWidget() == modal) modal->hide();
    }
    // Then the screens, each closing as its own close would (the lobby leaves the session); the
    // main window's close ends the program as "Exit" does.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main_window && w->isVisible()) w->close();
    if (vant_menu) vant_menu->close();
    // Before the main window exists (the intro) nothing else would end it.
    QCoreApplication::exit(0);
}

bool menu_program_ending() { return ending_on_signal; }

std::vector<std::string> empty_menu_hooks() {
    std::vector<std::string> empty;
    if (!menu_hooks_complete()) empty.push_back("menu_hooks");
    if (!lobby_hooks_complete()) empty.push_back("lobby_hooks");
    if (!aircraft_hooks.Render_Bar) empty.push_back("aircraft_hooks.Render_Bar");
    if (!map_input_box) empty.push_back("map_input_box");
    if (!message_box_hook_installed()) empty.push_back("message box");
    if (!event_pump_hook_installed()) empty.push_back("event pump");
    if (!fatal_error_hook_installed()) empty.push_back("fatal error");
    return empty;
}

}  // namespace vant
