/*
 * Feeds keyboard, mouse, joystick and force feedback from SDL into the Input interface. Keyboard
 * and mouse arrive through handle_event, which updates the key table, passes characters to the
 * key-press handler and adds up mouse movement until read_mouse takes it. Joysticks are polled
 * instead: list_joysticks builds the device table, open_joystick attaches an entry, and
 * read_joystick reads it or tries to take it back after a loss. Effect handles are indexes into
 * effects_, whose records point back to device numbers, so both tables have to be emptied
 * together, as list_joysticks does.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>

#include "runtime/code_page.h"

namespace vant {

// Maps by physical key position, not by the character printed on the key, so the result does not
// change with the keyboard layout. The range tests rely on SDL numbering those keys consecutively:
// keypad 3 is two past keypad 1 and gives 0x60 + 1 + 2 = 0x63. A key without an entry gives 0,
// which handle_event takes as a sign to ignore the event.
int virtual_key_from_scancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return vk::LetterA + (scancode - SDL_SCANCODE_A);
    // SDL numbers the digit row 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return vk::Digit0 + 1 + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return vk::F1 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return vk::Numpad0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
    case SDL_SCANCODE_0: return vk::Digit0;
    // The keypad reads as numbers whatever the Num Lock state: the glance keys rely on it.
    case SDL_SCANCODE_KP_0: return vk::Numpad0;
    case SDL_SCANCODE_KP_PERIOD: return vk::Decimal;
    case SDL_SCANCODE_KP_PLUS: return vk::Add;
    case SDL_SCANCODE_KP_MINUS: return vk::Subtract;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::Multiply;
    case SDL_SCANCODE_KP_DIVIDE: return vk::Divide;
    case SDL_SCANCODE_KP_ENTER: return vk::Return;
    case SDL_SCANCODE_RETURN: return vk::Return;
    case SDL_SCANCODE_ESCAPE: return vk::Escape;
    case SDL_SCANCODE_BACKSPACE: return vk::Back;
    case SDL_SCANCODE_TAB: return vk::Tab;
    case SDL_SCANCODE_SPACE: return vk::Space;
    // Left and right share one code, so handle_event has to remember each side by itself to know
    // when the last one is let go.
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return vk::Shift;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return vk::Control;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return vk::Menu;
    case SDL_SCANCODE_PAUSE: return vk::Pause;
    case SDL_SCANCODE_CAPSLOCK: return vk::Capital;
    case SDL_SCANCODE_PAGEUP: return vk::Prior;
    case SDL_SCANCODE_PAGEDOWN: return vk::Next;
    case SDL_SCANCODE_END: return vk::End;
    case SDL_SCANCODE_HOME: return vk::Home;
    case SDL_SCANCODE_LEFT: return vk::Left;
    case SDL_SCANCODE_UP: return vk::Up;
    case SDL_SCANCODE_RIGHT: return vk::Right;
    case SDL_SCANCODE_DOWN: return vk::Down;
    case SDL_SCANCODE_PRINTSCREEN: return vk::Snapshot;
    case SDL_SCANCODE_INSERT: return vk::Insert;
    case SDL_SCANCODE_DELETE: return vk::Delete;
    case SDL_SCANCODE_NUMLOCKCLEAR: return vk::NumLock;
    case SDL_SCANCODE_SCROLLLOCK: return vk::Scroll;
    // The punctuation keys return bare Windows codes because vk has no names for them.
    case SDL_SCANCODE_SEMICOLON: return 0xBA;
    case SDL_SCANCODE_EQUALS: return 0xBB;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_GRAVE: return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
    case SDL_SCANCODE_BACKSLASH: return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
    case SDL_SCANCODE_APOSTROPHE: return 0xDE;
    default: return 0;
    }
}

namespace {

// Characters that the key-press event gets from keys rather than from text input.
int control_char_of(int vk) {
    // SDL's text input does not carry these keys, so handle_event sends their characters on
    // key-down. -1 means the key has none, and letters and digits come through SDL_TEXTINPUT
    // instead, so that no character is delivered twice.
    switch (vk) {
    case vk::Back: return 8;
    case vk::Tab: return 9;
    case vk::Return: return 13;
    case vk::Escape: return 27;
    default: return -1;
    }
}

// UTF-8 from SDL's text input to Windows-1252, the programs' single-byte text. Characters
// outside it become '?'.
std::string utf8_to_cp1252(const char* s) {
    const std::string_view text(s);
    std::string out;
    // The loop has no step of its own: next_utf8 has to move at forward. Each decoded character
    // adds exactly one byte, because c is reset to '?' before every conversion.
    for (size_t at = 0; at < text.size();) {
        char c = '?';
        unicode_to_cp1252(next_utf8(text, at), c);
        out += c;
    }
    return out;
}

int32_t device_type_of(SDL_JoystickType type) {
    switch (type) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER: return 0x15;
    case SDL_JOYSTICK_TYPE_WHEEL: return 0x16;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
    case SDL_JOYSTICK_TYPE_THROTTLE: return 0x17;
    default: return 0x14;
    }
}

// SDL numbers a Linux event device's axes by ascending kernel code, hats left out; reading the
// codes back from the device tells which SDL axis is X, Rz or a slider.
bool abs_codes_of(const std::string& path, std::vector<int>& codes) {
    // Tests for a prefix. The ioctls below are those of the kernel's event devices, so any other
    // path, the empty one included, is turned down and the caller falls back to numbering by
    // order.
    if (path.rfind("/dev/input/event", 0) != 0) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // One bit per axis code, rounded up to whole longs because the kernel fills the mask as an
    // array of longs.
    unsigned long bits[(ABS_CNT + 8 * sizeof(long) - 1) / (8 * sizeof(long))] = {};
    const bool ok = ioctl(fd, EVIOCGBIT(EV_ABS, sizeof(bits)), bits) >= 0;
    if (ok) {
        for (int code = 0; code < ABS_MAX; ++code) {
            // Jumps over all the hat codes at once: the loop's own increment then carries on just
            // after ABS_HAT3Y. SDL reports these as hats, and counting them here would shift the
            // number of each later axis.
            if (code == ABS_HAT0X) { code = ABS_HAT3Y; continue; }
            if (!(bits[code / (8 * sizeof(long))] & (1UL << (code % (8 * sizeof(long)))))) continue;
            input_absinfo info{};
            // An axis that will not give its range is left out, as SDL leaves it out too, so that
            // the positions keep matching.
            if (ioctl(fd, EVIOCGABS(code), &info) < 0) continue;
            codes.push_back(code);
        }
    }
    ::close(fd);
    return ok;
}

AxisMap axis_map_of(const std::string& path, int sdl_axis_count) {
    std::vector<int> codes;
    // The codes are trusted only if there are as many as SDL has axes, since otherwise a position
    // in the list could name the wrong axis. With codes 0, 1 and 5, SDL axis 2 is Rz; the fallback
    // by order would make it Z.
    if (abs_codes_of(path, codes) && static_cast<int>(codes.size()) == sdl_axis_count)
        return map_axes_from_codes(codes);
    return map_axes_in_order(sdl_axis_count);
}

std::string guid_text(SDL_JoystickGUID guid) {
    // The text form is 32 hex digits and a terminator, which fits with room to spare.
    char text[64];
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

}  // namespace

SdlInput::SdlInput() {
    // Sticks are read whether or not the window has the focus, as the simulator always did.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    joystick_ready_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // Sticks are polled each pass, never read from events; without events nothing piles up in
    // the queue of the menu program, which has no SDL event loop.
    if (joystick_ready_) SDL_JoystickEventState(SDL_IGNORE);
    // A failure here does not stop the sticks from being read: haptic_ready_ stays false, the list
    // then reports no force feedback, and attach opens no haptic handle.
    haptic_ready_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
}

SdlInput::~SdlInput() {
    // Handles have to be closed while their subsystems are still running. Each subsystem is then
    // quit only if its start succeeded, which keeps SDL's count of starts and quits balanced.
    close_joysticks();
    if (haptic_ready_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    if (joystick_ready_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Takes one SDL event at a time and changes state at once, so keys and mouse are up to date as
// soon as it returns. The key-press handler runs inside this call. Dropping latches is not done
// here; that is next_pass() of the key table, once per pass.
void SdlInput::handle_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        const int sc = e.key.keysym.scancode;
        const int key = virtual_key_from_scancode(sc);
        if (key == 0) break;
        // The side flags are set on repeats too, which does no harm, and they are what the key-up
        // case consults before it releases the shared key.
        if (sc == SDL_SCANCODE_LSHIFT) shift_left_ = true;
        if (sc == SDL_SCANCODE_RSHIFT) shift_right_ = true;
        if (sc == SDL_SCANCODE_LCTRL) ctrl_left_ = true;
        if (sc == SDL_SCANCODE_RCTRL) ctrl_right_ = true;
        // A repeat is a new key-down: it sets the entry again after a handler released it. Only a
        // first press is latched: a held key's repeats must not outlast its release.
        if (e.key.repeat != 0) keys_.press(key);
        else keys_.press_from_keyboard(key);
        // This follows both branches, so a held Backspace delivers a character with each repeat,
        // as typed text expects. The table is updated first, so a handler that looks at the key
        // sees it down.
        if (const int ch = control_char_of(key); ch >= 0) deliver_char(static_cast<uint8_t>(ch));
        break;
    }
    case SDL_KEYUP: {
        const int sc = e.key.keysym.scancode;
        const int key = virtual_key_from_scancode(sc);
        if (key == 0) break;
        // The flag is cleared before the test below, which therefore sees only the other side.
        // With both Shift keys down, letting go of the left leaves shift_right_ set and vk::Shift
        // stays down; letting go of the right then releases it.
        if (sc == SDL_SCANCODE_LSHIFT) shift_left_ = false;
        if (sc == SDL_SCANCODE_RSHIFT) shift_right_ = false;
        if (sc == SDL_SCANCODE_LCTRL) ctrl_left_ = false;
        if (sc == SDL_SCANCODE_RCTRL) ctrl_right_ = false;
        // Shift and Ctrl are one key each: they read up only when both sides are up.
        if (key == vk::Shift && (shift_left_ || shift_right_)) break;
        if (key == vk::Control && (ctrl_left_ || ctrl_right_)) break;
        keys_.release_from_keyboard(key);
        break;
    }
    case SDL_TEXTINPUT:
        // One event can carry several characters, for instance from an input method, and each is
        // delivered on its own in order.
        for (char c : utf8_to_cp1252(e.text.text)) deliver_char(static_cast<uint8_t>(c));
        break;
    case SDL_MOUSEMOTION:
        // Several motion events may come between two reads, so the counts are added, not replaced.
        mouse_.x += e.motion.xrel;
        mouse_.y += e.motion.yrel;
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports the opposite sign; undoing that keeps positive as away from the
        // user. A flipped y of -2 becomes 2 notches and adds 240.
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        mouse_.z += notches * 120;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Pressed is 0x80, the same byte joystick buttons use. Buttons other than left and right
        // leave the state alone.
        const uint8_t v = e.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
        if (e.button.button == SDL_BUTTON_LEFT) mouse_.buttons[0] = v;
        if (e.button.button == SDL_BUTTON_RIGHT) mouse_.buttons[1] = v;
        break;
    }
    default:
        break;
    }
}

MouseState SdlInput::read_mouse() {
    MouseState m = mouse_;
    // Only the movement is cleared. The button bytes stay, because a held button sends no further
    // event that could set them again.
    mouse_.x = mouse_.y = mouse_.z = 0;
    return m;
}

std::vector<JoystickInfo> SdlInput::list_joysticks(bool /*all_devices*/) {
    // SDL offers game controllers only; the wider list of the settings shows the same devices.
    close_joysticks();
    // The table is rebuilt from nothing, so device numbers, axis shaping and effect handles from
    // before a listing no longer hold. Callers have to open and shape their devices again.
    // close_joysticks has to come first, as detach looks up devices_ through the effect records.
    devices_.clear();
    if (!joystick_ready_) return {};
    // Lets SDL notice devices that were plugged in or removed before they are counted.
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // The counts, type and haptic ability are asked of an open joystick, so each is opened
        // briefly and closed again below. One that cannot be opened is left out and takes no
        // device number.
        SDL_Joystick* js = SDL_JoystickOpen(i);
        if (!js) continue;
        Device d;
        const char* name = SDL_JoystickName(js);
        const char* path = SDL_JoystickPathForIndex(i);
        d.info.name = name ? utf8_to_cp1252(name) : "Joystick";
        d.path = path ? path : "";
        d.guid = guid_text(SDL_JoystickGetGUID(js));
        d.info.device_type = device_type_of(SDL_JoystickGetType(js));
        d.info.axis_count = SDL_JoystickNumAxes(js);
        // Buttons and hats are capped at the array sizes of JoystickState.
        d.info.button_count = std::min(SDL_JoystickNumButtons(js), 32);
        d.info.pov_count = std::min(SDL_JoystickNumHats(js), 4);
        d.info.force_feedback = haptic_ready_ && SDL_JoystickIsHaptic(js) == SDL_TRUE;
        d.axes = axis_map_of(d.path, d.info.axis_count);
        for (int a = 1; a <= kAxisNumbers; ++a) d.info.axis_present[a] = d.axes.present[a];
        SDL_JoystickClose(js);
        devices_.push_back(std::move(d));
    }
    // SDL's own order follows arrival; sorting by device path (then name) gives both programs
    // the same numbering for the same set of devices.
    std::stable_sort(devices_.begin(), devices_.end(), [](const Device& a, const Device& b) {
        // The guid is the last tie-breaker; entries equal in all three keep SDL's order because
        // the sort is stable.
        return std::tie(a.path, a.info.name, a.guid) < std::tie(b.path, b.info.name, b.guid);
    });
    std::vector<JoystickInfo> infos;
    for (const Device& d : devices_) infos.push_back(d.info);
    return infos;
}

SdlInput::Device* SdlInput::device(int j) {
    // Device numbers start at 1, so 0 and anything past the list give null. The pointer goes into
    // devices_ and is good only until the next listing.
    if (j < 1 || j > static_cast<int>(devices_.size())) return nullptr;
    return &devices_[j - 1];
}

// Finds the SDL device that belongs to a list entry and opens it. SDL's indexes shift as devices
// come and go, so the entry is matched by path and guid rather than by a remembered index.
bool SdlInput::attach(Device& d) {
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        const char* path = SDL_JoystickPathForIndex(i);
        if ((path ? path : "") != d.path || guid_text(SDL_JoystickGetDeviceGUID(i)) != d.guid) continue;
        // Another list entry may be the same model on the same path kind: skip one already open.
        SDL_Joystick* open = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (open) {
            bool taken = false;
            // A handle held by another entry is passed over, so two entries with equal path and
            // guid each get a device of their own.
            for (const Device& other : devices_) taken = taken || other.joystick == open;
            if (taken) continue;
        }
        d.joystick = SDL_JoystickOpen(i);
        if (!d.joystick) return false;
        // The map is worked out again at each attach, because it depends on the axis count and
        // codes the device reports now.
        d.axes = axis_map_of(d.path, SDL_JoystickNumAxes(d.joystick));
        if (haptic_ready_ && SDL_JoystickIsHaptic(d.joystick) == SDL_TRUE) {
            // If this fails the stick can still be read; the null haptic handle makes the
            // force-feedback methods return false, -1 or an empty list.
            d.haptic = SDL_HapticOpenFromJoystick(d.joystick);
            if (d.haptic && (SDL_HapticQuery(d.haptic) & SDL_HAPTIC_GAIN)) SDL_HapticSetGain(d.haptic, 100);
        }
        return true;
    }
    return false;
}

void SdlInput::detach(Device& d) {
    // The records stay in place with sdl_id -1 instead of being erased, since erasing one would
    // shift the handles of other devices' effects. After a reattach these handles keep failing, so
    // the effects have to be created anew.
    for (Effect& e : effects_)
        if (&devices_[e.device - 1] == &d) e.sdl_id = -1;   // effects die with the device
    // The haptic handle was opened from the joystick, so it is closed before it. Both pointers are
    // nulled afterwards, which makes a second detach harmless.
    if (d.haptic) SDL_HapticClose(d.haptic);
    if (d.joystick) SDL_JoystickClose(d.joystick);
    d.haptic = nullptr;
    d.joystick = nullptr;
}

bool SdlInput::open_joystick(int j) {
    Device* d = device(j);
    if (!d) return false;
    // Opening twice is allowed: the existing handle and its effects are kept.
    if (d->joystick) return true;
    return attach(*d);
}

void SdlInput::set_axis_shaping(int j, int axis, int32_t dead_zone, int32_t saturation) {
    Device* d = device(j);
    if (!d || axis < 1 || axis > kAxisNumbers) return;
    // Kept in the list entry, not in the SDL handle, so the shaping may be set before opening and
    // survives an unplug.
    d->dead_zone[axis] = dead_zone;
    d->saturation[axis] = saturation;
}

JoystickRead SdlInput::read_joystick(int j, JoystickState& state) {
    Device* d = device(j);
    if (!d) return JoystickRead::Lost;
    // With joystick events switched off, SDL refreshes its values only on this call.
    SDL_JoystickUpdate();
    if (!d->joystick || !SDL_JoystickGetAttached(d->joystick)) {
        // Unplugged: let go of the old handle and take the device back if it has returned.
        detach(*d);
        // Even when the device is taken back at once, this pass reports Lost and leaves state
        // untouched; reading resumes with the next call. A listed device that was never opened is
        // opened the same way.
        attach(*d);
        return JoystickRead::Lost;
    }
    // Starting from the defaults gives each axis, hat and button the device lacks its neutral
    // value: 0, -1 and 0.
    state = JoystickState{};
    for (int a = 1; a <= kAxisNumbers; ++a) {
        const int sdl_axis = d->axes.sdl_axis[a];
        if (sdl_axis < 0) continue;
        // SDL's range is lopsided, so its centre is -0.5, not 0. A resting value of 0 gives
        // 5000.08 before rounding and still reads 5000.
        state.axes[a - 1] = shape_axis(SDL_JoystickGetAxis(d->joystick, sdl_axis), -32768, 32767,
                                       d->dead_zone[a], d->saturation[a]);
    }
    const int hats = std::min(SDL_JoystickNumHats(d->joystick), 4);
    for (int h = 0; h < hats; ++h) {
        const Uint8 v = SDL_JoystickGetHat(d->joystick, h);
        // SDL combines directions as bits: up and right together give 4500.
        state.pov[h] = pov_from_directions(v & SDL_HAT_UP, v & SDL_HAT_RIGHT, v & SDL_HAT_DOWN, v & SDL_HAT_LEFT);
    }
    const int buttons = std::min(SDL_JoystickNumButtons(d->joystick), 32);
    for (int b = 0; b < buttons; ++b) state.buttons[b] = SDL_JoystickGetButton(d->joystick, b) ? 0x80 : 0;
    return JoystickRead::Ok;
}

void SdlInput::close_joysticks() {
    for (Device& d : devices_) detach(d);
    // Cleared only after the loop, because detach walks these records. New effects are then
    // numbered from 0 again, so a handle kept from before could name a different effect.
    effects_.clear();
}

bool SdlInput::set_autocenter(int j, bool on) {
    Device* d = device(j);
    // Needs an open device, as the haptic handle exists only between attach and detach.
    if (!d || !d->haptic || !(SDL_HapticQuery(d->haptic) & SDL_HAPTIC_AUTOCENTER)) return false;
    return SDL_HapticSetAutocenter(d->haptic, on ? 100 : 0) == 0;
}

std::vector<EffectKind> SdlInput::effect_kinds(int j) {
    Device* d = device(j);
    if (!d || !d->haptic) return {};
    const unsigned int q = SDL_HapticQuery(d->haptic);
    // SDL2 has no square wave: the sine stands in for it, being the nearest periodic shape.
    const std::pair<unsigned int, EffectKind> order[] = {
        {SDL_HAPTIC_CONSTANT, EffectKind::ConstantForce}, {SDL_HAPTIC_RAMP, EffectKind::RampForce},
        {SDL_HAPTIC_SINE, EffectKind::Square}, {SDL_HAPTIC_SINE, EffectKind::Sine},
        {SDL_HAPTIC_TRIANGLE, EffectKind::Triangle}, {SDL_HAPTIC_SAWTOOTHUP, EffectKind::SawtoothUp},
        {SDL_HAPTIC_SAWTOOTHDOWN, EffectKind::SawtoothDown}, {SDL_HAPTIC_SPRING, EffectKind::Spring},
        {SDL_HAPTIC_DAMPER, EffectKind::Damper}, {SDL_HAPTIC_INERTIA, EffectKind::Inertia},
        {SDL_HAPTIC_FRICTION, EffectKind::Friction}, {SDL_HAPTIC_CUSTOM, EffectKind::CustomForce}};
    std::vector<EffectKind> kinds;
    // The table order decides the result order. A device with a sine lists Square and Sine next to
    // each other, both from the same bit.
    for (const auto& [bit, kind] : order)
        if (q & bit) kinds.push_back(kind);
    return kinds;
}

namespace {

// Builds a complete SDL effect from a kind and its parameters. Creating and updating both come
// through here, so a changed effect is converted by the same rules as a new one.
SDL_HapticEffect sdl_effect_of(EffectKind kind, const EffectParameters& p) {
    SDL_HapticEffect e;
    // The effect is a union of structs, so clearing all of it leaves every field not set below,
    // such as delays and envelopes, at zero.
    std::memset(&e, 0, sizeof e);
    SDL_HapticDirection dir{};
    dir.type = SDL_HAPTIC_POLAR;   // hundredths of a degree clockwise from north, as given
    dir.dir[0] = ff_direction(p.direction);
    const uint32_t length = ff_length_ms(p.duration_us);
    // 2000000 microseconds become 2000 ms, while a negative duration such as kInfiniteDuration
    // runs without end.
    const Uint32 sdl_length = length == UINT32_MAX ? SDL_HAPTIC_INFINITY : length;
    switch (kind) {
    case EffectKind::ConstantForce:
        e.type = SDL_HAPTIC_CONSTANT;
        e.constant.direction = dir;
        e.constant.length = sdl_length;
        e.constant.level = ff_level(p.magnitude);
        break;
    case EffectKind::RampForce:
        e.type = SDL_HAPTIC_RAMP;
        e.ramp.direction = dir;
        e.ramp.length = sdl_length;
        // The parameters carry a single magnitude, so the ramp starts and ends at the same level.
        e.ramp.start = e.ramp.end = ff_level(p.magnitude);
        break;
    case EffectKind::Square: case EffectKind::Sine: case EffectKind::Triangle:
    case EffectKind::SawtoothUp: case EffectKind::SawtoothDown:
        // Square has no branch of its own and ends up as the sine, in step with what effect_kinds
        // offers.
        e.type = kind == EffectKind::Triangle ? SDL_HAPTIC_TRIANGLE
               : kind == EffectKind::SawtoothUp ? SDL_HAPTIC_SAWTOOTHUP
               : kind == EffectKind::SawtoothDown ? SDL_HAPTIC_SAWTOOTHDOWN : SDL_HAPTIC_SINE;
        e.periodic.direction = dir;
        e.periodic.length = sdl_length;
        // The default period of 1 microsecond rounds to 0 and is raised to 1 ms.
        e.periodic.period = ff_period_ms(p.period_us);
        e.periodic.magnitude = ff_level(p.magnitude);
        e.periodic.offset = ff_level(p.offset);
        e.periodic.phase = ff_direction(p.phase);
        break;
    case EffectKind::Spring: case EffectKind::Damper: case EffectKind::Inertia: case EffectKind::Friction:
        e.type = kind == EffectKind::Spring ? SDL_HAPTIC_SPRING
               : kind == EffectKind::Damper ? SDL_HAPTIC_DAMPER
               : kind == EffectKind::Inertia ? SDL_HAPTIC_INERTIA : SDL_HAPTIC_FRICTION;
        e.condition.direction = dir;
        e.condition.length = sdl_length;
        break;
    case EffectKind::CustomForce:
        e.type = 0;   // never created: custom forces need sample data nobody supplies
        break;
    }
    return e;
}

}  // namespace

int SdlInput::create_effect(int j, EffectKind kind, const EffectParameters& p) {
    Device* d = device(j);
    if (!d || !d->haptic) return -1;
    SDL_HapticEffect e = sdl_effect_of(kind, p);
    // Type 0 marks a kind that has no SDL effect here, so CustomForce is turned down before SDL
    // sees it.
    if (e.type == 0) return -1;
    const int id = SDL_HapticNewEffect(d->haptic, &e);
    if (id < 0) return -1;
    // Recorded only once SDL has accepted the effect, so a failure uses up no handle. The record
    // keeps the kind and parameters because later updates have to rebuild the whole effect from
    // them.
    effects_.push_back(Effect{j, id, kind, p});
    return static_cast<int>(effects_.size()) - 1;
}

bool SdlInput::update_effect(Effect& e) {
    Device* d = device(e.device);
    // Covers an effect whose device was lost: the device may be open again, but the effect's old
    // SDL id is gone.
    if (!d || !d->haptic || e.sdl_id < 0) return false;
    // SDL takes a full effect on update, not single fields. The kind never changes after creation,
    // so the type stays the one SDL created.
    SDL_HapticEffect sdl = sdl_effect_of(e.kind, e.params);
    return SDL_HapticUpdateEffect(d->haptic, e.sdl_id, &sdl) == 0;
}

bool SdlInput::start_effect(int handle, int iterations) {
    if (handle < 0 || handle >= static_cast<int>(effects_.size())) return false;
    Effect& e = effects_[handle];
    Device* d = device(e.device);
    if (!d || !d->haptic || e.sdl_id < 0) return false;
    // Zero or negative counts run once. Without the lower bound, -1 would turn into the largest
    // Uint32, which SDL takes as endless.
    return SDL_HapticRunEffect(d->haptic, e.sdl_id, static_cast<Uint32>(std::max(iterations, 1))) == 0;
}

bool SdlInput::unload_effect(int handle) {
    if (handle < 0 || handle >= static_cast<int>(effects_.size())) return false;
    Effect& e = effects_[handle];
    Device* d = device(e.device);
    if (!d || !d->haptic || e.sdl_id < 0) return false;
    // Stops the effect but leaves it with the device and keeps its record, so the same handle can
    // be started again.
    return SDL_HapticStopEffect(d->haptic, e.sdl_id) == 0;
}

bool SdlInput::set_effect(int handle, const EffectParameters& p, uint32_t fields) {
    if (handle < 0 || handle >= static_cast<int>(effects_.size())) return false;
    // The new values are merged into the stored record first, so they are kept even when the
    // update that follows fails.
    Effect& e = effects_[handle];
    // Fields not sent keep what the effect had: the callers share one parameter record.
    if (fields & effect_fields::Duration) e.params.duration_us = p.duration_us;
    if (fields & effect_fields::SamplePeriod) e.params.sample_period_us = p.sample_period_us;
    if (fields & effect_fields::Gain) e.params.gain = p.gain;
    if (fields & effect_fields::Direction) e.params.direction = p.direction;
    // One flag covers these four values together, so a caller that sends it has to fill in all of
    // them, not only the one it wants to change.
    if (fields & effect_fields::TypeSpecific) {
        e.params.magnitude = p.magnitude;
        e.params.offset = p.offset;
        e.params.phase = p.phase;
        e.params.period_us = p.period_us;
    }
    return update_effect(e);
}

}  // namespace vant
