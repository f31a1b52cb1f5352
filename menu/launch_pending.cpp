#include "menu/forms.h"

namespace vant {

void FVantMenu::LGo_Click() {}

}  // namespace vant
