#pragma once
// Small services that the simulator's parts call by name: file existence, a wait that keeps the
// window alive, the key-repeat guard, time spans, the received-message line, screenshots and
// the message that releases the webcam capture window.
#include <cstdint>
#include <string>
#include <string_view>

namespace vant {

extern int16_t UltimaTecla;          // last key accepted by the key handler; -1 none
extern int32_t TiempoUltimaTecla;    // ms clock when UltimaTecla was set

extern std::string MensajeRecibido;  // the message line shown
extern bool MensajeNuevo;            // a new line is waiting
extern float TiempoMensaje;          // s left on screen
extern std::string LineaChat;        // sent to the other players, ends with a carriage return
extern float TiempoChat;             // s during which LineaChat is still sent

// True when the path names an existing file or folder. The path is a full one, as program_path
// gives it (backslashes are taken as separators); any failure is false.
bool Existe_Fichero(const std::string& path);

// Returns after n hundredths of a second on the millisecond clock, handing control to the
// window's events meanwhile. n <= 0 returns at once.
void Espera(float hundredths);

// True when key is the last accepted key (a held key); otherwise accepts it, stamps the clock
// and answers false.
bool Tecla_Repetida(int16_t key);

// Hours from the time of day of a to that of b; dates are ignored, so across midnight the span
// is negative.
float Horas_Entre(double a, double b);

// Shows a received status line for 5 s and sends it on to the other players for 2 s.
void Pone_Mensaje(const std::string& text);

// Saves the current frame as "\Results\screen_<DDMMMYY>-<hhmm>_<counter>.bmp". Failures are
// silent: a screenshot is never worth interrupting a flight for.
void Captura_Pantalla(int16_t counter);
// The file name Captura_Pantalla uses at the given time, for callers and tests.
std::string screenshot_path(double now_days, int16_t counter);

// Asks the capture window to disconnect its driver. No capture window exists on this platform,
// so the answer is always false.
bool Envia_Mensaje_Control(int32_t window);

void reset_waits_and_messages_globals();

}  // namespace vant
