#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "map/map.h"
#include "map/planning.h"
#include "menu/menu.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/atomic_file.h"
#include "runtime/conversions.h"
#include "runtime/dates.h"
#include "runtime/paths.h"

namespace vant {

std::vector<std::string> List1Items;
bool List1Drawing = false;
std::string TMVientoText, TRVientoText;
bool Frame1Enabled = false, FTaskEnabled = false;
int16_t WaypointElegido = 0;
InputBoxHook map_input_box;

namespace {

// The answer to a radius question replaces the radius only when it reads as more than 0.
void ask_radius(std::string_view prompt, std::string_view title, float& radius) {
    std::string answer;
    bool letters_whole = true;   // a number reads the same either way
    if (!map_input_box || !map_input_box(prompt, title, texto_numero(radius), answer, letters_whole)) return;
    const double value = val(answer);
    if (value > 0) radius = static_cast<float>(value);
}

// The club file split into lines, their ends dropped; false when it cannot be read.
bool read_lines(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!read_file(path, bytes)) return false;
    lines.clear();
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return true;
}

}  // namespace

std::string club_task_header_line() {
    std::string header = "FAI Triangle   Start:           Turn:             Finish:             ";
    const auto overwrite = [&header](size_t column, const std::string& text) {
        for (size_t i = 0; i < text.size() && column - 1 + i < header.size(); ++i) header[column - 1 + i] = text[i];
    };
    overwrite(23, TipoSalida);
    overwrite(39, TipoViraje);
    overwrite(59, TipoLlegada);
    // Radii always with a point, whatever the locale, so that they read back as one field.
    return header + " " + texto_numero(RadioSalida) + " " + texto_numero(RadioSector) + " " +
           texto_numero(RadioCilindro) + " " + texto_numero(RadioLlegada);
}

bool new_task_offered() { return RamaCarrera == "Clubs" && std::abs(TipoVuelo) >= 9; }

void CNew_Click() {
    if (!new_task_offered()) return;
    // A new task ends the interrupted flight of this task and the day's flown track: the pilot
    // says so first. The pilot has one snapshot, whatever the branch: one of a competition day
    // or of another club is not this task's and stays.
    const std::string snapshot = snapshot_path();
    const bool own_snapshot = Existe_Fichero(snapshot) && snapshot_is_club_task(NombreClub);
    const std::string track = program_path("\\Results\\" + safe_file_name(NombreClub) + "." + std::to_string(DiaMapa));
    const bool has_track = Existe_Fichero(track);
    if (own_snapshot || has_track) {
        const std::string lost = own_snapshot && has_track ? "the interrupted flight and the flown track"
                                 : own_snapshot            ? "the interrupted flight"
                                                           : "the flown track";
        if (message_box("A new task deletes " + lost + " of this task. Go on?", MessageButtons::YesNo) !=
            MessageAnswer::Yes)
            return;
    }
    // The interrupted flight and the day's old track no longer belong to the task. One that stays
    // would be shown, and saved as a record, under the new task: nothing is drawn then. The track
    // goes first, so that a track that stays keeps its snapshot too.
    constexpr std::string_view kNotDrawn = "No new task is drawn.";
    if (!remove_file_saying_why("The day's track", track, kNotDrawn)) return;
    if (own_snapshot && !remove_file_saying_why("The interrupted flight's resume snapshot", snapshot, kNotDrawn)) {
        // The old task stays with its interrupted flight; its removed track is shown no more.
        NumTraza = 0;
        InitializeTraza();
        return;
    }
    DibujandoTarea = true;
    NumVerticesRuta = 0;
    pump_events();
    NumPuntosRuta = 1;
    Ruta.redim_preserve(1);
    if (MiBase >= 0 && MiBase < NumBases) {
        for (int32_t i = 0; i <= 1; ++i) Ruta[i].x = Bases[MiBase].position.x, Ruta[i].z = Bases[MiBase].position.z;
    }
    List1Items = {"Left-click for new points; Right-click to end."};
    List1Drawing = true;
    NumTraza = 0;
    InitializeTraza();
    InitializeWP();
    Frame1Enabled = FTaskEnabled = true;
    VientoModulo = static_cast<float>(Rnd() * 40 / 3.6);
    VientoRumbo = Rnd() * 360;
    TMVientoText = std::to_string(round_to_int32(VientoModulo * 3.6));
    TRVientoText = std::to_string(static_cast<int32_t>(int_part(VientoRumbo)));
}

bool CStart_Click(const std::string& text) {
    if (text == "(radius)") ask_radius("Radius (in meters) = ", "Radius ", RadioSalida);
    else TipoSalida = text;
    return Cambia_Cabecera();
}

bool CFinish_Click(const std::string& text) {
    if (text == "(radius)") ask_radius("Radius (in meters) = ", "Radius ", RadioLlegada);
    else TipoLlegada = text;
    return Cambia_Cabecera();
}

bool CTurnpoint_Click(const std::string& text) {
    if (text == "(radius)") {
        const bool cylinder_only = TipoViraje == "Cylinder";
        if (!cylinder_only)
            ask_radius("Radius FAI_Sector (in meters)", "Radius FAI_Sector = ", RadioSector);
        if (TipoViraje != "FAI_Sector")
            ask_radius("Radius Cylinder (in meters)", "Radius Cylinder = ", RadioCilindro);
    } else {
        TipoViraje = text;
    }
    return Cambia_Cabecera();
}

bool Cambia_Cabecera() {
    if (!DibujandoTarea) {
        const std::string path = club_task_path();
        if (!Existe_Fichero(path)) return false;
        std::vector<std::string> lines;
        if (!read_lines(path, lines)) {
            message_box("The club task could not be read: " + shown_path(path));
            InitializeWP();
            return true;
        }
        std::string text = "1\r\nDay 1\r\n" + format_date(FechaVuelo, "dd-mmm-yyyy") + "\r\n" +
                           club_task_header_line() + "\r\n";
        for (size_t i = 4; i < lines.size(); ++i) text += lines[i] + "\r\n";
        if (!replace_file(path, text)) {
            say_not_written("The club task", path, errno);
            InitializeWP();
            return true;
        }
    }
    InitializeWP();
    return true;
}

void List1_MouseDown(int button) {
    if (button != 2 || !DibujandoTarea) return;
    --NumPuntosRuta;
    if (NumPuntosRuta < 1) {
        NumPuntosRuta = 1;
        return;
    }
    if (!List1Items.empty()) List1Items.pop_back();
    InitializeRuta();
}

void List3_MouseDown(int button, int selected_index) {
    if (button == 2 && DibujandoTarea) {
        List1_MouseDown(button);
        return;
    }
    ComputerWaypoint = 0;
    WaypointElegido = static_cast<int16_t>(selected_index + 1);
    if (WaypointElegido < 1 || WaypointElegido > NumWaypoints) return;
    const MapWaypoint& w = Waypoints[WaypointElegido];
    P3D_MouseDown(button, 0, PixelAMundoX1(w.x), PixelAMundoZ1(w.z));
}

}  // namespace vant

namespace vant {

void reset_planning_globals() {
    List1Items.clear();
    List1Drawing = false;
    TMVientoText.clear(), TRVientoText.clear();
    Frame1Enabled = FTaskEnabled = false;
    WaypointElegido = 0;
    ArrastrandoVista = false;
    RatonX = RatonY = 0;
    CaptionLPosicion.clear(), CaptionLongLat.clear();
    NombreIGC.clear();
    DiaIGC = JugadorIGC = 0;
    EscenarioIGC.clear(), PilotosIGC.clear();
    VientoXIGC = VientoZIGC = 0;
    DescripcionesIGC.clear();
    File1Visible = false;
    igc_day_switched = false;
    igc_glider = {};
    List3Items.clear();
    List3Loaded = false;
    LonMaxWP = LonMinWP = 0;
}

}  // namespace vant
