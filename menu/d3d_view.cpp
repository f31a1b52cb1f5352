#include "menu/forms.h"
#include "menu/menu.h"

namespace vant {

D3DView::D3DView(QWidget* parent) : QOpenGLWidget(parent) {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(16);
    setFormat(format);
}

D3DView::~D3DView() {
    if (!started_) return;
    // The device's GL objects belong to this view's context.
    makeCurrent();
    D3DInit_Release();
    doneCurrent();
}

void D3DView::initializeGL() {
    started_ = D3DInit_Start([this] { return static_cast<uint32_t>(defaultFramebufferObject()); },
                             [this](int& w, int& h) {
                                 w = static_cast<int>(width() * devicePixelRatio());
                                 h = static_cast<int>(height() * devicePixelRatio());
                             });
    if (started_) D3DUtil_SetupScene();
}

void D3DView::paintGL() {
    if (!started_ || !D3DDevice) return;
    // Qt binds the view's own framebuffer before each paint; the scene takes the device's back.
    D3DDevice->begin_scene();
    if (draw) draw();
    D3DDevice->end_scene();
    D3DUtil_PresentFrame();
}

}  // namespace vant
