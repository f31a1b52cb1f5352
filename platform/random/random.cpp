#include "platform/random/random.h"

#include <cassert>

namespace vant {

RandomSource* random_source = nullptr;

float SeededRandom::next() {
    // The state is 24 bits, so arithmetic modulo 2^32 followed by the mask gives the same
    // sequence as modulo 2^24.
    state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFFu;
    return static_cast<float>(state_) / 16777216.0f;
}

ScriptedRandom::ScriptedRandom(std::initializer_list<float> values) {
    assert(values.size() <= 64 && "a scripted random source holds at most 64 values");
    for (float v : values) {
        if (count_ == 64) break;
        values_[count_++] = v;
    }
}

// Plays the values in turn and starts again after the last, so a test that draws more than it
// scripted still gets a known sequence.
float ScriptedRandom::next() {
    if (count_ == 0) return 0;
    float v = values_[next_];
    next_ = (next_ + 1) % count_;
    return v;
}

namespace {

// Kept between calls: the picture's stream goes on from frame to frame.
SeededRandom picture_stream;
RandomSource* picture_source = &picture_stream;

}  // namespace

float picture_random() { return picture_source->next(); }

void install_picture_random(RandomSource* source) { picture_source = source; }

void reset_picture_random() {
    picture_stream = SeededRandom();
    picture_source = &picture_stream;
}

float Rnd() {
    assert(random_source && "Rnd called before main or the test fixture installed a random source");
    return random_source ? random_source->next() : 0.0f;
}

}  // namespace vant
