// The joystick: once a pass the read of the devices (the roll stick's hat and buttons act at
// once), once a model step the control law on the axes that read holds: the four control axes,
// speed keeping while looking around, the lever, the speed commands of the pitch stick and the
// stick force. The pitch stick does not move the elevator: it asks for a speed change against a
// trimmed target speed, which the flight model turns into attitude.
#include <algorithm>
#include <cmath>

#include "records/records.h"
#include "runtime/conversions.h"
#include "session/joystick.h"
#include "session/session.h"

namespace vant {

namespace {

constexpr float kPi = 3.14159265f;

// The four control axes of the pass's read (index 0 unused), held through the model steps of
// the pass and of later ones until the next read; false when a device was lost at that read.
int32_t held_axes[5] = {};
bool held_axes_read = false;

// new = (old x tau + target x dt) / (tau + dt)
float lag(float old, float target, float tau) { return (old * tau + target * DeltaT) / (tau + DeltaT); }

bool has_gun(const AircraftDef& t) {
    for (int i = 1; i <= 6; ++i)
        if (t.TipoCanon[i] != 0) return true;
    return false;
}

void fire_or_release(Glider& g) {
    if (has_gun(GliderTypes[MiAvion])) {
        if (Disparando.contains(1)) Disparando[1] = -1;
        if (Pausa == 0) Dispara(1);
        return;
    }
    if (g.Remolcador <= 0 || !Gliders.contains(g.Remolcador)) return;
    Reproduce_Sonido(SonidoGancho);
    RecorridoPomo = 1.0f;
    Glider& tug = Gliders[g.Remolcador];
    tug.Remolcado = 0;
    tug.PuntoTarea = -6;
    tug.EnTermica = 0;
    g.Remolcador = 0;
}

// The roll stick's hat turns the view at 1 rad/s; its buttons fire, release, or stand for keys.
void hat_and_buttons(int j, const JoystickState& st) {
    const int32_t h = st.pov[0];
    if (h >= 0) {
        GiroVista += DeltaT * static_cast<float>(std::sin(h * 3.14159265 / 18000));
        InclinacionVista -= DeltaT * static_cast<float>(std::cos(h * 3.14159265 / 18000));
    }
    if (st.buttons[0] != 0) fire_or_release(Gliders[1]);
    const int n = std::min(joystick_caps[j].button_count, 32);
    for (int b = 1; b <= n - 1; ++b) {
        if (st.buttons[b] == 0 || !KeyDefs.contains(b)) continue;
        // Key-downs only: the key handler releases the key it acts on.
        if (KeyDefs[b].shift) input_source->send_key(vk::Shift, false);
        input_source->send_key(KeyDefs[b].key_code & 0xFF, false);
    }
}

// Raw axis values of the four controls; false when a device was lost (the pass ends there).
bool read_devices(int32_t r[5]) {
    for (int a = 0; a <= 4; ++a) r[a] = 0;
    for (int32_t n = 1; n <= EjesUsados.upper(); ++n) {
        const int j = EjesUsados[n];
        JoystickState st;
        if (j >= 1 && j <= kMaxJoysticks && joystick_open[j]) {
            if (input_source->read_joystick(j, st) == JoystickRead::Lost) return false;
        } else {
            // A device that was never set up reads as all zero, with no hat and no buttons.
            for (int32_t& v : st.axes) v = 0;
        }
        for (int a = 1; a <= 4; ++a) {
            const int axis = OpcionesEjes[a];
            if (EjesJoystick[a] == j && axis >= 1 && axis <= kAxisNumbers) r[a] = st.axes[axis - 1];
        }
        if (EjesJoystick[1] == j && j <= kMaxJoysticks && joystick_caps[j].pov_count > 0) hat_and_buttons(j, st);
    }
    return true;
}

bool open_class() { return GliderTypes[MiAvion].Clase == "Open Class"; }

void roll(Glider& g, int32_t r1) {
    const float t1 = (r1 - 5000) / 5000.0f;
    float x, tau;
    if (g.ClaseMotor > 1) {
        // The powered curve jumps from 0.4 to 1.6 at 80 % deflection.
        x = std::abs(r1 - 5000) > 4000 ? 2 * t1 : 0.5f * t1;
        tau = 1.0f;
    } else {
        x = (open_class() ? 0.5f : 1.0f) * t1 * t1 * t1;
        if (std::fabs(x) < 0.1f) x = 0;
        tau = open_class() ? 0.1f : 0.15f;
    }
    if ((g.Danos & 8) != 0) x += 1.1f;
    x *= Sensibilidad[1];
    g.Alerones = lag(g.Alerones, x, tau);
}

float pitch_target(Glider& g, int32_t r2) {
    const float gain = g.ClaseMotor > 1 ? 0.035f * 2.4f : open_class() ? 0.05f : 0.0546f;
    float y = (r2 - 5000) / 5000.0f * gain * Sensibilidad[2];
    if (ViewMode != 0) {
        if (g.CargaVertical > 30 && y > 0) y = g.Profundidad - DeltaT;
        else if (g.CargaVertical < -20 && y < 0) y = g.Profundidad + DeltaT;
    }
    if (PilotajeTeclado != 0) {
        g.Alerones = g.ClaseMotor > 1 ? 2 * AlabeoTeclado : AlabeoTeclado;
        y = 2 * ProfundidadTeclado;
    }
    return y;
}

void rudder(Glider& g, int32_t r3) {
    float z = OpcionSwitch ? (5000 - r3) / 8000.0f : (r3 - 5000) / 8000.0f;
    z *= Sensibilidad[3];
    if (std::fabs(z) < 0.1f) z = 0;
    if (g.SentidoGiro != 0) g.Timon = lag(g.Timon, 0.5f * g.SentidoGiro, 0.6f);
    else if (g.TimonAutomatico == 0) g.Timon = lag(g.Timon, z, 0.6f);
}

// Speed keeping switches on while the pilot looks around in the cockpit, off when he looks ahead.
void speed_keeping(Glider& g) {
    if (g.EnTierra != 0 || g.CabeceoAutomatico != 0) return;
    if (!CandadoVelocidad) {
        MantenerVelocidad = 0;
        return;
    }
    if (ViewMode != 0) return;
    bool wanted = false;
    if (g.Aerofrenos > 0 || g.Remolcador != 0) {
        wanted = false;
    } else if (Candado != 0 || std::fabs(GiroVista) > 0.38f || std::fabs(InclinacionVista) > 0.38f) {
        wanted = true;
        if (MantenerVelocidad == 0) g.Profundidad = 0;
    }
    if (MantenerVelocidad != 0 && !wanted) g.Profundidad = 0;
    if (MantenerVelocidad == 0) ReferenciaAltura = g.AlturaSuelo;
    MantenerVelocidad = wanted ? -1 : 0;
}

void lever(Glider& g, int32_t r4) {
    if (OpcionesEjes[4] <= 0) return;
    const AircraftDef& t = GliderTypes[MiAvion];
    if (t.Potencia > 0) {
        if (RuedaGas) {
            if (g.ClaseMotor > 1) g.Compensador = 0;
        } else if (g.EstadoMotor == 2) {
            g.Gases = 1 - r4 / 10000.0f;
            if (g.Gases < 0.05f) g.Gases = 0;
        } else {
            g.Gases = 0;
        }
    } else if (IntercambiaTrimPalanca) {
        if (TieneAerofrenos.contains(MiAvion) && TieneAerofrenos[MiAvion] != 0)
            g.Aerofrenos = std::max((r4 - 1000) / 9000.0f, 0.0f);
    } else {
        // 0.21 with the lever in the middle.
        g.Compensador = (6500 - r4) / 5000.0f * 0.7f;
    }
}

// A zero speed would divide the command by zero; the term then gives no command.
float ratio(float a, float b) { return b != 0 ? a / b : 0.0f; }

// Returns the target speed v of the pass, for the stick force.
float powered_branch(Glider& g, float y) {
    const AircraftDef& t = GliderTypes[MiAvion];
    if (g.EstadoMotor == 2) g.FuerzaMotor = lag(g.FuerzaMotor, g.EmpujeDisponible * g.Gases, 1);
    else g.Gases = 0;
    g.Profundidad = PilotajeTeclado != 0 ? y : lag(g.Profundidad, 2 * y, 1);
    g.Profundidad = std::clamp(g.Profundidad, -0.2f, 0.2f);
    float v = std::max((2 * g.Compensador + 1) * t.VelCrucero, t.VelMinima);
    if (v < 0) v = 0;
    g.VelocidadCompensada = lag(g.VelocidadCompensada, v, 1);
    const float p = g.Profundidad, as = g.VelocidadAire, vc = g.VelocidadCompensada;
    if (g.CabeceoAutomatico != 0) {
        g.VelocidadObjetivo = (1 - p / 2) * vc;
        g.IncrementoCabeceo = -10 * p * ratio(as, vc) * DeltaT;
    } else if (MantenerVelocidad != 0) {
        g.VelocidadObjetivo = as + 100 * g.EjeFrontal.y + (g.AlturaSuelo - ReferenciaAltura);
        g.IncrementoCabeceo = ratio(g.VelocidadObjetivo - as, g.VelocidadObjetivo) * DeltaT / 2;
        // Speed keeping only ever adds power.
        const float power = std::clamp(g.EmpujeDisponible - 600 * g.Velocidad.y, 0.0f, std::max(g.EmpujeDisponible, 0.0f));
        if (power > g.FuerzaMotor) g.FuerzaMotor = lag(g.FuerzaMotor, power, 0.1f);
    } else {
        g.VelocidadObjetivo = std::max((1 - p / 2) * vc, v);
        g.IncrementoCabeceo = -10 * p * ratio(as, vc) * DeltaT + ratio(vc - as, vc) * DeltaT / 5;
    }
    VelocidadMantener = as;
    return v;
}

// The trim sets a glider's speed about its best-glide speed, never below the slowest speed of its
// polar: trimmed fully slow, half the best-glide speed, it would fly on steadily far below it.
float trimmed_glider_speed(const Glider& g, const AircraftDef& t) {
    return std::max((1 + g.Compensador) * t.VelReferencia, t.VelMinima);
}

float glider_branch(Glider& g, float y) {
    const AircraftDef& t = GliderTypes[MiAvion];
    const float as = g.VelocidadAire;
    const float attitude = -(ratio(g.VelocidadCompensada, 20 * t.VelTravesia) + g.EjeFrontal.y);
    if (g.CabeceoAutomatico != 0) {
        MantenerVelocidad = -1;
        // On the winch cable the winch sets the speed, faster than any trimmed speed: held to
        // that, the glider pulled its nose up past 80 degrees, lost its speed and the cable went.
        // It flies the launch the computer pilot flies, from the ground run to the top.
        if (g.Remolcador < 0) {
            hold_winch_climb(1);
            return g.VelocidadCompensada;
        }
        // On the ground nothing changes; the stick force then uses the trimmed target speed.
        if (g.EnTierra != 0) return g.VelocidadCompensada;
        // On the rope the tow plane sets the speed: held to its own trimmed speed the glider
        // climbed out of the tow position, tens of metres above the tow plane, until the rope
        // went. It holds the position the computer pilot holds there instead.
        if (g.Remolcador > 0) {
            hold_tow_position(1);
            return g.VelocidadCompensada;
        }
        g.Profundidad = std::clamp(lag(g.Profundidad, attitude, 0.1f), -0.2f, 0.2f);
        const float aoa = g.AnguloAtaque;
        if (aoa > 6) g.Profundidad = 0;
        else if (aoa > 4) g.Profundidad *= (6 - aoa) / 2;
        const float v = trimmed_glider_speed(g, t);
        g.VelocidadCompensada = lag(g.VelocidadCompensada, v, 3);
        g.VelocidadObjetivo = (1 - g.Profundidad / 2) * g.VelocidadCompensada;
        g.IncrementoCabeceo = ratio(g.VelocidadObjetivo - as, g.VelocidadObjetivo) * DeltaT / 2;
        return v;
    }
    if (MantenerVelocidad != 0) {
        if (g.EnTierra == 0) {
            g.Profundidad = std::clamp(lag(g.Profundidad, attitude, 0.01f), -0.2f, 0.2f);
            g.VelocidadObjetivo = (1 - g.Profundidad / 2) * VelocidadMantener;
            g.IncrementoCabeceo = ratio(g.VelocidadObjetivo - as, g.VelocidadObjetivo) * DeltaT * 2;
            // Steeper than about 26.6 degrees of bank the wings are levelled a little.
            const Vector3& l = g.EjeLateral;
            if (std::fabs(l.y) > std::sqrt(l.x * l.x + l.z * l.z) / 2) g.Alerones += (l.y > 0 ? 1 : -1) * DeltaT / 2;
        }
        return g.VelocidadCompensada;
    }
    g.Profundidad = std::clamp(lag(g.Profundidad, y, 1), -0.2f, 0.2f);
    const float v = trimmed_glider_speed(g, t);
    g.VelocidadCompensada = lag(g.VelocidadCompensada, v, 10);
    const float p = g.Profundidad, vc = g.VelocidadCompensada;
    g.VelocidadObjetivo = (1 - p / 2) * vc;
    g.IncrementoCabeceo = -10 * p * ratio(as, vc) * DeltaT + ratio(vc - as, vc) * DeltaT / 4;
    VelocidadMantener = as;
    return v;
}

constexpr uint32_t kDirectionAndTypeSpecific = effect_fields::Direction | effect_fields::TypeSpecific;

void automatic_stick_force(const Glider& g) {
    if (force_feedback_available == 0) return;
    const AircraftDef& t = GliderTypes[MiAvion];
    ParametrosFF.magnitude = 0;
    float pull = g.Profundidad;
    if (g.EstadoMotor == 0) pull += ratio(g.VelocidadAire - g.VelocidadObjetivo, t.VelCrucero) / 10;
    const double k = 0.1 * std::fabs(g.Alerones) + 2 * std::fabs(pull);
    ParametrosFF.offset = round_to_int32(k * k * 500000);
    ParametrosFF.direction = round_to_int32(100.0 * Rumbo(0, 0, -0.1f * g.Alerones, 2 * pull));
    ParametrosFF.period_us = 0;
    send_effect(EfectoSierra, kDirectionAndTypeSpecific);
}

void stick_force(const Glider& g, float v) {
    if (force_feedback_available == 0) return;
    const AircraftDef& t = GliderTypes[MiAvion];
    ParametrosFF.magnitude = 0;
    if (g.EstadoMotor != 0) {
        // Engine vibration.
        const double q = t.TipoMotor == 3 ? g.Gases * g.Gases * 3000.0 : (0.75 - g.Gases) * (0.75 - g.Gases) * 2000.0;
        ParametrosFF.magnitude = round_to_int32(q);
    }
    if (g.VelocidadAire > 10) {
        const float as = g.VelocidadAire;
        const float k = ratio((as - t.VelMinima) * 0.5f, t.VelCrucero - t.VelMinima) + 0.5f;
        const float fy = ratio(as - v, v) * 2000 * k - 4 * g.CargaVertical;
        const float fx = k * k * g.IncrementoAlabeo * 8000;
        ParametrosFF.offset = round_to_int32(std::sqrt(static_cast<double>(fy) * fy + static_cast<double>(fx) * fx));
        ParametrosFF.direction = round_to_int32(Angulo_Vector(fx, fy) * 18000 / kPi);
    } else {
        ParametrosFF.offset = 0;
    }
    ParametrosFF.period_us = 0;
    send_effect(EfectoSierra, kDirectionAndTypeSpecific);
    if (std::fabs(VibracionCabina) > 0.008f) {
        ParametrosFF.magnitude = round_to_int32(3000.0 * AzarPaso);
        ParametrosFF.period_us = 353100;
        ParametrosFF.offset = 0;
        ParametrosFF.direction = AzarPaso > 0.5f ? 9000 : 27000;
        if (send_effect(EfectoCuadrado, kDirectionAndTypeSpecific))
            input_source->start_effect(EfectosFF[EfectoCuadrado], 1);
    }
}

}  // namespace

void read_joystick_devices() { held_axes_read = read_devices(held_axes); }

void joystick_step() {
    if (!held_axes_read) return;
    const int32_t* r = held_axes;
    Glider& g = Gliders[1];
    if (g.PorOrdenador != 0) {
        automatic_stick_force(g);
        return;
    }
    roll(g, r[1]);
    const float y = pitch_target(g, r[2]);
    rudder(g, r[3]);
    speed_keeping(g);
    lever(g, r[4]);
    const float v = (g.EstadoMotor != 0 || g.ClaseMotor > 1) ? powered_branch(g, y) : glider_branch(g, y);
    stick_force(g, v);
}

void Lee_Joystick() {
    read_joystick_devices();
    joystick_step();
}

void reset_held_axes() {
    for (int32_t& a : held_axes) a = 0;
    held_axes_read = false;
}

}  // namespace vant
