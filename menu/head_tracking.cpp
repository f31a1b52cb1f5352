// Webcam head tracking: while the simulator asks for it through the shared block, frames come
// straight from the camera and the sideways shift of their bright part (the pilot's lit face)
// since the first lit frame becomes the head offset the simulator reads every pass.
#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {

VideoCapture Captura;
float AnchoVideo = 0, AltoVideo = 0;
float CentroReferencia = 0;
float DesplazamientoCabeza = 0;
uint8_t PeticionCaptura = 0;

namespace {

constexpr int kColumns = 32, kRows = 24;         // grid steps; both ends are sampled
constexpr size_t kRequestOffset = 8;
constexpr size_t kHeadOffsetX = 0;
// Shifts are scaled as if the picture were 320 pixels wide, so a camera's resolution does not
// change how far the view turns.
constexpr float kReferenceWidth = 320;
constexpr float kGain = 4;

uint32_t brightness(const VideoFrame& f, float x, float y) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    if (px >= f.width || py >= f.height) return 0;
    const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(f.width) + static_cast<size_t>(px)) * 3;
    return uint32_t{f.rgb[i]} + f.rgb[i + 1] + f.rgb[i + 2];
}

}  // namespace

bool brightness_centroid(const VideoFrame& frame, float& column) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() < static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 3)
        return false;
    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    double sx = 0, sb = 0;
    for (int i = 0; i <= kColumns; ++i) {
        const float x = w * static_cast<float>(i) / kColumns;
        for (int j = 0; j <= kRows; ++j) {
            const double b = brightness(frame, x, h * static_cast<float>(j) / kRows);
            sx += b * x;
            sb += b;
        }
    }
    if (sb <= 0) return false;
    column = static_cast<float>(sx / sb);
    return true;
}

void follow_head(const VideoFrame& frame) {
    float cx = 0;
    if (AnchoVideo > 0 && brightness_centroid(frame, cx)) {
        if (CentroReferencia == 0) {
            CentroReferencia = cx;
            DesplazamientoCabeza = 0;
        }
        const float raw = (CentroReferencia - cx) * kGain * kReferenceWidth / AnchoVideo;
        DesplazamientoCabeza = (raw + DesplazamientoCabeza) / 2;
    }
    MemoriaCompartida.write_single(kHeadOffsetX, DesplazamientoCabeza);
}

bool start_head_tracking() {
    Captura.disconnect();
    AnchoVideo = AltoVideo = 0;
    CentroReferencia = 0;
    if (!Captura.connect(std::max(DriverCaptura - 1, 0)) || Captura.width() <= 0 || Captura.height() <= 0) {
        Captura.disconnect();
        message_box("No video capture device could be opened; the flight goes on without head tracking.",
                    MessageButtons::Ok);
        return false;
    }
    AnchoVideo = static_cast<float>(Captura.width());
    AltoVideo = static_cast<float>(Captura.height());
    return true;
}

void stop_head_tracking() {
    Captura.disconnect();
    AnchoVideo = AltoVideo = 0;
}

bool head_tracking_tick() {
    if (!SimEnMarcha || AnchoVideo <= 0) {
        stop_head_tracking();
        return false;
    }
    PeticionCaptura = MemoriaCompartida.read_byte(kRequestOffset);
    if (PeticionCaptura != 1) return true;
    VideoFrame frame;
    // A failed grab ends only this tick; the next one tries again.
    if (!Captura.grab(frame)) return true;
    follow_head(frame);
    return true;
}

}  // namespace vant
