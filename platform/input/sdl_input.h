#pragma once
// The real input layer on SDL2. The window's event pump hands every SDL event to handle_event;
// the menu program, which has no SDL window, uses only the joystick half.
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/joystick_law.h"

union SDL_Event;
struct _SDL_Joystick;
struct _SDL_Haptic;

namespace vant {

// The virtual-key code of an SDL scancode; 0 for keys the programs never read.
int virtual_key_from_scancode(int scancode);

class SdlInput final : public Input {
public:
    SdlInput();    // starts SDL's joystick and haptic parts; without them there are no devices
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Keys, characters, mouse and device arrivals; other events are ignored.
    void handle_event(const SDL_Event& event);
    // Called before each delivery of events: the key presses a pass has read are let go.
    void next_pass() { keys_.next_pass(); }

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
        std::string path, guid;           // what finds the device again after a reconnect
        _SDL_Joystick* joystick = nullptr;
        _SDL_Haptic* haptic = nullptr;
        AxisMap axes;
        int32_t dead_zone[kAxisNumbers + 1] = {};
        int32_t saturation[kAxisNumbers + 1] = {10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000};
    };
    struct Effect {
        int device = 0;
        int sdl_id = -1;
        EffectKind kind = EffectKind::ConstantForce;
        EffectParameters params;
    };

    Device* device(int j);
    bool attach(Device& d);
    void detach(Device& d);
    bool update_effect(Effect& e);

    std::vector<Device> devices_;
    std::vector<Effect> effects_;
    bool joystick_ready_ = false, haptic_ready_ = false;
    bool shift_left_ = false, shift_right_ = false, ctrl_left_ = false, ctrl_right_ = false;
    MouseState mouse_;
};

}  // namespace vant
