#pragma once
// All that other folders include from records/: the shared records, the global tables and the
// readers and writers of the data files, one header per topic.
#include "records/settings_file.h"

namespace vant {

// Start-up values of every global of this folder; test fixtures call it.
void reset_records_globals();

}  // namespace vant
