/*
 * Plays a script of input in place of real devices and records the force-feedback requests made
 * meanwhile. A test fills steps through step(), and each pump() applies the one due to the key
 * table, the mouse totals and the device entries, which the read methods then report. Joystick
 * reads pass through the same shape_axis as the SDL layer, so dead zones behave alike. Effect
 * handles index effect_device_, which is not shortened, so a handle keeps its meaning after an
 * unload or a close.
 */
#include "platform/input/scripted_input.h"

#include "platform/input/joystick_law.h"

namespace vant {

ScriptedInput::Step& ScriptedInput::step(size_t n) { return script_[pumps_ + n]; }

void ScriptedInput::pump() {
    // The lookup uses the count before it is raised, which is why step(0) names the step of the
    // very next pump.
    const auto due = script_.find(pumps_);
    ++pumps_;
    keys_.next_pass();   // as the window's delivery does: the presses a pass has read are let go
    if (due == script_.end()) return;
    // The step is moved out and erased before any character is delivered, so a key-press handler
    // may itself call step(); step(0) then means the following pump.
    const Step s = std::move(due->second);
    script_.erase(due);
    // A scripted key is one of the keyboard's: a tap between two passes is still seen once, and a
    // held key stays held until its release.
    for (const auto& [key, up] : s.keys) up ? keys_.release_from_keyboard(key) : keys_.press_from_keyboard(key);
    for (const int key : s.repeats) keys_.press(key);
    for (char c : s.chars) deliver_char(static_cast<uint8_t>(c));
    mouse_.x += s.mouse_dx;
    mouse_.y += s.mouse_dy;
    mouse_.z += s.wheel_notches * 120;
    for (const auto& [button, value] : s.mouse_buttons)
        if (button == 0 || button == 1) mouse_.buttons[button] = value;
    // The raw state is stored even for a closed or unplugged device and shows once reads succeed
    // again.
    for (const auto& [j, state] : s.joysticks)
        if (Device* d = device(j)) d->raw = state;
    for (const auto& [j, on] : s.attached)
        if (Device* d = device(j)) {
            // Unplugging also closes the device; plugging it back leaves it closed, so the next
            // read reports Lost and reopens it, and the one after reads.
            d->attached = on;
            if (!on) d->open = false;
        }
}

int ScriptedInput::add_joystick(const JoystickInfo& info) {
    Device d;
    d.info = info;
    // JoystickState starts its axes at 0, which is full deflection on the 0..10000 scale; 5000 is
    // the centre.
    for (int32_t& a : d.raw.axes) a = 5000;
    devices_.push_back(d);
    return static_cast<int>(devices_.size());
}

ScriptedInput::Device* ScriptedInput::device(int j) {
    if (j < 1 || j > static_cast<int>(devices_.size())) return nullptr;
    return &devices_[j - 1];
}

MouseState ScriptedInput::read_mouse() {
    MouseState m = mouse_;
    // Movement is handed over once, while the button bytes persist until a step changes them.
    mouse_.x = mouse_.y = mouse_.z = 0;
    return m;
}

std::vector<JoystickInfo> ScriptedInput::list_joysticks(bool) {
    std::vector<JoystickInfo> infos;
    for (const Device& d : devices_) infos.push_back(d.info);
    return infos;
}

bool ScriptedInput::open_joystick(int j) {
    Device* d = device(j);
    if (!d || !d->attached) return false;
    d->open = true;
    return true;
}

void ScriptedInput::set_axis_shaping(int j, int axis, int32_t dead_zone, int32_t saturation) {
    Device* d = device(j);
    if (!d || axis < 1 || axis > kAxisNumbers) return;
    d->dead_zone[axis] = dead_zone;
    d->saturation[axis] = saturation;
}

JoystickRead ScriptedInput::read_joystick(int j, JoystickState& state) {
    Device* d = device(j);
    if (!d) return JoystickRead::Lost;
    if (!d->open) {
        // Like the real layer: a lost device is taken back on the read that finds it missing.
        if (d->attached) d->open = true;
        return JoystickRead::Lost;
    }
    state = d->raw;
    for (int a = 1; a <= kAxisNumbers; ++a) {
        // An axis the description lacks reads 0, whatever the script put there; the loops below
        // likewise blank buttons and hats beyond the described counts.
        if (!d->info.axis_present[a]) { state.axes[a - 1] = 0; continue; }
        state.axes[a - 1] = shape_axis(d->raw.axes[a - 1], 0, 10000, d->dead_zone[a], d->saturation[a]);
    }
    for (int b = d->info.button_count; b < 32; ++b) state.buttons[b] = 0;
    for (int h = d->info.pov_count; h < 4; ++h) state.pov[h] = -1;
    return JoystickRead::Ok;
}

void ScriptedInput::close_joysticks() {
    for (Device& d : devices_) d.open = false;
}

bool ScriptedInput::set_autocenter(int j, bool on) {
    Device* d = device(j);
    if (!d || !d->info.force_feedback) return false;
    effect_calls.push_back({EffectCall::Autocenter, j, -1, {}, {}, 0, 0, on});
    return true;
}

std::vector<EffectKind> ScriptedInput::effect_kinds(int j) {
    Device* d = device(j);
    if (!d || !d->info.force_feedback) return {};
    // A device number without an entry gets an empty list, which operator[] also stores.
    return offered_effects[j];
}

int ScriptedInput::create_effect(int j, EffectKind kind, const EffectParameters& p) {
    Device* d = device(j);
    if (!d || !d->info.force_feedback) return -1;
    effect_device_.push_back(j);
    const int handle = static_cast<int>(effect_device_.size()) - 1;
    effect_calls.push_back({EffectCall::Create, j, handle, kind, p, 0, 0, false});
    return handle;
}

bool ScriptedInput::start_effect(int handle, int iterations) {
    if (handle < 0 || handle >= static_cast<int>(effect_device_.size())) return false;
    effect_calls.push_back({EffectCall::Start, effect_device_[handle], handle, {}, {}, 0, iterations, false});
    return true;
}

bool ScriptedInput::unload_effect(int handle) {
    if (handle < 0 || handle >= static_cast<int>(effect_device_.size())) return false;
    effect_calls.push_back({EffectCall::Unload, effect_device_[handle], handle, {}, {}, 0, 0, false});
    return true;
}

bool ScriptedInput::set_effect(int handle, const EffectParameters& p, uint32_t fields) {
    if (handle < 0 || handle >= static_cast<int>(effect_device_.size())) return false;
    effect_calls.push_back({EffectCall::Set, effect_device_[handle], handle, {}, p, fields, 0, false});
    return true;
}

}  // namespace vant
