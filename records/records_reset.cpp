#include "records/records.h"

namespace vant {

void reset_records_globals() {
    reset_aircraft_types_globals();
    reset_flight_order_globals();
    reset_glider_table_globals();
    reset_waits_and_messages_globals();
    reset_settings_file_globals();
}

}  // namespace vant
