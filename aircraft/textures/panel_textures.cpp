/*
 * Loads the pictures of the own glider's built-in panel, as named in its type definition, after
 * building the ball, dial-face and compass-drum meshes. The panel face and the arc are required.
 * Glass and cockpit are optional: an empty name or an absent file is passed over and leaves the
 * handle as it was, but a file that exists and does not load is an error.
 */
#include <string>

#include "aircraft/meshes/code_meshes.h"
#include "aircraft/panel/built_in_panel.h"
#include "aircraft/textures/cockpit_textures.h"
#include "platform/gfx/texture_files.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

TextureHandle TexPanel = 0, TexPanelRight = 0, TexVidrio = 0, TexCabina = 0;

namespace {

bool panel_objects_error(const std::string& working_path) {
    message_box("Error reading panel objects " + working_path);
    return false;
}

TextureHandle load_keyed(const std::string& path) {
    return create_texture_from_file_ex(*gfx_device, path, texture_loads::keyed());
}

// The right half's file: the face name up to its first ".bmp" (exact case) & "Right.bmp".
bool right_half_name(const std::string& face, std::string& out) {
    // "face.bmp" gives "faceRight.bmp", while "face.BMP" has no match and returns false, which the
    // caller treats as an error when PanelMirror is set.
    const size_t cut = face.find(".bmp");
    if (cut == std::string::npos) return false;
    out = face.substr(0, cut) + "Right.bmp";
    return true;
}

}  // namespace

bool InitializePanelTextures() {
    const int16_t own_type = Gliders[1].Tipo;
    // The type is checked before the table is indexed with it, and no mesh or texture has been
    // made yet if this fails.
    if (!GliderTypes.contains(own_type)) return panel_objects_error("");
    const AircraftDef& t = GliderTypes[own_type];
    // The definition's third, fourth and fifth items: cockpit, glass, panel face.
    const std::string cockpit = t.TexturaPanel1, glass = t.TexturaPanel2, face = t.TexturaPanel3;
    InitializeBall();
    InitializeDialFace();
    InitializeCompassDrum();
    std::string working;
    // An empty face name leaves only the folder, which cannot be a picture.
    TexPanel = face.empty() ? 0 : load_keyed(program_path("\\Aircrafts\\textures\\" + face));
    if (TexPanel == 0) return panel_objects_error(working);
    if (PanelMirror != 0) {
        std::string right;
        if (!right_half_name(face, right)) return panel_objects_error(working);
        working = program_path("\\Aircrafts\\textures\\" + right);
        if (Existe_Fichero(working)) {
            TexPanelRight = load_keyed(working);
            if (TexPanelRight == 0) return panel_objects_error(working);
        } else {
            // Without a file for the right half both handles name the same texture, so code that
            // releases them must not release it twice.
            TexPanelRight = TexPanel;
        }
    }
    working = program_path("\\Aircrafts\\textures\\" + glass);
    if (!glass.empty() && Existe_Fichero(working)) {
        TexVidrio = load_keyed(working);
        if (TexVidrio == 0) return panel_objects_error(working);
    }
    working = program_path("\\Aircrafts\\textures\\" + cockpit);
    if (!cockpit.empty() && Existe_Fichero(working)) {
        // Loaded without the colour key, unlike the face and the glass, so no colour in the
        // cockpit picture is keyed out.
        TexCabina = create_texture_from_file(*gfx_device, working);
        if (TexCabina == 0) return panel_objects_error(working);
    }
    TexArc = create_texture_from_file(*gfx_device, program_path("\\Aircrafts\\Misc\\Arc1.bmp"));
    if (TexArc == 0) return panel_objects_error(working);
    return true;
}

}  // namespace vant
