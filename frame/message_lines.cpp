#include "frame/message_lines.h"

#include <algorithm>
#include <cmath>

#include "flight/flight.h"
#include "flight/session_controls.h"
#include "flight/training_messages.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "platform/gfx/sprite.h"
#include "records/day_results.h"
#include "records/settings_file.h"
#include "records/waits_and_messages.h"

namespace vant {

namespace {

constexpr uint32_t kPlainMessageColor = 0xFFCCCCFF;
constexpr uint32_t kStripModulation = 0xAAFFFFFF;
constexpr uint32_t kStripTextColor = 0xFF202020;
constexpr uint32_t kQuestionColor = 0xFF0000FF;
constexpr int kLeft = 30;
// The strip ends two pixels short of the right edge; a typed line keeps a little way off its end.
constexpr int kRightMargin = 6;
// Before the end of a typed line whose start is out of view.
constexpr char kScrolledPrompt[] = "> ...";

// A message too long for its strip wraps onto strips above it, each this fraction of the height
// higher (the typing strip's below it), up to a few; beyond them its start gives way, "..." before.
constexpr size_t kMostMessageLines = 4;
constexpr double kMessageLineStep = 0.03;
constexpr char kCutStart[] = "...";

int strip_room(const OverlayTarget& target) { return target.width - kRightMargin - kLeft; }

// whole_lead and the text when they fit on a strip; otherwise cut_lead and as much of the text's
// end as fits after it. The letters at the end are the ones last typed or that say who wrote
// them: the start gives way, as few of its characters as let the rest fit (the widths only add
// up, so the search may halve).
std::string end_that_fits(const OverlayTarget& target, std::string_view whole_lead, std::string_view cut_lead,
                          std::string_view text) {
    const auto fits = [&](std::string_view lead, std::string_view part) {
        return target.text_width(OverlayFont::Hud, std::string(lead).append(part)) <= strip_room(target);
    };
    if (!target.text_width || text.empty() || fits(whole_lead, text)) return std::string(whole_lead).append(text);
    size_t low = 1, high = text.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (fits(cut_lead, text.substr(mid))) high = mid;
        else low = mid + 1;
    }
    return std::string(cut_lead).append(text.substr(low));
}

void strip_line(const OverlayTarget& target, float y, const std::string& text) {
    target.strip(y);
    target.text({OverlayFont::Hud, text, kLeft, round_pixel(y), kStripTextColor});
}

}  // namespace

int round_pixel(double v) { return static_cast<int>(std::nearbyint(v)); }

OverlayTarget make_overlay_target(int32_t width, int32_t height, Sprite& sprite, Font& hud_font,
                                  Font& question_font, TextureHandle strip_texture) {
    OverlayTarget t;
    t.width = width;
    t.height = height;
    t.text = [&hud_font, &question_font](const OverlayText& line) {
        Font& font = line.font == OverlayFont::Hud ? hud_font : question_font;
        font.draw_text(line.text, line.left, line.top, line.color, 0, text_backing(line.color));
    };
    t.text_width = [&hud_font, &question_font](OverlayFont font, std::string_view line) {
        return (font == OverlayFont::Hud ? hud_font : question_font).text_width(line);
    };
    t.strip = [&sprite, strip_texture, width, height](float y) {
        // The band runs from x = 30 to two pixels short of the right edge, a fortieth of the
        // screen high.
        sprite.begin();
        sprite.draw(strip_texture, {(static_cast<float>(width) - 32.0f) / 256.0f, (height * 15.0f / 600.0f) / 256.0f},
                    {0, 0}, 0, {static_cast<float>(kLeft), y}, kStripModulation);
        sprite.end();
    };
    return t;
}

std::vector<std::string> message_lines_shown(const OverlayTarget& target, const std::string& message) {
    const size_t room = static_cast<size_t>(std::max(strip_room(target), 1));
    const auto fits = [&](std::string_view line) { return target.text_width(OverlayFont::Hud, line) <= static_cast<int>(room); };
    // A glyph is a pixel wide at least, so the lines shown hold no more characters than this: a
    // line of any length costs no more to lay out than one that fills them.
    const size_t most_shown = kMostMessageLines * room;
    if (!target.text_width || (message.size() <= most_shown && fits(message))) return {message};
    std::string_view rest = message;
    bool cut = rest.size() > most_shown;
    if (cut) rest.remove_prefix(rest.size() - most_shown);
    std::vector<std::string> lines;
    for (;;) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));   // the blanks where it wraps
        if (rest.empty()) break;
        // As many characters as fit (the widths only add up, so the search may halve), one at least.
        size_t low = 1, high = std::min(rest.size(), room);
        while (low < high) {
            const size_t mid = low + (high - low + 1) / 2;
            if (fits(rest.substr(0, mid))) low = mid;
            else high = mid - 1;
        }
        size_t end = low;
        // A word that would run on from the line goes to the next one whole, unless it is too wide
        // for a line of its own: then it fills this one and runs on.
        if (end < rest.size() && rest[end] != ' ')
            if (const size_t blank = rest.substr(0, end).find_last_of(' '); blank != std::string_view::npos) {
                const std::string_view word = rest.substr(blank + 1, rest.find(' ', blank + 1) - blank - 1);
                if (fits(word)) end = blank;
            }
        const std::string_view line = rest.substr(0, end);
        lines.emplace_back(line.substr(0, line.find_last_not_of(' ') + 1));
        rest.remove_prefix(end);
    }
    if (lines.size() > kMostMessageLines) {
        lines.erase(lines.begin(), lines.end() - kMostMessageLines);
        cut = true;
    }
    if (cut && !lines.empty()) lines.front() = end_that_fits(target, kCutStart, kCutStart, lines.front());
    return lines;
}

void Pone_Mensaje_Recibido(const OverlayTarget& target) {
    const std::vector<std::string> lines = message_lines_shown(target, MensajeRecibido);
    for (size_t k = 0; k < lines.size(); ++k) {
        const double above = static_cast<double>(lines.size() - 1 - k);
        strip_line(target, static_cast<float>((0.93 - kMessageLineStep * above) * target.height), lines[k]);
    }
}

std::string typing_line_shown(const OverlayTarget& target, const std::string& typed) {
    return end_that_fits(target, "> ", kScrolledPrompt, typed);
}

void Pone_Mensaje_Elaboracion(const OverlayTarget& target) {
    strip_line(target, static_cast<float>(0.96 * target.height), typing_line_shown(target, TextoEscrito));
}

void draw_message_lines(const OverlayTarget& target) {
    if (TiempoMensaje > 0) {
        if (MensajeNuevo) {
            Pone_Mensaje_Recibido(target);
        } else {
            target.text({OverlayFont::Hud, MensajeHUD, kLeft, round_pixel(0.93 * target.height), kPlainMessageColor});
        }
    }
    if (TiempoEscritura > 0) Pone_Mensaje_Elaboracion(target);
}

std::string exit_prompt_text(int32_t estado_salida, bool host_version_differs) {
    if (host_version_differs) return "Host's different version. Exit (Y/N)?";
    switch (estado_salida) {
    case 1: return "Exit (Y/N)?";
    case 3: return "task will not be registered, Exit (Y/N)?";
    case 4: return "Do you end contest day, (Y/N)?";
    default: return "";
    }
}

void draw_exit_prompt(const OverlayTarget& target) {
    if (EstadoSalida <= 0) return;
    std::string text = exit_prompt_text(EstadoSalida, HostVersionDiffers != 0);
    double left = 0.5 * target.width - (static_cast<double>(text.size()) / 2.0) * (AnchoPantalla / 100.0);
    target.text({OverlayFont::Question, text, round_pixel(left), round_pixel(0.4 * target.height), kQuestionColor});
}

}  // namespace vant
