// Display timers and the training tasks' guidance and verdicts.
#include "flight/training_messages.h"

#include <cmath>
#include <string>

#include "flight/launch_internal.h"

namespace vant {
using namespace flight;

bool VeredictoEntrenamiento = false;
float TiempoEscritura = 0;
float TiempoPalanca = 0;
float TiempoVolumenVario = 0;

namespace {

// The launch wait last put on the message line; kept between passes so that a change in the
// wait is said at once, not when the line's 8 s are up.
std::string told_wait;

// Every message of the training voice stays 8 s, so guidance comes at most every 8 s.
void say(const std::string& text, int16_t sound) {
    MensajeHUD = text;
    TiempoMensaje = 8;
    if (sound >= 0) play_sound(sound);
}

void verdict(const char* text, int16_t sound) {
    say(text, sound);
    VeredictoEntrenamiento = true;
}

constexpr int16_t kNoSound = -1;

// Second boundaries between two dates, as a calendar counts them; the dates are first taken to
// the millisecond so that a stamp a rounding error short of a whole second still counts it.
int64_t seconds_between(double from, double to) {
    auto whole_seconds = [](double days) {
        const int64_t ms = std::llround(days * 86400000.0);
        return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    };
    return whole_seconds(to) - whole_seconds(from);
}

bool airborne(const Glider& g) { return g.EnTierra == 0; }
bool flying_free(const Glider& g) { return g.Remolcador == 0 && airborne(g); }

// The drag divisor of the flight model (the best glide ratio) scales the pitch advice.
float pitch_scale(const Glider& g) {
    const float k = GliderTypes.contains(g.Tipo) ? type_of(g).FinezaMaxima : 0.0f;
    return k != 0 ? k : 1.0f;
}

void steady_flight(Glider& g) {
    if (seconds_between(g.HoraSalida, FechaVuelo) > 60) {
        if (g.PenalizacionEntrenamiento == 0) verdict("Good, you got it!", kSoundGoodGotIt);
        else verdict("Timeout, Try tomorrow", kNoSound);
        return;
    }
    const float k = pitch_scale(g);
    if (AzarPaso > 0.5f) {
        if (g.EjeFrontal.y > -0.4f / k) say("Nose down", kSoundNoseDown);
        else if (g.EjeFrontal.y < -3 / k) say("Nose up", kSoundNoseUp);
    } else {
        if (g.AnguloDerrape > 3) say("Push right", kSoundPushRight);
        else if (g.AnguloDerrape < -3) say("Push left", kSoundPushLeft);
    }
}

// The own glider's place in its airfield's launch queue; 0 when it is not in it.
int32_t queue_place(BaseDef& b) {
    const int32_t last = b.launch_queue.lower + static_cast<int32_t>(b.launch_queue.items.size()) - 1;
    for (int32_t k = b.launch_queue.lower; k <= last; ++k)
        if (place_value(b.launch_queue, k) == 1) return k;
    return 0;
}

// What the own glider waits for on the ground before its launch, for the message line; empty
// once it has left the ground, and when it is in no queue (nothing is coming for it then).
std::string launch_wait_text(const Glider& g) {
    if (airborne(g) || !Bases.contains(g.Base)) return {};
    BaseDef& b = Bases[g.Base];
    if (g.Remolcador > 0) return "The tow plane is hooked on: take-off";
    if (g.Remolcador < 0) return "The winch cable is hooked on: take-off";
    const int32_t k = queue_place(b);
    const std::string launch = b.winch_flag != 0 ? "the winch" : "the tow plane";
    if (k > 1) return "Waiting for " + launch + ": place " + std::to_string(k) + " in the launch queue";
    if (k == 0) return {};
    if (b.winch_flag == 0 && b.called_tow_plane != 0) return "The tow plane is coming";
    return "Waiting for " + launch;
}

// A change in the wait is said at once; a wait that is over takes its line with it, so that what
// follows (the verdict) is not held back behind it.
void tell_launch_wait(const Glider& g) {
    const std::string text = launch_wait_text(g);
    if (text == told_wait) return;
    if (!told_wait.empty() && MensajeHUD == told_wait) TiempoMensaje = 0;
    told_wait = text;
    if (!text.empty()) say(text, kNoSound);
}

// On the ground before the launch the line says what the pilot waits for, for as long as it lasts.
bool waiting_for_launch(const Glider& g) {
    const std::string text = launch_wait_text(g);
    if (!text.empty()) say(text, kNoSound);
    return !airborne(g);
}

void take_off(const Glider& g) {
    if (waiting_for_launch(g) || !flying_free(g)) return;
    if (g.PenalizacionEntrenamiento < 5) verdict("Good, you got it!", kSoundGoodGotIt);
    else verdict("Bad, Try tomorrow", kNoSound);
}

void landing(const Glider& g) {
    if (!airborne(g)) {
        if (g.PenalizacionEntrenamiento == 0) verdict("Good, you got it!", kSoundGoodGotIt);
        else verdict("Bad, Try tomorrow", kNoSound);
        return;
    }
    if (!Bases.contains(g.Base)) return;
    // Glide-path advice against the home airfield's landing point, measured horizontally.
    const Vector3& p = Bases[g.Base].circuit3;
    const float h = g.Posicion.y - p.y;
    const float d = std::hypot(g.Posicion.x - p.x, g.Posicion.z - p.z);
    if (d * g.EjeFrontal.y < h) say("Nose down", kSoundNoseDown);
    else say("Nose up", kSoundNoseUp);
}

void get_height(Glider& g) {
    if (!Bases.contains(g.Base) || !(g.Posicion.y - Bases[g.Base].position.y > 1500)) return;
    g.PenalizacionEntrenamiento = 0;
    verdict("Good, you got it!", kSoundGoodGotIt);
}

void clean_unless_crashed(Glider& g) {
    if (g.Estrellado == 0) g.PenalizacionEntrenamiento = 0;
}

void distance(Glider& g) {
    if (g.PuntoTarea == 0 || g.PuntoTarea == 1 || !(g.DistanciaPunto < 2000)) return;
    clean_unless_crashed(g);
    verdict("Look for a landing place!", kSoundLookForLandingPlace);
}

void triangle(Glider& g) {
    if (g.TareaTerminada == 0) return;
    clean_unless_crashed(g);
    verdict("Good, you got it!", kSoundGoodGotIt);
}

// The stopped glider's distance before the airfield point along the take-off direction.
void between_marks(Glider& g) {
    if (airborne(g) || g.VelocidadAire != 0 || !Bases.contains(g.Base)) return;
    const BaseDef& b = Bases[g.Base];
    const float p = (b.position.x - g.Posicion.x) * b.launch_direction.x + (b.position.z - g.Posicion.z) * b.launch_direction.z;
    if (p > 50 && p < 100) {
        clean_unless_crashed(g);
        verdict("Good, you got it!", kSoundGoodGotIt);
    } else {
        g.PenalizacionEntrenamiento = 1;
        say("Bad, Try tomorrow", kNoSound);
    }
}

void after_verdict(Glider& g) {
    if (g.PuntoTarea >= 0) g.PuntoTarea = -2;
    if ((TipoVuelo == 4 || TipoVuelo == 6) && airborne(g)) return;
    say("Press Escape to leave the task", kNoSound);
}

void task_check(Glider& g) {
    switch (TipoVuelo) {
    case 1: steady_flight(g); break;
    case 2: take_off(g); break;
    case 3: landing(g); break;
    case 4:
        if (!waiting_for_launch(g) && flying_free(g)) verdict("Good, go for landing", kSoundGoForLanding);
        break;
    case 5: get_height(g); break;
    case 6: distance(g); break;
    case 7: triangle(g); break;
    case 8: between_marks(g); break;
    default: break;
    }
}

}  // namespace

void Mensajes_Entrenamiento() {
    TiempoMensaje -= DeltaT;
    TiempoChat -= DeltaT;
    TiempoEscritura -= DeltaT;
    TiempoPalanca -= DeltaT;
    TiempoVolumenVario -= DeltaT;
    EsperaTraqueteo -= DeltaT;
    if (training_take_off() && !VeredictoEntrenamiento && Gliders.contains(1)) tell_launch_wait(Gliders[1]);
    if (TiempoMensaje > 0) return;
    MensajeHUD.clear();
    MensajeRecibido.clear();
    if (TipoVuelo > 8 || !Gliders.contains(1)) return;
    Glider& own = Gliders[1];
    if (VeredictoEntrenamiento) after_verdict(own);
    else task_check(own);
}

void reset_training_messages_globals() {
    VeredictoEntrenamiento = false;
    TiempoEscritura = TiempoPalanca = TiempoVolumenVario = 0;
    told_wait.clear();
}

}  // namespace vant
