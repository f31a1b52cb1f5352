// Keys that move the own glider's controls: keyboard flying, rudder, trim or throttle, airbrakes,
// flaps, ballast, gear, engine and Space. A glider the computer flies takes none of them: most
// keys hand control back to the pilot instead.
#include <algorithm>
#include <cmath>

#include "session/keys_internal.h"

namespace vant {

namespace {

bool flying_automatically() { return own().PorOrdenador != 0; }
bool own_viewed() { return CameraGlider == 1; }
bool on_tow_rope(const Glider& g) { return g.Remolcador > 0 && Gliders.contains(g.Remolcador); }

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
// still to go, kRateDamping the command taken off per radian a second of roll: the gusts of still
// air roll a glider by a few degrees, and the gain alone left it swinging two degrees either side
// of the bank it held, which at level is a turn of tens of degrees a minute.
constexpr float kPi = 3.14159265f;
constexpr float kKeyBankLimit = 45 * kPi / 180;
constexpr float kBankGain = 4.0f;
constexpr float kRateDamping = 0.6f;
// A banked glider keeps a roll tendency of its own, and the bank command alone leaves it a few
// degrees short and drifting as the speed changes: a minute later that is tens of degrees of
// heading, and a different heading for every moment the key was let go. bank_trim is the aileron
// the held bank needs, found while the bank is within kTrimWithin of its aim. The tendency rolls
// the glider out of either turn: a trim found in a left turn, kept into a right one, held it
// degrees short of the keys' bank, too far out for the trim to be found again.
constexpr float kBankTrimRate = 1.0f;   // aileron per second per radian still to go
constexpr float kTrimWithin = 0.15f;    // rad
constexpr float kMostBankTrim = 0.25f;
// A key held until the glider nears the keys' bank leaves it at that bank, whatever moment the key
// came up.
constexpr float kAtTheStop = 0.05f;     // rad
// A keyboard pilot flies straight with the keys alone: let go within kLevelWithin of level, the
// wings are held level; a tap (a press shorter than kTapSeconds) moves the bank the keys hold by
// kTapBank toward its key, onto the steps 45, 30, 15 and level, whatever the glider's bank did
// in the moment the key was down.
constexpr float kLevelWithin = 10 * kPi / 180;
constexpr float kTapBank = 15 * kPi / 180;
constexpr float kTapSeconds = 0.3f;

// The bank, rad and right wing down positive, that the keyboard pilot's ailerons hold while no
// arrow key rolls the glider, and the aileron that holds it against the glider's own roll
// tendency, found for the bank trim_aim.
float held_bank = 0;
float bank_trim = 0;
float trim_aim = 0;

// The arrow that rolls the glider now, from its press to its release.
struct ArrowPress {
    int side = 0;             // -1 Left, 1 Right, 0 none
    float held_s = 0;         // flight time it has been down
    float bank_before = 0;    // the bank the keys held at the press
    bool taking_over = false; // the press took the glider from the computer or the stick
};
ArrowPress arrow_press;
// Set by an arrow that takes the glider over, until the keys hold a bank.
bool keys_not_flying = true;
float last_bank = 0;           // of the step before, for the roll rate
bool last_bank_known = false;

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

float wrapped(float angle) {
    if (angle > kPi) return angle - 2 * kPi;
    if (angle < -kPi) return angle + 2 * kPi;
    return angle;
}

// The bank the ailerons are to hold once a held key lets go of the glider at `bank`.
float bank_to_hold(float bank) {
    const float stop = bank_limit();
    if (std::fabs(bank) < kLevelWithin) return 0;
    return std::fabs(std::fabs(bank) - stop) < kAtTheStop ? std::copysign(stop, bank) : bank;
}

// A tap from the bank `held` toward `side`: the next step of kTapBank that way.
float tapped_bank(float held, int side) {
    const float step = std::round((held + static_cast<float>(side) * kTapBank) / kTapBank) * kTapBank;
    return std::clamp(step, -kKeyBankLimit, kKeyBankLimit);
}

// The glider's roll tendency is out of the turn: a trim found on one side goes over to the other
// with the bank, and one found in a turn is none to hold level.
void trim_for_aim(float aim) {
    if (std::fabs(aim) < kLevelWithin) {
        if (std::fabs(trim_aim) >= kLevelWithin) bank_trim = 0;
    } else if (aim * trim_aim < 0) {
        bank_trim = -bank_trim;
    }
    trim_aim = aim;
}

// The roll command that brings the bank to `aim`, the shorter way round, damped by the roll rate
// of the step before.
float command_toward(float aim) {
    trim_for_aim(aim);
    const float bank = own_bank();
    const float rate = last_bank_known && DeltaT > 0 ? wrapped(bank - last_bank) / DeltaT : 0.0f;
    last_bank = bank;
    last_bank_known = true;
    const float error = wrapped(aim - bank);
    if (std::fabs(error) < kTrimWithin)
        bank_trim = std::clamp(bank_trim + kBankTrimRate * error * DeltaT, -kMostBankTrim, kMostBankTrim);
    return std::clamp(kBankGain * error - kRateDamping * rate + bank_trim, -0.5f, 0.5f);
}

// On the rope, wings the keys leave level follow the tow plane: its bank, and a turn toward it by
// kFollowGain times the angle it stands off the glider's track, no steeper than kFollowLimit.
// Held level, a glider flew on straight while its tow plane turned, until the rope broke.
constexpr float kFollowGain = 1.0f;
constexpr float kFollowLimit = 25 * kPi / 180;
// Near the ground the follow is kept shallow: no steeper than kLowFollowLimit up to
// kLowFollowHeight, and steeper only gradually up to kFollowLimit at kFullFollowHeight, so that
// the lower wing tip stays well clear of the ground. Let bank 25 degrees a few metres up to chase
// a tow plane that stood far off the nose after the lift-off, a glider of 15 m span put its lower
// tip at the ground's height.
constexpr float kLowFollowLimit = 5 * kPi / 180;
constexpr float kLowFollowHeight = 10, kFullFollowHeight = 30;   // m above the ground

float follow_limit(const Glider& g) {
    const float k = std::clamp((g.AlturaSuelo - kLowFollowHeight) / (kFullFollowHeight - kLowFollowHeight), 0.0f, 1.0f);
    return kLowFollowLimit + k * (kFollowLimit - kLowFollowLimit);
}

float bank_behind(const Glider& tow_plane) {
    const Glider& g = own();
    const float dx = tow_plane.Posicion.x - g.Posicion.x, dz = tow_plane.Posicion.z - g.Posicion.z;
    const float d = std::hypot(dx, dz), track = std::hypot(g.Velocidad.x, g.Velocidad.z);
    if (d < 1 || track < 1) return 0;
    // Positive when the tow plane stands to the right of the track.
    const float off = std::asin(std::clamp((dx * g.Velocidad.z - dz * g.Velocidad.x) / (d * track), -1.0f, 1.0f));
    const float tow_bank = std::atan2(-tow_plane.EjeLateral.y, tow_plane.EjeVertical.y);
    const float most = follow_limit(g);
    return std::clamp(tow_bank + kFollowGain * off, -most, most);
}

// The bank the keys hold once the arrow that rolled the glider comes up. A tap that takes the
// glider over is a tap from level, the keys having held nothing before it: the bank of the
// glider itself was wherever the computer's roll had got to in the pass that read the key,
// another at every pass rate and a minute later another heading, and so was any step of the
// keys' banks next to it, as the computer rolls through the middle between two just when a
// pilot takes over. On the rope it is level, which follows the tow plane: a glider held banked
// there turns off the tow plane's track until the rope breaks.
float bank_after_press(const ArrowPress& p) {
    const bool tap = p.held_s <= kTapSeconds + 0.001f;
    if (p.taking_over && tap) {
        const Glider& g = own();
        if (on_tow_rope(g)) return 0;
        return std::clamp(tapped_bank(0, p.side), -bank_limit(), bank_limit());
    }
    if (p.taking_over || !tap) return bank_to_hold(own_bank());
    return tapped_bank(p.bank_before, p.side);
}

// One step of a roll arrow down: a new press remembers what the keys held. Going from one arrow
// straight to the other lets go of the first.
void roll_arrow_down(int side) {
    if (arrow_press.side != side) {
        if (arrow_press.side != 0) held_bank = bank_after_press(arrow_press);
        arrow_press = ArrowPress{side, 0, held_bank, keys_not_flying};
    }
    arrow_press.held_s += DeltaT;
    key_pass.rolled = true;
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
    a += (vk == vk::Right ? 1 : -1) * kPi / 30;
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
    if (flying_automatically() || PilotajeTeclado == 0) keys_not_flying = true;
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
    // On the take-off run behind the tow plane the keys hold the wings level, whatever bank an
    // arrow rolled them to: the aileron a tap left there rolled the glider onto a wing tip and
    // yawed it off the runway.
    if (g.PorOrdenador == 0 && g.EnTierra != 0 && TiempoAcelerado == 0 && on_tow_rope(g)) {
        if (key_pass.rolled) return;
        arrow_press = ArrowPress{};
        held_bank = 0;
        keys_not_flying = false;
        AlabeoTeclado = command_toward(0);
        return;
    }
    // Accelerated time flies the glider on, wings level: an arrow that takes it back starts from
    // there, not from the bank the keys held before time was sped up, nor from the aileron they
    // were rolling it with then (a tap that had just taken over rolled the glider back the other
    // way for half a second after time ran at its pace again).
    if (g.PorOrdenador != 0 || g.EnTierra != 0 || TiempoAcelerado != 0) {
        if (TiempoAcelerado != 0) AlabeoTeclado = 0;
        bank_trim = 0;
        arrow_press = ArrowPress{};
        held_bank = bank_to_hold(own_bank());
        last_bank_known = false;
        return;
    }
    if (key_pass.rolled) return;
    if (arrow_press.side != 0) {
        held_bank = bank_after_press(arrow_press);
        arrow_press = ArrowPress{};
    }
    keys_not_flying = false;
    float aim = std::clamp(held_bank, -bank_limit(), bank_limit());
    if (aim == 0 && on_tow_rope(g)) aim = bank_behind(Gliders[g.Remolcador]);
    AlabeoTeclado = command_toward(aim);
}

void reset_keyboard_bank() {
    held_bank = bank_trim = trim_aim = 0;
    arrow_press = ArrowPress{};
    keys_not_flying = true;
    last_bank_known = false;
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
        roll_arrow_down(1);
        AlabeoTeclado = std::min(AlabeoTeclado + roll_step(true), command_toward(bank_limit()));
    } else if (vk == vk::Left) {
        roll_arrow_down(-1);
        AlabeoTeclado = std::max(AlabeoTeclado - roll_step(false), command_toward(-bank_limit()));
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
        // Through the one release: the tow plane that rocked its wings for it stops asking.
        Glider& tug = Gliders[k];
        flight::part_from_rope(tug, &g);
        tug.EnTermica = 0;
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
