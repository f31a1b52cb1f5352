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
    auto jpeg = jpeg_of(16, 8, [](int x, int y) { return static_cast<uint32_t>(x * 0x0F0000 + y * 0x20); });
    // Inputs that once got through: a compression field that reads as negative over 8 million
    // rows, bytes of no known format (taken as a headerless picture of 1.5 GB), and a JPEG with
    // an impossible Huffman table.
    auto negative = bmp24(2, 2, std::vector<uint32_t>(4, 0xFF808080));
    for (int k = 0; k < 4; ++k) negative[30 + k] = 0xFF;
    negative[22] = 0x00, negative[23] = 0x12, negative[24] = 0x7A, negative[25] = 0x00;
    std::string noise = std::string("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x28\x42\x08\x52\x20\x00", 18) + std::string(64, '\xC7');
    return {text(bmp24(3, 2, std::vector<uint32_t>(6, 0xFF102030))), text(dds_dxt1_white_over_black()), text(plain),
            text(jpeg), text(negative), noise, text(with_bad_huffman_table(jpeg))};
}
