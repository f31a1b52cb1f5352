#include "frame/message_lines.h"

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

void Pone_Mensaje_Recibido(const OverlayTarget& target) {
    strip_line(target, static_cast<float>(0.93 * target.height), MensajeRecibido);
}

std::string typing_line_shown(const OverlayTarget& target, const std::string& typed) {
    std::string whole = "> " + typed;
    const int room = target.width - kRightMargin - kLeft;
    const auto fits = [&](const std::string& line) { return target.text_width(OverlayFont::Hud, line) <= room; };
    if (!target.text_width || typed.empty() || fits(whole)) return whole;
    // The letters being typed are the ones the pilot looks at: the start gives way, as few of its
    // characters as let the rest fit (the widths only add up, so the search may halve).
    size_t low = 1, high = typed.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (fits(kScrolledPrompt + typed.substr(mid))) high = mid;
        else low = mid + 1;
    }
    return kScrolledPrompt + typed.substr(low);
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
