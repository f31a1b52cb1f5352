/*
 * Checks joystick handling from the arithmetic up to a device. Tables first test the plain
 * functions for axis shaping, hat angles, axis numbering and force feedback units. The same
 * shaping is then read back through ScriptedInput, whose device is scripted step by step, and
 * through SdlInput with SDL's virtual joystick. Device and axis numbers count from 1, while the
 * arrays in JoystickState count from 0. In both inputs a lost device that returns costs one more
 * read answering Lost before reads succeed again.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/joystick_law.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input.h"

namespace vant {
namespace {

// Hand-worked from p = (raw - 5000) / 5000 with dead zone 0.10 and saturation 0.95:
// inside the band the output is 5000 + 5000 * sign(p) * (|p| - 0.10) / 0.85, rounded.
struct AxisCase { int32_t raw, lo, hi, dead, sat, want; };
// The raw value is first scaled from lo..hi to 0..10000; dead and sat are ten-thousandths of the
// half range. For raw 16384 in -32768..32767 that gives 7500, so p = 0.5 and 5000 + 5000 * 0.40 /
// 0.85 = 7353. Dead 0 with sat 10000 leaves the scaled value as it is.
constexpr AxisCase kAxes[] = {
    {5000, 0, 10000, 1000, 9500, 5000},   {5500, 0, 10000, 1000, 9500, 5000},   // edge of the dead zone
    {4500, 0, 10000, 1000, 9500, 5000},   {5600, 0, 10000, 1000, 9500, 5118},   // 0.02/0.85 = 0.0235
    {7500, 0, 10000, 1000, 9500, 7353},   {2500, 0, 10000, 1000, 9500, 2647},
    {9750, 0, 10000, 1000, 9500, 10000},  {9900, 0, 10000, 1000, 9500, 10000},  // saturated
    {250, 0, 10000, 1000, 9500, 0},       {0, 0, 10000, 1000, 9500, 0},
    {7500, 0, 10000, 0, 10000, 7500},     {1234, 0, 10000, 0, 10000, 1234},     // other axes: linear
    {-32768, -32768, 32767, 0, 10000, 0}, {32767, -32768, 32767, 0, 10000, 10000},
    {0, -32768, 32767, 1000, 9500, 5000}, {16384, -32768, 32767, 1000, 9500, 7353},
    {40000, -32768, 32767, 0, 10000, 10000},   // beyond the device's range
};

TEST(JoystickLaw, DeadZoneAndSaturation) {
    for (const AxisCase& c : kAxes)
        EXPECT_EQ(shape_axis(c.raw, c.lo, c.hi, c.dead, c.sat), c.want) << "raw " << c.raw << " dz " << c.dead;
}

// Hundredths of a degree clockwise from north, -1 centred.
TEST(JoystickLaw, HatDirections) {
    struct Case { bool u, r, d, l; int32_t want; };
    // Two neighbouring directions give the angle between them: right and down, 9000 and 18000,
    // make 13500. Up with left counts up as 36000, hence 31500. Opposite directions read as
    // centred.
    const Case cases[] = {{0, 0, 0, 0, -1},   {1, 0, 0, 0, 0},     {1, 1, 0, 0, 4500},  {0, 1, 0, 0, 9000},
                          {0, 1, 1, 0, 13500}, {0, 0, 1, 0, 18000}, {0, 0, 1, 1, 22500}, {0, 0, 0, 1, 27000},
                          {1, 0, 0, 1, 31500}, {1, 0, 1, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(pov_from_directions(c.u, c.r, c.d, c.l), c.want);
}

// Kernel codes from linux/input-event-codes.h: X 0, Y 1, Z 2, RX 3, RY 4, RZ 5, THROTTLE 6,
// RUDDER 7, WHEEL 8.
TEST(JoystickLaw, AxisNumbersFollowTheAxisKind) {
    // Both arrays are indexed by axis number, with entry 0 as filler; want holds the SDL axis, or
    // -1 for none. The two can differ: in the first case a single throttle marks both 7 and 8
    // present, but only 7 has an SDL axis behind it.
    struct Case { std::vector<int> codes; std::array<int, 9> want; std::array<bool, 9> present; };
    const Case cases[] = {
        // stick with X, Y, Rz and a throttle: SDL axes 0..3
        {{0, 1, 5, 6}, {-1, 0, 1, -1, -1, -1, 2, 3, -1}, {0, 1, 1, 0, 0, 0, 1, 1, 1}},
        // pedals alone: Rz only, stays axis 6 though SDL calls it axis 0
        {{5}, {-1, -1, -1, -1, -1, -1, 0, -1, -1}, {0, 0, 0, 0, 0, 0, 1, 0, 0}},
        // two sliders then a third that has no number left
        {{0, 1, 6, 7, 8}, {-1, 0, 1, -1, -1, -1, -1, 2, 3}, {0, 1, 1, 0, 0, 0, 0, 1, 1}},
        {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, {}},
    };
    for (const Case& c : cases) {
        const AxisMap m = map_axes_from_codes(c.codes);
        for (int a = 1; a <= 8; ++a) {
            EXPECT_EQ(m.sdl_axis[a], c.want[a]) << "axis " << a;
            EXPECT_EQ(m.present[a], c.present[a]) << "axis " << a;
        }
    }
    // Without codes the numbers go by position: axis 3 is SDL axis 2, and a three-axis device has
    // no axis 4.
    const AxisMap plain = map_axes_in_order(3);
    EXPECT_EQ(plain.sdl_axis[3], 2);
    EXPECT_FALSE(plain.present[4]);
}

// -10000..10000 times 32767/10000, rounded, clamped; microseconds to milliseconds rounded.
TEST(ForceFeedbackUnits, LevelsTimesAndDirections) {
    struct Level { int32_t in; int16_t want; };
    // 730 * 3.2767 = 2391.99 rounds to 2392. Input beyond 10000 either way is clamped, so the
    // lowest result is -32767, not -32768.
    const Level levels[] = {{10000, 32767}, {-10000, -32767}, {12000, 32767}, {-50000, -32767},
                            {3000, 9830},   {730, 2392},      {2000, 6553},   {0, 0}};
    for (const Level& c : levels) EXPECT_EQ(ff_level(c.in), c.want) << c.in;

    struct Period { int32_t us; uint16_t ms; };
    // A period never becomes 0: zero and negative input give 1 ms. At the top, 100000 ms is cut to
    // the 16-bit limit.
    const Period periods[] = {{353100, 353}, {53100, 53}, {253100, 253}, {63275, 63}, {1, 1}, {0, 1}, {-5, 1},
                              {100000000, 65535}};
    for (const Period& c : periods) EXPECT_EQ(ff_period_ms(c.us), c.ms) << c.us;

    EXPECT_EQ(ff_length_ms(190000), 190u);
    EXPECT_EQ(ff_length_ms(250000), 250u);
    // The infinite duration must pass through as a marker; divided by 1000 it would turn into a
    // finite length.
    EXPECT_EQ(ff_length_ms(kInfiniteDuration), UINT32_MAX);

    struct Dir { int32_t in; uint16_t want; };
    // Angles wrap into 0..35999: -9000 + 36000 = 27000, and 72100 - 2 * 36000 = 100.
    const Dir dirs[] = {{0, 0}, {9000, 9000}, {27000, 27000}, {36000, 0}, {-9000, 27000}, {72100, 100}};
    for (const Dir& c : dirs) EXPECT_EQ(ff_direction(c.in), c.want) << c.in;
    EXPECT_EQ(ff_gain_percent(10000), 100);
    EXPECT_EQ(ff_gain_percent(-1), 0);
}

// Axes 3, 4 and 5 stay absent, which the Z check below relies on. Five axes are marked for an
// axis_count of 4, since 7 and 8 are both present as in the single-throttle case above.
JoystickInfo stick(bool ff) {
    JoystickInfo info;
    info.name = "Test stick";
    info.axis_count = 4;
    info.button_count = 12;
    info.pov_count = 1;
    info.force_feedback = ff;
    for (int a : {1, 2, 6, 7, 8}) info.axis_present[a] = true;
    return info;
}

TEST(ScriptedJoystick, ShapedReadsLostDeviceAndReturn) {
    ScriptedInput input;
    const int j = input.add_joystick(stick(false));
    ASSERT_EQ(input.list_joysticks(false).size(), 1u);
    ASSERT_TRUE(input.open_joystick(j));
    input.set_axis_shaping(j, 1, 1000, 9500);
    JoystickState raw;
    raw.axes[0] = 7500;
    raw.axes[1] = 7500;
    raw.axes[2] = 7500;   // Z: the device has none
    raw.pov[0] = 9000;
    raw.buttons[11] = 0x80;
    raw.buttons[12] = 0x80;   // beyond its 12 buttons
    // Step n takes effect at pump n, counted from 0, so the stick is read after the first pump,
    // gone after the second and back after the third.
    input.step(0).joysticks[j] = raw;
    input.step(1).attached[j] = false;
    input.step(2).attached[j] = true;

    input.pump();
    JoystickState s;
    ASSERT_EQ(input.read_joystick(j, s), JoystickRead::Ok);
    EXPECT_EQ(s.axes[0], 7353) << "X shaped";
    EXPECT_EQ(s.axes[1], 7500) << "Y left linear";
    EXPECT_EQ(s.axes[2], 0) << "absent axis";
    EXPECT_EQ(s.pov[0], 9000);
    EXPECT_EQ(s.pov[1], -1);
    EXPECT_EQ(s.buttons[11], 0x80);
    EXPECT_EQ(s.buttons[12], 0);

    input.pump();   // unplugged
    EXPECT_EQ(input.read_joystick(j, s), JoystickRead::Lost);
    EXPECT_EQ(input.read_joystick(j, s), JoystickRead::Lost);
    input.pump();   // back
    EXPECT_EQ(input.read_joystick(j, s), JoystickRead::Lost) << "the pass that re-acquires reads nothing";
    EXPECT_EQ(input.read_joystick(j, s), JoystickRead::Ok);
    EXPECT_EQ(input.read_joystick(9, s), JoystickRead::Lost);
}

TEST(ScriptedJoystick, ForceFeedbackOnlyWhereTheDeviceHasIt) {
    ScriptedInput input;
    const int plain = input.add_joystick(stick(false));
    const int ff = input.add_joystick(stick(true));
    input.offered_effects[ff] = {EffectKind::ConstantForce, EffectKind::Square, EffectKind::SawtoothUp};
    EXPECT_FALSE(input.set_autocenter(plain, false));
    EXPECT_TRUE(input.effect_kinds(plain).empty());
    EXPECT_EQ(input.create_effect(plain, EffectKind::Square, {}), -1);
    EXPECT_FALSE(input.start_effect(-1, 1));

    EXPECT_EQ(input.effect_kinds(ff).size(), 3u);
    const int saw = input.create_effect(ff, EffectKind::SawtoothUp, {});
    ASSERT_GE(saw, 0);
    EffectParameters p;
    p.magnitude = 0;
    p.sample_period_us = 50000;
    EXPECT_TRUE(input.set_effect(saw, p, effect_fields::SamplePeriod | effect_fields::TypeSpecific));
    EXPECT_TRUE(input.start_effect(saw, 1));
    // The entries are the create, set and start on ff; the refused calls on the plain stick leave
    // none. The field mask is recorded as passed, both flags together making 0x102.
    ASSERT_EQ(input.effect_calls.size(), 3u);
    EXPECT_EQ(input.effect_calls[1].what, ScriptedInput::EffectCall::Set);
    EXPECT_EQ(input.effect_calls[1].fields, 0x102u);
}

TEST(SdlJoystick, DeviceNumbersWithoutADeviceReadNothingAndFeelNothing) {
    SdlInput input;
    JoystickState s;
    EXPECT_EQ(input.read_joystick(1, s), JoystickRead::Lost);
    EXPECT_FALSE(input.open_joystick(1));
    EXPECT_FALSE(input.set_autocenter(1, false));
    EXPECT_TRUE(input.effect_kinds(1).empty());
    EXPECT_EQ(input.create_effect(1, EffectKind::Square, {}), -1);
    EXPECT_FALSE(input.start_effect(0, 1));
    EXPECT_FALSE(input.set_effect(0, {}, effect_fields::Direction));
    EXPECT_FALSE(input.unload_effect(0));
}

// The SDL path, on SDL's virtual joystick: the only device this machine has.
TEST(SdlJoystick, VirtualStickReadsShapedAxesHatAndButtons) {
    SdlInput input;
    // SdlInput has to bring up the joystick subsystem itself, and it must be running before a
    // virtual device can be attached.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), static_cast<Uint32>(SDL_INIT_JOYSTICK));
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 4, 12, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* handle = SDL_JoystickOpen(index);   // the test's own handle to move the stick
    ASSERT_NE(handle, nullptr);

    const std::vector<JoystickInfo> list = input.list_joysticks(false);
    int j = 0;
    // Finds the stick by its counts, because its place in the list is not known beforehand. The
    // device number is the index plus 1, so j still at 0 means it was not found.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].button_count == 12 && list[i].axis_count == 4) j = static_cast<int>(i) + 1;
    ASSERT_GT(j, 0);
    EXPECT_EQ(list[j - 1].device_type, 0x17);
    EXPECT_EQ(list[j - 1].pov_count, 1);
    EXPECT_FALSE(list[j - 1].force_feedback);
    EXPECT_TRUE(list[j - 1].axis_present[4]);
    EXPECT_FALSE(list[j - 1].axis_present[5]);
    ASSERT_TRUE(input.open_joystick(j));
    input.set_axis_shaping(j, 1, 1000, 9500);

    SDL_JoystickSetVirtualAxis(handle, 0, 16384);
    SDL_JoystickSetVirtualAxis(handle, 1, 16384);
    SDL_JoystickSetVirtualAxis(handle, 3, -32768);
    SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_LEFTDOWN);
    SDL_JoystickSetVirtualButton(handle, 2, SDL_PRESSED);
    JoystickState s;
    // The test never updates SDL itself, so this read has to bring in the values set above.
    ASSERT_EQ(input.read_joystick(j, s), JoystickRead::Ok);
    EXPECT_EQ(s.axes[0], 7353);
    EXPECT_EQ(s.axes[1], 7500);
    EXPECT_EQ(s.axes[3], 0);
    EXPECT_EQ(s.axes[4], 0) << "no Ry on this stick";
    EXPECT_EQ(s.pov[0], 22500);
    EXPECT_EQ(s.buttons[2], 0x80);
    EXPECT_EQ(s.buttons[3], 0);
    EXPECT_TRUE(input.effect_kinds(j).empty());
    EXPECT_EQ(input.create_effect(j, EffectKind::ConstantForce, {}), -1);

    SDL_JoystickClose(handle);
    SDL_JoystickDetachVirtual(index);
    EXPECT_EQ(input.read_joystick(j, s), JoystickRead::Lost) << "unplugged";
    const int again = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 4, 12, 1);
    ASSERT_GE(again, 0);
    // No second open_joystick call is made: the read takes the device back under the old number j,
    // although SDL sees a new attachment. Only the read after it returns data.
    EXPECT_EQ(input.read_joystick(j, s), JoystickRead::Lost) << "taken back on this pass";
    EXPECT_EQ(input.read_joystick(j, s), JoystickRead::Ok);
    // Releases the input's hold on the stick before the device is detached.
    input.close_joysticks();
    SDL_JoystickDetachVirtual(again);
}

}  // namespace
}  // namespace vant
