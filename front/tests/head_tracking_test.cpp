// Head tracking on synthetic frames: a bright stripe moved across a dark picture.
#include <unistd.h>

#include "front/tests/menu_window_fixture.h"

namespace vant::test {

namespace {

VideoFrame frame_with_stripe(int width, int height, int column) {
    VideoFrame f;
    f.width = width;
    f.height = height;
    f.rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    if (column >= 0)
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < 3; ++c) f.rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + column) * 3 + c] = 200;
    return f;
}

}  // namespace

class HeadTracking : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        ASSERT_TRUE(MemoriaCompartida.create(shared_block_name));
    }
    // The offsets written to the block as the stripe walks through columns (-1: a dark frame).
    std::vector<float> track(int width, int height, std::initializer_list<int> columns) {
        AnchoVideo = static_cast<float>(width);
        AltoVideo = static_cast<float>(height);
        CentroReferencia = 0;
        std::vector<float> written;
        for (int column : columns) {
            follow_head(frame_with_stripe(width, height, column));
            written.push_back(MemoriaCompartida.read_single(0));
        }
        return written;
    }
};

// Worked by hand: reference 160, stripe at 150 in a 320-pixel picture: raw (160 - 150) x 4 = 40,
// halved towards at each frame from 0.
TEST_F(HeadTracking, TheOffsetHalvesItsWayToTheShiftSinceTheFirstLitFrame) {
    EXPECT_EQ(track(320, 240, {160, 150, 150, 150, 150}), (std::vector<float>{0, 20, 30, 35, 37.5f}));
    EXPECT_EQ(CentroReferencia, 160);
    // Twice the resolution, the same physical shift (20 pixels): the same raw value.
    EXPECT_EQ(track(640, 480, {320, 300, 300}), (std::vector<float>{0, 20, 30}));
    // A dark frame changes nothing and writes the last value again; a move back the other way
    // gives a negative shift.
    EXPECT_EQ(track(320, 240, {160, -1, 170}), (std::vector<float>{0, 0, -20}));
}

TEST_F(HeadTracking, OnlyTheGridColumnsAreSampledWithBothEdgesIncluded) {
    float column = 0;
    // 320 pixels in 32 steps: columns 0, 10, .., 320; a stripe between two is not seen.
    EXPECT_FALSE(brightness_centroid(frame_with_stripe(320, 240, 155), column));
    ASSERT_TRUE(brightness_centroid(frame_with_stripe(320, 240, 0), column));
    EXPECT_EQ(column, 0);
    ASSERT_TRUE(brightness_centroid(frame_with_stripe(320, 240, 310), column));
    EXPECT_EQ(column, 310);
    // Two stripes of equal light: their middle.
    VideoFrame two = frame_with_stripe(320, 240, 100);
    const VideoFrame other = frame_with_stripe(320, 240, 200);
    for (size_t i = 0; i < two.rgb.size(); ++i) two.rgb[i] = std::max(two.rgb[i], other.rgb[i]);
    ASSERT_TRUE(brightness_centroid(two, column));
    EXPECT_EQ(column, 150);
    // A frame shorter than its stated size is refused, not read past its end.
    VideoFrame short_frame = frame_with_stripe(320, 240, 160);
    short_frame.rgb.resize(100);
    EXPECT_FALSE(brightness_centroid(short_frame, column));
}

TEST_F(HeadTracking, TheTickGrabsOnlyOnRequestAndStopsWhenTheFlightIsOver) {
    ASSERT_TRUE(Inicia_Menu());
    FVantMenu& menu = *vant_menu;
    SimEnMarcha = true;
    AnchoVideo = 320;
    MemoriaCompartida.write_single(0, 7.5f);
    MemoriaCompartida.write_byte(8, 2);
    menu.Timer3->start();
    menu.Timer3_Timer();
    EXPECT_EQ(PeticionCaptura, 2);
    EXPECT_EQ(MemoriaCompartida.read_single(0), 7.5f) << "nothing written without the request";
    EXPECT_TRUE(menu.Timer3->isActive());
    SimEnMarcha = false;
    menu.Timer3_Timer();
    EXPECT_FALSE(menu.Timer3->isActive());
    EXPECT_EQ(AnchoVideo, 0);
}

}  // namespace vant::test
