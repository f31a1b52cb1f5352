#pragma once
// Keyboard, mouse, joysticks and force feedback in the programs' own terms: Windows virtual-key
// codes, relative mouse counts with the wheel at 120 a notch, joystick axes 0..10000 and hats
// in hundredths of a degree, force-feedback values in the -10000..10000 scale. main installs
// SdlInput; tests install ScriptedInput. No SDL type appears here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vant {

// The virtual-key codes the key handlers, the joystick key map and the chat line use.
namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
              Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
              End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
              Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Digit0 = 0x30, LetterA = 0x41,
              Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E,
              Divide = 0x6F, F1 = 0x70, F12 = 0x7B, NumLock = 0x90, Scroll = 0x91;
}

// The asynchronous key state: one entry per virtual key. A key-down event (a real press, an
// auto-repeat of a held key, or an injected one) sets the entry; a key-up event (a real release
// or a synthetic one) clears it. So a key that a handler released reads up until the keyboard
// repeats it, which gives held keys the rhythm of the keyboard's auto-repeat.
//
// The key handler reads the table once a pass, so a quick tap whose press and release both fall
// between two passes would never be seen: a press from the keyboard is latched, and the key
// reads down until a pass has read it, even when the key is up again by then. next_pass() drops
// the latches that were read; a synthetic release drops the latch at once.
//
// Apart from that, a key pressed on the keyboard is held until its real release, whatever a
// handler released meanwhile: what a control held down for seconds asks, not the auto-repeat's
// rhythm.
//
// Keys typed as text (a chat line) are no commands: ignore_until_released() drops every latch and
// makes every key still held on the keyboard read up until its real release, auto-repeats
// included. A key only injected (a joystick button) is no typed key and stays as it is.
class KeyTable {
public:
    bool is_down(int vk) const {
        if (vk < 0 || vk >= 256 || ignored_[vk]) return false;
        if (latched_[vk]) read_[vk] = true;
        return down_[vk] || latched_[vk];
    }
    bool is_held(int vk) const { return vk >= 0 && vk < 256 && held_[vk] && !ignored_[vk]; }
    void press(int vk) { if (vk >= 0 && vk < 256) down_[vk] = true; }
    void release(int vk) {
        if (vk >= 0 && vk < 256) down_[vk] = latched_[vk] = false;
    }
    // A first press from the keyboard (not an auto-repeat) and its real release.
    void press_from_keyboard(int vk) {
        if (vk < 0 || vk >= 256) return;
        down_[vk] = latched_[vk] = held_[vk] = true;
        read_[vk] = ignored_[vk] = false;
    }
    void release_from_keyboard(int vk) {
        if (vk >= 0 && vk < 256) down_[vk] = held_[vk] = ignored_[vk] = false;
    }
    void ignore_until_released() {
        for (size_t i = 0; i < ignored_.size(); ++i) {
            if (held_[i]) ignored_[i] = true;
            latched_[i] = read_[i] = false;
        }
    }
    void next_pass() {
        for (size_t i = 0; i < latched_.size(); ++i)
            if (read_[i]) latched_[i] = read_[i] = false;
    }
    void clear() {
        down_.fill(false);
        latched_.fill(false);
        held_.fill(false);
        read_.fill(false);
        ignored_.fill(false);
    }

private:
    std::array<bool, 256> down_{}, latched_{}, held_{}, ignored_{};
    mutable std::array<bool, 256> read_{};
};

// Mouse movement since the previous read. Wheel in 120 per notch, positive away from the user;
// button bytes 0 left, 1 right, non-zero while pressed.
struct MouseState {
    int32_t x = 0, y = 0, z = 0;
    uint8_t buttons[2] = {0, 0};
};

// Axis numbers as the settings store them: 1 X, 2 Y, 3 Z, 4 Rx, 5 Ry, 6 Rz, 7 slider 0, 8 slider 1.
constexpr int kAxisNumbers = 8;

// One read of a joystick: axes 0..10000 (index = axis number - 1; an axis the device lacks reads
// 0), hats in hundredths of a degree clockwise from north (-1 centred), 32 button bytes.
struct JoystickState {
    int32_t axes[kAxisNumbers] = {};
    int32_t pov[4] = {-1, -1, -1, -1};
    uint8_t buttons[32] = {};
};

struct JoystickInfo {
    std::string name;                 // shown in the device lists
    int32_t device_type = 0x14;       // 0x14 joystick, 0x15 gamepad, 0x16 driving, 0x17 flight
    int axis_count = 0, button_count = 0, pov_count = 0;
    bool force_feedback = false;
    std::array<bool, kAxisNumbers + 1> axis_present{};   // by axis number; [0] unused
};

enum class JoystickRead { Ok, Lost };   // Lost: unplugged or not open; re-acquired for the next pass

// Force-feedback effect kinds, listed in the order a device offers them.
enum class EffectKind { ConstantForce, RampForce, Square, Sine, Triangle, SawtoothUp, SawtoothDown,
                        Spring, Damper, Inertia, Friction, CustomForce };

constexpr int32_t kInfiniteDuration = -1;

// An effect's parameters: times in microseconds, direction in hundredths of a degree (polar,
// clockwise from north), gain 0..10000, magnitudes and offset -10000..10000. Out-of-range
// values are clamped by the layer.
struct EffectParameters {
    int32_t duration_us = kInfiniteDuration;
    int32_t sample_period_us = 0;
    int32_t gain = 10000;
    int32_t direction = 0;
    int32_t magnitude = 10000;   // periodic magnitude, or the constant force's level
    int32_t offset = 0;
    int32_t phase = 0;
    int32_t period_us = 1;
};

// Which fields of EffectParameters a set_effect call sends.
namespace effect_fields {
constexpr uint32_t Duration = 0x01, SamplePeriod = 0x02, Gain = 0x04, Direction = 0x40,
                   TypeSpecific = 0x100;
}

class Input {
public:
    virtual ~Input() = default;

    // Keyboard. key_down is the state bit 0x8000 of the asynchronous key state; send_key changes
    // the table at once, inside the program only (nothing reaches the desktop).
    bool key_down(int vk) const { return keys_.is_down(vk); }
    // Down on the keyboard since its press, whatever a handler released since.
    bool key_held(int vk) const { return keys_.is_held(vk); }
    void send_key(int vk, bool up) { up ? keys_.release(vk) : keys_.press(vk); }
    // Every key now down or waiting to be read reads up until the keyboard lets it go.
    void ignore_keys_until_released() { keys_.ignore_until_released(); }
    // Typed characters (Windows-1252; 8 Backspace, 9 Tab, 13 Enter, 27 Esc) go to this handler
    // at the yield points, like the window's key-press event.
    void set_key_press_handler(std::function<void(uint8_t ch)> handler) { on_char_ = std::move(handler); }

    virtual MouseState read_mouse() = 0;

    // Lists the attached devices in a stable order that both programs share; device number j
    // in the settings is element j - 1. all_devices widens the list where the system can.
    virtual std::vector<JoystickInfo> list_joysticks(bool all_devices) = 0;
    // Opens device j of the last list (1-based); false when it cannot be opened.
    virtual bool open_joystick(int j) = 0;
    // Dead zone and saturation in 0..10000 of the half range, for one axis number.
    virtual void set_axis_shaping(int j, int axis, int32_t dead_zone, int32_t saturation) = 0;
    // Polls and reads device j. Lost when it is unplugged or was never opened; the layer tries
    // to take it back, so a later pass may read again.
    virtual JoystickRead read_joystick(int j, JoystickState& state) = 0;
    virtual void close_joysticks() = 0;

    // Force feedback on device j; every call fails quietly (false, -1) on a device without it.
    virtual bool set_autocenter(int j, bool on) = 0;
    virtual std::vector<EffectKind> effect_kinds(int j) = 0;
    virtual int create_effect(int j, EffectKind kind, const EffectParameters& p) = 0;   // handle or -1
    virtual bool start_effect(int handle, int iterations) = 0;
    virtual bool unload_effect(int handle) = 0;   // stops it too
    virtual bool set_effect(int handle, const EffectParameters& p, uint32_t fields) = 0;

protected:
    KeyTable keys_;
    void deliver_char(uint8_t ch) { if (on_char_) on_char_(ch); }

private:
    std::function<void(uint8_t)> on_char_;
};

extern Input* input_source;   // installed by main or a test fixture

}  // namespace vant
