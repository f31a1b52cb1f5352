#include <QKeyEvent>
#include <QWidget>

#include <cmath>

#include "menu/forms.h"
#include "platform/gfx/font.h"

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
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar q : text) {
        const char16_t u = q.unicode();
        char byte = '?';   // outside the code page
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            byte = static_cast<char>(u);
        } else {
            for (unsigned b = 0x80; b < 0xA0; ++b)
                if (cp1252_to_unicode(static_cast<uint8_t>(b)) == u) byte = static_cast<char>(b);
        }
        out.push_back(byte);
    }
    return out;
}

void close_on_escape(QWidget& window, QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) window.close();
    else event->ignore();
}

int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
int32_t twips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace vant
