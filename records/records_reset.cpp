/*
 * Brings the shared record tables back to their start-up state by calling one reset function per
 * topic, in a fixed order. A topic whose reset is not called from this list would carry its old
 * values from one test into the next.
 */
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
    reset_terrain_file_globals();
    reset_terrain_height_globals();
    reset_land_types_globals();
    reset_flight_services_globals();
    reset_weather_globals();
    reset_cloud_field_globals();
    reset_panel_layout_globals();
    reset_scenery_objects_globals();
    reset_airfields_globals();
    reset_session_files_globals();
    reset_snapshot_globals();
    reset_trees_and_buildings_globals();
    reset_day_results_globals();
}

}  // namespace vant
