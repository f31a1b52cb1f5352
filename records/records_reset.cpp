#include "records/records.h"

namespace vant {

void reset_records_globals() {
    reset_aircraft_types_globals();
    reset_flight_order_globals();
    reset_glider_table_globals();
    reset_waits_and_messages_globals();
    reset_settings_file_globals();
    reset_key_mapping_globals();
    reset_aircraft_config_globals();
    reset_polars_globals();
    reset_performance_globals();
    reset_instrument_config_globals();
}

}  // namespace vant
