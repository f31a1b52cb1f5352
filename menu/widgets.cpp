#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "menu/forms.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"

namespace vant {

QWidget* main_window = nullptr;

const char* const kProductSite = "https://vantoria.example.org/";
const char* const kCommunitySite = "https://vantoria.example.org/community/";
const char* const kPlannerMakerSite = "https://planner.example.org/";
const char* const kPartnerSite = "https://partner.example.org/";
const char* const kPartnerName = "Partner";

QString to_qt(const std::string& cp1252) {
    QString text;
    text.reserve(static_cast<qsizetype>(cp1252.size()));
    for (char c : cp1252) text.append(QChar(static_cast<char32_t>(cp1252_to_unicode(static_cast<uint8_t>(c)))));
    return text;
}

std::string from_qt(const QString& text) {
    bool whole = true;
    return from_qt(text, whole);
}

std::string from_qt(const QString& text, bool& whole) {
    // A letter typed as a base and a combining mark ("u" and the diaeresis) is the one letter of
    // the code page ("\xFC") it composes to.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    std::string out;
    out.reserve(static_cast<size_t>(composed.size()));
    whole = true;
    for (QChar q : composed) {
        char byte = '?';   // outside the code page
        whole = unicode_to_cp1252(q.unicode(), byte) && whole;
        out.push_back(byte);
    }
    return out;
}

QString qt_path(const std::string& real_path) { return QFile::decodeName(QByteArray::fromStdString(real_path)); }

void close_on_escape(QWidget& window, QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) window.close();
    else event->ignore();
}

namespace {

QScreen* main_screen() { return main_window ? main_window->screen() : QGuiApplication::primaryScreen(); }

// The window manager's frame round the main window; nothing until the window manager has framed it.
QMargins main_window_frame() {
    if (!main_window) return {};
    const QRect inner = main_window->geometry(), outer = main_window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b) { return contrast_ratio(a.rgb(), b.rgb()); }

void readable_when_greyed(QWidget& widget) {
    QPalette palette = widget.palette();
    // A little over 4.5, as the letters' soft edges lie between the two.
    constexpr double kReadable = 4.7;
    const auto readable = [&palette](QPalette::ColorRole text, QPalette::ColorRole ground) {
        const QColor base = palette.color(QPalette::Disabled, ground);
        const QColor grey = palette.color(QPalette::Disabled, text);
        QColor ink = palette.color(QPalette::Active, text);
        // An enabled ink that reads no better on the greyed ground: black or white then.
        if (contrast_ratio(ink, base) < kReadable)
            ink = contrast_ratio(base, Qt::white) >= contrast_ratio(base, Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
        QColor shown = grey;
        for (int step = 1; step <= 16 && contrast_ratio(shown, base) < kReadable; ++step) {
            const auto mix = [step](int from, int to) { return from + (to - from) * step / 16; };
            shown = QColor(mix(grey.red(), ink.red()), mix(grey.green(), ink.green()), mix(grey.blue(), ink.blue()));
        }
        palette.setColor(QPalette::Disabled, text, shown);
    };
    readable(QPalette::Text, QPalette::Base);
    readable(QPalette::HighlightedText, QPalette::Highlight);
    widget.setPalette(palette);
}

QColor text_colour_on(const QPixmap& picture) {
    if (picture.isNull()) return QColor(Qt::black);
    const QColor mean(picture.toImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0));
    return contrast_ratio(mean, Qt::white) >= contrast_ratio(mean, Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
}

QSize usable_window_size() {
    const QScreen* screen = main_screen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size().shrunkBy(main_window_frame());
}

void place_window(QWidget& window, bool keep_above) {
    const QScreen* screen = main_screen();
    if (!screen) return;
    const bool secondary = main_window && main_window != &window;
    // A window with a parent already belongs to that parent's window. The others are made
    // dialogs of the main window: the window system keeps a dialog, and no plain window, above
    // the window it belongs to.
    const bool owned = keep_above && secondary && !window.parentWidget();
    if (owned && (window.windowFlags() & Qt::WindowType_Mask) == Qt::Window)
        window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // Showing a window that was never sized gives it its layout's size: that is the size placed.
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    window.resize(window.size().boundedTo(usable_window_size()));
    const QRect area = screen->availableGeometry();
    const QSize outer = window.size().grownBy(main_window_frame());
    const QRect anchor = secondary && main_window->isVisible() ? main_window->frameGeometry() : area;
    QPoint at = anchor.center() - QPoint(outer.width() / 2, outer.height() / 2);
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    // A window's position is that of its frame: the window manager keeps the frame there.
    window.move(at);
    if (!owned) return;
    window.winId();   // its native window, to name the window it belongs to
    if (QWindow* own = window.windowHandle(); own && main_window->windowHandle())
        own->setTransientParent(main_window->windowHandle());
}

int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
int32_t twips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace vant
