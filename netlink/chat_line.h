#pragma once
// The chat line typed in flight. The posted line goes out through LineaChat and TiempoChat
// (records/waits_and_messages.h) while TiempoChat is above 0.
#include <cstdint>
#include <string>

namespace vant {

// The line being typed is TextoEscrito (flight/session_controls.h); the key handler opens it.
// The session form's key-press: before the session has started any key ends the program.
void Form_KeyPress(int32_t key);

}  // namespace vant
