#pragma once
// The glider of the menu program's 3D views: the designer's preview and the map's 3D replay
// draw glider 1 with this code. What differs between the two views is a small profile; the
// model tables are per view (a GliderModel each).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "aircraft/models/model_file.h"
#include "platform/gfx/device.h"
#include "platform/gfx/x_mesh.h"
#include "records/records.h"

namespace vant {

// What differs between the designer's preview and the map's 3D view.
struct ViewProfile {
    uint32_t clear_color = 0x806D799A;
    float body_scale = 1;             // the map draws its glider 16 times its size
    bool depth_on_before_glider = false;
    bool map_view = false;            // gear only at airspeed 0, standing propeller only at rest
    // What the view draws around the glider (the map's terrain and layers), after the view
    // transform is set and before the glider.
    std::function<void(Device&)> scene;
    // The map shows an x-file glider magnified over its scene: from this fraction of the camera's
    // distance, with a wider field (radians; 0 keeps the projection) at the view's aspect
    // (height over width).
    float near_eye_fraction = 1, near_field_of_view = 0, aspect = 1;
};
ViewProfile designer_profile();
ViewProfile map_profile();

struct DesignerPartRow {
    int16_t first = 0, sections = 0, code = 0;
};

// One view's copy of a text model and its part meshes, or of an x-file model.
struct GliderModel {
    // Text model.
    std::vector<DesignerPartRow> parts;   // PartesDes of type 1
    std::vector<ModelVertex> vertices;
    VertexBufferHandle BufferModelo = 0;
    TextureHandle TexturasModelo = 0;
    Point4 RuedaTren, PataTren, TrenRecogido, RuedaExtra, RuedaCola, PuntoPiloto;
    float PosHelice = 0;
    float PosicionTren = 0, AlturaCentroModelo = 0;
    struct Bar {
        float radius = 0;
        int16_t mirror = 0;
        Vector3 a, b;
    };
    std::vector<Bar> bars;
    VertexBufferHandle BufferRueda = 0, BufferCompuerta = 0, BufferMotor = 0, BufferPanel = 0, BufferHelice = 0;
    TextureHandle TexturaRueda2 = 0, TexturaCompuerta = 0, TexturaMotor = 0, TexturaPanel = 0, TexturaHelice = 0,
                  TexturaBarra = 0;
    // X-file model: slot 0 the body, slot 1 the gear.
    struct XSlot {
        XMesh mesh;
        bool loaded = false;
        std::vector<Material> materials;
        std::vector<TextureHandle> textures;
        std::vector<std::string> names;   // top-level frame of each subset
    };
    XSlot x[2];
    Vec3 box_min{}, box_max{};
    void release(Device& device);
};
extern GliderModel designer_model;
extern Light LuzEscena, LuzModelo;
extern Material MaterialEscena;
extern Vec3 CentroVista, OffsetCamara;
void reset_preview_globals();

// Reads type 1's text model file into model and GliderTypes(1) (Carga_Texturas_Des without the
// device): false, with the reason, when the file cannot be read whole.
bool read_text_model(const std::string& backslash_path, GliderModel& model, std::string& why);
// Creates the body buffer and loads the skin and the part textures and meshes. False, with the
// reason, when a needed one is missing; what loaded stays for a partial drawing.
bool load_text_model_device(Device& device, GliderModel& model, std::string& why);
// Loads type 1's x-file model from "\xFiles\aircraft\" & folder: body, frame tags, materials,
// textures, and "gear.x" into the second slot. False, with a message shown, when no model file
// exists or a file cannot be read.
bool Init_xPlane(Device& device, const std::string& folder, GliderModel& model);

// Display name and model entry of a definition ("\Aircrafts\Def\" & file): "" when unreadable.
std::string Nombre_Planeador(const std::string& def_file, std::string& model_entry);
// Reads the definition's model file entry and the text model header into GliderTypes(i).
// False when the definition or the model cannot be read (after a message).
bool Glider_Tipo1(int16_t i, const std::string& definition);

// The light and material of the preview.
void Pone_Luces_Des(Device& device);

// One main gear leg of glider 1, from the wheel centre up to the leg's top, on the side
// (-1 or +1) of the span; nothing for a glider index below 1.
void Pone_Tren(Device& device, const GliderModel& model, int16_t glider, int16_t side);

// The part walk of a text model (Dibuja_Partes): world transform, then per row its draws.
void Dibuja_Partes(Device& device, const GliderModel& model, const ViewProfile& profile);
// One whole frame of glider 1: clear, view, glider, end of scene (no present).
void Dibuja_Modelo(Device& device, GliderModel& model, const ViewProfile& profile);
void Dibuja_xModelo(Device& device, GliderModel& model, const ViewProfile& profile);

// Which pass draws an x-file subset and with which destination blend; false: not drawn.
struct SubsetDraw {
    bool drawn = false;
    Blend dest = Blend::InvSrcAlpha;
};
SubsetDraw x_subset_rule(const std::string& frame_name, bool opaque_pass, bool map_view, float airspeed);
bool x_subset_opaque(const Material& m);   // diffuse alpha exactly 1

}  // namespace vant
