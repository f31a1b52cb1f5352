#include <QOpenGLContext>
#include <QPointer>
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
    release_device();
    // Its context goes in QOpenGLWidget's end, when this view is no more.
    if (QOpenGLContext* own = context()) disconnect(own, nullptr, this, nullptr);
}

bool D3DView::device_ready() const { return started_ && D3DWindow == this && D3DDevice; }

void D3DView::release_device() {
    if (D3DWindow != this) return;
    D3DWindow = nullptr;
    if (!started_) return;
    started_ = false;
    D3DInit_Release();
}

// The device is dropped from outside any paint as well: by the main window's end, with no context
// current, and by a device made anew for another view, with that one's current.
OwnContextRunner D3DView::own_context() {
    return [view = QPointer<D3DView>(this)](const std::function<void()>& work) {
        QOpenGLContext* own = view ? view->context() : nullptr;
        if (!own || !own->isValid()) return;
        QOpenGLContext* before = QOpenGLContext::currentContext();
        QSurface* before_surface = before ? before->surface() : nullptr;
        if (before != own) view->makeCurrent();
        if (QOpenGLContext::currentContext() == own) work();
        if (before == own) return;
        if (before) before->makeCurrent(before_surface);
        else own->doneCurrent();
    };
}

void D3DView::initializeGL() {
    // A context goes before its view when the view moves to another window; Qt makes it current
    // for this signal, and the device goes with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { release_device(); }, Qt::DirectConnection);
    started_ = D3DInit_Start([this] { return static_cast<uint32_t>(defaultFramebufferObject()); },
                             [this](int& w, int& h) {
                                 w = static_cast<int>(width() * devicePixelRatio());
                                 h = static_cast<int>(height() * devicePixelRatio());
                             },
                             own_context());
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
                                  windowed, own_context());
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
    // The device belongs to the view whose context it was made on: no other draws with it.
    if (!device_ready()) return;
    // Qt binds the view's own framebuffer before each paint; the scene takes the device's back.
    D3DDevice->begin_scene();
    if (draw) draw();
    D3DDevice->end_scene();
    D3DUtil_PresentFrame();
}

}  // namespace vant
