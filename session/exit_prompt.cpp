// The exit prompt: Esc opens it, and while it is open the key handler only waits for N or Y.
// States above 10 end the session at the main loop's next top.
#include <cstdlib>

#include "session/keys_internal.h"

namespace vant {

namespace {
constexpr int kKeyN = 0x4E, kKeyY = 0x59;

// The free flight and the training tasks 6 and 7 carry no task to register.
bool ends_without_task(int k) { return k == 9 || k == 6 || k == 7; }
}  // namespace

// Esc: no repeat guard and no release, so a held Esc reopens the prompt until it is open.
KeyResult open_exit_prompt() {
    EstadoSalida = 1;
    if (NumTraza < 3) EstadoSalida = 3;
    RecorridoAutomatico = 0;
    return KeyResult::Continue;
}

namespace {

// The prompt's answer in states 1, 3 and 4.
void answer(bool yes) {
    const bool n = !yes;
    const int k = std::abs(static_cast<int>(TipoVuelo));
    switch (EstadoSalida) {
    case 1:
        if (n) {
            EstadoSalida = 0;
            Pausa = 0;
        } else if (ends_without_task(k)) {
            EstadoSalida = 99;
        } else if (own().EnTierra == 0 && k == 10) {
            EstadoSalida = 4;
        } else {
            EstadoSalida = 98;
        }
        break;
    case 3:
        if (n) {
            EstadoSalida = 0;
            Pausa = 0;
        } else {
            EstadoSalida = 99;
        }
        break;
    case 4:
        EstadoSalida = n ? 97 : 98;
        break;
    }
}

bool prompt_open() { return EstadoSalida == 1 || EstadoSalida == 3 || EstadoSalida == 4; }

}  // namespace

// N is tested before Y in every state, so with both down N wins.
KeyResult answer_exit_prompt() {
    Pausa = -1;
    const bool n = down(kKeyN), y = down(kKeyY);
    if (!n && !y) return KeyResult::Continue;
    if (!prompt_open()) return KeyResult::Continue;
    if (Tecla_Repetida(static_cast<int16_t>(n ? kKeyN : kKeyY))) return KeyResult::Return;
    answer(!n);
    return KeyResult::Continue;
}

void exit_on_close_request() {
    if (EstadoSalida > 10) return;
    if (!prompt_open()) open_exit_prompt();
    Pausa = -1;
    // Nobody is there to answer whether the contest day ends: closing that question says No.
    if (EstadoSalida != 4) answer(true);
    if (EstadoSalida == 4) answer(false);
}

}  // namespace vant
