#pragma once
// Pilot lists (rosters) under "\Pilots\": one pilot per line, each becoming one Glider record.

namespace vant {

// Appends one Glider per line of "\Pilots\" & ListaPilotos to Gliders, raising NumGliders by one
// for each; a missing list is reported and "\Pilots\Pilots1.txt" read instead. False when no list
// could be opened or a line failed (the records made so far stay). A list that would take the
// players past kMostPilots is refused whole, with a message naming it.
bool Lee_Lista_Pilotos();

}  // namespace vant
