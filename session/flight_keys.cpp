// Keys that move the own glider's controls: keyboard flying, rudder, trim or throttle, airbrakes,
// flaps, ballast, gear, engine and Space. A glider the computer flies takes none of them: most
// keys hand control back to the pilot instead.
#include <algorithm>
#include <cmath>

#include "session/keys_internal.h"

namespace vant {

float held_bank = 0;
float bank_trim = 0;

namespace {

bool flying_automatically() { return own().PorOrdenador != 0; }
bool own_viewed() { return CameraGlider == 1; }

// The roll rate of the arrow keys: slower with the engine running at speed, in proportion to the
// commanded speed. Right and Left differ in the first two cases.
float roll_step(bool right) {
    const Glider& g = own();
    if (g.EstadoMotor == 0) return right ? DeltaT : 1.5f * DeltaT;
    if (g.VelocidadAire <= 10) return right ? 1.5f * DeltaT : DeltaT;
    return 1.5f * DeltaT * g.VelocidadObjetivo / g.VelocidadAire;
}

// The keyboard pilot turns by bank, not by roll rate: a held arrow key rolls the glider toward
// kKeyBankLimit and holds it there, and once the keys are let go the ailerons hold the bank the
// glider had then. A roll command the keys only set, left on the ailerons, rolls on for as long
// as it is held and, with the speed hold pulling, over onto the back; let go, it drifted back by
// 0.2 a second and the glider rolled on for 2.5 s. kBankGain is the command per radian of bank
// still to go: full command 15 degrees out, about a third of a second to settle.
constexpr float kKeyBankLimit = 45 * 3.14159265f / 180;
constexpr float kBankGain = 1.9f;
// A banked glider keeps a roll tendency of its own, and the bank command alone leaves it a
// degree or two short and drifting as the speed changes: a minute later that is tens of degrees
// of heading, and a different heading for every moment the key was let go. bank_trim is the
// aileron the held bank needs, found once the bank is within kTrimWithin of its aim. A key held
// until the glider nears the keys' bank leaves it at that bank, whatever moment the key came up.
constexpr float kBankTrimRate = 0.5f;   // aileron per second per radian still to go
constexpr float kTrimWithin = 0.05f;    // rad
constexpr float kMostBankTrim = 0.2f;
constexpr float kAtTheStop = 0.05f;     // rad

// Without the speed hold nothing pulls the nose up in a turn, and a glider held banked dives ever
// faster: from 55 % of the never-exceed speed the keys hold less bank, and at 80 % the wings level.
float bank_limit() {
    const Glider& g = own();
    const float vne = own_type().VelNuncaExceder * (1 - 0.2f * g.Flaps);
    if (g.CabeceoAutomatico != 0 || vne <= 0) return kKeyBankLimit;
    return kKeyBankLimit * std::clamp((0.8f * vne - g.VelocidadAire) / (0.25f * vne), 0.0f, 1.0f);
}

float own_bank() {
    const Glider& g = own();
    return std::atan2(-g.EjeLateral.y, g.EjeVertical.y);
}

// The bank the ailerons are to hold once the keys let go of the glider at `bank`.
float bank_to_hold(float bank) {
    const float stop = bank_limit();
    return std::fabs(std::fabs(bank) - stop) < kAtTheStop ? std::copysign(stop, bank) : bank;
}

// The roll command that brings the bank to `bank`, the shorter way round.
float command_toward(float bank) {
    float error = bank - own_bank();
    if (error > 3.14159265f) error -= 2 * 3.14159265f;
    if (error < -3.14159265f) error += 2 * 3.14159265f;
    if (std::fabs(error) < kTrimWithin)
        bank_trim = std::clamp(bank_trim + kBankTrimRate * error * DeltaT, -kMostBankTrim, kMostBankTrim);
    return std::clamp(kBankGain * error + bank_trim, -0.5f, 0.5f);
}

// The free camera moves with the arrows instead, over the ground at its height; nothing is
// released.
void free_camera_arrow(int vk) {
    if (vk == vk::Up || vk == vk::Down) {
        const float k = (vk == vk::Up ? 1.0f : -1.0f) * AlturaVista / 10;
        PosicionOjo.x += k * DireccionVista.x;
        PosicionOjo.z += k * DireccionVista.z;
        return;
    }
    float a = Angulo_Vector(DireccionVista.x, DireccionVista.z);
    a += (vk == vk::Right ? 1 : -1) * 3.14159265f / 30;
    DireccionVista.x = std::sin(a);
    DireccionVista.z = std::cos(a);
}

}  // namespace

KeyResult arrow_key(int vk) {
    if (CamaraLibre != 0) {
        free_camera_arrow(vk);
        return KeyResult::Return;
    }
    release_key(vk);
    // The commands move in the pass's steps, the key held through them.
    key_pass.held_arrow = vk;
    Glider& g = own();
    const int16_t s = g.EstadoMotor;
    const bool pure_glider = s == 0 && g.ClaseMotor < 2;
    g.TimonAutomatico = -1;
    if (vk == vk::Left) {
        if (s == 0 && PilotajeTeclado == 0) g.CabeceoAutomatico = -1;
    } else if (pure_glider) {
        g.CabeceoAutomatico = -1;
    }
    if (s != 0 && g.ClaseMotor > 0) g.CabeceoAutomatico = 0;
    if (vk != vk::Left && g.ClaseMotor >= 2) g.CabeceoAutomatico = 0;
    g.PorOrdenador = 0;
    PilotajeTeclado = -1;
    return KeyResult::Continue;
}

void hold_keyboard_bank() {
    const Glider& g = own();
    if (g.PorOrdenador != 0 || g.EnTierra != 0) bank_trim = 0;
    if (key_pass.rolled || g.PorOrdenador != 0 || g.EnTierra != 0) held_bank = bank_to_hold(own_bank());
    else AlabeoTeclado = command_toward(std::clamp(held_bank, -bank_limit(), bank_limit()));
}

// Up and Down move the elevator of a powered aircraft as a hand moves the stick: held, it moves
// on until the aircraft pulls kMostKeyPull or pushes kMostKeyPush, and no further than turns its
// flight path at kKeyPathRate, and let go it springs back to neutral within a fraction of a
// second, so the aircraft flies the attitude its trim and power give it again. A key cannot fly a
// manoeuvre gently: pulling to 30 m/s2 and eased back by 1/300 a second, a tow plane pushed for
// two seconds held its nose down for half a minute, into a vertical dive and the ground, and one
// pulled for two seconds zoomed to the vertical and stalled.
constexpr float kMostKeyPull = 12, kMostKeyPush = 8;   // m/s2 along the up axis
constexpr float kKeyPathRate = 0.2f;                   // rad/s
constexpr float kElevatorCentring = 0.25f;             // s

// The most the keys pull (or push) the aircraft along its up axis at its speed.
float key_load(float most) { return std::min(most, kKeyPathRate * own().VelocidadAire); }

void centre_keyboard_elevator() {
    if (key_pass.held_arrow == vk::Up || key_pass.held_arrow == vk::Down) return;
    ProfundidadTeclado *= kElevatorCentring / (kElevatorCentring + DeltaT);
}

void arrow_ramp(int vk) {
    const Glider& g = own();
    const bool pure_glider = g.EstadoMotor == 0 && g.ClaseMotor < 2;
    if (vk == vk::Right) {
        AlabeoTeclado = std::min(AlabeoTeclado + roll_step(true), command_toward(bank_limit()));
        key_pass.rolled = true;
    } else if (vk == vk::Left) {
        AlabeoTeclado = std::max(AlabeoTeclado - roll_step(false), command_toward(-bank_limit()));
        key_pass.rolled = true;
    } else if (!pure_glider && vk == vk::Down) {
        ProfundidadTeclado += g.CargaVertical < key_load(kMostKeyPull) ? DeltaT / 20 : -DeltaT / 40;
        ProfundidadTeclado = std::min(ProfundidadTeclado, 0.2f);
    } else if (!pure_glider && vk == vk::Up) {
        ProfundidadTeclado += g.CargaVertical > -key_load(kMostKeyPush) ? -DeltaT / 20 : DeltaT / 40;
        ProfundidadTeclado = std::max(ProfundidadTeclado, -0.2f);
    }
}

void no_arrow_key() {
    Glider& g = own();
    g.SentidoGiro = 0;
    g.FrenoRueda = 0;
    RitmoZoom = 0;
}

KeyResult rudder_key(int vk) {
    const bool z = vk == 0x5A;
    if (z && ViewMode == 0 && (down(vk::Shift) || down(vk::Control)))
        return field_of_view_key(down(vk::Shift), down(vk::Control));
    if (z) key_up(vk); else release_key(vk);
    Glider& g = own();
    if (z) {
        g.SentidoGiro = -1;
        if (g.EnTierra == 0) GiroVista -= DeltaT;
    } else {
        g.SentidoGiro = 1;
        GiroVista += DeltaT;
    }
    if (flying_automatically()) Conmuta_Automatico();
    return KeyResult::Continue;
}

// 2 raises, 1 lowers. The first press after the indicator has gone only shows it again.
KeyResult trim_key(int vk) {
    release_key(vk);
    if (!own_viewed()) return KeyResult::Continue;
    if (flying_automatically()) {
        Conmuta_Automatico();
        return KeyResult::Continue;
    }
    if (TiempoPalanca < 0) {
        TiempoPalanca = 2;
        return KeyResult::Return;
    }
    TiempoPalanca = 2;
    Glider& g = own();
    const bool up = vk == 0x32;
    if (OpcionesEjes[4] == 0 && g.EstadoMotor == 2) {
        if (up) {
            g.Gases = std::min(std::max(g.Gases + 0.05f, 0.15f), 1.0f);
        } else {
            g.Gases -= 0.05f;
            if (g.Gases < 0.15f) g.Gases = 0;
        }
        g.CabeceoAutomatico = 0;
    } else if (up) {
        g.Compensador = std::min(g.Compensador + 0.2f * DeltaT, 0.9f);
    } else {
        g.Compensador = std::max(g.Compensador - 0.2f * DeltaT, -0.5f);
    }
    return KeyResult::Continue;
}

KeyResult brake_key(int vk) {
    RecorridoAutomatico = 0;
    release_key(vk);
    if (Tecla_Repetida(static_cast<int16_t>(vk))) return KeyResult::Return;
    if (!own_viewed()) return KeyResult::Continue;
    if (OpcionesEjes[4] > 0 && IntercambiaTrimPalanca) return KeyResult::Continue;
    if (flying_automatically()) {
        Conmuta_Automatico();
        return KeyResult::Continue;
    }
    TiempoPalanca = 0;
    Glider& g = own();
    if (TieneAerofrenos.contains(MiAvion) && TieneAerofrenos[MiAvion] != 0) {
        if (vk == 0x42) g.Aerofrenos = std::min(g.Aerofrenos + 0.25f, 1.0f);
        else g.Aerofrenos = std::max(g.Aerofrenos - 0.25f, 0.0f);
    }
    return KeyResult::Continue;
}

KeyResult flap_key(int vk) {
    RecorridoAutomatico = 0;
    release_key(vk);
    if (Tecla_Repetida(static_cast<int16_t>(vk))) return KeyResult::Return;
    if (flying_automatically()) {
        Conmuta_Automatico();
        return KeyResult::Continue;
    }
    if (!own_viewed()) return KeyResult::Continue;
    TiempoPalanca = 0;
    const int16_t range = own_type().Flaps;
    if (range == 0) return KeyResult::TailOnly;
    Glider& g = own();
    if (vk == 0x46) {
        g.Flaps = std::min(g.Flaps + 0.2f, 1.0f);
    } else {
        g.Flaps = std::max(g.Flaps - 0.2f, range < 0 ? -0.4f : 0.0f);
        if (std::fabs(g.Flaps) < 0.01f) g.Flaps = 0;
    }
    return KeyResult::Continue;
}

KeyResult ballast_key() {
    RecorridoAutomatico = 0;
    release_key(0x51);
    if (Tecla_Repetida(0x51)) return KeyResult::Return;
    if (flying_automatically()) {
        Conmuta_Automatico();
        return KeyResult::Continue;
    }
    Glider& g = own();
    if (!own_viewed() || g.Lastre <= 0) return KeyResult::Continue;
    g.VaciaLastre = g.VaciaLastre != 0 ? 0 : -1;
    int16_t glider = 1, flag = 0;
    float x = 0, y = 0, z = 0;
    if (g.VaciaLastre != 0) Anade_Estela(glider, flag, x, y, z);
    else Borra_Estela1(1);
    return KeyResult::Continue;
}

KeyResult gear_key() {
    const bool ctrl = down(vk::Control);
    if (CamaraLibre != 0 && ctrl) return path_record_key();
    release_key(0x47);
    if (Tecla_Repetida(0x47)) return KeyResult::Return;
    Glider& g = own();
    if (!own_viewed() || g.EnTierra != 0) return KeyResult::Continue;
    const AircraftDef& t = own_type();
    if (t.Nombre == "Me-163") g.PosicionTren = 0;
    if (t.TrenRetractil == 0) return KeyResult::TailOnly;
    if (g.PosicionTren == 0) {
        g.MovimientoTren = 1;
        play(SonidoTren);
    } else if (g.PosicionTren >= 1) {
        g.MovimientoTren = -1;
        play(SonidoTren);
    }
    if (flying_automatically()) Conmuta_Automatico();
    return KeyResult::Continue;
}

// Ctrl+E on a type with an engine.
KeyResult engine_key() {
    release_key(0x45);
    if (Tecla_Repetida(0x45)) return KeyResult::Return;
    RecorridoAutomatico = 0;
    Glider& g = own();
    const AircraftDef& t = own_type();
    if (!own_viewed() || t.Potencia <= 0) return KeyResult::Return;
    ReferenciaAltura = g.AlturaSuelo;
    if (g.Danos != 0) return KeyResult::Return;
    if (g.EstadoMotor == 2) {
        g.EstadoMotor = -1;
        play(SonidoParoMotor);
        g.FuerzaMotor = 10;
        g.VelocidadObjetivo = g.VelocidadAire;
        if (OpcionesEjes[2] == 0 && g.ClaseMotor < 2) g.CabeceoAutomatico = -1;
        if (t.TipoMotor >= 2) Borra_Estela1(1);
    } else {
        g.EstadoMotor = 1;
        g.CabeceoAutomatico = 0;
        g.FuerzaMotor = 0;
        int16_t glider = 1, flag = 0;
        float x = 0, y = 0, z = 0;
        if (t.TipoMotor >= 2) Anade_Estela(glider, flag, x, y, z);
        if (t.TipoMotor == 0) play(SonidoArranqueMotor);
    }
    return KeyResult::Return;
}

namespace {

// The tow release: the knob moves and the hook sounds even when nothing is on the hook.
void release_tow() {
    Glider& g = own();
    play(SonidoGancho);
    RecorridoPomo = 1.0f;
    const int16_t k = g.Remolcador;
    if (k > 0 && Gliders.contains(k)) {
        Glider& tug = Gliders[k];
        tug.Remolcado = 0;
        tug.PuntoTarea = -6;
        tug.EnTermica = 0;
        g.Remolcador = 0;
    } else if (k < 0) {
        g.Remolcador = 0;
    }
    if (!Bases.contains(g.Base)) return;
    DynArray<int16_t>& queue = Bases[g.Base].launch_queue;
    const int32_t first = 1 - queue.lower;
    if (first >= 0 && first < static_cast<int32_t>(queue.items.size()) && queue.items[first] == 1)
        queue.items[first] = 0;
}

bool has_gun(const AircraftDef& t) {
    for (int i = 1; i <= 6; ++i)
        if (t.TipoCanon[i] != 0) return true;
    return false;
}

}  // namespace

KeyResult space_key() {
    if (CamaraLibre != 0) {
        rebuild_ground();
        return KeyResult::Return;
    }
    release_key(vk::Space);
    RecorridoAutomatico = 0;
    if (!own_viewed() || Pausa != 0) return KeyResult::Continue;
    Glider& g = own();
    if (g.EnTierra != 0) {
        g.FrenoRueda = -1;
    } else if (has_gun(own_type())) {
        if (Disparando.contains(1)) Disparando[1] = -1;
        Dispara(1);
    } else {
        if (Tecla_Repetida(vk::Space)) return KeyResult::Return;
        release_tow();
    }
    if (flying_automatically()) Conmuta_Automatico();
    return KeyResult::Continue;
}

}  // namespace vant
