#pragma once
// The session's 43 sounds: their fixed load order, one slot global per sound, and the looped
// sounds started silently at start-up so that each pass only tunes them.
#include <cstdint>

namespace vant {

// sound_list.cpp: slot of each sound in Sonidos, set once after the loads.
extern int16_t SonidoViento, SonidoFreno, SonidoVibraFrenos, SonidoAterrizaje, SonidoJadeo,
    SonidoVibraEstructura, SonidoChirrido, SonidoViento2, SonidoHelice, SonidoLibre,
    SonidoMantenDetras, SonidoChoque, SonidoSuelta, SonidoGancho, SonidoRadio,
    SonidoEmpujaIzquierda, SonidoEmpujaDerecha, SonidoMorroAbajo, SonidoMorroArriba, SonidoTira,
    SonidoEmpuja, SonidoS2, SonidoVeAterrizar, SonidoBienConseguido, SonidoBuscaCampo,
    SonidoJugadorListo, SonidoJugadorSale, SonidoJugadorTermina, SonidoPrimerPunto,
    SonidoSegundoPunto, SonidoTren, SonidoVarioSube, SonidoVarioBaja, SonidoArranqueMotor,
    SonidoParoMotor, SonidoHeliceB, SonidoMotorElectrico, SonidoZumbador, SonidoDisparo,
    SonidoImpacto, SonidoBomba, SonidoReactor, SonidoHelice1;
constexpr int kSessionSounds = 43;

// The vario tone's volume, hundredths of a decibel (-1500..0). Kept apart from the settings
// file's volume field, which the session writes back at its end.
extern int32_t VolumenTonoVario;
extern bool SonidoVario;              // the audible variometer is on

// Resets the table to its single free entry and loads the 43 sounds in slot order.
void Carga_Sonidos_Sesion();
// Starts every looped sound: silent, but the wind at full level and the vario tones at -200.
void Arranca_Sonidos_Continuos();

void reset_sound_list_globals();

}  // namespace vant
