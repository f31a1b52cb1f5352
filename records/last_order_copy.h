#pragma once
// The copy of the pilot's last flight order that his next login in the menu takes up again.
#include <cstdint>
#include <string>

namespace vant {

// "\Results\" & NombrePiloto & "Flight.txt", the pilot name made safe as one file name.
std::string last_order_copy_path();

// write_flight_order, saying whether the copy was written: copy_error gets the errno of a copy
// that could not be written, else 0. The order stands without its copy, which only serves the
// next login; false when the order itself could not be written.
bool write_flight_order(const std::string& backslash_path, bool refly, int& copy_error);

// Who flew a kept order and where: its first items up to the branch, read without touching the
// order's globals (a copy read for what it says of an earlier flight).
struct OrderFlier {
    int16_t day = 0;           // as written: a free flight carries day 1
    int16_t kind = 0;
    int16_t own_entry = 0;     // the roster line the own glider flew
    std::string pilot;
    std::string pilot_list;
    std::string club;
    std::string branch;
};
// False when the file cannot be read or its items up to the branch do not read.
bool read_order_flier(const std::string& path, OrderFlier& flier);

}  // namespace vant
