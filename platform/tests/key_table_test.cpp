#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input.h"

namespace vant {
namespace {

SDL_Event key_event(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Virtual-key codes from the key list of the simulator's key handler and the Windows key code
// table; SDL scancodes named by the key they sit on.
struct KeyCase { SDL_Scancode sc; int vk; };
constexpr KeyCase kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_K, 0x4B}, {SDL_SCANCODE_P, 0x50}, {SDL_SCANCODE_4, 0x34},
    {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_KP_MINUS, 0x6D}, {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_END, 0x23}, {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_INSERT, 0x2D}, {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_PAGEUP, 0x21}, {SDL_SCANCODE_PAGEDOWN, 0x22}, {SDL_SCANCODE_RETURN, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D}, {SDL_SCANCODE_F1, 0x70}, {SDL_SCANCODE_F8, 0x77}, {SDL_SCANCODE_F11, 0x7A},
    {SDL_SCANCODE_F12, 0x7B}, {SDL_SCANCODE_KP_8, 0x68}, {SDL_SCANCODE_KP_5, 0x65}, {SDL_SCANCODE_KP_4, 0x64},
    {SDL_SCANCODE_KP_6, 0x66}, {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_Z, 0x5A}, {SDL_SCANCODE_A, 0x41},
    {SDL_SCANCODE_1, 0x31}, {SDL_SCANCODE_2, 0x32}, {SDL_SCANCODE_0, 0x30}, {SDL_SCANCODE_9, 0x39},
    {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_DOWN, 0x28}, {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_SPACE, 0x20}, {SDL_SCANCODE_LSHIFT, 0x10}, {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11}, {SDL_SCANCODE_RCTRL, 0x11}, {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_APPLICATION, 0},
};

TEST(KeyTranslation, ScancodesGiveTheVirtualKeysTheHandlersPoll) {
    for (const KeyCase& c : kKeys) EXPECT_EQ(virtual_key_from_scancode(c.sc), c.vk) << SDL_GetScancodeName(c.sc);
}

// One row: the events and reads of one or more passes, then what key_down answers for the key.
struct TableCase {
    const char* what;
    std::vector<std::pair<char, int>> steps;   // 'd' key-down event, 'r' repeat, 'u' key-up event,
                                               // 's' synthetic release, 'i' injected key-down,
                                               // 'k' the key handler reads the key, 'p' next pass,
                                               // 't' the keys so far were typed as text
    bool down_after;
};

TEST(KeyTable, PressRepeatReleaseInjectionAndTaps) {
    const TableCase cases[] = {
        {"press", {{'d', 0x45}}, true},
        {"press then release in a later pass", {{'d', 0x45}, {'k', 0x45}, {'p', 0}, {'u', 0x45}}, false},
        {"held key released by its handler reads up", {{'d', 0x45}, {'s', 0x45}}, false},
        {"auto-repeat brings it back", {{'d', 0x45}, {'s', 0x45}, {'r', 0x45}}, true},
        {"a synthetic release of an idle key stays up", {{'s', 0x45}}, false},
        {"joystick button injects a key-down", {{'i', 0x78}}, true},
        {"the handler's release ends the injected press", {{'i', 0x78}, {'s', 0x78}}, false},
        {"injected again on the next pass", {{'i', 0x78}, {'s', 0x78}, {'i', 0x78}}, true},
        // A tap: press and release between two passes.
        {"a tap reads down in the pass after it", {{'d', 0x45}, {'u', 0x45}, {'p', 0}}, true},
        {"a tap reads down for the whole pass that reads it",
         {{'d', 0x45}, {'u', 0x45}, {'p', 0}, {'k', 0x45}, {'k', 0x45}}, true},
        {"a tap acts once: up in the pass after the one that read it",
         {{'d', 0x45}, {'u', 0x45}, {'p', 0}, {'k', 0x45}, {'p', 0}}, false},
        {"a tap nobody read waits for a pass that reads it",
         {{'d', 0x45}, {'u', 0x45}, {'p', 0}, {'p', 0}, {'p', 0}}, true},
        {"the handler's release ends a tap", {{'d', 0x45}, {'u', 0x45}, {'s', 0x45}}, false},
        {"a repeat then the release does not act again",
         {{'d', 0x45}, {'k', 0x45}, {'p', 0}, {'r', 0x45}, {'u', 0x45}}, false},
        {"a held key stays down across passes", {{'d', 0x45}, {'k', 0x45}, {'p', 0}, {'k', 0x45}, {'p', 0}}, true},
        // Keys typed into a chat line.
        {"a typed tap is never read", {{'d', 0x45}, {'u', 0x45}, {'t', 0}, {'p', 0}}, false},
        {"a typed key still held reads up", {{'d', 0x45}, {'t', 0}, {'p', 0}}, false},
        {"its auto-repeat reads up too", {{'d', 0x45}, {'t', 0}, {'r', 0x45}}, false},
        {"let go and pressed again it acts", {{'d', 0x45}, {'t', 0}, {'u', 0x45}, {'d', 0x45}}, true},
        {"a key pressed after the text acts", {{'t', 0}, {'d', 0x45}}, true},
        {"an injected key is no typed key", {{'i', 0x78}, {'t', 0}}, true},
    };
    for (const TableCase& c : cases) {
        SdlInput input;
        int key = 0;
        for (const auto& [kind, k] : c.steps) {
            if (k != 0) key = k;
            const SDL_Scancode sc = key == 0x45 ? SDL_SCANCODE_E : SDL_SCANCODE_F9;
            switch (kind) {
            case 'd': input.handle_event(key_event(SDL_KEYDOWN, sc)); break;
            case 'r': input.handle_event(key_event(SDL_KEYDOWN, sc, true)); break;
            case 'u': input.handle_event(key_event(SDL_KEYUP, sc)); break;
            case 's': input.send_key(key, true); break;
            case 'i': input.send_key(key, false); break;
            case 'k': (void)input.key_down(key); break;
            case 'p': input.next_pass(); break;
            case 't': input.ignore_keys_until_released(); break;
            }
        }
        EXPECT_EQ(input.key_down(key), c.down_after) << c.what;
        // An arrow reads held as well as down: a typed one must read neither.
        const bool typed = std::any_of(c.steps.begin(), c.steps.end(), [](const auto& s) { return s.first == 't'; });
        if (typed && !c.down_after) {
            EXPECT_FALSE(input.key_held(key)) << c.what;
        }
    }
}

// A key held on the keyboard stays held through its handler's releases and the gaps of the
// auto-repeat, until its real release; an injected press is never held.
TEST(KeyTable, AKeyIsHeldFromItsPressOnTheKeyboardToItsRelease) {
    const struct {
        const char* what;
        std::vector<char> steps;   // as above, for the E key
        bool held_after;
    } cases[] = {
        {"pressed", {'d'}, true},
        {"released by its handler, before the keyboard repeats it", {'d', 'k', 's', 'p', 'p'}, true},
        {"repeated", {'d', 's', 'r', 's'}, true},
        {"let go", {'d', 's', 'r', 'u'}, false},
        {"a tap still waiting to be read", {'d', 'u'}, false},
        {"injected", {'i'}, false},
    };
    for (const auto& c : cases) {
        SdlInput input;
        for (const char kind : c.steps) {
            switch (kind) {
            case 'd': input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_E)); break;
            case 'r': input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_E, true)); break;
            case 'u': input.handle_event(key_event(SDL_KEYUP, SDL_SCANCODE_E)); break;
            case 's': input.send_key(0x45, true); break;
            case 'i': input.send_key(0x45, false); break;
            case 'k': (void)input.key_down(0x45); break;
            case 'p': input.next_pass(); break;
            }
        }
        EXPECT_EQ(input.key_held(0x45), c.held_after) << c.what;
    }
}

TEST(KeyTable, ShiftAndCtrlReadAsOneKeyEach) {
    SdlInput input;
    input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
    input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT));
    input.handle_event(key_event(SDL_KEYUP, SDL_SCANCODE_LSHIFT));
    EXPECT_TRUE(input.key_down(vk::Shift)) << "right shift still held";
    input.handle_event(key_event(SDL_KEYUP, SDL_SCANCODE_RSHIFT));
    input.next_pass();   // the press was read above: its latch goes with the pass
    EXPECT_FALSE(input.key_down(vk::Shift));

    input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_RCTRL));
    EXPECT_TRUE(input.key_down(vk::Control));
    EXPECT_FALSE(input.key_down(0xA3)) << "no left/right codes are kept";
    input.send_key(vk::Control, true);
    EXPECT_FALSE(input.key_down(vk::Control));
}

TEST(KeyTable, OutOfRangeCodesReadUp) {
    SdlInput input;
    input.send_key(-1, false);
    input.send_key(256, false);
    EXPECT_FALSE(input.key_down(-1));
    EXPECT_FALSE(input.key_down(256));
}

TEST(KeyPress, CharactersReachTheHandlerAsWindows1252) {
    SdlInput input;
    std::string got;
    input.set_key_press_handler([&got](uint8_t ch) { got += static_cast<char>(ch); });
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD");   // a, e acute, euro, a CJK sign
    input.handle_event(text);
    input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
    input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_TAB));
    input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    input.handle_event(key_event(SDL_KEYDOWN, SDL_SCANCODE_F1));   // not a character
    // Expected bytes from the Windows-1252 code chart: e acute 0xE9, euro 0x80.
    EXPECT_EQ(got, std::string("a\xE9\x80?\x08\x09\x0D\x1B"));
}

TEST(Mouse, RelativeMotionWheelAndButtonsSinceTheLastRead) {
    SdlInput input;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 7;
    e.motion.yrel = -3;
    input.handle_event(e);
    input.handle_event(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    input.handle_event(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    input.handle_event(e);

    MouseState m = input.read_mouse();
    EXPECT_EQ(m.x, 14);
    EXPECT_EQ(m.y, -6);
    EXPECT_EQ(m.z, -240) << "120 per notch";
    EXPECT_EQ(m.buttons[0], 0);
    EXPECT_NE(m.buttons[1], 0);
    m = input.read_mouse();
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.z, 0);
    EXPECT_NE(m.buttons[1], 0) << "a held button stays pressed";
}

// A scripted key is the keyboard's: pressed and released at two yields that no pass came between,
// it is still read once, by the pass after them, and not again.
TEST(ScriptedInput, ATapBetweenTwoPassesIsReadOnce) {
    ScriptedInput input;
    input.step(0).keys = {{vk::Escape, false}};
    input.step(1).keys = {{vk::Escape, true}};
    input.pump();
    input.pump();
    EXPECT_TRUE(input.key_down(vk::Escape));
    EXPECT_FALSE(input.key_held(vk::Escape));
    input.pump();
    EXPECT_FALSE(input.key_down(vk::Escape));
}

// A scripted key held over several yields is the keyboard's held key: pressed once and repeated,
// so a repeat that no pass read is not seen after the release, as a second press would be.
TEST(ScriptedInput, AHeldKeysRepeatsAreNotReadAfterItsRelease) {
    ScriptedInput input;
    input.step(0).keys = {{vk::Left, false}};
    input.step(1).repeats = {vk::Left};
    input.step(2).keys = {{vk::Left, true}};
    input.pump();
    EXPECT_TRUE(input.key_down(vk::Left));
    input.pump();
    EXPECT_TRUE(input.key_held(vk::Left));
    input.pump();
    EXPECT_FALSE(input.key_held(vk::Left));
    EXPECT_FALSE(input.key_down(vk::Left)) << "the repeat outlasted the key";
}

TEST(ScriptedInput, EventsArriveOnlyAtTheirYieldPoint) {
    ScriptedInput input;
    std::string typed;
    input.set_key_press_handler([&typed](uint8_t ch) { typed += static_cast<char>(ch); });
    input.step(0).keys = {{vk::Escape, false}};
    input.step(1).keys = {{vk::Escape, true}};
    input.step(1).chars = "hi\r";
    input.step(1).mouse_dx = 30;
    input.step(1).wheel_notches = 1;

    EXPECT_FALSE(input.key_down(vk::Escape));
    input.pump();
    EXPECT_TRUE(input.key_down(vk::Escape));
    EXPECT_EQ(typed, "");
    input.pump();
    EXPECT_FALSE(input.key_down(vk::Escape));
    EXPECT_EQ(typed, "hi\r");
    const MouseState m = input.read_mouse();
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.z, 120);
    input.pump();   // nothing scripted: nothing changes
    EXPECT_EQ(input.pumps(), 3u);
}

}  // namespace
}  // namespace vant
