/*
 * Scores a session when it ends and stores the outcome in the competition's results file, the day
 * report and the pilot book. Resultados_Dia decides whether the flight counts, books it, then
 * hands over to one scoring routine by flight kind. On a contest day Longitud_Tarea must come
 * first, because it sets the task length, distances and speeds from which Puntos_Dia computes
 * points class by class. ResultadoActual is shared: it holds the day's header while scoring runs
 * and is then reused as the buffer for the glider records. Write failures are collected in
 * UnkeptFiles and do not stop the remaining steps.
 */
#include "records/day_results.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/day_report.h"
#include "records/files_internal.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

Tipo_Resultado ResultadoActual;
float DistanciaTarea = 0;
ZeroBasedTable<float> DistanciaRestante{"DistanciaRestante"};
ZeroBasedTable<float> LongitudesTramo{"LongitudesTramo"};
float PuntosMaximos = 0;
float FactorDia = 0;
int16_t EstadoSalida = 0;
int16_t NivelPiloto = 0;

namespace {

constexpr int16_t kContestDay = 10, kDogfight = 20;
constexpr int16_t kAnsweredNoToEndOfDay = 97;
// Failure mark of Puntos_Aux; it cannot be confused with a real maximum, which lies between 0 and
// 1000.
constexpr int16_t kAuxFailed = -10000;
// The results file is rebuilt in memory; a day and roster that would place records beyond this
// are refused rather than filling memory (the file format itself stopped at record 32767).
constexpr size_t kLargestResultsFile = size_t{64} << 20;

std::string results_file() { return files::results_path(NombreClub, ".dat"); }
std::string snapshot_file() { return files::results_path(NombrePiloto, ".dat"); }

float horizontal_distance(int32_t a, int32_t b) {
    if (!Ruta.contains(a) || !Ruta.contains(b)) return 0;
    const double dx = Ruta[b].x - Ruta[a].x, dz = Ruta[b].z - Ruta[a].z;
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

float seconds_between(double from, double to) { return 3600 * Horas_Entre(from, to); }

// Record numbers start at 1, so record 3 begins at byte 2 * 179 = 358. A file that is too short is
// first filled with zero bytes, which leaves gaps for days that were not written. A number below 1
// would wrap the unsigned offset, so callers must rule it out.
void put_record(std::string& file, int32_t number, const Tipo_Resultado& record) {
    BinaryWriter out;
    out.put(record);
    const size_t offset = static_cast<size_t>(number - 1) * kResultRecordBytes;
    if (file.size() < offset + kResultRecordBytes) file.resize(offset + kResultRecordBytes, '\0');
    file.replace(offset, kResultRecordBytes, out.bytes());
}

// A day that is begun but not completed stays marked with the day before.
void mark_day_not_done(UnkeptFiles& noted) {
    // Each path is made before the file is touched: making it may change errno, which must still
    // hold the read's or the write's reason when it is noted.
    const std::string path = results_file();
    std::string file;
    if (!noted.check(read_file(path, file), "The day's results", path) ||
        file.size() < kResultRecordBytes)
        return;
    BinaryReader in(std::string_view(file).substr(0, kResultRecordBytes));
    // Read into a copy, so that a failed read leaves ResultadoActual as it was.
    Tipo_Resultado header = ResultadoActual;
    in.get(header);
    if (!in.ok()) return;
    ResultadoActual = header;
    // If scoring goes through, set_day_header puts the real day back and the header is written
    // again. If the session is left early, this value stays in the file.
    ResultadoActual.Dia = static_cast<int16_t>(DiaCompeticion - 1);
    put_record(file, 1, ResultadoActual);
    noted.check(replace_file(path, file), "The day's results", path);
}

void set_day_header() {
    ResultadoActual.Fecha = FechaVuelo;
    ResultadoActual.Dia = DiaCompeticion;
    ResultadoActual.NumPilotos = NumGliders;
    ResultadoActual.PilotoPropio = MiPiloto;
}

// Overwrites only the glider's part of ResultadoActual, so each glider record also carries the
// header's date, day and class arrays. Escribe_Resultado therefore writes the header before the
// first call.
void fill_glider_fields(const Glider& g) {
    Tipo_Resultado& r = ResultadoActual;
    r.Slot = g.Slot;
    r.Puntos = g.Puntos;
    r.Matricula.text = g.Matricula;
    r.Piloto.text = g.Piloto;
    r.Pais.text = g.Pais;
    r.Planeador.text = g.Planeador;
    // In a network session the class of computer-flown gliders is left empty in the file.
    const bool hide_class = ModoRed != 0 && g.PorOrdenador;
    r.Clase.text = !hide_class && GliderTypes.contains(g.Tipo) ? GliderTypes[g.Tipo].Clase : std::string();
    r.Salida = g.HoraSalida;
    // Both times are in days, so the difference is too.
    r.Tiempo = g.TareaTerminada ? g.HoraLlegada - g.HoraSalida : 0;
    r.Km = g.DistanciaRecorrida / 1000;
    r.Kmh = static_cast<float>(g.VelocidadTarea * 3.6);
}

// The closed loop through route points 2..N - 1 of a lap task.
float lap_length() {
    // The first and last route points lie outside the loop. With 6 points the lap is 5-2, 2-3, 3-4
    // and 4-5; a point missing from Ruta adds 0 for its legs.
    const int32_t n = NumPuntosRuta;
    float length = horizontal_distance(n - 1, 2);
    for (int32_t i = 2; i <= n - 2; ++i) length += horizontal_distance(i, i + 1);
    return length;
}

void write_day(const ClassList& classes, UnkeptFiles& noted) {
    const std::string path = results_file();
    // The report is attempted even when the results file could not be written.
    noted.check(Escribe_Resultado(), "The day's results", path);
    Informe_Dia(classes, &noted);
}

void score_dogfight(const ClassList& classes, UnkeptFiles& noted) {
    // The header must be set before write_day, which stores ResultadoActual as record 1.
    set_day_header();
    const float lap = lap_length();
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        g.DistanciaRecorrida = NumVueltas * lap;
        // Shot down: one kill less, and -1 for a pilot who had none.
        if (g.Estrellado) g.Puntos = g.Puntos < 1 ? int16_t{-1} : static_cast<int16_t>(g.Puntos - 1);
    }
    ResultadoActual.Distancia[0] = lap;
    write_day(classes, noted);
}

void score_lap_race(const ClassList& classes, UnkeptFiles& noted) {
    set_day_header();
    const float lap = lap_length();
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        float t = seconds_between(g.HoraSalida, g.HoraLlegada);
        g.DistanciaRecorrida = NumVueltas * lap;
        if (g.TareaTerminada) {
            // A finisher without a usable arrival time is timed to its last moment of flight
            // instead.
            if (t <= 0) t = seconds_between(g.HoraSalida, g.HoraUltimoVuelo);
            if (t > 0) {
                g.VelocidadTarea = NumVueltas * lap / t;
                // The points are the speed in m/s, rounded: 3 laps of 10000 m in 600 s give 50 m/s
                // and 50 points.
                g.Puntos = round_to_int16(g.VelocidadTarea);
            }
        } else {
            if (t > 0) {
                // An unfinished glider is credited with its completed laps only.
                g.VelocidadTarea = g.Vueltas * lap / t;
                g.Puntos = round_to_int16(g.VelocidadTarea);
            }
            // The own glider gets no points for an unfinished race even while still in the air;
            // other gliders keep theirs unless they crashed or landed.
            if (g.Estrellado || g.EnTierra || i == 1) g.Puntos = 0;
        }
    }
    ResultadoActual.Distancia[0] = NumVueltas * lap;
    write_day(classes, noted);
}

void score_contest_day(const ClassList& classes, UnkeptFiles& noted) {
    set_day_header();
    // Once for all classes, since it works through every glider; Puntos_Dia then needs only
    // DistanciaTarea and the values stored in the gliders.
    Longitud_Tarea();
    for (size_t k = 0; k < classes.size(); ++k) {
        Puntos_Dia(classes[k]);
        // Leaving here writes neither results nor report, so the file keeps the header marked with
        // the day before.
        if (PuntosMaximos == kAuxFailed) return;
        ResultadoActual.Distancia[k] = DistanciaTarea;
        ResultadoActual.PuntosMax[k] = PuntosMaximos;
        ResultadoActual.Factor[k] = FactorDia;
    }
    write_day(classes, noted);
}

// The book's header takes the new level; the flight lines stay as they are.
bool raise_pilot_level(UnkeptFiles& noted) {
    if (NombrePiloto.empty()) return false;   // no pilot, no book (see Anota_Libro)
    const std::string path = files::pilot_book_path(NombrePiloto);
    constexpr std::string_view kLevel = "The pilot's new level in the pilot book";
    std::string old_book;
    if (!noted.check(read_file(path, old_book), kLevel, path)) return false;
    TextReader in;
    in.open_bytes(old_book);
    std::string ignored;
    // The first four lines are dropped and the four values below take their place. The flight's
    // own line, appended earlier by Anota_Libro, is part of the kept remainder.
    for (int header_line = 0; header_line < 4 && !in.eof(); ++header_line) in.line_input(ignored);
    TextWriter book;
    book.write(NombrePiloto);
    book.write(NivelPiloto);
    book.write(0.0f);
    book.write(DateItem{FechaVuelo});
    // The start is limited to the book's size because substr throws beyond it, as could happen
    // with a book shorter than its header.
    book.print(std::string_view(old_book).substr(std::min(in.position(), old_book.size())));
    return noted.check(replace_file(path, book.bytes()), kLevel, path);
}

void score_training(UnkeptFiles& noted) {
    // Relies on Titulo_Vuelo having run through Anota_Libro: 0 means passed, anything else leaves
    // level and snapshot alone.
    if (Gliders[1].PenalizacionEntrenamiento != 0) return;
    NivelPiloto = static_cast<int16_t>(std::abs(TipoVuelo));
    raise_pilot_level(noted);
    // A passed task is not offered for resuming.
    std::error_code ignored;
    std::filesystem::remove(snapshot_file(), ignored);
}

// Estimates a computer-flown or still-flying glider's finish from its height and the type's
// speeds; t is the task time so far in seconds, d the distance.
void estimate_unfinished(const Glider& g, const AircraftDef& type, float task_length, float& d, float& t) {
    const float h = g.AlturaSuelo;
    if (h <= 0) {
        // A time of 0 tells task_result that there is no finish to estimate; the distance flown so
        // far is kept.
        t = 0;
        return;
    }
    // A speed from the task so far once past the second point, the type's cross-country speed before.
    const float v = g.PuntoTarea > 2 && t > 0 ? d / t : type.VelTravesia;
    // Adds the glide still in hand: 1000 m of height at a best glide ratio of 40 is worth 40000 m.
    d = d + h * type.FinezaMaxima;
    if (g.PuntoTarea == 0 || g.PuntoTarea == 1) {
        d = task_length;
        // The whole task at v, with the time varied by up to a tenth either way for Rnd() between
        // 0 and 1.
        t = v > 0 ? static_cast<float>(task_length / v * (1 + (0.5 - Rnd()) / 5)) : 0;
    } else if (d > task_length) {
        // The glide reaches past the finish, so the surplus shortens the time: with a task of
        // 100000 m, d of 110000 and VelCrucero 35, t changes by -10000 / 50 = -200 s.
        t = t + (task_length - d) / (type.VelCrucero + 15);
        d = task_length;
    } else if (h > 300 && v > 0) {
        // Short of the finish but above 300 m, the glider is taken to cover the rest at v.
        t = t + (task_length - d) / v;
        d = task_length;
    } else {
        // Too low to go on: it lands out at the end of its glide, d, without a time.
        t = 0;
    }
}

void task_result(int32_t i, float task_length) {
    Glider& g = Gliders[i];
    const AircraftDef& type = GliderTypes[g.Tipo];
    // The own glider is the pilot's also while the computer flies it for him ("Automatic"): ended
    // in the air it gets a pilot's estimate and stays unfinished, with no finish time of its own.
    const bool computer_flown = g.PorOrdenador != 0 && i != 1;
    float d = g.DistanciaRecorrida;
    float t = seconds_between(g.HoraSalida, g.HoraLlegada);
    if (t <= 0) t = seconds_between(g.HoraSalida, g.HoraUltimoVuelo);
    if (g.TareaTerminada) d = task_length;
    else if (!computer_flown && ModoRed != 0) t = 0;
    else estimate_unfinished(g, type, task_length, d, t);
    g.DistanciaRecorrida = std::min(d, task_length);
    // Without a time the glider keeps its distance, capped at the task length, and speed 0. Any
    // positive time from here on stands for the full task.
    if (t <= 0) {
        g.VelocidadTarea = 0;
        return;
    }
    g.VelocidadTarea = task_length / t;
    g.DistanciaRecorrida = task_length;
    if (!g.TareaTerminada && computer_flown) {
        // Keeps an estimate within reason: a speed above 1.25 times the type's cross-country speed
        // is replaced by that limit, varied by up to a tenth.
        if (g.VelocidadTarea > 1.25 * type.VelTravesia)
            g.VelocidadTarea = static_cast<float>(1.25 * type.VelTravesia * (1 + (0.5 - Rnd()) / 5));
        // Seconds turned into days: 100000 m at 25 m/s is 4000 s, or about 0.0463 days after the
        // start.
        if (g.VelocidadTarea > 0) g.HoraLlegada = g.HoraSalida + task_length / g.VelocidadTarea / 3600.0 / 24.0;
        // Marked as finished so that Puntos_Aux counts its speed for the fastest and
        // Escribe_Resultado stores a task time.
        g.TareaTerminada = -1;
    }
}

bool in_class(const Glider& g, const std::string& class_name) {
    return GliderTypes.contains(g.Tipo) && GliderTypes[g.Tipo].Clase == class_name;
}

}  // namespace

ClassList class_list() { return {"Standard Class", "15 m Class", "Open Class"}; }

// Record 1 is the header, so with 10 gliders day 1 takes records 2..11 and day 2 takes 12..21. The
// place of a day depends on the glider count, which must stay the same through a competition.
int32_t result_record_number(int32_t day, int32_t gliders, int32_t glider) {
    return (day - 1) * gliders + 1 + glider;
}

bool Escribe_Resultado() {
    std::string file;
    // An existing file that cannot be read ends the attempt; going on with an empty buffer would
    // replace the earlier days.
    if (file_exists(results_file()) && !read_file(results_file(), file)) return false;
    put_record(file, 1, ResultadoActual);
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        const int32_t number = result_record_number(DiaCompeticion, NumGliders, i);
        // A day before the first would overwrite the header or fall before the file.
        if (number < 2 || static_cast<size_t>(number) * kResultRecordBytes > kLargestResultsFile) {
            // Set by hand because no file call failed here, and the note made by the caller takes
            // its reason from errno.
            errno = EFBIG;
            return false;
        }
        fill_glider_fields(Gliders[i]);
        put_record(file, number, ResultadoActual);
    }
    // The file is replaced only after all records are in place, so a refusal in the loop leaves
    // the old one untouched.
    return replace_file(results_file(), file);
}

float Longitud_Tramo(int16_t i) { return i == 0 ? 0.0f : horizontal_distance(i, i + 1); }

void Longitud_Tarea() {
    const int32_t n = NumPuntosRuta;
    DistanciaRestante.redim(n + 1);
    LongitudesTramo.redim(n + 1);
    // Runs from the last point back, as each entry adds its leg to the entry after it. Entry n + 1
    // is the start of the sum, which is why the tables reach one past the route.
    for (int32_t i = n; i >= 0; --i) DistanciaRestante[i] = DistanciaRestante[i + 1] + horizontal_distance(i, i + 1);
    for (int32_t i = 1; i <= n; ++i) LongitudesTramo[i] = DistanciaRestante[i] - DistanciaRestante[i + 1];
    DistanciaTarea = 0;
    // The leg from point 0 to point 1 is part of DistanciaRestante[0] but not of the task length.
    for (int32_t i = 1; i <= n; ++i) DistanciaTarea += Longitud_Tramo(static_cast<int16_t>(i));
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        if (g.NumPuntos == 0 || !GliderTypes.contains(g.Tipo)) continue;
        task_result(i, DistanciaTarea);
    }
}

// Finds the most points the day can give: 1000, lowered by a distance limit and a time limit where
// these are positive. V0 is raised to the fastest finisher's speed and goes back to the caller.
int16_t Puntos_Aux(float& V0, const std::string& class_name) {
    int16_t most = 1000;
    float longest = 0, fastest = 0;
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        const Glider& g = Gliders[i];
        // Tested before the class, so one glider of unknown type fails the call for whichever
        // class is asked.
        if (!GliderTypes.contains(g.Tipo)) return kAuxFailed;
        if (GliderTypes[g.Tipo].Clase != class_name) continue;
        longest = std::max(longest, g.DistanciaRecorrida);
        if (g.TareaTerminada) fastest = std::max(fastest, g.VelocidadTarea);
    }
    // By the longest distance: 150 km gives 5 * 150 - 250 = 500, while 300 km gives 1250 and
    // leaves the 1000.
    double p = 5.0 * longest / 1000 - 250;
    if (p > 0 && p < most) most = round_to_int16(p);
    if (fastest > V0) V0 = fastest;
    if (V0 > 0) {
        // By the fastest time: 100000 m at 25 m/s gives 40000 / 90 - 200, about 244 points.
        p = DistanciaTarea * 0.4 / (V0 * 3.6) - 200;
        if (p > 0 && p < most) most = round_to_int16(p);
    }
    return most;
}

void Puntos_Dia(const std::string& class_name) {
    float V0 = 0;
    PuntosMaximos = Puntos_Aux(V0, class_name);
    if (PuntosMaximos == kAuxFailed) return;
    int32_t n = 0, fast = 0, far = 0;
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        const Glider& g = Gliders[i];
        if (g.NumPuntos <= 0 || !in_class(g, class_name)) continue;
        ++n;
        // Counts finishers with at least two thirds of the fastest speed; their share of n decides
        // how much of the day goes to speed.
        if (g.TareaTerminada && g.VelocidadTarea >= 2.0 / 3 * V0) ++fast;
        if (DistanciaTarea < 100000 || g.DistanciaRecorrida / 1000 > 100) ++far;
    }
    if (n == 0) return;
    // Full value needs four fifths of the gliders past 100 km: 4 of 10 give 0.5, and 8 or more
    // give 1. On a task under 100 km all of them count as far.
    FactorDia = static_cast<float>(std::min(1.0, 1.25 * far / n));
    if (DistanciaTarea <= 0) return;   // no task to measure against
    for (int32_t i = 1; i <= NumGliders && Gliders.contains(i); ++i) {
        Glider& g = Gliders[i];
        if (g.NumPuntos <= 0 || !in_class(g, class_name)) continue;
        const double d = g.DistanciaRecorrida / DistanciaTarea;
        double points;
        if (fast > 0 && V0 > 0) {
            const double r = g.VelocidadTarea / V0;
            const double share = static_cast<double>(fast) / n;
            // With 1000 points and a share of 0.6, completing the task earns 600. Speed adds
            // nothing at two thirds of V0 and 400 at V0, so the fastest finisher reaches the full
            // 1000.
            const double distance_points = (1 - 2.0 / 3 * share) * d * PuntosMaximos;
            const double speed_points = std::max(0.0, 2 * (r - 2.0 / 3) * share * PuntosMaximos);
            points = distance_points + speed_points;
        } else {
            // Nobody finished, so points follow distance alone.
            points = PuntosMaximos * d;
        }
        g.Puntos = round_to_int16(FactorDia * points);
    }
}

void Resultados_Dia(UnkeptFiles* unkept) {
    Espera(10);
    UnkeptFiles ignored;
    UnkeptFiles& noted = unkept != nullptr ? *unkept : ignored;
    // The snapshot stands for a session worth scoring; one that could not be written still does,
    // and the flight is booked and scored without it.
    const bool flown = file_exists(snapshot_file()) || noted.holds(snapshot_file());
    if (!flown || VueloRapido || !Gliders.contains(1)) return;
    const ClassList classes = class_list();
    const int16_t kind = static_cast<int16_t>(std::abs(TipoVuelo));
    // Done before the early returns below, so that a day left unfinished is already marked.
    if ((kind == kContestDay || kind == kDogfight) && file_exists(results_file())) mark_day_not_done(noted);
    const bool own_on_ground = Gliders[1].EnTierra != 0;
    // These kinds are booked only once the glider is on the ground; ended in the air, they leave
    // book and level unchanged.
    if ((kind == 6 || kind == 7 || kind == 9) && !own_on_ground) return;
    if (!own_on_ground && kind == kContestDay && EstadoSalida == kAnsweredNoToEndOfDay) return;
    // Must precede the scoring: it sets the penalty score_training reads, and its title depends on
    // TareaTerminada before any estimate changes it.
    Anota_Libro(&noted);
    if (kind == kDogfight) score_dogfight(classes, noted);
    else if (NumVueltas >= 1) score_lap_race(classes, noted);
    else if (kind == kContestDay) score_contest_day(classes, noted);
    else score_training(noted);
}

void reset_day_results_globals() {
    ResultadoActual = Tipo_Resultado{};
    DistanciaTarea = 0;
    DistanciaRestante.clear();
    LongitudesTramo.clear();
    PuntosMaximos = 0;
    FactorDia = 0;
    EstadoSalida = 0;
    NivelPiloto = 0;
}

}  // namespace vant
