#pragma once
// All that other folders include from menu/: the menu program's state and the career routines
// that the main window, the map and the lobby share (pilot books, rosters, training, clubs and
// competitions, the launch and its flight order, resume), the 3D set-up of its views, and the
// hooks through which the screens call back up into the main window (front/). What every window
// shares is in menu/forms.h.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/serial/serial_port.h"
#include "platform/shm/shared_block.h"
#include "runtime/blanks.h"
#include "runtime/table.h"
#include "platform/video/video_capture.h"

namespace vant {

// menu_state.cpp
// The main window's own title, which the lobby's roles change while their windows are open.
inline constexpr const char* kMenuCaption = "Vant Menu";
extern std::string EstadoMenu;       // the entry used last inside a branch; "" at a list screen
extern int16_t MenuMarcado;          // hover-marked label of the array on screen; -1 none
extern bool SimEnMarcha;             // the simulator was started and the menu not refreshed since
extern pid_t simulator_pid;          // the simulator's process while it may run; -1 none
extern bool D3DDisponible;           // result of the start-up device probe
extern float ReservadoLibro;         // the pilot book's third header value, written back unchanged
extern SharedBlock MemoriaCompartida;   // named shared_block_name; closed when it could not be made
extern int16_t NumDiasTarea;         // the open competition's days (in a club 1 while a task may be flown)
extern bool FinCompeticion;          // the competition is over or has no task file
extern bool PuedeReanudar;           // the sub-menu shown last offers "Resume"
extern std::vector<std::string> LTask;   // the task listing of the main window, item 0 first
extern ZeroBasedTable<std::string> NombresTarea;   // names of the route points, by Ruta index
extern int16_t MiBase;               // home airfield of the own entry, index into Bases (0-based)
// Roster entries flown in the training tasks: school tasks, the distance task, the triangle.
extern int16_t PlaneadorEscuela, PlaneadorDistancia, PlaneadorTriangulo;

// launch.cpp
extern bool RepiteVuelo;             // the next flight order carries the flight kind negated
// True while the simulator this menu started still runs; once it has ended it is collected and
// simulator_pid cleared. One flight at a time: every launch asks this first.
bool simulator_running();
// The simulator the menu started runs as pid: one flight at a time is watched to its end.
void simulator_started(pid_t pid);
// Starts simulator_executable() and watches it as above; what it says on its standard error is
// passed on to the menu's as it comes, and a result it could not keep is said in the menu's box
// in its words, whether or not any log could be written. -1 when it cannot be started.
pid_t start_simulator();
// True once, when the flight the menu launched has ended and the menu has not yet refreshed for
// it (SimEnMarcha is then cleared). While the simulator still flies it is false: a window manager
// lets the pilot reach the menu mid-flight, and a refresh then would read the day before the
// flight wrote it and let the flight's end pass unseen. A flight that left no result, or could
// not keep all of it, is said then (a box, standard error and the menu's log).
bool take_flight_end();
extern const char* const kFlightRunningMessage;
// The simulator to start: "VantNow" beside this program's own executable when there is one,
// else the one in the program folder.
std::string simulator_executable();
// Writes "\Flight.txt" and its copy for the pilot's next login; a re-fly writes the kind negated
// and clears RepiteVuelo once written. False (RepiteVuelo kept) when the order could not be
// written; a copy that could not be written is said, and the flight goes on.
bool write_launch_order();
// Removes the pilot's resume snapshot, "\Results\" & NombrePiloto & ".dat".
void delete_resume_snapshot();
// The own glider of a flight as a flight record's header names it.
struct FlownGlider {
    std::string type, class_name, id;   // the glider's type and class, its registration (else its letters)
    int16_t entry = 0;                  // its roster entry
    std::string roster;                 // the pilot list it was entered from
};
struct Glider;
// A roster record as a flight record's header names it: the type of its class in the loaded types
// (no class when its type is not loaded), its registration, else its competition letters.
FlownGlider flown_glider_of(const Glider& g, int16_t entry);
// The own glider of the last flight this run launched on a club's or competition's day (the day
// whose track the simulator keeps under that club's name and day); none when there was none.
const FlownGlider* launched_glider(const std::string& club, int16_t day);
// The own glider that flew a day of the open club or competition in an earlier run, from what
// the day kept: the competition's results record of that day, else the newest kept copy of an
// order that flew it (a club keeps no results). Never the pilot's choice made since; none when
// neither tells.
FlownGlider day_glider(int16_t day);
void reset_launched_gliders();   // the run's launches and their ends forgotten (reset_menu_globals calls it)

// nmea_relay.cpp
extern SerialPort MSComm1;           // the relay's port while a flight may run
// Opens the port of the settings when NMEA output is on with a sentence switched on. The
// "\NMEA.txt" of an earlier flight is remembered so that it is never sent. False: no relay.
// device, when given, is opened in place of the port number's (a test's pseudo-terminal).
bool start_nmea_relay(const std::string& device = {});
void stop_nmea_relay();
// One relay tick: sends every sentence of the flight's own "\NMEA.txt", each with CR LF. A
// missing, unchanged-since-launch or half-written file skips the tick (0 sentences); a port
// that fails ends the relay (-1).
int nmea_relay_tick();

// head_tracking.cpp
extern VideoCapture Captura;         // the camera while head tracking runs
extern float AnchoVideo, AltoVideo;  // captured picture size, pixels; 0 when none
extern float CentroReferencia;       // reference centroid column; 0 until a lit frame sets it
extern float DesplazamientoCabeza;   // smoothed head offset written to the shared block
extern uint8_t PeticionCaptura;      // the simulator's request byte as read at the last tick
// Brightness-weighted mean column of frame, sampled on a 33 x 25 grid over its full size
// (both edges included; a sample beyond the last pixel is dark). False when nothing is lit.
bool brightness_centroid(const VideoFrame& frame, float& column);
// Connects the camera of the settings and arms the tracking; false, with one message, when no
// camera can be opened (the flight goes on without head tracking).
bool start_head_tracking();
void stop_head_tracking();
// One tracked frame: a lit frame moves DesplazamientoCabeza half way to the new reading; the
// offset is written to the shared block at 0 in any case.
void follow_head(const VideoFrame& frame);
// One tick of the tracking timer: on the simulator's request a frame is grabbed and followed.
// False, the tracking stopped, once the flight is over or no camera is connected.
bool head_tracking_tick();


// resume.cpp
// Reads "\Results\" & NombrePiloto & ".dat": its date into date; true when it was read and
// belongs to the current scenery (or none is set). With full the tables are loaded too.
bool Lee_Vuelo_Guardado(double& date, bool full);
// Contest day, free flight and the two cross-country training tasks: the flights long enough
// to be interrupted and taken up again.
bool resumable_kind(int32_t kind);
std::string snapshot_path();   // the pilot's resume snapshot
// Whether "Resume" is offered: the snapshot exists, belongs to the last flight order, and that
// flight may still be taken up (NombreClub and MiPiloto become the order's).
bool TVuelveAVolar();
// Whether the pilot's snapshot is of a free flight of the club named (the last flight order,
// which the snapshot goes with, says so); a competition day or another club's flight is not.
bool snapshot_is_club_task(const std::string& club);
// The order's values become the globals, except those the menu keeps: the quick-flight switch,
// the pilot, the laps, and (read aside into day and entry) the day and own entry; a quick
// flight also keeps the session host. False when the order could not be read whole.
bool read_order_for_resume(const std::string& path, int16_t& day, int16_t& entry);

// Calls from the screens the main window opens (map, settings, designer, lobby) back up into
// the main window, which sits above them; the menu program's installation fills every slot.
struct MenuHooks {
    // A closing dialog (settings, results) gives the main window back: enabled, slide show on.
    std::function<void()> give_back_main_window;
    std::function<void()> stop_slide_show;       // while the settings dialog is open
    // The designer has closed: the main window enabled with the main menu's entries.
    std::function<void()> back_to_main_menu;
    // The main window's "Go", as the map's "Resume" asks for a re-flight.
    std::function<void()> LGo_Click;
    // "Back", "Go" and "[Multiplayer]" shown again once a replayed flight is set to be flown.
    std::function<void()> show_launch_entries;
    // A new, visible browser window; false when none could be started.
    std::function<bool(const std::string& url)> open_web_page;
};
extern MenuHooks menu_hooks;
// The web page through the hook, and a message when no browser could show it.
void show_web_page(const std::string& url);
void say_no_browser(const std::string& url);
// True when no slot of menu_hooks is empty.
bool menu_hooks_complete();

// The screen-state texts and start values above; test fixtures call it.
void reset_menu_globals();

// file_names.cpp
// What a name the pilot types becomes: a file of what ("pilot book"), to whose name the program
// adds at most longest_ending characters (its extension, the temporary name of a replacement),
// and which cannot hold the characters also_refused either (a quoted value no double quote).
struct FileNameUse {
    const char* what;
    size_t longest_ending;
    const char* also_refused;
};
// A typed name without the blanks before and after it, which would make it another pilot's or
// another file's name that looks the same: "J\xFCrgen " is "J\xFCrgen".
std::string without_outer_blanks(std::string_view name);
// Empty when every file made of name keeps it whole; else why not, as the box that refuses it
// says: letters outside Windows-1252 (letters_whole false), nothing but blanks, a path separator,
// "..", a control character or one of also_refused, or a name longer than the files can hold.
std::string file_name_refusal(std::string_view name, bool letters_whole, const FileNameUse& use);
// Says in a box, on standard error and in the menu's log that the file at path (of the program
// folder, or whole) could not be written, and why in the system's own words (error: the errno of
// the failure); after, when given, follows.
void say_not_written(std::string_view what, std::string_view path, int error, std::string_view after = {});
// The same for a file that could not be removed.
void say_not_removed(std::string_view what, std::string_view path, int error, std::string_view after = {});
// Removes the file at path (whole); a file that is not there counts as removed. One that stays is
// said as say_not_removed does, and the answer is false.
bool remove_file_saying_why(std::string_view what, const std::string& path, std::string_view after = {});
// Writes "\Vant.ini" from the settings; one that cannot be written is said as say_not_written
// does, and the answer is false.
bool write_settings_saying_why(std::string_view after = {});

// pilot_books.cpp
// A pilot's name becomes the book's file name, the last flight order's and the resume snapshot's,
// and a quoted value in each.
extern const FileNameUse kPilotName;
// The same rule for a name already in Windows-1252 (a book's name from the list).
bool pilot_name_acceptable(std::string_view name);
// The book's full path, "\PilotBooks\" & name & ".txt".
std::string pilot_book_path(std::string_view name);
// The names of the books in "\PilotBooks\", each without its ".txt", in file-list order.
std::vector<std::string> pilot_book_names();
// Reads the header of NombrePiloto's book into NivelPiloto, ReservadoLibro and FechaVuelo; the
// name on its first line is passed over. False when the book is missing or short; what was read
// before stays read.
bool read_pilot_book_header();
// Writes a new book for NombrePiloto: name, 0, 0, FechaVuelo. False when it cannot be written.
bool create_pilot_book();
// Raises the book's level to 5 when it is below 5, keeping every entry; false when nothing was
// rewritten. A book that cannot be rewritten is said, and NivelPiloto stays the book's.
bool fast_qualification();
// Deletes the book of name and its ".tmp" file; the built-in "Demo" book is never removed. True
// when a book was removed; a book that stays is said (its file and the system's reason).
bool remove_pilot_book(const std::string& name);
bool is_demo_pilot(std::string_view name);   // exactly four letters "demo" in any case
// The login's file work for a name already accepted: the book is read, or created and read back,
// the pilot's last flight order becomes the current one, the book is raised on fast
// qualification, and TipoVuelo set. False, said in a box and with NombrePiloto empty, when a new
// book could not be made to hold the name: nothing may be flown without a place to record it.
bool log_in_pilot(const std::string& typed_name, bool fast);
// The lines of NombrePiloto's book as the main window lists them, three per entry, or the single
// line "No entry to the book".
std::vector<std::string> pilot_book_lines();

// slide_show.cpp
// The next picture of the slide show after index in files (the picture folder's list): the
// index of the picture to show, or -1 when there is none (empty folder, or every name excluded,
// which is found after one full cycle).
int next_slide(const std::vector<std::string>& files, int index);
std::vector<std::string> picture_folder_files();   // "\Pictures\", in file-list order
// The files of a program folder as a file list shows them: sorted without regard to case.
std::vector<std::string> folder_file_names(const std::string& backslash_folder);

// d3d_setup.cpp
// The menu's one device, made in the GL context of a QOpenGLWidget (D3DView), and the client
// size in pixels of the view it was made for.
extern std::unique_ptr<Device> D3DDevice;
extern int32_t WindowWidth, WindowHeight;
// The screens the windowing system reports as adapters, with the display modes of the first.
struct AdapterInfo {
    std::string description;
    std::vector<DisplayMode> modes;
    int32_t CurrentMode = 0;        // the last full-screen mode chosen; the settings preselect it
};
extern std::vector<AdapterInfo> Adapters;
extern int32_t CurrentAdapter;
// The view whose GL context carries D3DDevice; null while no 3D view has a device.
class D3DView;
extern D3DView* D3DWindow;
// Lists the screens as adapters with the display modes of the first, keeping CurrentAdapter
// when it is still listed.
void D3DInit_Lists();
// Whether this machine can give the menu its 3D device: a GL 3.3 core context on an offscreen
// surface on which the device layer can be made. On failure the message is shown here.
bool probe_3d_device();
// The message shown when no device can be made; the program then ends.
extern const char* const kNoDeviceMessage;
// Lists the adapters and modes and makes D3DDevice on the GL context current now (the view's):
// framebuffer is asked at each present, size gives the view's size in pixels, and own_context
// makes that context current again for the device's release (D3DView::own_context). False, with
// the message shown, when the device cannot be made.
bool D3DInit_Start(std::function<uint32_t()> framebuffer, std::function<void(int&, int&)> size,
                   OwnContextRunner own_context);
// Makes D3DDevice (anew) on the GL context current now, without touching the lists.
bool D3DInit_MakeDevice(std::function<uint32_t()> framebuffer, std::function<void(int&, int&)> size, bool windowed,
                        OwnContextRunner own_context);
// Make adapter current and, when a 3D view holds the device, make the device again on that
// view's window, placed on the adapter's screen, in a window or over the whole screen (mode
// becomes the adapter's current full-screen mode). There is one GL renderer, so the device type
// changes nothing of the device itself. False, with the message shown, when no device could be
// made; the view then draws nothing.
bool D3DInit_ResetWindowed(int32_t adapter, int32_t device_type);
bool D3DInit_ResetFullscreen(int32_t adapter, int32_t mode, int32_t device_type);
// Drops the device and empties the lists; harmless without a start. Callable with any context
// current, or none: the device releases its GL objects in its own view's context, and leaves
// them to that context's end when the view's context is gone.
void D3DInit_Release();
// Records full-screen mode index of the current adapter in the settings (fields 2 to 4).
void D3DInit_SelectMode(int32_t mode_index);
// The default scene: projection, view, world, one light, material and render states.
void D3DUtil_SetupScene();
// Shows the back buffer in the view; nothing without a device.
void D3DUtil_PresentFrame();
// Height over width of the device's view, 1 when either is 0.
float scene_aspect(int32_t width, int32_t height);

// coordinate_texts.cpp
// Field n (from 1) of a line of fields separated by commas or blanks, cleaned to "0".."z",
// blank, "-" and "_" (and "." when keep_point, for numbers that must keep their decimals) and
// trimmed; "" beyond the last field.
std::string Separa_Campo(const std::string& text, int n, bool keep_point = false);
// "E5*40.20'" and the like: degrees, west positive (east negative) / north positive; 0 without
// a hemisphere letter.
float Lee_Longitud(const std::string& text);
float Lee_Latitud(const std::string& text);

// rosters.cpp
// Gliders and GliderTypes back to one element each; the caller resets NumGliders.
void Reset_Memoria();
// One type per distinct definition name of Gliders 1..NumGliders, in order of first appearance;
// each type read from its definition (ASW28's when missing) and its model header, then classed
// and given its performance terms.
void load_roster_types();
// Reads the text model header of "\Aircrafts\MODEL\" & the type's model into the type. False
// when the file cannot be read or ends early (what was read stays).
bool read_text_model_header(int16_t type);
// PlaneadorEscuela, PlaneadorDistancia and PlaneadorTriangulo from the pure gliders of Gliders.
void choose_training_gliders();
// The entry a quick flight flies: drawn at random among the pure gliders; 0 when there is none.
bool pure_glider(int32_t entry);   // the entry exists and its type has no engine
int16_t quick_flight_pick();
// Text columns (from 1) of the roster list for a window width in twips: definition, competition
// letters, pilot, class, airfield; 0 means the value is not placed.
std::array<int, 5> roster_columns(double width_twips);
// The line of entry i: its number, then its values at those columns, each whole (at least 80
// characters).
std::string roster_line(int i, const std::array<int, 5>& columns, const std::string& number);

// roster_edits.cpp
bool own_entry_present();   // MiPiloto names an entry of the roster
std::string Nombre_Nivel(int16_t level);   // "EXPERT", "EXPERIENCE", "BEGINNER" or ""
// A typed competition ID or registration becomes a quoted roster value: commas and double
// quotes would split or end it, and control characters have no place in it.
bool roster_text_acceptable(std::string_view text);
// Writes Gliders 1..NumGliders back to the roster, keeping the unedited file once as ".bak".
// The file is replaced whole or not at all; false, after a message, when it cannot be.
bool rewrite_roster();
// Copies the ".bak" over the roster; false when there is none or it cannot be copied.
bool restore_roster();
// The offered definitions of "\Aircrafts\Def", each a 60-character text, in file-list order.
std::vector<std::string> roster_type_choices();

// training.cpp
// The lines of training task n (1..8; any other number gives the "No task" lines).
const std::vector<std::string>& training_task_lines(int task);
// A soaring competition takes a pilot whose level (the last training task passed) is at least
// this: the next flight the career offers is then past the training of distance and height.
constexpr int16_t kCompetitionLevel = 6;
// The refusal of a competition to a pilot of the given level: what qualifies, and the training
// tasks still to pass, by number and name.
std::string not_qualified_message(int16_t level);
// A "lon lat" coordinate text as world x and z of the scenery; false (nothing set) without a blank.
bool coordinate_point(const std::string& text, float& x, float& z);
// The route of training task 6 or 7 from the club's two coordinate texts; other tasks leave it.
void training_route(int task, const std::string& first, const std::string& second);
// Route point i at the home airfield; a route without that point is left as it is.
void set_home(int i);
// The club's two coordinate texts, read with its definition; the training routes start there.
extern std::array<std::string, 2> CoordenadasTarea;
// The task text (LTask) and the route of the training task the flight kind names.
void Tareas_Club();

// clubs.cpp
// The club or competition definition of NombreClub in RamaCarrera.
struct ClubDefinition {
    std::string roster, scenery, first_point, second_point, note;
    std::string description;   // the remaining lines, each with CR LF, then the note
};
// Reads it; false when the name is empty or unsafe, the branch is neither "Clubs" nor
// "Competitions", or the file is missing or short. Sets ListaPilotos, NombreEscenario and
// CarpetaEscenario when it is read.
bool read_club_definition(ClubDefinition& out);
// NumDiasTarea, DiaCompeticion, FinCompeticion and possibly MiPiloto from the competition's task
// file and the header of its results file.
void Lee_Dia_Competition();
// The main window's caption of the open competition: its name with the day next flown and the
// count of days, or with "(End)" once every day is flown.
std::string competition_caption();
// Each club and each competition keeps every pilot's own roster entry in a file beside its
// definition ("\Clubs\" or "\Competitions\" & NombreClub & ".entries", a line of the pilot's
// name and the entry for each pilot), so that choosing a glider in one never changes another's.
// The entry NombrePiloto keeps in the open one; 0 when none is kept there.
int16_t kept_own_entry();
// Keeps entry as NombrePiloto's in the open club or competition; false when it cannot be written,
// which is said with the file and the reason.
bool keep_own_entry(int16_t entry);
// Reads the terrain file's header of the scenery up to the origin latitude into the terrain
// globals; false when the file is missing or short.
bool read_scenery_origin();

// start_up.cpp
// The start-up after the intro: the main form and its load, the caption tables, the settings,
// the window's size and state, the server list, the login. False when the program must end
// (no 3D device).
bool Inicia_Menu();
// The three caption tables, in order; the menus dispatch on these texts.
const std::vector<std::string>& main_menu_captions();
const std::vector<std::string>& club_menu_captions();
const std::vector<std::string>& competition_menu_captions();

}  // namespace vant
