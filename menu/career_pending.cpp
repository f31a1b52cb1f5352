// Stand-ins for the club and competition screens and the roster loader until they land; the
// launch and the resume call them. Deleted when the real ones arrive.
#include "menu/forms.h"
#include "menu/menu.h"
#include "platform/ui/ui.h"

namespace vant {

void FVantMenu::Abre_Club() { message_box("Clubs are not available yet.", MessageButtons::Ok); }
void FVantMenu::Abre_Competition() { message_box("Competitions are not available yet.", MessageButtons::Ok); }
bool FVantMenu::Lee_Datos_Club() { return true; }
void FVantMenu::Lee_Pilotos(bool) {}
void Lee_Dia_Competition() {}

}  // namespace vant
