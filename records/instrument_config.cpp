#include "records/instrument_config.h"

#include <algorithm>
#include <cctype>

#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

float xPanelOrigenX = 0, xPanelOrigenY = 0, xPanelOrigenZ = 0;
float xPanelEscala = 0;
int16_t NumInstrumentos = 0;
OneBasedTable<Instrument> Instrumentos;
OneBasedTable<Needle> InstrumentosX;
int16_t NumAgujas = 0;

const char* const PrefijoInstrumento[NumTiposInstrumento + 1] = {
    "", "pilot_", "speed_", "rpm_", "fuel_", "alt_", "vsi_", "comp_", "clock_", "horiz_", "turn_",
    "flaps_", "trim_", "gear_", "adf_"};
const char* const CarpetaInstrumento[NumTiposInstrumento + 1] = {
    "", "\\pilot", "\\speed", "\\rpm", "\\fuel", "\\alt", "\\vsi", "\\comp", "\\clock", "\\horiz",
    "\\turn", "\\flaps", "\\trim", "\\gear", "\\adf"};

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool contains(std::string_view lowered_text, std::string_view part) {
    return lowered_text.find(lower(part)) != std::string_view::npos;
}

std::string trim_blanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The folder a "[name]" item names: under "\Instruments\" when it is a bare name. False when the
// item is malformed (its folder would end before it starts).
bool instrument_folder(std::string_view item, std::string& folder) {
    const std::string text = Separadores_Ruta(Quita_Blancos(item));
    const size_t bracket = text.find('[');
    const size_t slash = text.find('\\');
    if (slash == std::string::npos) {
        folder = "\\Instruments\\" + trim_blanks(std::string_view(text).substr(0, bracket));
        return true;
    }
    if (bracket < slash) return false;
    folder = trim_blanks(std::string_view(text).substr(slash, bracket - slash));
    return true;
}

// Missing items read as 0, as a short file leaves its values.
float next_number(TextReader& in) {
    std::string item;
    if (in.eof() || !in.input(item)) return 0;
    return static_cast<float>(val(item));
}

int16_t bounded_count(float value, int limit) {
    if (!(value > 0)) return 0;
    return static_cast<int16_t>(std::min<double>(round_to_int32(value), limit));
}

void read_panel_items(TextReader& in) {
    int current = 0;   // the instrument the position items belong to; 0 before the first name
    std::string item;
    while (!in.eof() && in.input(item)) {
        const std::string lowered = lower(item);
        if (contains(lowered, "[name]")) {
            ++current;
            if (current <= NumInstrumentos) {
                Instrument& ins = Instrumentos[current];
                if (instrument_folder(item, ins.Carpeta)) ins.TipoInstrumento = Busca_Instrumento(ins.Carpeta);
            }
            continue;
        }
        if (current < 1 || current > NumInstrumentos) continue;
        Instrument& ins = Instrumentos[current];
        const float v = static_cast<float>(val(item));
        if (contains(lowered, "[xpos]")) ins.PosX = v;
        else if (contains(lowered, "[ypos]")) ins.PosY = v;
        else if (contains(lowered, "[zpos]")) ins.PosZ = v;
        else if (contains(lowered, "[scale]")) ins.Escala = v;
    }
}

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
    NumAgujas = static_cast<int16_t>(NumAgujas + count);
}

}  // namespace

bool Lee_InstrumentCfg(const std::string& path) {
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
    for (int16_t i = 1; i <= NumInstrumentos; ++i) read_needles(i);
    return true;
}

int16_t Busca_Instrumento(std::string_view folder) {
    const std::string lowered = lower(folder);
    for (int k = 1; k <= NumTiposInstrumento; ++k)
        if (contains(lowered, PrefijoInstrumento[k])) return static_cast<int16_t>(k);
    for (int k = 1; k <= NumTiposInstrumento; ++k)
        if (contains(lowered, CarpetaInstrumento[k])) return static_cast<int16_t>(k);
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
