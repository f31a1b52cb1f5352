#pragma once
// The NMEA sentence file "\NMEA.txt" that the menu program relays to an external instrument.
#include <string>
#include <vector>

namespace vant {

extern float VarioMedio;   // 15 s running mean of the own vario, advanced by the "!w" sentence

// The XOR of the body's character codes in two upper-case hexadecimal digits.
std::string NMEAchecksum(const std::string& body);
// The enabled sentences of the own glider, in file order, each complete with its start
// character and checksum. Empty when no sentence is on.
std::vector<std::string> nmea_sentences();
// Rewrites "\NMEA.txt" with one quoted line per enabled sentence; with none enabled it turns NMEA
// output off (PuertoNMEA = 0) and leaves the file alone.
void Send_NMEAData();

}  // namespace vant
