/*
 * Loads the overlay and instrument pictures from two tables that pair a file name with the address
 * of the global handle it fills. InitializeDesktop makes the sprite, runs the first table, builds
 * the needle and tape meshes, runs the second table and then creates the gun-sight target and its
 * square. The first failure ends the sequence, and handles filled before it keep their textures.
 * Everything goes through gfx_device, which must exist before the call.
 */
#include <string>

#include "aircraft/lit_vertex.h"
#include "aircraft/meshes/code_meshes.h"
#include "aircraft/textures/cockpit_textures.h"
#include "platform/gfx/texture_files.h"
#include "platform/ui/ui.h"
#include "runtime/paths.h"

namespace vant {

std::unique_ptr<Sprite> Sprite2D;
TextureHandle TexHorizon = 0, TexHorizonRef = 0, TexWindArrowComputer = 0, TexTP = 0, TexFAI = 0, TexComputerScreen = 0,
              TexThermalLift = 0, TexPetitPlane = 0, TexPetitPlaneC = 0, TexLeverTrack = 0, TexLeverTrack1 = 0,
              TexLever = 0, TexRaceLine = 0, TexArrow = 0,
              TexRedArrow = 0, TexRedVision = 0;
TextureHandle TexNeedle = 0, TexBall = 0, TexAltimeter = 0, TexAnemometer = 0, TexAnemometerNots = 0,
              TexVariometer = 0, TexVariometerNots = 0, TexVar2 = 0, TexBallStick = 0, TexStick = 0, TexThread = 0,
              TexTape = 0, TexCompass = 0, TexRpm1 = 0, TexRpm2 = 0, TexClock = 0, TexFuel = 0, TexHorizonIns = 0,
              TexHorizonIns1 = 0, TexHorizonIns2 = 0, TexHorizonIns3 = 0, TexAdf = 0, TexAdf1 = 0, TexAdf2 = 0,
              TexAim = 0, TexGunCross = 0;
TextureHandle TexGunSight = 0;
VertexBufferHandle VB_GunSightQuad = 0;

namespace {

// One row of the load tables. The loader writes through member straight into the global, so a new
// picture needs a row here, a global handle and an entry in the reset list; keyed picks the loader
// that applies the colour key.
struct DesktopImage {
    const char* file;
    TextureHandle* member;
    bool keyed;
};

// Load order matters only for which file a failure stops at.
const DesktopImage kFirstBlock[] = {
    {"Horizon.bmp", &TexHorizon, true},          {"HorizonRef.bmp", &TexHorizonRef, true},
    {"WindArrow.bmp", &TexWindArrowComputer, true},      {"TP.bmp", &TexTP, true},
    {"FAI.bmp", &TexFAI, true},                  {"ComputerScreen.bmp", &TexComputerScreen, true},
    {"ThermalLift.bmp", &TexThermalLift, true},  {"PetitPlane.bmp", &TexPetitPlane, true},
    {"PetitPlaneC.bmp", &TexPetitPlaneC, true},  {"LeverTrack.bmp", &TexLeverTrack, true},
    {"LeverTrack1.bmp", &TexLeverTrack1, true},  {"Lever.bmp", &TexLever, true},
    {"variobutton.bmp", &TexVarioButton, true},  {"panelshadow.dds", &TexPanelShadow, true},
    {"wingshadow.dds", &TexWingShadow, true},    {"RaceLine.bmp", &TexRaceLine, true},
    {"Arrow.bmp", &TexArrow, true},              {"RedArrow.bmp", &TexRedArrow, true},
    {"redvision.bmp", &TexRedVision, true},
};
const DesktopImage kSecondBlock[] = {
    {"Needle.bmp", &TexNeedle, false},           {"ball.bmp", &TexBall, true},
    {"altimeter.bmp", &TexAltimeter, false},     {"anemometer.bmp", &TexAnemometer, false},
    {"anemometernots.bmp", &TexAnemometerNots, false}, {"variometer.bmp", &TexVariometer, false},
    {"variometernots.bmp", &TexVariometerNots, false}, {"var2.bmp", &TexVar2, false},
    {"ballstick.bmp", &TexBallStick, false},     {"stick.bmp", &TexStick, false},
    {"thread.bmp", &TexThread, false},           {"Tape.bmp", &TexTape, false},
    {"compass.bmp", &TexCompass, false},         {"rpm_1.bmp", &TexRpm1, false},
    {"rpm_2.bmp", &TexRpm2, false},              {"clock.bmp", &TexClock, false},
    {"fuel.bmp", &TexFuel, false},               {"horizonIns.bmp", &TexHorizonIns, true},
    {"horizonIns1.bmp", &TexHorizonIns1, true},  {"horizonIns2.bmp", &TexHorizonIns2, true},
    {"horizonIns3.bmp", &TexHorizonIns3, false}, {"adf.bmp", &TexAdf, true},
    {"adf1.bmp", &TexAdf1, true},                {"adf2.bmp", &TexAdf2, false},
    {"Aim.dds", &TexAim, true},                  {"guncross.dds", &TexGunCross, true},
};

// The array is taken by reference so that N comes from the table itself and rows can be added
// without keeping a count.
template <size_t N>
bool load_block(const DesktopImage (&images)[N]) {
    for (const DesktopImage& image : images) {
        const std::string path = program_path(std::string("\\Aircrafts\\Misc\\") + image.file);
        *image.member = image.keyed ? create_texture_from_file_ex(*gfx_device, path, texture_loads::keyed())
                                    : create_texture_from_file(*gfx_device, path);
        // The handle is stored before it is tested, so the failing picture's global holds 0 while
        // the rows after it are left untouched.
        if (*image.member == 0) return false;
    }
    return true;
}

// The square the gun-sight pass draws: 250 m in the plane x = 0, texture top-left at +y, +z.
VertexBufferHandle build_gun_sight_quad() {
    // The corners run in triangle-strip order: top-left, bottom-left, top-right, bottom-right. The
    // gun-sight pass looks from -x towards +x with y up, which puts +z on the left of the picture;
    // u therefore grows towards -z and v towards -y, or the cross would come out mirrored or
    // upside down. Changing the 125 also changes the drawn size, because the pass scales these
    // coordinates by fixed factors.
    std::vector<LitVertex> v;
    add_lit_vertex(v, 0, 125, 125, 0x00FFFFFF, 1, 0, 0, 0, 0);
    add_lit_vertex(v, 0, -125, 125, 0x00FFFFFF, 1, 0, 0, 0, 1);
    add_lit_vertex(v, 0, 125, -125, 0x00FFFFFF, 1, 0, 0, 1, 0);
    add_lit_vertex(v, 0, -125, -125, 0x00FFFFFF, 1, 0, 0, 1, 1);
    return upload_lit_vertices(*gfx_device, v);
}

// Returns false in every case, so a caller can show the message and fail in one return statement.
bool desktop_error() {
    message_box("Error reading desktop objects ");
    return false;
}

}  // namespace

bool InitializeDesktop() {
    Sprite2D = std::make_unique<Sprite>(*gfx_device);
    if (!load_block(kFirstBlock)) return desktop_error();
    InitializeNeedle();
    InitializeTape();
    if (!load_block(kSecondBlock)) return desktop_error();
    // The size must agree with the 128 x 128 viewport in Render_ATextura. R5G6B5 has no alpha
    // channel, so the finished sight is an opaque picture, background included.
    TexGunSight = gfx_device->create_texture(128, 128, 1, usage::RenderTarget, Format::R5G6B5, Pool::Default);
    if (TexGunSight == 0) return false;
    VB_GunSightQuad = build_gun_sight_quad();
    // The message comes up only when the buffer handle is 0, since the right-hand side is not
    // evaluated otherwise.
    return VB_GunSightQuad != 0 || desktop_error();
}

}  // namespace vant
