#pragma once
// The per-pass message step: the session's display timers count down here, the in-flight message
// line (`MensajeHUD`, `TiempoMensaje`) is cleared when its time runs out, and in the eight
// training tasks the own glider gets guidance and, once, a verdict.
#include <cstdint>

#include "records/records.h"

namespace vant {

// Sound slots of the training voice, fixed by the session's sound load order.
constexpr int16_t kSoundPushLeft = 15;             // "pushleft.wav"
constexpr int16_t kSoundPushRight = 16;            // "pushright.wav"
constexpr int16_t kSoundNoseDown = 17;             // "nosedown.wav"
constexpr int16_t kSoundNoseUp = 18;               // "noseup.wav"
constexpr int16_t kSoundGoForLanding = 22;         // "GoForLanding.wav"
constexpr int16_t kSoundGoodGotIt = 23;            // "GoodGotit.wav"
constexpr int16_t kSoundLookForLandingPlace = 24;  // "LookForLandingPlace.wav"

extern bool VeredictoEntrenamiento;   // the training task has been decided; never cleared in a session
// Display timers the keys set (s); counted down here, not held at 0.
extern float TiempoEscritura;         // time left to type a chat line
extern float TiempoPalanca;           // trim or throttle indicator
extern float TiempoVolumenVario;      // vario volume indicator

// Once per pass after the gliders are stepped. Counts down TiempoMensaje, TiempoChat,
// TiempoEscritura, TiempoPalanca, TiempoVolumenVario and EsperaTraqueteo by DeltaT; while no
// message is showing, runs the check of the training task TipoVuelo 1..8.
void Mensajes_Entrenamiento();

void reset_training_messages_globals();

}  // namespace vant
