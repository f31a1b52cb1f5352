#pragma once
// The planning tools' widgets on the map form: the "New" entry, the flight-record and waypoint
// entries, the waypoint and file lists, the pointer readouts, and the mouse on the map and on
// the two lists, each handed to the tools of map/planning.h.
namespace vant {

class FMapa;

// Adds the widgets to form and connects them; the tools' state starts afresh with the form.
void install_planning_tools(FMapa& form);

}  // namespace vant
