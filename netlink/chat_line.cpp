/*
 * Edits the typed chat line key by key while TiempoEscritura is above 0; Return hands it to
 * LineaChat and TiempoChat, which the link's periodic sends read.
 */
#include "netlink/chat_line.h"

#include "flight/session_controls.h"
#include "flight/training_messages.h"
#include "netlink/link_hooks.h"
#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/waits_and_messages.h"

namespace vant {

LinkHooks link_hooks;

void Form_KeyPress(int32_t key) {
    if (link_hooks.session_started && !link_hooks.session_started()) {
        if (link_hooks.end_program) link_hooks.end_program();
        return;
    }
    if (TiempoEscritura <= 0) return;
    switch (key) {
    case 9: TextoEscrito.clear(); break;
    case 8:
        if (!TextoEscrito.empty()) TextoEscrito.pop_back();
        break;
    case 27:
        TextoEscrito.clear();
        TiempoEscritura = 0;
        break;
    case 13: {
        // A line of nothing but spaces posts nothing, and zeroing TiempoChat also stops an earlier
        // line still going out.
        if (TextoEscrito.find_first_not_of(' ') == std::string::npos) {
            TiempoChat = 0;
            TiempoEscritura = 0;
            break;
        }
        const std::string pilot = Gliders.contains(1) ? Gliders[1].Piloto : std::string();
        const std::string line = TextoEscrito + " (" + pilot + ")";
        // The host relays chat only to its clients, so its own line is shown here.
        if (ModoRed == 1) {
            MensajeNuevo = true;
            MensajeRecibido = line;
            TiempoMensaje = 2;
        }
        TiempoChat = 2;
        // Receivers read up to the first CR: "hi" from Ana goes out as "hi (Ana)" and a CR.
        LineaChat = line + '\r';
        TiempoEscritura = 0;
        break;
    }
    default:
        // Control codes are ignored; each accepted character sets the typing time back to 6.
        if (key >= 32 && key <= 255) {
            TextoEscrito.push_back(static_cast<char>(key));
            TiempoEscritura = 6;
        }
        break;
    }
}

}  // namespace vant
