#pragma once
// The text overlays drawn last in a frame: the bottom message line (plain, or on a translucent
// strip for posted and received chat messages), the chat line being typed below it, and the exit
// question in the middle of the screen. The drawing goes through an OverlayTarget so the frame
// can hand in its fonts and sprite and a test can read back what would be drawn.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"

namespace vant {

class Font;
class Sprite;

enum class OverlayFont { Hud, Question };

// One text line: its top-left corner in back-buffer pixels, never clipped or wrapped.
struct OverlayText {
    OverlayFont font = OverlayFont::Hud;
    std::string text;
    int left = 0, top = 0;
    uint32_t color = 0;
    bool operator==(const OverlayText&) const = default;
};

// Where the overlays go. width and height are the back buffer's; strip draws the translucent
// band behind a message line whose top edge is at y; text_width measures a line in a font, in
// pixels (none: every line is taken to fit).
struct OverlayTarget {
    int32_t width = 0, height = 0;
    std::function<void(const OverlayText&)> text;
    std::function<void(float y)> strip;
    std::function<int(OverlayFont, std::string_view)> text_width;
};

// A target drawing with the frame's sprite and fonts; strip_texture is the light 256 x 256
// in-cloud texture stretched over the band.
OverlayTarget make_overlay_target(int32_t width, int32_t height, Sprite& sprite, Font& hud_font,
                                  Font& question_font, TextureHandle strip_texture);

// Nearest whole pixel, halves to even.
int round_pixel(double v);

// The posted/received message on its strip at 0.93 of the height; one too long for the strip
// wraps onto strips above it, so that its end and who wrote it show.
void Pone_Mensaje_Recibido(const OverlayTarget& target);
// The message's lines, top to bottom, each fitting its strip: wrapped at blanks (within a word
// only where it is wider than the strip), at most four, the first after "..." when the start of
// the message gives way.
std::vector<std::string> message_lines_shown(const OverlayTarget& target, const std::string& message);
// The chat line being typed, "> " and the text, on its strip at 0.96 of the height; a text too
// long for the strip shows its end, after "> ...".
void Pone_Mensaje_Elaboracion(const OverlayTarget& target);
// What the typing strip shows of the typed text.
std::string typing_line_shown(const OverlayTarget& target, const std::string& typed);
// The message line and then the typing line, each while its time lasts.
void draw_message_lines(const OverlayTarget& target);

// The exit question for the state; empty when the state asks nothing.
std::string exit_prompt_text(int32_t estado_salida, bool host_version_differs);
// The question while EstadoSalida is above 0, roughly centred by assuming each character is a
// hundredth of the configured display width (AnchoPantalla) wide.
void draw_exit_prompt(const OverlayTarget& target);

}  // namespace vant
