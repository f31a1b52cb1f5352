#pragma once
// Camera capture through V4L2: the capture devices by index with a name, one opened at a time,
// its picture size, and its latest frame as RGB.
#include <cstdint>
#include <string>
#include <vector>

namespace vant {

struct VideoFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;   // width x height x 3, rows top to bottom
};

class VideoCapture {
public:
    VideoCapture() = default;
    ~VideoCapture() { disconnect(); }
    VideoCapture(const VideoCapture&) = delete;
    VideoCapture& operator=(const VideoCapture&) = delete;

    // The names of the video nodes that capture pictures, in node order.
    static std::vector<std::string> driver_names();
    // Opens driver index (from 0) at its current size, asking for 320 x 240; false when it cannot.
    bool connect(int index);
    void disconnect();
    bool connected() const { return fd_ >= 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The next frame; false when none could be read.
    bool grab(VideoFrame& frame);

private:
    int fd_ = -1;
    int width_ = 0, height_ = 0;
    uint32_t pixel_format_ = 0;
    std::vector<uint8_t> buffer_;
};

}  // namespace vant
