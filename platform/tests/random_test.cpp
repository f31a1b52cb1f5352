#include <gtest/gtest.h>

#include "platform/random/random.h"

namespace vant {
namespace {

// The first draws of the old runtime's Rnd with its start seed, as published for it.
TEST(Random, SeededSourceRepeatsTheOldRuntimeSequence) {
    SeededRandom r;
    const float want[] = {0.7055475f, 0.5334240f, 0.5795186f, 0.2895625f, 0.3019480f};
    for (float w : want) EXPECT_NEAR(r.next(), w, 1e-7);

    SeededRandom a(12345), b(12345);
    for (int i = 0; i < 1000; ++i) {
        float v = a.next();
        EXPECT_EQ(v, b.next());
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
        EXPECT_EQ(v * 16777216.0f, static_cast<float>(static_cast<int>(v * 16777216.0f)));   // 24-bit steps
    }
}

TEST(Random, ScriptedSourceAndRndPlayValuesInTurn) {
    ScriptedRandom scripted{0.25f, 0.5f, 0.99f};
    random_source = &scripted;
    EXPECT_EQ(Rnd(), 0.25f);
    EXPECT_EQ(Rnd(), 0.5f);
    EXPECT_EQ(Rnd(), 0.99f);
    EXPECT_EQ(Rnd(), 0.25f);   // starts again
    random_source = nullptr;
    ScriptedRandom none{};
    EXPECT_EQ(none.next(), 0.0f);
}

}  // namespace
}  // namespace vant
