// Joystick set-up at session start: each assigned device once, with a dead zone and saturation on
// X and Y, its axes recorded, and on a force-feedback device its effects created, one short push
// given, and the continuous effect started through which the stick force is felt.
#include "session/joystick.h"

#include "records/records.h"
#include "session/startup_hooks.h"

namespace vant {

int16_t EjesPresentes[kMaxJoysticks + 1][kAxisNumbers + 1] = {};
JoystickInfo joystick_caps[kMaxJoysticks + 1];
bool joystick_open[kMaxJoysticks + 1] = {};
ZeroBasedTable<int> EfectosFF{"EfectosFF"};
int16_t EfectoConstante = 0, EfectoCuadrado = 0, EfectoSierra = 0;
EffectParameters ParametrosFF;

namespace {

constexpr uint32_t kSamplePeriodAndTypeSpecific = effect_fields::SamplePeriod | effect_fields::TypeSpecific;

int effect_handle(int16_t index) { return EfectosFF.contains(index) ? EfectosFF[index] : -1; }

// Creates every usable effect of device j, each unloaded at once; false when a creation or an
// unload fails, which ends the set-up there.
bool create_effects(int j) {
    const std::vector<EffectKind> kinds = input_source->effect_kinds(j);
    EfectosFF.clear();
    for (size_t n = 0; n < kinds.size(); ++n) {
        const int32_t i = static_cast<int32_t>(n) + 1;
        if (kinds[n] == EffectKind::CustomForce) continue;
        // Skipped effects leave empty elements behind.
        const int32_t old_upper = EfectosFF.upper();
        EfectosFF.redim_preserve(i - 1);
        for (int32_t k = old_upper + 1; k <= i - 1; ++k) EfectosFF[k] = -1;
        if (kinds[n] == EffectKind::ConstantForce) EfectoConstante = static_cast<int16_t>(i - 1);
        if (kinds[n] == EffectKind::Square) EfectoCuadrado = static_cast<int16_t>(i - 1);
        if (kinds[n] == EffectKind::SawtoothUp) EfectoSierra = static_cast<int16_t>(i - 1);
        const int handle = input_source->create_effect(j, kinds[n], CreaEfectosFF(kinds[n]));
        if (handle < 0) return false;
        EfectosFF[i - 1] = handle;
        if (!input_source->unload_effect(handle)) return false;
    }
    return true;
}

// The push at set-up and the start of the continuous stick-force effect.
void start_force_feedback(int j) {
    force_feedback_available = -1;
    input_source->set_autocenter(j, false);
    if (!create_effects(j)) return;
    // With no effect created the steps below fail one after the other, but the wait stays.
    const bool any = !EfectosFF.empty();
    if (any && !input_source->unload_effect(effect_handle(static_cast<int16_t>(EfectosFF.upper())))) return;
    const bool pushed = any && input_source->start_effect(effect_handle(EfectoConstante), 1);
    Espera(10);
    if (!pushed || !input_source->unload_effect(effect_handle(EfectoConstante))) return;
    ParametrosFF.magnitude = 0;
    ParametrosFF.sample_period_us = 50000;
    if (!send_effect(EfectoSierra, kSamplePeriodAndTypeSpecific)) return;
    input_source->start_effect(effect_handle(EfectoSierra), 1);
}

}  // namespace

EffectParameters CreaEfectosFF(EffectKind kind) {
    EffectParameters p;
    p.duration_us = kind == EffectKind::ConstantForce ? 190000 : kind == EffectKind::Square ? 250000
                                                                                           : kInfiniteDuration;
    p.sample_period_us = 0;
    p.gain = 10000;
    p.direction = 0;
    p.magnitude = 10000;
    p.offset = 0;
    p.phase = 0;
    p.period_us = 1;
    return p;
}

bool send_effect(int16_t index, uint32_t fields) {
    const int handle = effect_handle(index);
    return handle >= 0 && input_source->set_effect(handle, ParametrosFF, fields);
}

bool InitializeJoystick(int j) {
    // The device tables hold four devices; a longer device list's later entries are refused.
    if (j < 1 || j > kMaxJoysticks) return false;
    const std::vector<JoystickInfo> list = input_source->list_joysticks(ListaCompletaDispositivos);
    if (j > static_cast<int>(list.size()) || !input_source->open_joystick(j)) {
        joystick_caps[j] = JoystickInfo{};
        return false;
    }
    joystick_open[j] = true;
    joystick_caps[j] = list[static_cast<size_t>(j - 1)];
    for (int k = 1; k <= kAxisNumbers; ++k) EjesPresentes[j][k] = joystick_caps[j].axis_present[k] ? -1 : 0;
    // 10 % dead zone and 95 % saturation on the stick's own two axes only.
    input_source->set_axis_shaping(j, 1, 1000, 9500);
    input_source->set_axis_shaping(j, 2, 1000, 9500);
    if (joystick_caps[j].force_feedback) start_force_feedback(j);
    return true;
}

void play_square_effect(const PeriodicEffect& effect) {
    if (force_feedback_available == 0) return;
    ParametrosFF.magnitude = effect.magnitude;
    ParametrosFF.period_us = effect.period;
    ParametrosFF.offset = effect.offset;
    uint32_t fields = effect_fields::TypeSpecific;
    if (effect.has_direction) {
        ParametrosFF.direction = effect.direction;
        fields |= effect_fields::Direction;
    }
    if (send_effect(EfectoCuadrado, fields)) input_source->start_effect(effect_handle(EfectoCuadrado), 1);
}

void reset_joystick_globals() {
    for (auto& row : EjesPresentes)
        for (int16_t& v : row) v = 0;
    for (JoystickInfo& c : joystick_caps) c = JoystickInfo{};
    for (bool& o : joystick_open) o = false;
    EfectosFF.clear();
    EfectoConstante = EfectoCuadrado = EfectoSierra = 0;
    ParametrosFF = EffectParameters{};
    reset_held_axes();
}

}  // namespace vant
