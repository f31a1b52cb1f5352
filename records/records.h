#pragma once
// All that other folders include from records/: the shared records, the global tables and the
// readers and writers of the data files, one header per topic.
