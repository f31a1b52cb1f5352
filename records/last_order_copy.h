#pragma once
// The copy of the pilot's last flight order that his next login in the menu takes up again.
#include <string>

namespace vant {

// "\Results\" & NombrePiloto & "Flight.txt", the pilot name made safe as one file name.
std::string last_order_copy_path();

// write_flight_order, saying whether the copy was written: copy_error gets the errno of a copy
// that could not be written, else 0. The order stands without its copy, which only serves the
// next login; false when the order itself could not be written.
bool write_flight_order(const std::string& backslash_path, bool refly, int& copy_error);

}  // namespace vant
