// The menu's 3D device. Every 3D view of the menu program is a QOpenGLWidget that owns its GL
// context; the device layer is made on that context while it is current, and it is the only
// code that speaks GL. One device exists at a time, held here until the view releases it.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QScreen>

#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {

std::unique_ptr<Device> D3DDevice;
int32_t WindowWidth = 0, WindowHeight = 0;
std::vector<AdapterInfo> Adapters;
int32_t CurrentAdapter = 0;
D3DView* D3DWindow = nullptr;

const char* const kNoDeviceMessage =
    "No suitable OpenGL 3.3 device was found to initialize the 3D views. Application will now exit.";

namespace {

// Every device of the menu program has a 16-bit depth buffer and the view's size.
PresentParameters menu_present_parameters() {
    PresentParameters pp;
    pp.windowed = true;
    pp.depth_format = Format::D16;
    return pp;
}

}  // namespace

void D3DInit_Lists() {
    Adapters.clear();
    for (QScreen* screen : QGuiApplication::screens()) {
        AdapterInfo adapter;
        // X servers often report no model: the bare screen name reads better than "screen ()".
        const std::string model = screen->model().toStdString();
        adapter.description = screen->name().toStdString() + (model.empty() ? "" : " (" + model + ")");
        Adapters.push_back(adapter);
    }
    if (Adapters.empty()) Adapters.emplace_back();
    // SDL lists the display modes of the first screen; the others run at their desktop mode.
    Adapters[0].modes = display_modes();
    if (CurrentAdapter < 0 || CurrentAdapter >= static_cast<int32_t>(Adapters.size())) CurrentAdapter = 0;
}

bool probe_3d_device() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(16);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    bool usable = surface.isValid() && context.create() && context.makeCurrent(&surface) &&
                  context.format().version() >= qMakePair(3, 3);
    if (usable) {
        auto device = create_gl_device_on_current_context(menu_present_parameters(), uint32_t{0},
                                                          [](int& w, int& h) { w = h = 1; });
        usable = device != nullptr;
        device.reset();   // its GL objects go while the context is current
        context.doneCurrent();
    }
    if (!usable) message_box(kNoDeviceMessage, MessageButtons::Ok);
    return usable;
}

bool D3DInit_Start(std::function<uint32_t()> framebuffer, std::function<void(int&, int&)> size,
                   OwnContextRunner own_context) {
    D3DInit_Lists();
    CurrentAdapter = 0;
    return D3DInit_MakeDevice(std::move(framebuffer), std::move(size), true, std::move(own_context));
}

bool D3DInit_MakeDevice(std::function<uint32_t()> framebuffer, std::function<void(int&, int&)> size, bool windowed,
                        OwnContextRunner own_context) {
    int w = 0, h = 0;
    if (size) size(w, h);
    WindowWidth = w;
    WindowHeight = h;
    gfx_device = nullptr;
    D3DDevice.reset();
    PresentParameters pp = menu_present_parameters();
    pp.windowed = windowed;
    D3DDevice = create_gl_device_on_current_context(pp, std::move(framebuffer), std::move(size), std::move(own_context));
    gfx_device = D3DDevice.get();
    if (!D3DDevice) {
        message_box(kNoDeviceMessage, MessageButtons::Ok);
        return false;
    }
    return true;
}

void D3DInit_Release() {
    gfx_device = nullptr;
    // The device lets go of its GL objects in its own view's context, whatever is current now.
    D3DDevice.reset();
    D3DWindow = nullptr;
    WindowWidth = WindowHeight = 0;
    Adapters.clear();
    CurrentAdapter = 0;
}

namespace {

bool reset_device(int32_t adapter, int32_t mode, bool full_screen) {
    if (Adapters.empty()) D3DInit_Lists();
    if (adapter < 0 || adapter >= static_cast<int32_t>(Adapters.size())) return false;
    CurrentAdapter = adapter;
    AdapterInfo& info = Adapters[static_cast<size_t>(adapter)];
    if (full_screen && mode >= 0 && mode < static_cast<int32_t>(info.modes.size())) info.CurrentMode = mode;
    // With no 3D view open there is no device to make again; the next view starts its own.
    if (!D3DWindow) return true;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = adapter < screens.size() ? screens[adapter] : nullptr;
    return D3DWindow->remake_device(screen, full_screen);
}

}  // namespace

bool D3DInit_ResetWindowed(int32_t adapter, int32_t /*device_type*/) { return reset_device(adapter, -1, false); }

bool D3DInit_ResetFullscreen(int32_t adapter, int32_t mode, int32_t /*device_type*/) {
    return reset_device(adapter, mode, true);
}

void D3DInit_SelectMode(int32_t mode_index) {
    if (CurrentAdapter < 0 || CurrentAdapter >= static_cast<int32_t>(Adapters.size())) return;
    AdapterInfo& adapter = Adapters[CurrentAdapter];
    if (mode_index < 0 || mode_index >= static_cast<int32_t>(adapter.modes.size())) return;
    const DisplayMode& m = adapter.modes[mode_index];
    adapter.CurrentMode = mode_index;
    AnchoPantalla = static_cast<int32_t>(m.width);
    AltoPantalla = static_cast<int32_t>(m.height);
    FormatoPantalla = static_cast<int32_t>(m.format);
}

float scene_aspect(int32_t width, int32_t height) {
    if (width == 0 || height == 0) return 1.0f;
    return static_cast<float>(height) / static_cast<float>(width);
}

void D3DUtil_SetupScene() {
    Device* d = D3DDevice.get();
    if (!d) return;
    const float fov = 3.1415f / 4;
    d->set_transform(TransformState::Projection,
                     matrix_perspective_fov_lh(fov, scene_aspect(WindowWidth, WindowHeight), 0.1f, 100000.0f));
    d->set_transform(TransformState::View, matrix_look_at_lh({0, 0, -20}, {0, 0, 0}, {0, 1, 0}));
    d->set_transform(TransformState::World, matrix_identity());
    Light light;
    light.type = LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    light.ambient = {0.1f, 0.1f, 0.1f, 1};
    light.direction = vec3_normalize({-1, -1, -1});
    light.range = 10000;
    d->set_light(0, light);
    d->light_enable(0, true);
    Material material;
    material.diffuse = {0.5f, 0.5f, 0.5f, 1};
    material.ambient = {0.2f, 0.2f, 0.2f, 1};
    material.power = 10;
    d->set_material(material);
    d->set_render_state(RenderState::Ambient, 0x10101010);
    d->set_render_state(RenderState::Clipping, 1);
    d->set_render_state(RenderState::Lighting, 1);
    d->set_render_state(RenderState::ZEnable, 1);
    d->set_render_state(RenderState::ShadeMode, 2);
}

void D3DUtil_PresentFrame() {
    if (D3DDevice) D3DDevice->present();
}

}  // namespace vant
