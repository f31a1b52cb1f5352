#pragma once
// What the program files of the generator share with its read-back and its tests: the tasks it
// writes and the parts that write the program's pictures and sounds.
#include <string>
#include <vector>

#include "starter/output.h"

namespace vant::starter {

struct TaskPoint {
    double x, z;               // world metres
    const char* description;
};
struct TaskDay {
    const char* name;          // columns 1-15 of the header
    const char* start;
    const char* turn;
    const char* finish;
    std::vector<TaskPoint> points;   // turnpoints after the start at the airfield
    int wind_kmh, wind_deg;
};

constexpr const char* kTaskDate = "21-Jun-2025";
// The club's far point (training task to a field over 50 km away, and the first turnpoint of the
// long triangle) and the long triangle's second turnpoint.
inline const TaskPoint kFarPoint{54000, 44000, "Ridge east"};
inline const TaskPoint kSecondPoint{26000, 61000, "North cape"};
// A 60 km triangle.
inline const TaskDay kClubTask{"Triangle", "Line", "FAI_Sector", "Line",
                               {{30000, 10000, "South farms"}, {22000, 30000, "Lakeside hills"}}, 10, 240};
inline const std::vector<TaskDay> kCupDays{
    {"Triangle", "Line", "FAI_Sector", "Line", {{50000, 16000, "Eastholm fields"}, {30000, 52000, "North ridge"}}, 15, 250},
    {"Out-Return", "Line", "Cylinder", "Cylinder", {{46000, 40000, "Ridge south face"}}, 12, 200},
};

void write_textures(Output& out);   // "\Textures\"
void write_clouds(Output& out);     // "\Clouds\"
void write_sounds(Output& out);     // "\Sounds\"

}  // namespace vant::starter
