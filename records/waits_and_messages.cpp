/*
 * Holds the last key and the current message, with helpers for waiting, time differences and
 * screenshots. Ticks and dates come from clock_source, which must be set before those that use it
 * run. Waits and screenshots pump events, so event handling goes on inside those calls.
 */
#include "records/waits_and_messages.h"

#include <utility>

#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "records/number_format.h"
#include "runtime/dates.h"
#include "runtime/paths.h"

namespace vant {

int16_t UltimaTecla = -1;
int32_t TiempoUltimaTecla = 0;

std::string MensajeRecibido;
bool MensajeNuevo = false;
float TiempoMensaje = 0;
std::string LineaChat;
float TiempoChat = 0;

bool Existe_Fichero(const std::string& path) {
    if (path.empty()) return false;
    return file_exists(real_path(path));
}

// Zero, negative and NaN waits return at once; 25 hundredths wait at least 250 ms.
void Espera(float hundredths) {
    if (!(hundredths > 0)) return;
    const double wait_ms = static_cast<double>(hundredths) * 10.0;
    const uint32_t start = clock_source->milliseconds();
    // Unsigned difference, so a wrap of the tick count does not end or stretch the wait.
    while (static_cast<double>(clock_source->milliseconds() - start) < wait_ms) pump_events();
}

// The time is stamped only when the key changes, so a repeat keeps the time of the first press.
bool Tecla_Repetida(int16_t key) {
    if (key == UltimaTecla) return true;
    UltimaTecla = key;
    TiempoUltimaTecla = static_cast<int32_t>(clock_source->milliseconds());
    return false;
}

// Only the times of day count, not the dates: 10:15:00 to 11:45:36 gives 1 + 0.5 + 0.01 = 1.51.
float Horas_Entre(double a, double b) {
    const DateParts pa = split_date(a);
    const DateParts pb = split_date(b);
    return static_cast<float>((pb.hour - pa.hour) + (pb.minute - pa.minute) / 60.0 +
                              (pb.second - pa.second) / 3600.0);
}

void Pone_Mensaje(const std::string& text) {
    MensajeNuevo = true;
    MensajeRecibido = text;
    TiempoMensaje = 5;
    TiempoChat = 2;
    LineaChat = text + '\r';
}

// The time stops at the minute, so within one minute only counter keeps names apart.
std::string screenshot_path(double now_days, int16_t counter) {
    return program_path("\\Results\\screen_" + format_date(now_days, "DDMMMYY") + "-" +
                        format_date(now_days, "hhmm") + "_" + Formatea_Numero(counter, "00") + ".bmp");
}

void Captura_Pantalla(int16_t counter) {
    // Let the last frame reach the screen before it is taken.
    pump_events();
    const std::string path = screenshot_path(clock_source->now_days(), counter);
    pump_events();
    save_frame_bitmap(path);
}

bool Envia_Mensaje_Control(int32_t) {
    // The webcam layer reads its device directly: there is no capture window to disconnect.
    return false;
}

void reset_waits_and_messages_globals() {
    UltimaTecla = -1;
    TiempoUltimaTecla = 0;
    MensajeRecibido.clear();
    MensajeNuevo = false;
    TiempoMensaje = 0;
    LineaChat.clear();
    TiempoChat = 0;
}

}  // namespace vant
