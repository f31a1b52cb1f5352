/*
 * Ties each session sound to a fixed slot number and sets the looped ones running.
 * Carga_Sonidos_Sesion cuts the table back to one free entry and loads kSounds in order, so the
 * first sound takes slot 0 and each later one is appended behind it; the slot globals are then
 * written from those positions. Arranca_Sonidos_Continuos has to follow the loads, since it plays
 * by slot and an entry without a buffer ignores the call.
 */
#include "session/sound_list.h"

#include "session/sound_table.h"

namespace vant {

int16_t SonidoViento = 0, SonidoFreno = 1, SonidoVibraFrenos = 2, SonidoAterrizaje = 3, SonidoJadeo = 4,
        SonidoVibraEstructura = 5, SonidoChirrido = 6, SonidoViento2 = 7, SonidoHelice = 8, SonidoLibre = 9,
        SonidoMantenDetras = 10, SonidoChoque = 11, SonidoSuelta = 12, SonidoGancho = 13, SonidoRadio = 14,
        SonidoEmpujaIzquierda = 15, SonidoEmpujaDerecha = 16, SonidoMorroAbajo = 17, SonidoMorroArriba = 18,
        SonidoTira = 19, SonidoEmpuja = 20, SonidoS2 = 21, SonidoVeAterrizar = 22, SonidoBienConseguido = 23,
        SonidoBuscaCampo = 24, SonidoJugadorListo = 25, SonidoJugadorSale = 26, SonidoJugadorTermina = 27,
        SonidoPrimerPunto = 28, SonidoSegundoPunto = 29, SonidoTren = 30, SonidoVarioSube = 31,
        SonidoVarioBaja = 32, SonidoArranqueMotor = 33, SonidoParoMotor = 34, SonidoHeliceB = 35,
        SonidoMotorElectrico = 36, SonidoZumbador = 37, SonidoDisparo = 38, SonidoImpacto = 39,
        SonidoBomba = 40, SonidoReactor = 41, SonidoHelice1 = 42;
int32_t VolumenTonoVario = -200;
bool SonidoVario = false;

namespace {

constexpr int32_t kSilent = -10000;

struct SoundEntry {
    const char* file;
    // Fixed at load time: Frecuencia_Sonido and Volumen_Sonido do nothing on an entry whose flag
    // is false. A sound started through start_silent therefore needs volume set to true, or it
    // would run at its loaded level.
    bool frequency, pan, volume, loop;
};

// Load order = slot number; every other part plays a sound by that number.
constexpr SoundEntry kSounds[kSessionSounds] = {
    {"Wind.wav", true, false, true, true},
    {"brake.wav", false, false, false, false},
    {"buffbrakes.wav", false, false, true, true},
    {"landing.wav", true, false, true, true},
    {"gasp.wav", false, false, true, true},
    {"buffstructure.wav", false, false, false, false},
    {"squeak.wav", false, false, false, false},
    {"wind2.wav", true, false, true, true},
    {"Prop.wav", true, true, true, true},
    {"Free.wav", false, false, true, false},
    {"KeepBehind.wav", false, false, true, false},
    {"Crash.wav", false, false, false, false},
    {"Loose.wav", false, false, true, false},
    {"Hook.wav", false, false, false, false},
    {"Radio.wav", false, false, true, false},
    {"pushleft.wav", false, false, true, false},
    {"pushright.wav", false, false, true, false},
    {"nosedown.wav", false, false, true, false},
    {"noseup.wav", false, false, true, false},
    {"pull.wav", false, false, true, false},
    {"push.wav", false, false, true, false},
    {"s2.wav", false, false, true, false},
    {"GoForLanding.wav", false, false, true, false},
    {"GoodGotit.wav", false, false, true, false},
    {"LookForLandingPlace.wav", false, false, true, false},
    {"PlayerReady.wav", false, false, true, false},
    {"PlayerStarts.wav", false, false, true, false},
    {"PlayerEnds.wav", false, false, true, false},
    {"FirstWP.wav", false, false, true, false},
    {"SecondWP.wav", false, false, true, false},
    {"Gear.wav", false, false, false, false},
    {"vario.wav", true, false, true, true},
    {"variodown.wav", true, false, true, true},
    {"StartEngine.wav", false, false, true, false},
    {"StopEngine.wav", false, false, true, false},
    {"Prop.wav", true, true, true, true},   // a second, independent propeller
    {"ElectricEngine.wav", true, false, true, true},
    {"Buzzer.wav", true, false, true, true},
    {"GunShot.wav", false, false, true, false},
    {"Impact.wav", false, false, true, false},
    {"Bomb.wav", false, false, true, false},
    {"Jet.wav", true, true, true, true},
    {"Prop1.wav", true, true, true, true},
};

// Must stay in the order of kSounds, as element i receives the value i: with two pointers swapped,
// each of those names would play the other's wave. A pointer left out would leave a null at the
// end, which the loops below dereference.
int16_t* const kSlotGlobals[kSessionSounds] = {
    &SonidoViento, &SonidoFreno, &SonidoVibraFrenos, &SonidoAterrizaje, &SonidoJadeo,
    &SonidoVibraEstructura, &SonidoChirrido, &SonidoViento2, &SonidoHelice, &SonidoLibre,
    &SonidoMantenDetras, &SonidoChoque, &SonidoSuelta, &SonidoGancho, &SonidoRadio,
    &SonidoEmpujaIzquierda, &SonidoEmpujaDerecha, &SonidoMorroAbajo, &SonidoMorroArriba, &SonidoTira,
    &SonidoEmpuja, &SonidoS2, &SonidoVeAterrizar, &SonidoBienConseguido, &SonidoBuscaCampo,
    &SonidoJugadorListo, &SonidoJugadorSale, &SonidoJugadorTermina, &SonidoPrimerPunto,
    &SonidoSegundoPunto, &SonidoTren, &SonidoVarioSube, &SonidoVarioBaja, &SonidoArranqueMotor,
    &SonidoParoMotor, &SonidoHeliceB, &SonidoMotorElectrico, &SonidoZumbador, &SonidoDisparo,
    &SonidoImpacto, &SonidoBomba, &SonidoReactor, &SonidoHelice1,
};

void start_silent(int16_t slot) {
    Reproduce_Sonido(slot);
    Volumen_Sonido(slot, kSilent);
}

}  // namespace

void Carga_Sonidos_Sesion() {
    reset_sound_table();
    for (const SoundEntry& s : kSounds) {
        // A load that finds no file still uses up its entry, so the sounds after it keep their
        // numbers: without brake.wav, buffbrakes.wav is still slot 2.
        Carga_Sonido(s.file, true, true, false, s.frequency, s.pan, s.volume, s.loop);
    }
    // The slot numbers are the load positions, whatever a load returned.
    for (int16_t i = 0; i < kSessionSounds; ++i) *kSlotGlobals[i] = i;
}

void Arranca_Sonidos_Continuos() {
    // Literal slots, which must follow any change in the load order: 2 is the brake buffet, 8, 42
    // and 35 are propellers, 41 the jet, 36 the electric engine and 37 the buzzer. Together with
    // those started below they cover each entry that has loop set.
    for (int16_t slot : {2, 8, 42, 41, 36, 37, 35}) start_silent(slot);
    Reproduce_Sonido(0);   // the wind stays at the buffer's full level
    Reproduce_Sonido(7);
    Frecuencia_Sonido(7, 5000);
    Volumen_Sonido(7, kSilent);
    start_silent(3);
    Reproduce_Sonido(31);
    Reproduce_Sonido(32);
    Frecuencia_Sonido(32, 100);
    Frecuencia_Sonido(31, 100);
    // Run3D lowers this to -1500 afterwards when the own glider's ClaseMotor is above 1, so the
    // start of the loops has to come before that step.
    VolumenTonoVario = -200;
    Volumen_Sonido(31, VolumenTonoVario);
    Volumen_Sonido(32, VolumenTonoVario);
    start_silent(4);
}

// Restores the values the globals start with. It touches no buffer, so a tone already playing
// keeps its level.
void reset_sound_list_globals() {
    for (int16_t i = 0; i < kSessionSounds; ++i) *kSlotGlobals[i] = i;
    VolumenTonoVario = -200;
    SonidoVario = false;
}

}  // namespace vant
