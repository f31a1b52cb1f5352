/*
 * Turns a listed session into the menu state of a lobby client: host address, branch, club and
 * role, then the opened club or competition. Because the record comes from a shared list, its club
 * name is checked before it is used, and the roster and glider names are checked once the hooks
 * have opened the club or competition. A true result means that the lobby may open.
 */
#include "lobby/lobby.h"
#include "lobby/lobby_internal.h"
#include "menu/menu.h"
#include "netlink/peer_table.h"
#include "platform/ui/ui.h"
#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/settings_file.h"
#include "records/snapshot.h"
#include "runtime/paths.h"

namespace vant {

namespace {

constexpr size_t kMaxSharedName = 64;

// Goes back a level only when the user came from the "Join on-line" branch. The caller passes the
// branch saved at its start, because RamaCarrera has been overwritten by now.
void refuse_join(const std::string& branch_before) {
    message_box("session data not found....");
    if (branch_before == "Join on-line" && lobby_hooks.Vuelve_Atras) lobby_hooks.Vuelve_Atras();
}

}  // namespace

bool plain_shared_name(std::string_view name) {
    // Two dots in a row are refused anywhere in the name, so "a..b" fails as well as "..".
    return name.size() <= kMaxSharedName && is_safe_file_name(name) && name.find("..") == std::string_view::npos;
}

bool JoinOnLine(int32_t k) {
    const std::string branch_before = RamaCarrera;
    if (k < 1 || k > NumSesiones) return false;
    const Tipo_Sesion s = Sesiones[k];
    ServidorSesion = Extrae_IP(trim_blanks(s.IPServidor));
    if (ServidorSesion.empty()) return false;
    RamaCarrera = trim_blanks(s.Rama);
    if (RamaCarrera.empty()) return false;
    const std::string club = trim_blanks(s.Club);
    if (club.empty()) return false;
    // The name comes from the shared list and opens files under the club folders.
    if (!plain_shared_name(club)) {
        refuse_join(branch_before);
        return false;
    }
    NombreClub = club;
    ModoRed = 2;
    set_menu_caption("Vant Menu - Client");
    write_settings_saying_why();
    if (RamaCarrera == "Competitions") {
        if (lobby_hooks.Abre_Competition) lobby_hooks.Abre_Competition();
    } else if (lobby_hooks.Abre_Club) {
        lobby_hooks.Abre_Club();
    }
    bool roster_plain = plain_shared_name(ListaPilotos);
    // A missing glider or one without a type name passes; the first name that is not plain ends
    // the loop.
    for (int i = 1; i <= NumGliders && roster_plain; ++i)
        roster_plain = !Gliders.contains(i) || Gliders[i].Planeador.empty() || plain_shared_name(Gliders[i].Planeador);
    if (ListaPilotos.empty() || NumGliders == 0 || !roster_plain) {
        refuse_join(branch_before);
        return false;
    }
    // An own number outside the roster falls back to the first: 7 with five gliders becomes 1.
    if (MiPiloto < 1 || MiPiloto > NumGliders) MiPiloto = 1;
    if (RamaCarrera == "Competitions") {
        Lee_Dia_Competition();
        if (lobby_hooks.show_competition_page) lobby_hooks.show_competition_page();
    } else if (RamaCarrera == "Clubs") {
        NumTraza = 0;
        // The sign of TipoVuelo is ignored: -6 counts as 6 and keeps the route, while 3 clears it.
        const int16_t task = static_cast<int16_t>(TipoVuelo < 0 ? -TipoVuelo : TipoVuelo);
        if (task != 6 && task != 7 && task != 9 && task != 10) NumPuntosRuta = 0;
        NumDiasTarea = 0;
        if (lobby_hooks.show_club_page) lobby_hooks.show_club_page();
    }
    return true;
}

}  // namespace vant
