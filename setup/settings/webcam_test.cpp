// The settings dialog's webcam test: the camera's picture in the dialog and the head position it
// gives, written to the shared block the simulator reads for head tracking.
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "setup/settings/settings_dialog.h"

namespace vant {

namespace {

// The 32 steps give 33 sample points; the last lies at x = width, just outside the picture, so it
// always counts as black.
constexpr int kSamples = 32;

// Expects rows packed without padding, three bytes a pixel. Green counts four times, so the result
// runs from 0 to 6 * 255 = 1530.
uint32_t brightness_at(const VideoFrame& f, int x, int y) {
    if (x < 0 || y < 0 || x >= f.width || y >= f.height) return 0;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)) * 3;
    return f.rgb[i] + 4u * f.rgb[i + 1] + f.rgb[i + 2];
}

}  // namespace

// With a width of 320 and a centre at 200, hx is 160 + 2 * 40 = 240, or 80 when inverted; a centre
// near the edge puts hx outside the picture. Each call moves head halfway to the new value, which
// smooths jumps between frames.
bool track_head(const VideoFrame& frame, bool invert, std::array<float, 2>& head) {
    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    const float step = w / kSamples;
    const float y0 = h / 2;
    double sx = 0, sy = 0, sb = 0;
    for (int i = 0; i <= kSamples; ++i) {
        const float x = step * static_cast<float>(i);
        const double b = brightness_at(frame, static_cast<int>(x), static_cast<int>(y0));
        sx += b * x;
        sy += b * y0;
        sb += b;
    }
    // A black line has no centre, and going on would divide by zero.
    if (sb <= 0) return false;
    const double c = sx / sb;
    const double hx = invert ? w / 2 - 2 * (c - w / 2) : w / 2 + 2 * (c - w / 2);
    const double hy = sy / sb + 10;
    head[0] = static_cast<float>((hx + head[0]) / 2);
    head[1] = static_cast<float>((hy + head[1]) / 2);
    return true;
}

// Works as a toggle: a call while the picture is visible ends the test. DriverCaptura counts from
// 1 and connect from 0, so 0 is raised to 1 first.
void frmSelectDevice::Prueba_WebCam() {
    if (DriverCaptura == 0) DriverCaptura = 1;
    const auto show_rows = [this](bool on) {
        for (int k = 2; k <= 4; ++k) FrameDevice[k]->setVisible(on);
        CWheelforGas->setVisible(on);
        CPadlockSpeed->setVisible(on);
        CVideo->setEnabled(on);
    };
    if (Picture1WebCam->isVisible()) {
        Picture1WebCam->hide();
        show_rows(true);
        return;   // the timer ends the capture at its next tick
    }
    show_rows(false);
    Picture1WebCam->clear();
    Picture1WebCam->show();
    Picture1WebCam->raise();
    if (!capture.connect(DriverCaptura - 1) || capture.width() == 0 || capture.height() == 0) {
        // Without a camera the test ends here and the rest of the dialog goes on as before.
        capture.disconnect();
        Picture1WebCam->hide();
        show_rows(true);
        message_box("No video capture device could be opened.", MessageButtons::Ok);
        return;
    }
    Timer1->start();
}

// The picture's visibility is the stop signal, so hiding it is enough to have the next tick stop
// the timer and release the camera.
void frmSelectDevice::Timer1_Timer() {
    if (!Picture1WebCam->isVisible()) {
        Timer1->stop();
        capture.disconnect();
        return;
    }
    VideoFrame frame;
    // A failed grab keeps the last picture and head position; the next tick tries again.
    if (!capture.grab(frame)) return;
    QImage picture(frame.rgb.data(), frame.width, frame.height, frame.width * 3, QImage::Format_RGB888);
    // picture only wraps the frame's buffer; drawing on a copy keeps the marks out of the pixels
    // sampled below.
    QImage shown = picture.copy();
    QPainter painter(&shown);
    painter.setPen(QPen(Qt::red, 3));
    const float step = static_cast<float>(frame.width) / 32;
    for (int i = 0; i <= 32; ++i) {
        const int x = static_cast<int>(step * static_cast<float>(i));
        const int y = frame.height / 2;
        const QRgb c = x < frame.width ? picture.pixel(x, y) : 0;
        const int b = qRed(c) + 4 * qGreen(c) + qBlue(c);
        // Plots brightness downward from the middle line. The maximum of 1530 at height 240 gives
        // 114, so the curve stays inside the picture.
        painter.drawPoint(x, y + frame.height * b / 3200);
    }
    if (track_head(frame, InvertirWebcam, PosicionCabeza)) {
        painter.setPen(QPen(Qt::green, 5));
        painter.drawPoint(QPointF(PosicionCabeza[0], PosicionCabeza[1]));
    }
    painter.end();
    Picture1WebCam->setPixmap(QPixmap::fromImage(shown).scaled(Picture1WebCam->size()));
    // Also runs after a black line, writing the previous position again.
    MemoriaCompartida.write_single(0, PosicionCabeza[0]);
    MemoriaCompartida.write_single(4, PosicionCabeza[1]);
}

}  // namespace vant
