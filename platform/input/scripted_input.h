#pragma once
// The input double: a script of what happens at each yield point (keys, typed characters,
// mouse movement, joystick states, unplugging), fixed joystick descriptions, and a record of
// every force-feedback request. A test installs it and routes the event pump to pump().
#include <map>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace vant {

class ScriptedInput final : public Input {
public:
    // What one yield point delivers, applied in this order: key events, characters, mouse.
    struct Step {
        std::vector<std::pair<int, bool>> keys;   // (virtual key, up)
        // Keys held down since an earlier step, auto-repeated as the keyboard repeats a held key:
        // down again after a handler released them, but not latched, so a repeat no pass read is
        // not seen after the key's release.
        std::vector<int> repeats;
        std::string chars;
        int32_t mouse_dx = 0, mouse_dy = 0, wheel_notches = 0;
        std::map<int, uint8_t> mouse_buttons;     // 0 left, 1 right -> byte
        std::map<int, JoystickState> joysticks;   // device number -> new state (raw 0..10000)
        std::map<int, bool> attached;             // device number -> plugged in or not
    };
    // The step that the n-th pump from now applies (0 = the next one).
    Step& step(size_t n = 0);
    // Applies the next step; a pump with nothing scripted changes nothing. Its cost does not
    // grow with the length of the script: a step far ahead waits without being moved each pump.
    void pump();
    size_t pumps() const { return pumps_; }

    // A device the list offers; its state starts centred. Returns its device number.
    int add_joystick(const JoystickInfo& info);

    struct EffectCall {
        enum What { Autocenter, Create, Start, Unload, Set } what;
        int device = 0, handle = -1;
        EffectKind kind = EffectKind::ConstantForce;
        EffectParameters params;
        uint32_t fields = 0;
        int iterations = 0;
        bool on = false;
    };
    std::vector<EffectCall> effect_calls;
    // Per device, the effect kinds it offers when it has force feedback.
    std::map<int, std::vector<EffectKind>> offered_effects;

    MouseState read_mouse() override;
    std::vector<JoystickInfo> list_joysticks(bool all_devices) override;
    bool open_joystick(int j) override;
    void set_axis_shaping(int j, int axis, int32_t dead_zone, int32_t saturation) override;
    JoystickRead read_joystick(int j, JoystickState& state) override;
    void close_joysticks() override;
    bool set_autocenter(int j, bool on) override;
    std::vector<EffectKind> effect_kinds(int j) override;
    int create_effect(int j, EffectKind kind, const EffectParameters& p) override;
    bool start_effect(int handle, int iterations) override;
    bool unload_effect(int handle) override;
    bool set_effect(int handle, const EffectParameters& p, uint32_t fields) override;

private:
    struct Device {
        JoystickInfo info;
        JoystickState raw;   // axes as the device would give them over 0..10000, unshaped
        bool attached = true, open = false;
        int32_t dead_zone[kAxisNumbers + 1] = {};
        int32_t saturation[kAxisNumbers + 1] = {10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000};
    };
    Device* device(int j);

    std::map<size_t, Step> script_;   // by the number of pumps before the one that applies it
    size_t pumps_ = 0;
    MouseState mouse_;
    std::vector<Device> devices_;
    std::vector<int> effect_device_;
};

}  // namespace vant
