// The training course: the eight tasks' texts and the routes of tasks 6 and 7.
#include <algorithm>
#include <cmath>

#include "menu/menu.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {

namespace {

// Gives a training task its text and, for tasks 6 and 7, its route in scenery metres. Tareas_Club
// drives it: it empties the route, picks the lines by the flight type, and hands the two texts of
// CoordenadasTarea to training_route. That function converts them with coordinate_point and writes
// the globals Ruta, NumPuntosRuta and NombresTarea, taking the home points from Bases[MiBase]. The
// refusal message for competitions reuses the first line of the same task texts.
constexpr double kMetresPerMinute = 1852.28;

// The position is the task number, and entry 0 also serves numbers outside 1 to 8. Each first line
// begins with the words that not_qualified_message() cuts off, so a change of that wording has to
// be made in both places.
const std::vector<std::vector<std::string>> kTrainingTasks = {
    {"Your task for today: No task", "", "Use 'New' button to define your circuit.", "",
     "  Left-click for new waypoints; Right-click to end."},
    {"Your task for today: Steady-flight", "", "a) Move your trimmer lever a bit backwards from the center.",
     "b) Make turns to the left and to the right keeping your speed.", "Your first flight. Enjoy!"},
    {"Your task for today: Take-off", "", "a) Set trimmer lever forward at the start.",
     "b) Keep your height just over the towplane.", "c) Don't cut the towplane in the turns.",
     "d) Open the hook when the towplane roll from side to side.", "Good luck!!"},
    {"Your task for today: Landing", "", "a) Keep your speed. Put the trimmer lever centered.",
     "b) Point to the left of the runway.", "c) Extend your airbrakes if needed.",
     "d) Pull back smoothly the stick before touching the ground."},
    {"Your task for today: Take-off and Landing", "", "This is really your first solo flight.",
     "After leaving the tow go to base for landing.", "Good flight boy!!"},
    {"Your task for today: Get height!!", "", "This is the first Silver 'C' trial.", "You should gain 1000 mts.",
     "It's a nice day, take your chance!!"},
    {"Your task for today: Silver 'C' Distance", "", "You have to go more than 50 km away from your base.",
     "When you arrive to your destination look for a nice landing place.",
     "If you get you will be awarded with the Silver 'C' badge.", "Make your best."},
    {"Your task for today: A little triangle", "", "Fly around your base in a 150 km triangle.",
     "Some of your friends will be with you.", ""},
    {"Your task for today: Landing between two marks", "This probe will qualify you as a Teacher", ""},
};

// Parses into locals first, so an unreadable text leaves the point as it was. Ruta must already
// reach index i.
bool set_point(int i, const std::string& text) {
    float x = 0, z = 0;
    if (!coordinate_point(text, x, z)) return false;
    Ruta[i].x = x;
    Ruta[i].z = z;
    return true;
}

void name_points(std::initializer_list<const char*> names) {
    // The argument is the last index, not a count: three names occupy 0 to 2.
    NombresTarea.redim_preserve(static_cast<int32_t>(names.size()) - 1);
    int i = 0;
    for (const char* name : names) NombresTarea[i++] = name;
}

}  // namespace

void set_home(int i) {
    // A route shorter than the task asks for (a free flight's, read back from an order without
    // points) has no place for the point: it is passed over, as a drawing error is.
    if (!Bases.contains(MiBase) || !Ruta.contains(i)) return;
    Ruta[i].x = Bases[MiBase].position.x;
    Ruta[i].z = Bases[MiBase].position.z;
}

// Numbers such as 0, -3 or 9 get the "No task" entry. The reference points into the constant
// table, so it stays valid after the call.
const std::vector<std::string>& training_task_lines(int task) {
    return kTrainingTasks[task >= 1 && task <= 8 ? task : 0];
}

std::string not_qualified_message(int16_t level) {
    // Clamping makes a negative level count as none passed, and keeps a high one from naming more
    // tasks than the competition asks for.
    const int passed = std::clamp<int>(level, 0, kCompetitionLevel);
    std::string text = "Sorry, you are not qualified for glider competitions...\n\n"
                       "A glider competition takes pilots who have passed the club's training tasks 1 to " +
                       std::to_string(kCompetitionLevel) +
                       "; a race of laps takes every pilot.\nYou have passed " +
                       (passed == 0   ? std::string("none of them")
                        : passed == 1 ? std::string("task 1")
                                      : "tasks 1 to " + std::to_string(passed)) +
                       ". Still to pass:";
    const std::string_view prefix = "Your task for today: ";
    for (int task = passed + 1; task <= kCompetitionLevel; ++task) {
        // A copy, because the prefix is erased from it and the table must keep its text.
        std::string name = training_task_lines(task).front();
        if (name.starts_with(prefix)) name.erase(0, prefix.size());
        text += "\n  " + std::to_string(task) + ". " + name;
    }
    return text;
}

// Expects the longitude, a blank, then the latitude. Without a blank it returns false and leaves x
// and z untouched.
bool coordinate_point(const std::string& text, float& x, float& z) {
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return false;
    float lon = Lee_Longitud(text.substr(0, blank));
    // Brings negative longitudes into the 0 to 360 range: -10 becomes 350. With Lon0 at 10 the
    // difference below is then -340, and adding 360 gives 20 degrees.
    if (lon < 0) lon += 360;
    const float lat = Lee_Latitud(text.substr(blank));
    const double d = static_cast<double>(Lon0) - lon;
    // A point at or east of the origin meridian lies across 0 degrees from a scenery whose
    // origin is its western edge.
    const double east = static_cast<float>(d) > 0 ? d : d + 360;
    x = static_cast<float>(east * 60 * kMetresPerMinute * EscalaX);
    // One degree is 60 x 1852.28 = 111136.8 metres. Latitudes below Lat0 give a negative z, and
    // only x is scaled by EscalaX.
    z = static_cast<float>((static_cast<double>(lat) - Lat0) * 60 * kMetresPerMinute);
    return true;
}

void training_route(int task, const std::string& first, const std::string& second) {
    if (task == 6) {
        NumPuntosRuta = 2;
        // The array is resized before any point is written, since set_point() does not check the
        // index and set_home() skips a point that has no place.
        Ruta.redim_preserve(3);
        if (!set_point(2, first)) return;
        set_home(1);
        set_home(0);
        name_points({"Base", "Base", "Landing area"});
    } else if (task == 7) {
        NumPuntosRuta = 4;
        Ruta.redim_preserve(5);
        // Home is the start and also point 4, which closes the triangle through the two given
        // waypoints.
        set_home(0);
        set_home(1);
        if (!set_point(2, first) || !set_point(3, second)) return;
        set_home(4);
        name_points({"", "", "WP2", "WP3", "Landing area"});
    }
}

void Tareas_Club() {
    LTask.clear();
    NumPuntosRuta = 0;
    // The sign of the flight type is dropped, so -6 selects task 6. For tasks other than 6 and 7
    // the point count stays at the 0 set above.
    const int task = std::abs(TipoVuelo);
    LTask = training_task_lines(task);
    training_route(task, CoordenadasTarea[0], CoordenadasTarea[1]);
}

}  // namespace vant
