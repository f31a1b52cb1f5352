#pragma once
// The flight computer: a small screen in the lower left corner with five pages (navigation,
// L/D calculator, flight summary, final glide, turning point) about the own glider, Gliders(1).
// The page content is worked out first as a list of texts and sprite draws, then drawn; the
// frame renderer calls Show_Computer inside its scene while ComputadorVisible is set.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/font.h"
#include "platform/gfx/sprite.h"

namespace vant {

extern float FinalGlideMargin;     // m added to every final-glide height; 300 from start-up
extern float FinalGlideAltitude;   // m above the landing area needed to finish; 1E+21 without a task
// The computer's 10-point regular font, made by the session start-up; no text without it.
extern std::unique_ptr<Font> FuenteComputador;

constexpr uint32_t kComputerTextColor = 0x80503010;
constexpr int kComputerScreenHeight = 300;   // px from the screen's top to the window's bottom

// One step of a page, in drawing order.
struct ComputerItem {
    enum class Kind { Text, BeginSprites, Sprite, EndSprites };
    enum class Image { Screen, WindArrow, Cylinder, Sector, Line, GliderIcon };
    Kind kind = Kind::Text;
    // Text: its top-left corner in back-buffer pixels.
    std::string text;
    int left = 0, top = 0;
    // Sprite: as the sprite draws it (scaled about the corner, turned about the centre, moved).
    Image image = Image::Screen;
    Vec2 scaling{1, 1}, centre{0, 0}, translation{0, 0};
    float rotation = 0;   // radians, positive counter-clockwise on screen
};

// The textures the pages draw, loaded with the cockpit's 2-D images.
struct ComputerImages {
    TextureHandle screen = 0, wind_arrow = 0, cylinder = 0, sector = 0, line = 0, glider_icon = 0;
};

// Works out the page ComputerPage for a back buffer screen_height pixels high. Pages 0, 2 and 3
// set ComputerWaypoint from the own glider's next point; page 3 also sets FinalGlideAltitude.
std::vector<ComputerItem> Contenido_Computer(int32_t screen_height);

// Draws the computer for the device's back buffer: fog off, the page of Contenido_Computer, with
// the given sprite, font and images (the cockpit's when left out). A missing font or texture
// leaves that item out.
void Show_Computer(Device& device, Sprite& sprite, Font* font, const ComputerImages& images);
void Show_Computer();   // on gfx_device with Sprite2D, FuenteComputador and the cockpit images

// A day fraction as the "hh:mm:ss" of its time of day (to the nearest second, wrapping at 24 h).
std::string Hora_Del_Dia(double days);

void reset_flight_computer_globals();

}  // namespace vant
