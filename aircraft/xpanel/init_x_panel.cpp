/*
 * Loads the meshes, materials and textures of the 3D instrument panel of the aircraft MiAvion.
 * Init_xPanel has the panel's configuration read, then loads a dial per instrument, the board and
 * the needles, in that order. load_model does the work for all three and writes through a
 * ModelSlot into the tables, while continues turns its result into going on, ending quietly or
 * returning false. Dials share their index with Instrumentos, needles with InstrumentosX, and the
 * board takes the index after the last dial.
 */
#include <string>

#include "aircraft/xfiles/x_models.h"
#include "aircraft/xpanel/x_panel.h"
#include "platform/gfx/texture_files.h"
#include "platform/gfx/x_file.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

OneBasedTable<std::shared_ptr<XMesh>> xPanelMesh{"xPanelMesh"};
OneBasedTable<Material> xPanelMaterials{"xPanelMaterials"};
OneBasedTable<TextureHandle> xPanelTextures{"xPanelTextures"};
bool xPanelCargado = false;
OneBasedTable<std::shared_ptr<XMesh>> xNeedleMesh{"xNeedleMesh"};
OneBasedTable<Material> xNeedleMaterials{"xNeedleMaterials"};
OneBasedTable<TextureHandle> xNeedleTextures{"xNeedleTextures"};

namespace {

enum class ModelLoad { Loaded, Failed, NoMesh, Stop };
// Dials and the board stop loading when a texture is missing; needles are drawn without one.
enum class MissingTexture { Stop, Untextured };

// Holds references into the tables, so those must have their final size before a slot is made and
// must not be resized while it is in use.
struct ModelSlot {
    std::shared_ptr<XMesh>& mesh;
    Material& material;
    TextureHandle& texture;
};

bool not_found(const std::string& path) {
    message_box(shown_path(path) + " not found");
    return false;
}

// Every material of the file goes into the one slot in turn: the last material stays, and the
// last texture named.
ModelLoad load_model(const std::string& path, const std::string& texture_folder, MissingTexture missing,
                     ModelSlot slot) {
    XFile file;
    if (!file.load(path)) return ModelLoad::Failed;
    auto mesh = std::make_shared<XMesh>();
    if (!load_mesh_from_x(file, *mesh)) return ModelLoad::NoMesh;
    Optimiza_Mesh(*mesh);
    // Stored before the textures are tried, so the mesh stays in the table even if one of them
    // then fails.
    slot.mesh = mesh;
    for (const XMaterial& m : mesh->materials()) {
        slot.material = m.material;
        slot.material.ambient = slot.material.diffuse;
        if (m.texture_filename.empty()) continue;
        const std::string t = program_path(texture_folder + "\\" + m.texture_filename);
        if (!Existe_Fichero(t)) {
            if (missing == MissingTexture::Stop) {
                not_found(t);
                return ModelLoad::Stop;
            }
            slot.texture = 0;
            continue;
        }
        const TextureHandle texture = create_texture_from_file_ex(*gfx_device, t, texture_loads::keyed());
        // Unlike a missing file, a texture that cannot be created ends loading without a message,
        // and Init_xPanel still returns true.
        if (texture == 0) return ModelLoad::Failed;
        slot.texture = texture;
    }
    return ModelLoad::Loaded;
}

// Loading ends at the first model that is not loaded; only a stop ends the program.
bool continues(ModelLoad result, bool& ended) {
    ended = result != ModelLoad::Loaded;
    return result != ModelLoad::Stop;
}

}  // namespace

bool Init_xPanel() {
    if (!GliderTypes.contains(MiAvion)) return true;
    const std::string folder = GliderTypes[MiAvion].Panel;
    // No separator is added before the folder, so the Panel text has to begin with its own
    // backslash. The same holds for Carpeta and ModeloAguja.
    const std::string cfg = program_path("\\xFiles" + folder + "\\panel.cfg");
    if (!Existe_Fichero(cfg)) return not_found(cfg);
    Lee_InstrumentCfg(cfg);

    // The board's slot follows the last instrument. draw_board works out the same index from
    // NumInstrumentos, so that count must not change between loading and drawing.
    const int32_t board = NumInstrumentos + 1;
    xPanelMesh.redim(board);
    xPanelMaterials.redim(board);
    xPanelTextures.redim(board);
    bool ended = false;
    for (int i = 1; i <= NumInstrumentos; ++i) {
        Instrument& ins = Instrumentos[i];
        const std::string dial = program_path("\\xfiles" + ins.Carpeta + "\\dial.x");
        if (!Existe_Fichero(dial)) {
            // Type 0 makes draw_instrument skip this one, needles included, while the other
            // instruments still load.
            ins.TipoInstrumento = 0;
            continue;
        }
        const ModelLoad r = load_model(dial, "\\xfiles" + ins.Carpeta, MissingTexture::Stop,
                                       {xPanelMesh[i], xPanelMaterials[i], xPanelTextures[i]});
        if (!continues(r, ended)) return false;
        if (ended) return true;
    }
    const std::string board_path = program_path("\\xFiles" + folder + "\\panel.x");
    if (Existe_Fichero(board_path)) {
        xPanelCargado = true;
        const ModelLoad r = load_model(board_path, "\\xFiles" + folder, MissingTexture::Stop,
                                       {xPanelMesh[board], xPanelMaterials[board], xPanelTextures[board]});
        if (!continues(r, ended)) return false;
        if (ended) return true;
    }
    xNeedleMesh.redim(NumAgujas);
    xNeedleMaterials.redim(NumAgujas);
    xNeedleTextures.redim(NumAgujas);
    for (int i = 1; i <= NumAgujas; ++i) {
        const Needle& n = InstrumentosX[i];
        const std::string path = program_path("\\xFiles" + n.ModeloAguja);
        // A needle without its model file returns false, whereas a missing dial or board is passed
        // over.
        if (!Existe_Fichero(path)) return not_found(path);
        const std::string owner = Instrumentos.contains(n.Instrumento) ? Instrumentos[n.Instrumento].Carpeta : "";
        // The texture is looked for in the folder of the instrument the needle belongs to, not
        // beside the needle's model.
        const ModelLoad r = load_model(path, "\\xfiles" + owner, MissingTexture::Untextured,
                                       {xNeedleMesh[i], xNeedleMaterials[i], xNeedleTextures[i]});
        if (!continues(r, ended)) return false;
        if (ended) return true;
    }
    return true;
}

}  // namespace vant
