/*
 * Finds the V4L2 nodes under /dev that capture video and reads whole frames from one of them,
 * handing them out as RGB. Names and indexes both come from one sorted, filtered list that is
 * built afresh on each call, so an index holds only while the nodes stay the same. Connecting
 * settles size and pixel format with the driver and sizes the buffer, and grabbing relies on those
 * values until the device is disconnected.
 */
#include "platform/video/video_capture.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vant {

namespace {

std::vector<std::string> capture_nodes() {
    std::vector<std::string> nodes;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("video", 0) == 0) nodes.push_back(e.path().string());
    }
    // Sorted as text, because a directory comes in no set order: /dev/video10 stands before
    // /dev/video2.
    std::sort(nodes.begin(), nodes.end());
    std::vector<std::string> capture;
    for (const std::string& n : nodes) {
        const int fd = ::open(n.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability cap{};
        // device_caps tells of this node alone and capabilities of the whole device, so a camera's
        // metadata node is left out; capabilities decides only where device_caps is zero.
        const bool ok = ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 &&
                        ((cap.device_caps ? cap.device_caps : cap.capabilities) & V4L2_CAP_VIDEO_CAPTURE);
        ::close(fd);
        if (ok) capture.push_back(n);
    }
    return capture;
}

uint8_t clamp8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

std::vector<std::string> VideoCapture::driver_names() {
    std::vector<std::string> names;
    for (const std::string& n : capture_nodes()) {
        const int fd = ::open(n.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        v4l2_capability cap{};
        // The path stands in when the node cannot be opened or queried, so each node keeps its
        // place and positions match connect's index.
        std::string name = n;
        if (fd >= 0 && ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0)
            name = std::string(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
        if (fd >= 0) ::close(fd);
        names.push_back(name);
    }
    return names;
}

bool VideoCapture::connect(int index) {
    disconnect();
    const std::vector<std::string> nodes = capture_nodes();
    if (index < 0 || index >= static_cast<int>(nodes.size())) return false;
    // Opened without O_NONBLOCK, unlike the probes above, so the read in grab waits for a frame.
    fd_ = ::open(nodes[static_cast<size_t>(index)].c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return false;
    v4l2_capability cap{};
    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = 320;
    fmt.fmt.pix.height = 240;
    fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    // Frames are read whole: a device without read() support is not used.
    if (ioctl(fd_, VIDIOC_QUERYCAP, &cap) != 0 || !(cap.capabilities & V4L2_CAP_READWRITE) ||
        ioctl(fd_, VIDIOC_S_FMT, &fmt) != 0 ||
        (fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV && fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24)) {
        disconnect();
        return false;
    }
    // VIDIOC_S_FMT writes back what the driver chose, which may differ from the 320 x 240 asked
    // for.
    width_ = static_cast<int>(fmt.fmt.pix.width);
    height_ = static_cast<int>(fmt.fmt.pix.height);
    pixel_format_ = fmt.fmt.pix.pixelformat;
    // Three bytes a pixel covers either accepted format, even if sizeimage is smaller.
    buffer_.resize(std::max<size_t>(fmt.fmt.pix.sizeimage, static_cast<size_t>(width_) * height_ * 3));
    return true;
}

void VideoCapture::disconnect() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    width_ = height_ = 0;
}

bool VideoCapture::grab(VideoFrame& frame) {
    if (fd_ < 0) return false;
    ssize_t got;
    do got = ::read(fd_, buffer_.data(), buffer_.size());
    while (got < 0 && errno == EINTR);
    const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const size_t need = pixel_format_ == V4L2_PIX_FMT_YUYV ? pixels * 2 : pixels * 3;
    // A short read fails before frame is touched: 320 x 240 in YUYV needs 153600 bytes.
    if (got < 0 || static_cast<size_t>(got) < need) return false;
    frame.width = width_;
    frame.height = height_;
    frame.rgb.resize(pixels * 3);
    if (pixel_format_ == V4L2_PIX_FMT_RGB24) {
        std::copy_n(buffer_.begin(), pixels * 3, frame.rgb.begin());
        return true;
    }
    for (size_t i = 0; i < pixels; ++i) {
        // Two pixels share four bytes, Y U Y V: pixel 3 has pair 4, its Y at byte 6, U at 5 and V
        // at 7.
        const size_t pair = (i / 2) * 4;
        const int y = buffer_[pair + (i % 2) * 2] - 16, u = buffer_[pair + 1] - 128, v = buffer_[pair + 3] - 128;
        // Video-range YUV to RGB in 8-bit fixed point, 128 rounding: with neutral colour, Y 16
        // gives 0 and Y 235 gives 255. Y 255 would give 278, hence the clamp.
        frame.rgb[i * 3] = clamp8((298 * y + 409 * v + 128) >> 8);
        frame.rgb[i * 3 + 1] = clamp8((298 * y - 100 * u - 208 * v + 128) >> 8);
        frame.rgb[i * 3 + 2] = clamp8((298 * y + 516 * u + 128) >> 8);
    }
    return true;
}

}  // namespace vant
