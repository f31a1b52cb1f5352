#pragma once
// A competition's results as the menu shows them: the day and overall tables made from
// "\Results\" & competition & ".dat", the handicap table "\handicaps.txt", the reset that starts
// a competition again at day 1, and the day report. The results form itself is in
// front/results_form.h.
#include <cstdint>
#include <string>
#include <vector>

namespace vant {

// results.cpp
// The factor a glider type's scores are multiplied by when all classes are ranked together:
// 100 / the index the handicap table gives the type or its variant ("ASW28" is also looked up
// as "ASW 28"). 1 when the table has no entry, cannot be read, or gives an index of 0 or below.
float Handicap(const std::string& glider_type);
// Whether "\handicaps.txt" exists; a table built with handicaps says once when it does not.
bool handicap_table_exists();
std::string no_handicap_table_message();

// One day's ranking of a class as Lee_Resultados shows it.
struct DayTable {
    int16_t day = 0;                 // the day shown: 0 when no day has been written yet
    int16_t pilots_per_day = -1;     // the header's pilots per day; -1 when there is no header
    std::string caption;             // the day caption (Label3)
    std::vector<std::string> lines;  // place first, best first, trailing blanks removed
};
// The ranking of class_name (matched case-sensitively inside each record's class, "Motor" for
// lap and dogfight days) on day; class_index (1..3) picks the header's distance, factor and
// points value. Reads NumVueltas, TipoVuelo and FechaVuelo for the caption.
DayTable day_table(int16_t day, int16_t class_index, const std::string& class_name);

struct OverallTable {
    std::string title;               // Label1
    std::string caption;             // Label3
    std::vector<std::string> lines;
};
// The ranking over the days flown before DiaCompeticion of the first pilots pilots of each day:
// of class_name, or of all three scored classes with handicaps.
OverallTable overall_table(int16_t pilots, const std::string& class_name, bool handicaps);

// The own glider of a day of NombreClub's results as the day's records keep it: the roster line
// it flew, its type, registration and class. The simulator puts the own glider first in each
// day's block, and every record of the block names the own line; false when the file holds no
// such record of that day.
struct OwnDayRecord {
    int16_t entry = 0;
    std::string type, registration, class_name;
};
bool own_day_record(int16_t day, OwnDayRecord& own);

// The column headings over the day and the overall table of NombreClub's results: the texts'
// columns are as wide as the file's longest registration, pilot, country and glider, and the
// headings' words stand over them.
std::string day_heading();
std::string overall_heading();

// Deletes "\Results\" & competition & "." & d for d = 1..NumDiasTarea; false when one stays.
bool Borra_Ficheros_Dia();
// The file work of the reset: the day report, the results file, the pilot's resume snapshot and
// the per-day tracks. Missing files are skipped; each one that stays is said (the file and the
// system's reason), and the answer is then false.
bool delete_contest_results();

// The day report "\Results\" & competition & ".txt", each line cut or padded to 80 characters;
// "No entry to the book" when there is none.
std::vector<std::string> contest_report_lines();

}  // namespace vant
