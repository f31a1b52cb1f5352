#pragma once
// All that other folders include from records/: the shared records, the global tables and the
// readers and writers of the data files, one header per topic.
#include "records/aircraft_config.h"
#include "records/aircraft_types.h"
#include "records/flight_order.h"
#include "records/geometry.h"
#include "records/glider_definitions.h"
#include "records/glider_table.h"
#include "records/instrument_config.h"
#include "records/key_mapping.h"
#include "records/number_format.h"
#include "records/performance.h"
#include "records/pilot_lists.h"
#include "records/polars.h"
#include "records/settings_file.h"
#include "records/waits_and_messages.h"
#include "records/terrain_file.h"
#include "records/utm.h"
#include "records/terrain_height.h"
#include "records/land_types.h"
#include "records/flight_services.h"
#include "records/weather.h"
#include "records/cloud_field.h"
#include "records/panel_layout.h"
#include "records/scenery_objects.h"
#include "records/airfields.h"
#include "records/session_files.h"
#include "records/snapshot.h"
#include "records/trees_and_buildings.h"
#include "records/day_results.h"
#include "records/day_report.h"

namespace vant {
// Start-up values of every global of records/; test fixtures call it.
void reset_records_globals();
}  // namespace vant
