// Picture decoding must turn any bytes into either a picture or a clean failure.
#include "platform/gfx/image.h"
#include "platform/tests/gfx_picture_bytes.h"
#include "testing/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vant::Image image;
    if (vant::decode_image(data, size, image)) {
        if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) __builtin_trap();
    }
    return 0;
}

std::vector<std::string> vant_fuzz_seeds() {
    using namespace vant::test;
    auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    auto plain = dds_header(2, 2, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    for (int i = 0; i < 4; ++i) put32(plain, 0x80FF00FF);
    return {text(bmp24(3, 2, std::vector<uint32_t>(6, 0xFF102030))), text(dds_dxt1_white_over_black()), text(plain)};
}
