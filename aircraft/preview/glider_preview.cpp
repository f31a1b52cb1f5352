// The glider of the menu's 3D views: reading its model, and drawing it.
#include "aircraft/preview/glider_preview.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "aircraft/aircraft.h"
#include "aircraft/models/glider_models.h"
#include "flight/flight.h"
#include "platform/gfx/gfx_math.h"
#include "platform/gfx/texture_files.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"

namespace vant {

GliderModel designer_model;
// Pone_Luces_Des fills both lights. Dibuja_xModelo switches light 0 to LuzModelo for the glider
// and back to LuzEscena before it returns.
Light LuzEscena, LuzModelo;
Material MaterialEscena;
// The point looked at and the eye's offset from it; set_view combines them with the glider's axes.
Vec3 CentroVista, OffsetCamara;

ViewProfile designer_profile() { return {}; }
// The values are positional, so they must follow the field order of ViewProfile.
ViewProfile map_profile() { return {0x00458BC7, 16, true, true, {}, 1.0f / 30, 3.14159265f / 2, 1}; }

// Frees the device objects and zeroes their handles, so a second call finds nothing to free. It
// needs the device that made them. The parts, vertices and bars read from the text model stay.
void GliderModel::release(Device& device) {
    for (VertexBufferHandle* vb :
         {&BufferModelo, &BufferRueda, &BufferCompuerta, &BufferMotor, &BufferPanel, &BufferHelice})
        if (*vb) device.release_vertex_buffer(*vb), *vb = 0;
    for (TextureHandle* t : {&TexturasModelo, &TexturaRueda2, &TexturaCompuerta, &TexturaMotor, &TexturaPanel,
                             &TexturaHelice, &TexturaBarra})
        if (*t) device.release_texture(*t), *t = 0;
    // The body and the gear share the textures of files they both name.
    std::vector<TextureHandle> seen;
    // load_slot hands one texture handle to several subsets, and to both slots, so each handle is
    // remembered in seen and released once.
    for (XSlot& s : x) {
        for (TextureHandle t : s.textures)
            if (t && std::find(seen.begin(), seen.end(), t) == seen.end()) seen.push_back(t), device.release_texture(t);
        // Clearing the slot also clears its loaded flag, which keeps Dibuja_xModelo from drawing
        // it.
        s = XSlot{};
    }
}

// Puts the shared view state back to its defaults. It does not call release, so device objects the
// model still holds must be released before this.
void reset_preview_globals() {
    designer_model.parts.clear();
    designer_model.vertices.clear();
    designer_model = GliderModel{};
    LuzEscena = LuzModelo = Light{};
    MaterialEscena = Material{};
    CentroVista = OffsetCamara = Vec3{};
}

namespace {


// Replaces the translation row and keeps the rotation and scale. Points are row vectors here, so
// row 3 is what moves them.
Matrix at(Matrix m, float x, float y, float z) {
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}

Matrix glider_matrix(const Glider& g, float scale) {
    Matrix w = glider_world_matrix(g);
    // The scaling stands on the left and so acts in the glider's own axes, before it is placed:
    // the body grows about its origin and its position does not change.
    if (scale != 1) w = matrix_multiply(matrix_scaling(scale, scale, scale), w);
    return w;
}

// The tube lives with the world's scenery; the program installs it in the aircraft hooks.
void render_bar(const Vector3& p1, const Vector3& p2, float w, int16_t glider) {
    // Without an installed hook no bar is drawn, and the rest of the glider still is.
    if (aircraft_hooks.Render_Bar) aircraft_hooks.Render_Bar(p1, p2, w, glider);
}

bool contains_nocase(const std::string& text, const std::string& key) {
    // std::tolower is undefined for negative values, hence the casts to unsigned char for
    // characters above 127.
    auto it = std::search(text.begin(), text.end(), key.begin(), key.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

}  // namespace

// Reads the model text strictly in file order, into both the model and GliderTypes[1]; no device
// is needed. The format has no item names, so adding or dropping one read shifts every later
// value. On false, why holds the message and both targets may be partly overwritten.
bool read_text_model(const std::string& backslash_path, GliderModel& model, std::string& why) {
    ModelFileReader in;
    if (!in.open(program_path(backslash_path))) {
        why = "file " + shown_path(backslash_path) + " can't be read";
        return false;
    }
    AircraftDef& t = GliderTypes[1];
    const float first = in.single();
    // The marker -219 means the extra items follow. Otherwise the number just read is DatoModelo
    // itself and must not be read again.
    const bool extended = first == -219;
    float presence = 0;
    if (extended) {
        model.PataTren = read_point4(in);
        model.TrenRecogido = read_point4(in);
        t.VelLimite = in.single();
        t.CapacidadCombustible = -in.single();
        if (in.single() > 0) t.PasoVariable = -1;
        t.LineasModelo = in.integer();
        t.TipoMotor = in.integer();
        t.ValorMotor2 = in.single();
        // Dibuja_Modelo multiplies the wheel's width by this value, so zero would flatten the
        // wheel.
        if (t.ValorMotor2 == 0) t.ValorMotor2 = 1;
        t.ValorMotor1 = in.single();
        // A positive value here means three more items stand after the pilot's point; they are
        // skipped further down.
        presence = in.single();
        in.skip(4);
        t.DatoModelo = in.single();
    } else {
        t.DatoModelo = first;
    }
    in.skip(1);
    read_flight_figures(in, t);
    t.Flaps = in.integer();
    const int16_t gear = in.integer();
    // Either the gear flag or a retracted position with positive w makes the gear retractable.
    // True is stored as -1, so test it against zero and not against 1.
    t.TrenRetractil = (gear == 1 || model.TrenRecogido.w > 0) ? -1 : 0;
    for (float& v : t.ValoresCabina) v = in.single();
    for (float& v : t.ValoresModelo) v = in.single();
    // Four hinges, used by hinge() in Dibuja_Partes: the first vector is the pivot, the second the
    // direction of the axis.
    for (int k = 1; k <= 4; ++k) {
        in.skip(1);
        t.PuntosModelo1[k] = read_vector(in);
        in.skip(1);
        t.PuntosModelo2[k] = read_vector(in);
    }
    in.skip(1);
    // The blocks carry their own number and the loop goes on from it: numbers 2 and then 4 set p
    // to 3 and then 5, which ends it. The failed() test is needed because a file cut short might
    // never yield a number that ends the loop.
    for (int p = 1; p <= 4 && !in.failed();) {
        const int16_t n = in.integer();
        in.skip(3);
        p = n + 1;
    }
    const int16_t n = in.integer();
    in.skip(2);
    model.RuedaTren = read_point4(in);
    // Only the extended form has this wheel. A w of zero tells Dibuja_Modelo not to draw it.
    if (extended) model.RuedaExtra = read_point4(in);
    else model.RuedaExtra.w = 0;
    model.RuedaCola.x = in.single();
    model.RuedaCola.y = in.single();
    model.PosHelice = in.single();
    model.PuntoPiloto = read_point4(in);
    if (presence > 0) in.skip(3);
    // The counts are checked before they size the vectors below, where a negative one would turn
    // into a huge unsigned size.
    if (in.failed() || n < 0 || t.LineasModelo < 0) {
        why = "file " + shown_path(backslash_path) + " is not a glider model";
        return false;
    }
    // Without a retracted position the wheel's own is used, raised by 0.2 if the gear retracts.
    // TrenRecogido.w stays zero, and Dibuja_Modelo still needs that to decide about the gear door.
    if (model.TrenRecogido.w == 0) {
        model.TrenRecogido.x = model.RuedaTren.x;
        model.TrenRecogido.y = model.RuedaTren.y + (t.TrenRetractil != 0 ? 0.2f : 0.0f);
        model.TrenRecogido.z = model.RuedaTren.z;
    }
    if (t.LineasModelo > 0) {
        model.bars.assign(static_cast<size_t>(t.LineasModelo), {});
        for (GliderModel::Bar& b : model.bars) {
            b.radius = in.single();
            b.mirror = in.integer();
            b.a = read_vector(in);
            b.b = read_vector(in);
        }
    }
    // Without a main wheel the reference lies 1.0 further along x than the pilot's point. set_view
    // and the engine mast are both placed from it.
    model.PosicionTren = model.RuedaTren.w > 0 ? model.RuedaTren.x : model.PuntoPiloto.x + 1.0f;
    model.AlturaCentroModelo = 0;
    model.parts.assign(static_cast<size_t>(n), {});
    for (DesignerPartRow& r : model.parts) {
        r.first = in.integer();
        r.code = in.integer();
        r.sections = in.integer();
    }
    if (in.failed()) {
        why = "file " + shown_path(backslash_path) + " is not a glider model";
        return false;
    }
    model.vertices.clear();
    t.SemiEnvergadura = 0;
    float best_tip = 1e21f;
    // The vertices have no count and run to the end of the file; an incomplete last one is
    // dropped. Their order matters, because Dibuja_Partes finds each part by counting vertices
    // from the start.
    while (!in.at_end()) {
        const ModelVertex v = in.vertex();
        if (in.failed()) break;
        model.vertices.push_back(v);
        // The half span is measured here as the largest z of any vertex.
        if (v.z > t.SemiEnvergadura) t.SemiEnvergadura = v.z;
        // Beyond z = 4 the vertex with the smallest (y + 1) / z gives the wing tip's height. With
        // (y 0.5, z 7.5) at 0.2 and (y 0.25, z 5) at 0.25, the first wins and AlturaPuntaAla
        // becomes 0.5.
        if (v.z > 4.0f) {
            const float ratio = (v.y + 1) / v.z;
            if (ratio < best_tip) best_tip = ratio, t.AlturaPuntaAla = v.y;
        }
    }
    return true;
}

// Second half of loading, to be called after read_text_model has filled the vertices and with
// GliderTypes[1].Nombre set. A failure does not stop it: what can be loaded is loaded, and false
// reports that something is missing.
bool load_text_model_device(Device& device, GliderModel& model, std::string& why) {
    bool whole = true;
    if (!model.vertices.empty()) {
        const uint32_t bytes = static_cast<uint32_t>(model.vertices.size() * sizeof(ModelVertex));
        model.BufferModelo = device.create_vertex_buffer(bytes, 0, fvf::Lit, Pool::Default);
        if (!model.BufferModelo || !device.set_vertex_buffer_data(model.BufferModelo, 0, model.vertices.data(), bytes)) {
            why = "the glider's vertex buffer cannot be made";
            whole = false;
        }
    }
    const auto texture = [&](const std::string& path, bool keyed, TextureHandle& out) {
        const std::string real = program_path(path);
        out = keyed ? create_texture_from_file_ex(device, real, texture_loads::keyed())
                    : create_texture_from_file(device, real);
        // Only the first failure is put in why; later missing files leave that message alone.
        if (!out && whole) {
            why = "file " + shown_path(path) + " doesn't exist";
            whole = false;
        }
    };
    texture("\\Aircrafts\\textures\\" + GliderTypes[1].Nombre + ".bmp", true, model.TexturasModelo);
    texture("\\Aircrafts\\Misc\\Wheel2.bmp", false, model.TexturaRueda2);
    texture("\\Aircrafts\\Misc\\GearDoor.bmp", false, model.TexturaCompuerta);
    texture("\\Aircrafts\\Misc\\Engine.bmp", false, model.TexturaMotor);
    texture("\\Aircrafts\\Misc\\Panel3D.bmp", false, model.TexturaPanel);
    texture("\\Aircrafts\\Misc\\Prop.bmp", true, model.TexturaHelice);
    texture("\\Aircrafts\\Misc\\Arc1.bmp", false, model.TexturaBarra);
    // The shared part meshes: the same loaders as the simulator's, on this view's device.
    Device* previous = gfx_device;
    // The shared loaders work on gfx_device, so it points to this view's device while they run and
    // is put back afterwards.
    gfx_device = &device;
    InitializeWheels();
    InitializeEngine();
    InitializeBar();
    InitializePanel3DMesh();
    InitializeSmallQuad();
    gfx_device = previous;
    // The loaders leave their results in globals. The model copies the handles, and release frees
    // the buffers through those copies.
    model.BufferRueda = VB_Rueda;
    model.BufferCompuerta = VB_Compuerta;
    model.BufferMotor = VB_Motor;
    model.BufferPanel = VB_Panel3D;
    model.BufferHelice = VB_Helice;
    return whole;
}

// Sets a light shining straight down, a white material and half-strength ambient light. Run it
// before the drawing functions: Dibuja_xModelo sends LuzModelo, LuzEscena and MaterialEscena to
// the device again. It also overwrites the shared SolVector.
void Pone_Luces_Des(Device& device) {
    SolVector = {0, -1, 0};
    LuzEscena = Light{};
    LuzEscena.type = LightType::Directional;
    LuzEscena.diffuse = {0.5f, 0.5f, 0.5f, 1};
    LuzEscena.specular = {1, 1, 1, 1};
    LuzEscena.direction = SolVector;
    LuzEscena.range = 1000;
    // Copied after the scene light is complete, so that only the weaker highlight differs.
    LuzModelo = LuzEscena;
    LuzModelo.specular = {0.1f, 0.1f, 0.1f, 1};
    MaterialEscena = Material{};
    MaterialEscena.diffuse = MaterialEscena.ambient = {1, 1, 1, 1};
    MaterialEscena.specular = {1, 1, 1, 1};
    MaterialEscena.emissive = {0.05f, 0.05f, 0.05f, 1};
    MaterialEscena.power = 100;
    device.set_material(MaterialEscena);
    device.set_light(0, LuzEscena);
    device.light_enable(0, true);
    device.set_render_state(RenderState::Lighting, 1);
    device.set_render_state(RenderState::Ambient, color_argb({0.5f, 0.5f, 0.5f, 1}));
}

// Draws the body by walking the part rows and the vertex buffer side by side. The rows hold no
// usable offset here: v is the running position, so each row must advance it by its full vertex
// count even when the part is hidden. Dibuja_Modelo binds the buffer and texture beforehand.
void Dibuja_Partes(Device& device, const GliderModel& model, const ViewProfile& profile) {
    const Glider& g = Gliders[1];
    const AircraftDef& t = GliderTypes[1];
    const float d = g.DistanciaCamara;
    const bool crashed = g.Estrellado != 0;
    if (profile.map_view) device.set_render_state(RenderState::ZEnable, 1);
    const Matrix G = glider_matrix(g, profile.body_scale);
    device.set_transform(TransformState::World, G);
    uint32_t v = 0;
    // A strip of N triangles takes N + 2 vertices, which is why the calls below pair 32 with 34,
    // 14 with 16 and 6 with 8. The position moves on whether or not the strip is due.
    const auto strip = [&](bool due, uint32_t triangles, uint32_t consumed) {
        if (due) device.draw_primitive(PrimitiveType::TriangleStrip, v, triangles);
        v += consumed;
    };
    // Turns a control surface about its hinge and then applies the body matrix. The rotation comes
    // before the move to the pivot, so the surface's vertices are relative to that pivot. For the
    // opposite side the z of pivot and axis is negated.
    const auto hinge = [&](int k, float angle, bool mirror) {
        Vector3 p = t.PuntosModelo1[k], a = t.PuntosModelo2[k];
        if (mirror) p.z = -p.z, a.z = -a.z;
        const Matrix h = at(matrix_rotation_axis({a.x, a.y, a.z}, angle), p.x, p.y, p.z);
        device.set_transform(TransformState::World, matrix_multiply(h, G));
    };
    for (const DesignerPartRow& row : model.parts) {
        const int n = row.sections;
        // This leaves the row loop, not just the current row: the first row without sections ends
        // the drawing.
        if (n < 1) break;
        switch (row.code) {
        case 1: case 6: case 9: {
            if (row.code == 6) {
                device.set_render_state(RenderState::AlphaBlendEnable, 1);
                device.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcColor));
                device.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcColor));
            } else if (row.code == 9) {
                device.set_render_state(RenderState::AlphaBlendEnable, 1);
                device.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
            }
            // Detail falls away with camera distance: code 6 disappears at 100, codes 1 and 9 at
            // 500. Only code 1 is also hidden after a crash.
            const bool sections = row.code == 1 ? (!crashed && d < 500) : row.code == 6 ? d < 100 : d < 500;
            const bool caps = row.code != 6 && d < 100 && (row.code == 9 || !crashed);
            // n sections give n - 2 strips, followed by two end caps. With n = 5 that is 3 x 34 +
            // 2 x 18 = 138 vertices.
            for (int s = 2; s <= n - 1; ++s) strip(sections, 32, 34);
            device.set_render_state(RenderState::AlphaBlendEnable, 0);
            for (int c = 0; c < 2; ++c) {
                // A fan of 16 triangles uses 18 vertices, and they are stepped over even when the
                // caps are not drawn.
                if (caps) device.draw_primitive(PrimitiveType::TriangleFan, v, 16);
                v += 18;
            }
            // This setting outlives the row. The propeller in Dibuja_Modelo sets only DestBlend,
            // so the value can carry over to it.
            device.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
            break;
        }
        case 5: {
            // Dibuja_Modelo turned highlights on for the whole body, so they go off for this part
            // alone and come back after it.
            device.set_render_state(RenderState::SpecularEnable, 0);
            // (n - 2) x 2 triangles over (n - 2) x 2 + 2 vertices: two sections draw nothing
            // and still take their two vertices, one section takes none.
            const int k = (n - 2) * 2;
            // With n = 6 this is 8 triangles over 10 vertices. The max calls keep a negative count
            // from becoming a huge unsigned one.
            strip(d < 100 && k > 0, static_cast<uint32_t>(std::max(k, 0)), static_cast<uint32_t>(std::max(k + 2, 0)));
            device.set_render_state(RenderState::SpecularEnable, 1);
            break;
        }
        case 20: case 22:
            for (int s = 1; s <= n - 1; ++s) strip(!crashed, 14, 16);
            break;
        case 21:
            // Culling is off so that the fan shows from both sides; Cw, which the other parts rely
            // on, is restored after it.
            device.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
            if (!crashed) device.draw_primitive(PrimitiveType::TriangleFan, v, 7);
            v += 9;
            device.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Cw));
            break;
        case 101: case 102: case 103: {
            // Codes 101 to 103 use hinges 1 to 3. Each row holds two sets of n - 1 strips, one for
            // each side.
            const int k = row.code - 100;
            float a1 = 0, a2 = 0;
            // Mirroring an axis reverses the sense of its rotation. Opposite angles therefore move
            // both sides together, as for the flaps and Profundidad, while the equal angles of the
            // ailerons move them against each other.
            if (k == 1) a1 = g.Flaps > 0 ? -0.5f : 0.0f, a2 = g.Flaps > 0 ? 0.5f : 0.0f;
            if (k == 2) a1 = a2 = -g.Alerones / 2;
            if (k == 3) a1 = g.Profundidad, a2 = -g.Profundidad;
            hinge(k, a1, false);
            for (int s = 1; s <= n - 1; ++s) strip(!crashed, 6, 8);
            hinge(k, a2, true);
            for (int s = 1; s <= n - 1; ++s) strip(!crashed, 6, 8);
            break;
        }
        case 104:
            // A single surface on hinge 4, with no mirrored half; it is drawn after a crash too.
            hinge(4, g.Timon, false);
            for (int s = 1; s <= n - 1; ++s) strip(true, 6, 8);
            break;
        default: break;
        }
    }
}

namespace {

// Aims the camera at CentroVista, moved back along the glider's frontal axis by PosicionTren and
// up its vertical axis by AlturaCentroModelo. The eye stands at that target plus offset. World y
// is the up direction, so an offset exactly along y would leave the view without a sideways axis.
void set_view(Device& device, const GliderModel& model, Vec3 offset) {
    const Glider& g = Gliders[1];
    const Vec3 f{g.EjeFrontal.x, g.EjeFrontal.y, g.EjeFrontal.z}, u{g.EjeVertical.x, g.EjeVertical.y, g.EjeVertical.z};
    const Vec3 target = vec3_add(vec3_subtract(CentroVista, vec3_scale(f, model.PosicionTren)),
                                 vec3_scale(u, model.AlturaCentroModelo));
    device.set_transform(TransformState::View, matrix_look_at_lh(vec3_add(target, offset), target, {0, 1, 0}));
}

// The bars draw on the shared device slot; the menu's views each draw on a device of their own.
struct OnDevice {
    Device* previous;
    explicit OnDevice(Device& device) : previous(gfx_device) { gfx_device = &device; }
    // Restoring in the destructor covers every way out of the scope. Copying is forbidden because
    // a second object would restore the pointer again, at the wrong time.
    ~OnDevice() { gfx_device = previous; }
    OnDevice(const OnDevice&) = delete;
    OnDevice& operator=(const OnDevice&) = delete;
};

// The caller must have bound the wheel buffer and set World. The rim strip takes vertices 0 to 31,
// and the two fans of 17 vertices start at 32 and 49.
void draw_wheel(Device& device, const GliderModel& model) {
    device.set_texture(0, model.TexturaRueda2);
    device.draw_primitive(PrimitiveType::TriangleStrip, 0, 30);
    device.draw_primitive(PrimitiveType::TriangleFan, 32, 15);
    device.draw_primitive(PrimitiveType::TriangleFan, 49, 15);
}

}  // namespace

// Draws one gear leg from the wheel to its upper fixing. side is 1 or -1 and picks the side
// through the sign of z. The thickness follows the wheel: a w of 0.3 gives 0.005.
void Pone_Tren(Device& device, const GliderModel& model, int16_t glider, int16_t side) {
    if (glider < 1) return;
    device.set_texture(0, model.TexturaBarra);
    const Point4& wheel = model.RuedaTren;
    const Point4& top = model.PataTren;
    const OnDevice on(device);
    render_bar({wheel.x, wheel.y, side * wheel.z}, {top.x, top.y, side * top.z}, wheel.w / 60, glider);
}

// Draws one complete frame of a text model, from clear to end_scene. The order is scene, panel,
// gear, body, bars, engine and, last, the blended propeller. It also advances the glider's wheel
// angle, so calling it twice in a frame turns the wheels twice.
void Dibuja_Modelo(Device& device, GliderModel& model, const ViewProfile& profile) {
    Glider& g = Gliders[1];
    const AircraftDef& t = GliderTypes[1];
    // This matrix carries no scale; the parts placed with it bring k in through their own
    // matrices, and Dibuja_Partes builds a scaled one for the body.
    const Matrix D = glider_matrix(g, 1);
    device.clear(clear_flags::Target | clear_flags::ZBuffer, profile.clear_color, 1, 0);
    device.begin_scene();
    set_view(device, model, OffsetCamara);
    if (profile.scene) profile.scene(device);
    device.set_vertex_shader(fvf::Lit);
    if (profile.depth_on_before_glider) device.set_render_state(RenderState::ZEnable, 1);
    const float k = profile.body_scale;
    device.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    // The panel is drawn only with the camera nearer than 40 and on a glider without engine power.
    if (model.BufferPanel && g.DistanciaCamara < 40 && t.Potencia == 0) {
        device.set_texture(0, model.TexturaPanel);
        device.set_stream_source(0, model.BufferPanel, 40);
        const Matrix m = at(matrix_scaling(k * t.ValoresCabina[2], k * t.ValoresCabina[1], k), model.PuntoPiloto.x - 0.55f,
                            model.PuntoPiloto.y + t.ValoresCabina[0], 0);
        device.set_transform(TransformState::World, matrix_multiply(m, D));
        device.draw_primitive(PrimitiveType::TriangleList, 0, 6);
    }
    device.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    device.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    const float r = model.RuedaTren.w;
    const bool legs = model.PataTren.w > 0;
    // The map view folds its gear away in flight; the leg of side +1 and the extra wheel stay.
    const bool gear_down = !profile.map_view || g.PosicionTren > 0;
    if (profile.map_view) device.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Cw));
    if (model.BufferRueda && gear_down) {
        device.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        device.set_stream_source(0, model.BufferRueda, 40);
        const auto wheel = [&](float z, bool spin) {
            // The mesh is scaled by the wheel's w, with the width also multiplied by ValorMotor2.
            // A nonzero z in RuedaTren means a pair of wheels, the second at -z.
            Matrix w = at(matrix_scaling(k * r, k * r, k * r * t.ValorMotor2), model.RuedaTren.x, model.RuedaTren.y, z);
            // The spin stands on the left so that the wheel turns about its own axle before it is
            // scaled and moved into place.
            if (spin) w = matrix_multiply(matrix_rotation_z(g.AnguloRuedas), w);
            device.set_transform(TransformState::World, matrix_multiply(w, D));
            draw_wheel(device, model);
        };
        const bool pair = model.RuedaTren.z != 0;
        const bool spin = pair && g.VelocidadRuedas > 0;
        // Advanced once per frame, before either wheel is drawn, so that both show the same angle.
        // A DeltaT of 0.02 at speed 10 adds 0.2.
        if (spin) g.AnguloRuedas += DeltaT * g.VelocidadRuedas;
        wheel(model.RuedaTren.z, spin);
        if (pair) {
            wheel(-model.RuedaTren.z, spin);
            if (legs) Pone_Tren(device, model, 1, -1);
            if (model.RuedaCola.x > 0) {
                // Drawing the leg may have bound another buffer, so the wheel's is bound again.
                // This wheel is a third of the main wheel's size.
                device.set_stream_source(0, model.BufferRueda, 40);
                const Matrix w = at(matrix_scaling(k * r / 3, k * r / 3, k * r / 3), model.RuedaCola.x + 0.35f,
                                    model.RuedaCola.y - 0.18f, 0);
                device.set_transform(TransformState::World, matrix_multiply(w, D));
                draw_wheel(device, model);
            }
        } else if (model.TrenRecogido.w <= 0 && t.TrenRetractil != 0 && model.BufferCompuerta) {
            // No transform is set for the door: it is drawn under the World matrix that wheel()
            // has just left.
            device.set_texture(0, model.TexturaCompuerta);
            device.set_stream_source(0, model.BufferCompuerta, 40);
            device.draw_primitive(PrimitiveType::TriangleStrip, 0, 4);
        }
    }
    if (legs) Pone_Tren(device, model, 1, 1);
    const float r2 = model.RuedaExtra.w;
    if (model.BufferRueda && r2 != 0 && t.ModeloX <= 0) {
        device.set_stream_source(0, model.BufferRueda, 40);
        const Matrix w = at(matrix_scaling(k * r2, k * r2, k * r2), model.RuedaExtra.x, model.RuedaExtra.y,
                            model.RuedaExtra.z);
        device.set_transform(TransformState::World, matrix_multiply(w, D));
        draw_wheel(device, model);
    }
    if (model.BufferModelo) {
        device.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::Cw));
        device.set_render_state(RenderState::SpecularEnable, 1);
        device.set_render_state(RenderState::LocalViewer, 1);
        device.set_texture(0, model.TexturasModelo);
        // The stride of 40 must equal sizeof(ModelVertex), by which load_text_model_device sized
        // the buffer.
        device.set_stream_source(0, model.BufferModelo, 40);
        Dibuja_Partes(device, model, profile);
        device.set_render_state(RenderState::SpecularEnable, 0);
        device.set_render_state(RenderState::LocalViewer, 0);
    }
    if (!profile.map_view && VB_Barra) {
        const OnDevice on(device);
        device.set_texture(0, model.TexturaBarra);
        for (const GliderModel::Bar& b : model.bars) {
            render_bar(b.a, b.b, b.radius, 1);
            // A bar with a positive mirror value is drawn a second time with z negated at both
            // ends.
            if (b.mirror > 0) render_bar({b.a.x, b.a.y, -b.a.z}, {b.b.x, b.b.y, -b.b.z}, b.radius, 1);
        }
    }
    // Engine kind 1 stands on a mast behind the cockpit: foot A, top B, the engine near the top.
    const bool mast = !profile.map_view && t.TipoMotor == 1;
    const Vector3 A{model.PosicionTren + 0.5f, t.ValorMotor1, 0};
    const Vector3 B{A.x + 0.3f, t.ValorMotor1 + 1.5f, 0};
    // Point at fraction f of the way from foot to top: 0.95 lies 0.285 along x and 1.425 up from
    // A.
    const auto along = [&](float f) { return Vector3{A.x + f * (B.x - A.x), A.y + f * (B.y - A.y), 0}; };
    if (mast) {
        device.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        device.set_texture(0, model.TexturaBarra);
        {
            const OnDevice on(device);
            render_bar(A, B, 0.06f, 1);
        }
        if (model.BufferMotor) {
            device.set_texture(0, model.TexturaMotor);
            device.set_stream_source(0, model.BufferMotor, 40);
            const Vector3 e = along(0.95f);
            // The tilt of -0.2 follows the mast, which leans 0.3 over a height of 1.5, or about
            // 0.197 radians.
            device.set_transform(TransformState::World, matrix_multiply(at(matrix_rotation_z(-0.2f), e.x - 0.1f, e.y, 0), D));
            // Four strips of 32 triangles, each using 34 vertices, hence the starts at 0, 34, 68
            // and 102.
            for (uint32_t first : {0u, 34u, 68u, 102u}) device.draw_primitive(PrimitiveType::TriangleStrip, first, 32);
        }
        if (model.BufferCompuerta) {
            device.set_texture(0, model.TexturaCompuerta);
            device.set_stream_source(0, model.BufferCompuerta, 40);
            const Vector3 d = along(0.35f);
            // The negative y scale turns the door over and reverses its winding; culling was
            // switched off above for the mast.
            const Matrix m = matrix_multiply(matrix_scaling(3, -1, 1.7f), at(matrix_rotation_z(-0.1f), d.x + 0.8f, d.y, 0));
            device.set_transform(TransformState::World, matrix_multiply(m, D));
            device.draw_primitive(PrimitiveType::TriangleStrip, 0, 4);
        }
    }
    if (model.BufferHelice) {
        device.set_stream_source(0, model.BufferHelice, 40);
        device.set_render_state(RenderState::AlphaBlendEnable, 1);
        device.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcColor));
        device.set_render_state(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
        // The map view has no mast, so an engine of kind 1 gets no propeller there.
        const int16_t kind_limit = profile.map_view ? 0 : 1;
        if (t.Potencia > 0 && t.TipoMotor <= kind_limit) {
            device.set_texture(0, model.TexturaHelice);
            // The angle comes straight from the clock, 10 radians in 100 ms, so no state has to be
            // kept between frames.
            const Matrix spin = matrix_rotation_x(static_cast<float>(NowMs) / 10.0f);
            Matrix place = matrix_translation(model.PosHelice, 0, 0);
            if (mast) {
                const Vector3 e = along(0.95f);
                // On the mast the propeller is flattened to a disc by the zero x scale, tilted
                // with the engine and moved to its place.
                place = at(matrix_multiply(matrix_scaling(0, 0.8f, 0.8f), matrix_rotation_z(-0.2f)), e.x - 0.1f, e.y, 0);
            }
            device.set_transform(TransformState::World, matrix_multiply(matrix_multiply(spin, place), D));
            device.draw_primitive(PrimitiveType::TriangleStrip, 0, 2);
        }
    }
    device.set_render_state(RenderState::AlphaBlendEnable, 0);
    device.end_scene();
}

// Only an alpha of exactly 1 counts as opaque; 0.999 already puts a subset in the second pass.
bool x_subset_opaque(const Material& m) { return m.diffuse.a == 1.0f; }

// Decides from a subset's frame name whether it is drawn and how it blends. The order of the tests
// matters: "sprop" contains "prop", so it must be asked first or it would be hidden with the plain
// propeller. Glass gets its special blend only in the transparent pass; with an opaque material it
// falls through to the last rule.
SubsetDraw x_subset_rule(const std::string& name, bool opaque_pass, bool map_view, float airspeed) {
    if (contains_nocase(name, "sprop")) return {!(opaque_pass && map_view && airspeed > 0), Blend::InvSrcAlpha};
    if (contains_nocase(name, "prop")) return {false, Blend::InvSrcAlpha};
    if (!opaque_pass && contains_nocase(name, "glass")) return {true, Blend::InvSrcColor};
    if (contains_nocase(name, "Regnumber") || contains_nocase(name, "IDCompetit")) return {false, Blend::InvSrcAlpha};
    return {true, Blend::InvSrcAlpha};
}

// Counterpart of Dibuja_Modelo for a model loaded by Init_xPlane, again one whole frame. The scene
// is drawn first, then the glider with its own light and possibly its own projection. The scene's
// light and material are put back at the end.
void Dibuja_xModelo(Device& device, GliderModel& model, const ViewProfile& profile) {
    const Glider& g = Gliders[1];
    const AircraftDef& t = GliderTypes[1];
    device.clear(clear_flags::Target | clear_flags::ZBuffer, profile.clear_color, 1, 0);
    device.begin_scene();
    set_view(device, model, OffsetCamara);
    if (profile.scene) profile.scene(device);
    // With a near field of view set, the glider gets its own projection and an eye brought closer:
    // an offset of 300 and a fraction of 1/30 put it 10 away. This comes after the scene, which
    // keeps the full distance.
    if (profile.near_field_of_view > 0) {
        device.set_transform(TransformState::Projection,
                             matrix_perspective_fov_lh(profile.near_field_of_view, profile.aspect, 0.1f, 100000.0f));
        set_view(device, model, vec3_scale(OffsetCamara, profile.near_eye_fraction));
    }
    device.set_vertex_shader(fvf::Lit);
    device.set_light(0, LuzModelo);
    device.set_render_state(RenderState::SpecularEnable, 1);
    device.set_render_state(RenderState::AlphaBlendEnable, 1);
    device.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    device.set_render_state(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    if (profile.depth_on_before_glider) device.set_render_state(RenderState::ZEnable, 1);
    // Scales the mesh so that its half width matches the type's half span: 7.5 over a box of 15
    // gives 0.5. A box without positive width gives 0, and the glider is not drawn.
    const float s = model.box_max.x > 0 ? t.SemiEnvergadura / model.box_max.x : 0.0f;
    if (s > 0 && model.x[0].loaded) {
        Matrix d = glider_world_matrix(g);
        d.m[3][0] = g.Posicion.x, d.m[3][1] = g.Posicion.y, d.m[3][2] = g.Posicion.z - model.PosicionTren;
        Matrix pre{};
        // Turns the mesh's axes into the glider's: its x becomes -z, its z becomes -x and y stays
        // up. With s = 0.5 the point (2, 1, 0) goes to (0, 0.5, -1).
        pre.m[0][2] = -s, pre.m[1][1] = s, pre.m[2][0] = -s, pre.m[3][3] = 1;
        const Matrix W = matrix_multiply(pre, d);
        const auto draw = [&](GliderModel::XSlot& slot, size_t j, Blend dest) {
            device.set_render_state(RenderState::DestBlend, static_cast<uint32_t>(dest));
            device.set_transform(TransformState::World, W);
            device.set_material(slot.materials[j]);
            device.set_texture(0, slot.textures[j]);
            slot.mesh.draw_subset(device, static_cast<uint32_t>(j));
        };
        GliderModel::XSlot& gear = model.x[1];
        // The gear shows only on a type marked retractable, and in the map view only while the
        // airspeed is exactly zero.
        if (t.TrenRetractil != 0 && gear.loaded && (!profile.map_view || g.VelocidadAire == 0))
            for (size_t j = 0; j < gear.materials.size(); ++j) draw(gear, j, Blend::InvSrcAlpha);
        GliderModel::XSlot& body = model.x[0];
        // Opaque subsets go first, so that the transparent ones blend over a finished body.
        for (bool opaque : {true, false})
            for (size_t j = 0; j < body.materials.size(); ++j) {
                if (x_subset_opaque(body.materials[j]) != opaque) continue;
                const SubsetDraw rule = x_subset_rule(body.names[j], opaque, profile.map_view, g.VelocidadAire);
                if (rule.drawn) draw(body, j, rule.dest);
            }
    }
    device.set_render_state(RenderState::AlphaBlendEnable, 0);
    device.set_vertex_shader(fvf::Lit);
    // The subsets have replaced the material, and light 0 still holds LuzModelo; the scene's own
    // values go back for the next frame.
    device.set_material(MaterialEscena);
    device.set_light(0, LuzEscena);
    device.light_enable(0, true);
    device.set_render_state(RenderState::Lighting, 1);
    device.set_render_state(RenderState::Ambient, color_argb({0.5f, 0.5f, 0.5f, 1}));
    device.set_render_state(RenderState::SpecularEnable, 0);
    device.set_render_state(RenderState::LocalViewer, 0);
    device.end_scene();
}

namespace {

// Tags subsets k.. with the frame's name for each mesh directly inside it.
void tag_frame(const XFile& file, const XObject& frame, std::vector<std::string>& names, size_t& k) {
    // Only meshes directly inside the frame are tagged. k runs on from call to call, so this
    // relies on load_mesh_from_x numbering its subsets in the same file order.
    for (const XObject::Child& child : frame.children) {
        const XObject* o = file.resolve(child);
        if (!o || o->template_id() != "TID_D3DRMMesh") continue;
        XMesh mesh;
        if (!XMesh::from_object(file, *o, mesh)) continue;
        // A mesh without materials still counts as one subset. After a mesh with two materials has
        // tagged 0 and 1, the next one starts at 2.
        const size_t c = std::max<size_t>(1, mesh.materials().size());
        for (size_t i = 0; i < c; ++i, ++k)
            if (k < names.size()) names[k] = frame.name;
    }
}

// Loads one mesh with its materials, textures and subset names. It returns false only if the mesh
// itself can't be read. cache maps texture file names to handles and is shared by body and gear,
// so a file named by both is loaded once.
bool load_slot(Device& device, const std::string& folder, const std::string& path, GliderModel::XSlot& slot,
               std::vector<std::pair<std::string, TextureHandle>>& cache) {
    XFile file;
    std::string error;
    if (!file.load(program_path(path), &error) || !load_mesh_from_x(file, slot.mesh)) {
        message_box(shown_path(path) + " can't be read");
        return false;
    }
    slot.mesh.optimize_in_place();
    const size_t n = slot.mesh.materials().size();
    slot.materials.assign(n, {});
    slot.textures.assign(n, 0);
    slot.names.assign(n, "");
    size_t k = 0;
    for (const auto& o : file.objects())
        if (o->template_id() == "TID_D3DRMFrame") tag_frame(file, *o, slot.names, k);
    for (size_t j = 0; j < n; ++j) {
        const XMaterial& m = slot.mesh.materials()[j];
        slot.materials[j] = m.material;
        // The ambient colour is taken from the diffuse one, so that the ambient light set on the
        // device brightens the subset in its own colour.
        slot.materials[j].ambient = m.material.diffuse;
        if (m.texture_filename.empty()) continue;
        auto hit = std::find_if(cache.begin(), cache.end(), [&](const auto& e) { return e.first == m.texture_filename; });
        if (hit != cache.end()) {
            slot.textures[j] = hit->second;
            continue;
        }
        const std::string tex = "\\xFiles\\aircraft\\" + folder + "\\" + m.texture_filename;
        // A missing texture leaves that subset untextured: the model is still worth showing.
        TextureHandle h = Existe_Fichero(program_path(tex)) ? create_texture_from_file(device, program_path(tex)) : 0;
        if (!h) message_box(shown_path(tex) + " not found");
        // A missing texture is cached too, as handle 0, so its message appears only once per load.
        cache.emplace_back(m.texture_filename, h);
        slot.textures[j] = h;
    }
    // Set last, so that a slot whose mesh failed to load is never taken as ready.
    slot.loaded = true;
    return true;
}

}  // namespace

// Loads the model from its folder, preferring a file named after the glider type and falling back
// to plane.x. GliderTypes[1].Nombre must be set before the call. The body is required, the gear
// optional.
bool Init_xPlane(Device& device, const std::string& folder, GliderModel& model) {
    const std::string base = "\\xFiles\\aircraft\\" + folder + "\\";
    std::string file = base + GliderTypes[1].Nombre + ".x";
    if (!Existe_Fichero(program_path(file))) file = base + "plane.x";
    if (!Existe_Fichero(program_path(file))) {
        message_box(shown_path(file) + " not found");
        return false;
    }
    std::vector<std::pair<std::string, TextureHandle>> cache;
    if (!load_slot(device, folder, file, model.x[0], cache)) return false;
    // The box covers the body alone; Dibuja_xModelo derives one scale from it and applies it to
    // the gear as well.
    model.x[0].mesh.bounding_box(model.box_min, model.box_max);
    if (Existe_Fichero(program_path(base + "gear.x"))) {
        // Dibuja_xModelo draws the gear slot only for a retractable type, so the presence of
        // gear.x sets the flag. If the gear can't be read, the body is still shown.
        GliderTypes[1].TrenRetractil = -1;
        load_slot(device, folder, base + "gear.x", model.x[1], cache);
    }
    return true;
}

}  // namespace vant
