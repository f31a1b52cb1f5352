/*
 * Turns a finished flight into text: one line in the pilot book and one block in the club's day
 * report. Titulo_Vuelo picks the flight's title and, in the same step, settles the own glider's
 * training penalty, so asking for a title changes state. Anota_Libro relies on it and writes
 * nothing when the title is empty. Informe_Dia ranks the gliders by the points and task speeds
 * already stored in Gliders, so scoring has to come first. The own glider is Gliders[1]
 * throughout.
 */
#include "records/day_report.h"

#include <cmath>
#include <cstdlib>

#include "platform/clock/clock.h"
#include "records/files_internal.h"
#include "records/records.h"
#include "runtime/text_file.h"

namespace vant {

namespace {

constexpr float kFailed = 1000;   // training penalty of a failed task

// Outcome of one flight kind, with the title for either case. Clearing matters for kinds that pass
// with a small penalty: kind 2 with penalty 3 and a gain of 400 m passes, and the 3 must become 0
// because the pilot's level is raised only at exactly 0.
struct Verdict {
    bool passed;
    const char* pass_title;
    const char* fail_title;
    bool pass_clears;   // a pass sets the penalty 0 (kinds 1, 3 and 8 leave it as it is)
};

// Highest altitude of the track above the home airfield's ground.
float height_gain(const Glider& own) {
    // The search starts at 0, so a track wholly below altitude 0 counts as 0. When the home
    // airfield is not in Bases, the gain is measured from altitude 0.
    float highest = 0;
    for (int32_t t = 1; t <= NumTraza && Traza.contains(t); ++t)
        if (Traza[t].y > highest) highest = Traza[t].y;
    const float ground = Bases.contains(own.Base) ? Bases[own.Base].position.y : 0.0f;
    return highest - ground;
}

// Straight horizontal distance in metres from the glider's present position, not the farthest
// point it reached; an unknown home airfield gives 0, which fails the 50 km test.
float distance_from_home(const Glider& own) {
    if (!Bases.contains(own.Base)) return 0;
    const double dx = own.Posicion.x - Bases[own.Base].position.x;
    const double dz = own.Posicion.z - Bases[own.Base].position.z;
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

std::string title_by_kind(int16_t kind, Glider& own, float gain) {
    const float penalty = own.PenalizacionEntrenamiento;
    const bool on_ground = own.EnTierra != 0;
    Verdict v{};
    switch (kind) {
    case 1: case 3: v = {penalty <= 0, "Training", "Failed training", false}; break;
    case 2: v = {penalty <= 5 && gain >= 350, "Training", "Failed training", true}; break;
    case 4: v = {penalty <= 5 && gain >= 350 && on_ground, "First solo flight.", "Failed training", true}; break;
    case 5: v = {gain > 1480, "Silver 'C' Height", "Failed Silver 'C' Height", true}; break;
    case 6:
        // A glider that gained less than 1 m has not really flown: the task fails and the empty
        // title keeps the flight out of the pilot book.
        if (gain < 1) {
            own.PenalizacionEntrenamiento = kFailed;
            return "";
        }
        v = {distance_from_home(own) > 50000, "Silver 'C' Dist", "Failed Silver 'C' Dist", true};
        break;
    case 7: v = {own.TareaTerminada != 0, "FAI Triangle training", "Failed FAI Triangle training", true}; break;
    case 8: v = {on_ground && penalty == 0, "Teacher Qualification", "Failed Teacher Qualification", false}; break;
    case 9: v = {own.TareaTerminada != 0, "FAI Triangle", "Failed FAI Triangle", true}; break;
    case 10: return "FAI Triangle Competition";
    default: return "";
    }
    if (v.passed && v.pass_clears) own.PenalizacionEntrenamiento = 0;
    // A failure overwrites whatever penalty was there, so no failed task can be left with the 0
    // that counts as passed.
    if (!v.passed) own.PenalizacionEntrenamiento = kFailed;
    return v.passed ? v.pass_title : v.fail_title;
}

std::string club_first_word() {
    const size_t blank = NombreClub.find(' ');
    return blank == std::string::npos ? NombreClub : NombreClub.substr(0, blank);
}

// A line of 80 columns with text written from a column (1-based), cut at the end.
void put_at(std::string& line, size_t column, std::string_view text) {
    for (size_t k = 0; k < text.size() && column - 1 + k < line.size(); ++k) line[column - 1 + k] = text[k];
}

bool in_class(const Glider& g, const std::string* class_name) {
    if (class_name == nullptr) return true;
    return GliderTypes.contains(g.Tipo) && GliderTypes[g.Tipo].Clase == *class_name;
}

// Most points wins; equal points go to the higher task speed; an exact tie keeps the earlier.
int32_t winner(const std::string* class_name) {
    // Starting from 0 points and speed 0, a glider without points can win only by a task speed
    // above 0, and one with negative points cannot win. The result stays 0 when nobody qualifies,
    // which winner_text reports as no winner.
    int16_t best_points = 0;
    float best_speed = 0;
    int32_t best = 0;
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        const Glider& g = Gliders[i];
        if (!in_class(g, class_name)) continue;
        if (g.Puntos > best_points || (g.Puntos == best_points && g.VelocidadTarea > best_speed)) {
            best_points = g.Puntos;
            best_speed = g.VelocidadTarea;
            best = i;
        }
    }
    return best;
}

std::string winner_text(int32_t w) {
    if (w == 0) return "  no winner";
    return Gliders[w].Piloto + "  won with " + std::to_string(Gliders[w].Puntos);
}

// 1 + the other players ahead of the own glider: more points, or as many and at least its speed.
int32_t own_place(const std::string* class_name) {
    // A full tie counts against the own glider: with 500 points at 30 m/s for both, the other is
    // placed ahead and the result is 2.
    const Glider& own = Gliders[1];
    int32_t place = 1;
    for (int32_t i = 2; i <= NumGliders && Gliders.contains(i); ++i) {
        const Glider& g = Gliders[i];
        if (!in_class(g, class_name)) continue;
        if (g.Puntos > own.Puntos || (g.Puntos == own.Puntos && g.VelocidadTarea >= own.VelocidadTarea)) ++place;
    }
    return place;
}

}  // namespace

std::string Titulo_Vuelo(int16_t kind) {
    if (!Gliders.contains(1)) return "";
    Glider& own = Gliders[1];
    // Set before the title is chosen, so that the kinds which test the penalty (1 to 4 and 8) see
    // the crash and fail.
    if (own.Estrellado) own.PenalizacionEntrenamiento = kFailed;
    const float gain = height_gain(own);
    if (NumTraza == 0) {
        own.PenalizacionEntrenamiento = kFailed;
        return "";
    }
    if (kind == 20) return "WW1 Dogfighting";
    if (NumVueltas > 0) return "Pylon Air Race";
    return title_by_kind(kind, own, gain);
}

bool Anota_Libro(UnkeptFiles* unkept) {
    const std::string club = club_first_word();
    // Called before the early returns on purpose: the penalty it sets is needed by the training
    // score even when no line goes into the book.
    const std::string title = Titulo_Vuelo(static_cast<int16_t>(std::abs(TipoVuelo)));
    const double now = clock_source->now_days();
    if (title.empty()) return false;
    // A flight without a pilot's name belongs to no book: the file name would stand for "_",
    // which may be a real pilot's book.
    if (NombrePiloto.empty()) return false;
    const Glider& own = Gliders[1];
    TextWriter line;
    line.write(DateItem{now}, own.Planeador, own.Matricula, club, DateItem{own.HoraLanzamiento},
               DateItem{own.HoraUltimoVuelo}, title);
    const std::string book = files::pilot_book_path(NombrePiloto);
    const bool written = files::append_to_file(book, line.bytes());
    return unkept != nullptr ? unkept->check(written, "The flight's line in the pilot book", book) : written;
}

bool Informe_Dia(const ClassList& classes, UnkeptFiles* unkept) {
    if (!Gliders.contains(1)) return false;
    TextWriter out;
    out.print_line("Day " + std::to_string(DiaCompeticion));
    // The order of the tests matches Titulo_Vuelo: a dogfight comes before laps, and laps before
    // the ranking by class.
    if (std::abs(TipoVuelo) == 20) {
        const Glider& own = Gliders[1];
        out.print_line(own.Estrellado ? std::string("        You down ")
                                      : "        Enemies " + std::to_string(own.Puntos));
        out.print_line("");
    } else if (NumVueltas > 0) {
        std::string line(80, ' ');
        put_at(line, 1, winner_text(winner(nullptr)));
        out.print_line(line);
        out.print_line("        Player order " + std::to_string(own_place(nullptr)));
        out.print_line("");
    } else {
        for (const std::string& name : classes) {
            std::string line(80, ' ');
            put_at(line, 1, "  " + name + ":");
            // The longest heading from class_list, "  Standard Class:", takes 17 columns, so the
            // winner's text from column 20 leaves it whole.
            put_at(line, 20, winner_text(winner(&name)));
            out.print_line(line);
        }
        const Glider& own = Gliders[1];
        // With an unknown type the class is empty, and only gliders whose own class text is empty
        // are compared.
        const std::string own_class = GliderTypes.contains(own.Tipo) ? GliderTypes[own.Tipo].Clase : std::string();
        out.print_line("        Player order " + std::to_string(own_place(&own_class)) + "   (" + own_class + ")");
        out.print_line("");
    }
    const std::string report = files::results_path(NombreClub, ".txt");
    const bool written = files::append_to_file(report, out.bytes());
    return unkept != nullptr ? unkept->check(written, "The day report", report) : written;
}

}  // namespace vant
