#pragma once
// Pilot lists (rosters) under "\Pilots\": one pilot per line, each becoming one Glider record.
#include <string>

namespace vant {

struct Glider;

// The fields of one roster line into a glider's record: type, registration, level, pilot,
// country, home airfield, colour (0 gives the default grey) and competition letters.
void read_roster_fields(const std::string& line, Glider& g);

// Appends one Glider per line of "\Pilots\" & ListaPilotos to Gliders, raising NumGliders by one
// for each; a missing list is reported and "\Pilots\Pilots1.txt" read instead. False when no list
// could be opened or a line failed (the records made so far stay). A list that would take the
// players past kMostPilots is refused whole, with a message naming it.
bool Lee_Lista_Pilotos();

// The same read, saying how it ended: a refused list has been reported to the pilot already, and
// a caller adds no box of its own to that one.
enum class PilotListRead { read, failed, refused };
PilotListRead read_pilot_list();

// Why the pilot list `list` of `pilots` pilots cannot be flown in a network session (more than
// kMostNetworkPilots), in the words both programs show; empty when it can.
std::string network_roster_refusal(const std::string& list, int32_t pilots);

}  // namespace vant
