#include "records/records.h"

namespace vant {

void reset_records_globals() {
    reset_settings_file_globals();
}

}  // namespace vant
