/*
 * Loads an instrument panel into two flat tables, one of instruments and one holding the needles
 * of them all. The panel file comes first: five leading numbers (origin, scale, instrument count),
 * then tagged items that fill the instrument records in the order of their names. Each
 * instrument's folder then gives its kind and the path of its own file, whose needles are appended
 * to the shared table. The tables and counts are globals, replaced at each load.
 */
#include "records/instrument_config.h"

#include <algorithm>

#include "records/records.h"
#include "records/text_match_internal.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

float xPanelOrigenX = 0, xPanelOrigenY = 0, xPanelOrigenZ = 0;
float xPanelEscala = 0;
int16_t NumInstrumentos = 0;
OneBasedTable<Instrument> Instrumentos{"Instrumentos"};
OneBasedTable<Needle> InstrumentosX{"InstrumentosX"};
int16_t NumAgujas = 0;

const char* const PrefijoInstrumento[NumTiposInstrumento + 1] = {
    "", "pilot_", "speed_", "rpm_", "fuel_", "alt_", "vsi_", "comp_", "clock_", "horiz_", "turn_",
    "flaps_", "trim_", "gear_", "adf_"};
const char* const CarpetaInstrumento[NumTiposInstrumento + 1] = {
    "", "\\pilot", "\\speed", "\\rpm", "\\fuel", "\\alt", "\\vsi", "\\comp", "\\clock", "\\horiz",
    "\\turn", "\\flaps", "\\trim", "\\gear", "\\adf"};

namespace {

// Missing items read as 0, as a short file leaves its values.
float next_number(TextReader& in) {
    std::string item;
    if (in.eof() || !in.input(item)) return 0;
    return static_cast<float>(val(item));
}

// The negated test also turns NaN into 0. The limit is applied before narrowing, so 300 with a
// limit of 256 gives 256; at both limits the needles total 256 * 64 = 16384, which still fits
// NumAgujas.
int16_t bounded_count(float value, int limit) {
    if (!(value > 0)) return 0;
    return static_cast<int16_t>(std::min<double>(round_to_int32(value), limit));
}

void read_panel_items(TextReader& in) {
    int current = 0;   // the instrument the position items belong to; 0 before the first name
    std::string item;
    while (!in.eof() && in.input(item)) {
        if (contains_ignoring_case(item, "[name]")) {
            // Names past the announced count still advance current, so their positions are skipped
            // below instead of overwriting the last instrument's.
            ++current;
            if (current <= NumInstrumentos) {
                Instrument& ins = Instrumentos[current];
                if (folder_before_key(item, "\\Instruments\\", ins.Carpeta)) ins.TipoInstrumento = Busca_Instrumento(ins.Carpeta);
            }
            continue;
        }
        if (current < 1 || current > NumInstrumentos) continue;
        Instrument& ins = Instrumentos[current];
        const float v = static_cast<float>(val(item));
        if (contains_ignoring_case(item, "[xpos]")) ins.PosX = v;
        else if (contains_ignoring_case(item, "[ypos]")) ins.PosY = v;
        else if (contains_ignoring_case(item, "[zpos]")) ins.PosZ = v;
        else if (contains_ignoring_case(item, "[scale]")) ins.Escala = v;
    }
}

// Appends one instrument's needles after those already loaded. With NumAgujas at 3 and a count of
// 2, PrimeraAguja becomes 4, elements 4 and 5 are filled and NumAgujas ends at 5.
void read_needles(int16_t index) {
    Instrument& ins = Instrumentos[index];
    const std::string path = program_path("\\xFiles" + ins.Carpeta + "\\instrument.cfg");
    TextReader in;
    if (!Existe_Fichero(path) || !in.open(path)) {
        ins.TipoInstrumento = 0;
        return;
    }
    const int16_t count = bounded_count(next_number(in), kMaxNeedlesPerInstrument);
    ins.PrimeraAguja = static_cast<int16_t>(NumAgujas + 1);
    ins.NumAgujasInstrumento = count;
    InstrumentosX.redim_preserve(NumAgujas + count);
    for (int j = 1; j <= count; ++j) {
        Needle& n = InstrumentosX[NumAgujas + j];
        n.ModeloAguja = ins.Carpeta + "\\needle" + std::to_string(j - 1) + ".x";
        n.Instrumento = index;
        n.PosX = next_number(in);
        n.PosY = next_number(in);
        n.PosZ = next_number(in);
        n.Escala = next_number(in);
        // The file gives both values before both angles.
        n.ValorInicial = next_number(in);
        n.ValorFinal = next_number(in);
        n.AnguloInicial = next_number(in);
        n.AnguloFinal = next_number(in);
    }
    // Raised only now, since the loop uses the old total as its offset.
    NumAgujas = static_cast<int16_t>(NumAgujas + count);
}

}  // namespace

bool Lee_InstrumentCfg(const std::string& path) {
    // Needles are appended from NumAgujas on, so both must start empty. When the panel cannot be
    // opened, the instruments go too, but origin and scale keep their former values.
    InstrumentosX.clear();
    NumAgujas = 0;
    TextReader in;
    if (!in.open(path)) {
        Instrumentos.clear();
        NumInstrumentos = 0;
        return false;
    }
    xPanelOrigenX = next_number(in);
    xPanelOrigenY = next_number(in);
    xPanelOrigenZ = next_number(in);
    xPanelEscala = next_number(in);
    NumInstrumentos = bounded_count(next_number(in), kMaxInstruments);
    Instrumentos.redim(NumInstrumentos);
    read_panel_items(in);
    // Needs the folders found by read_panel_items.
    for (int i = 1; i <= NumInstrumentos; ++i) read_needles(i);
    return true;
}

// Every prefix is tried before any folder word, and the lowest kind wins within a pass:
// "\speed\my_alt_1" gives 5 through "alt_", although "\speed" alone would give 2.
int16_t Busca_Instrumento(std::string_view folder) {
    for (int k = 1; k <= NumTiposInstrumento; ++k)
        if (contains_ignoring_case(folder, PrefijoInstrumento[k])) return static_cast<int16_t>(k);
    for (int k = 1; k <= NumTiposInstrumento; ++k)
        if (contains_ignoring_case(folder, CarpetaInstrumento[k])) return static_cast<int16_t>(k);
    return 0;
}

void reset_instrument_config_globals() {
    xPanelOrigenX = xPanelOrigenY = xPanelOrigenZ = 0;
    xPanelEscala = 0;
    NumInstrumentos = 0;
    Instrumentos.clear();
    InstrumentosX.clear();
    NumAgujas = 0;
}

}  // namespace vant
