#include <gtest/gtest.h>

#include "menu/menu.h"

namespace vant::test {

// The index starts at 0 and is advanced before use; Blanik.jpg and results sheets are no slides.
TEST(SlideShow, SkipsExcludedNamesAndWraps) {
    const std::vector<std::string> files{"Alpha.jpg", "Blanik.jpg", "Gamma.jpg", "TeamResults.jpg"};
    int index = 0;
    std::vector<std::string> shown;
    for (int tick = 0; tick < 4; ++tick) {
        index = next_slide(files, index);
        ASSERT_GE(index, 0);
        shown.push_back(files[index]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Gamma.jpg", "Alpha.jpg", "Gamma.jpg", "Alpha.jpg"}));
}

TEST(SlideShow, EndsAfterOneCycleWhenNothingMayBeShown) {
    EXPECT_EQ(next_slide({"Blanik.jpg", "club RESULTS.JPG", "Vantoria.bmp"}, 0), -1);
    EXPECT_EQ(next_slide({}, 0), -1);
}

}  // namespace vant::test
