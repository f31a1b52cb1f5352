/*
 * Turns the choices made in the weather menu and the value boxes into changes of the Meteo table.
 * The mode entries only set ModoMeteo and drop the selection. The three boxes share apply_choice,
 * which edits point PuntoElegido of element MeteoElegido, and after_choice, which ends the
 * selection and, for lows and highs, returns the elements to their first day and rebuilds the
 * isobars. Points are numbered from 1 but stored from index 0.
 */
#include <algorithm>
#include <cmath>

#include "map/weather.h"
#include "records/records.h"
#include "runtime/conversions.h"

namespace vant {

int16_t ModoMeteo = 0;
int16_t MeteoElegido = 0;
ValueBox value_box;

namespace {

// Eight pressures follow the two commands: from 1000 in steps of -20 the list ends at 860, in
// steps of 20 at 1140.
std::vector<std::string> pressure_list(int from, int step) {
    std::vector<std::string> list{"Delete", "Add point"};
    for (int k = 0; k < 8; ++k) list.push_back(std::to_string(from + k * step));
    return list;
}

// All four entries are enabled first, so that just the active mode ends up disabled.
void choose_mode(int16_t mode) {
    ModoMeteo = mode;
    MeteoElegido = 0;
    weather_entries.enable_modes();
    switch (mode) {
        case 1: weather_entries.MLow = false; break;
        case 2: weather_entries.MHigh = false; break;
        case 3: weather_entries.MColdfront = false; break;
        case 4: weather_entries.MWarmfront = false; break;
        default: break;
    }
}

// Opens a gap after point from, copying from the end downwards so that no point is overwritten
// before it has moved; the last point drops out. The new point repeats the value of from but lies
// 0.2 further along x, so the two can be told apart. from must be below kMeteoTrackPoints.
void shift_up(Tipo_Meteo& m, int32_t from) {
    for (int32_t p = kMeteoTrackPoints; p > from + 1; --p) {
        const size_t to = static_cast<size_t>(p - 1), at = static_cast<size_t>(p - 2);
        m.values[to] = m.values[at], m.x_track[to] = m.x_track[at], m.z_track[to] = m.z_track[at];
    }
    const size_t s = static_cast<size_t>(from - 1);
    m.values[s + 1] = m.values[s];
    m.x_track[s + 1] = m.x_track[s] + 0.2f;
    m.z_track[s + 1] = m.z_track[s];
}

void shift_down(Tipo_Meteo& m, int32_t from) {
    for (int32_t p = from; p < kMeteoTrackPoints; ++p) {
        const size_t to = static_cast<size_t>(p - 1), at = static_cast<size_t>(p);
        m.values[to] = m.values[at], m.x_track[to] = m.x_track[at], m.z_track[to] = m.z_track[at];
    }
    // A value of 0 ends a track, so clearing it is enough to drop the duplicate left at the end.
    m.values[kMeteoTrackPoints - 1] = 0;
}

// box: 1 lows, 2 highs, 3 fronts. False when nothing happened and the box stays open.
bool apply_choice(int box, const std::string& choice) {
    // The box can outlive its selection (a toolbar click clears it while the box is open).
    if (MeteoElegido < 1 || MeteoElegido > NumMeteo || !Meteo.contains(MeteoElegido) || PuntoElegido < 1 ||
        PuntoElegido > kMeteoTrackPoints)
        return true;
    Tipo_Meteo& m = Meteo[MeteoElegido];
    const bool counted = box != 3;
    if (choice == "Add point") {
        // After the last point there is no room for another; the box stays open with its
        // selection.
        if (PuntoElegido == kMeteoTrackPoints) return false;
        shift_up(m, PuntoElegido);
        if (counted) m.points_used = static_cast<int16_t>(std::min<int>(m.points_used + 1, kMeteoTrackPoints));
    } else if (choice == "Delete") {
        if (PuntoElegido == 1) {
            // Removing the first point removes the whole element. Type 0 marks the slot as free
            // for reuse, and the other elements keep their indices.
            m.type = 0;
        } else {
            shift_down(m, PuntoElegido);
            // An element always keeps its first point: a count of 0 would make the file unreadable.
            if (counted) m.points_used = static_cast<int16_t>(std::max(m.points_used - 1, 1));
        }
    } else if (counted) {
        // Values are stored relative to the base pressure, with offsets one off 1000 so that no
        // list entry becomes 0, which would end the track. As a low, 1000 is stored as -1 and 980
        // as -21; as a high, 1000 is 1 and 1020 is 21.
        const double offset = box == 1 ? 1001 : 999;
        m.values[static_cast<size_t>(PuntoElegido - 1)] = round_to_int16(val(choice) - offset);
    }
    return true;
}

void after_choice(int box) {
    MeteoElegido = 0;
    value_box = {};
    if (box != 3) weather_to_first_day();
}

}  // namespace

const std::vector<std::string>& Combo1_List() {
    static const std::vector<std::string> list = pressure_list(1000, -20);
    return list;
}
const std::vector<std::string>& Combo2_List() {
    static const std::vector<std::string> list = pressure_list(1000, 20);
    return list;
}
const std::vector<std::string>& Combo3_List() {
    static const std::vector<std::string> list{"Delete", "Add point"};
    return list;
}

void MLow_Click() { choose_mode(1); }
void MHigh_Click() { choose_mode(2); }
void MColdfront_Click() { choose_mode(3); }
void MWarmfront_Click() { choose_mode(4); }

// The table keeps its storage: a new element reuses it from slot 1.
void MClear_Click() {
    NumMeteo = 0;
    MeteoElegido = 0;
    ModoMeteo = 0;
    // Set directly, because Calcula_Isobaras keeps the previous lines when it finds no segment.
    NumVerticesIsobaras = 0;
    weather_entries.enable_modes();
    for (int i = 5; i <= 9; ++i) Picture1Visible[static_cast<size_t>(i)] = false;
    MeteoEnMarcha = false;
    MeteoEnBucle = false;
    MeteoParado = false;
}

void Combo1_Click(const std::string& choice) {
    if (apply_choice(1, choice)) after_choice(1);
}
void Combo2_Click(const std::string& choice) {
    if (apply_choice(2, choice)) after_choice(2);
}
void Combo3_Click(const std::string& choice) {
    if (apply_choice(3, choice)) after_choice(3);
}

void weather_to_first_day() {
    TiempoMeteo = 0;
    for (int32_t k = 1; k <= NumMeteo && k <= Meteo.upper(); ++k) {
        Tipo_Meteo& m = Meteo[k];
        m.current_value = m.value_at(1);
        m.current_x = m.x_at(1);
        m.current_z = m.z_at(1);
    }
    // Comes last, since the isobars are drawn from the current values just set.
    Calcula_Isobaras();
}

}  // namespace vant
