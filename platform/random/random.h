#pragma once
// The random source behind Rnd. Seeded sources repeat, so tests and replays can fix every draw.
#include <cstdint>
#include <initializer_list>

namespace vant {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;   // uniform in [0, 1)
};

extern RandomSource* random_source;   // installed by main or a test fixture

// The 24-bit linear congruential generator of the original runtime's Rnd, so that sequences
// keep its distribution and resolution (multiples of 1/2^24).
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed = 0x50000) : state_(seed & 0xFFFFFF) {}
    float next() override;

private:
    uint32_t state_;
};

// A source that plays back fixed values in turn, for tests that need exact draws.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::initializer_list<float> values);
    float next() override;

private:
    float values_[64] = {};
    int count_ = 0, next_ = 0;
};

float Rnd();   // random_source->next()

// Draws for what is only seen or heard (a contrail's new place, a string's flutter, which
// shadows to redraw, an explosion's sparks). They come from a stream of their own, seeded
// fixed, so that how often a frame is drawn never moves the draws of the flight.
float picture_random();
// A test's source in place of that stream until reset_picture_random, which starts the stream
// afresh.
void install_picture_random(RandomSource* source);
void reset_picture_random();

}  // namespace vant
