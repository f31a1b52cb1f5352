// JPEG pictures through libjpeg-turbo. Its errors come back here by longjmp, so nothing that
// needs a destructor lives between setjmp and the end of the decode but the output image, which
// is a plain member of the caller's frame.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/gfx/device.h"
#include "platform/gfx/image.h"

namespace vant {
namespace {

// Progressive files may keep every coefficient of the picture; more than this is refused.
constexpr long kMaxDecoderMemory = 512L << 20;
// A scan takes time whatever its size; a file with more is made to hold up its reader.
constexpr int kMaxScans = 256;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf escape;
};

void error_exit(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1); }
void no_output(j_common_ptr) {}

void limit_scans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->is_decompressor && d->input_scan_number > kMaxScans) error_exit(cinfo);
}

// Kept apart from decode_jpeg so that the setjmp frame holds only plain values.
bool decode(const uint8_t* data, size_t size, Image& out, jpeg_decompress_struct& cinfo, ErrorManager& errors,
            jpeg_progress_mgr& progress) {
    if (setjmp(errors.escape)) return false;
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;   // creating the decoder clears it
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxPictureSide ||
        cinfo.image_height > kMaxPictureSide ||
        static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height > kMaxPicturePixels)
        return false;
    // B, G, R, A bytes are one A8R8G8B8 word each on a little-endian machine.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(&out.pixels[static_cast<size_t>(cinfo.output_scanline) * out.width]);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    // A cut or damaged file decodes with grey or smeared rows and only a warning: it is refused.
    return errors.base.num_warnings == 0;
}

}  // namespace

bool decode_jpeg(const uint8_t* data, size_t size, Image& image) {
    image = Image{};
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8 || size > 0x7FFFFFFF) return false;
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the decoder's byte order is A8R8G8B8 only here");
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = error_exit;
    errors.base.output_message = no_output;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limit_scans;
    Image out;
    const bool ok = decode(data, size, out, cinfo, errors, progress);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) return false;
    out.has_alpha = false;
    out.format = static_cast<uint32_t>(Format::X8R8G8B8);
    image = std::move(out);
    return true;
}

}  // namespace vant
