#include <QScreen>
#include <QWindow>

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
    if (D3DWindow == this) D3DWindow = nullptr;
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
    if (started_) {
        D3DWindow = this;
        D3DUtil_SetupScene();
    }
}

bool D3DView::make_device(bool windowed) {
    started_ = D3DInit_MakeDevice([this] { return static_cast<uint32_t>(defaultFramebufferObject()); },
                                  [this](int& w, int& h) {
                                      w = static_cast<int>(width() * devicePixelRatio());
                                      h = static_cast<int>(height() * devicePixelRatio());
                                  },
                                  windowed);
    if (!started_) {
        if (D3DWindow == this) D3DWindow = nullptr;
        return false;
    }
    D3DWindow = this;
    D3DUtil_SetupScene();
    return true;
}

bool D3DView::remake_device(QScreen* screen, bool full_screen) {
    // An owner that cannot make its things again keeps the device it has.
    if (started_ && !device_lost) return true;
    QWidget* top = window();
    if (screen && top->screen() != screen) {
        if (QWindow* handle = top->windowHandle()) handle->setScreen(screen);
        top->move(screen->availableGeometry().topLeft());
    }
    if (full_screen)
        top->showFullScreen();
    else if (top->isFullScreen())
        top->showNormal();
    makeCurrent();
    // Whatever the view's owner made on the old device must go while that device stands.
    if (started_ && device_lost) device_lost();
    make_device(!full_screen);
    doneCurrent();
    update();
    return started_;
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
