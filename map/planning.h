#pragma once
// The map's planning tools: geographic texts of flight records and waypoint files, the task
// drawing with its observation zones, the mouse on the map, IGC flight records and the waypoint
// import. Everything here works on globals and plain text lines; map/planning_form.cpp mirrors
// the lines into the form's widgets.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu.h"
#include "runtime/table.h"

namespace vant {

// ---- map_coordinates.cpp: world metres and geographic texts -----------------------------------
// IGC texts (DDMMmmmN, DDDMMmmmE) to world z / x on a degree grid, with the scenery's north-south
// scale as the session's NMEA stream has it; the map's own texts (mundo_a_geo, the task files, the
// listing) leave that scale out. Digits that are not digits read as 0; igc_degrees tells the
// reader whether a text holds a position at all.
float zLat(const std::string& text);
float xLon(const std::string& text);
// Degrees of an IGC text: latitude north positive, longitude west positive (0..360). False when
// the text is short or a digit group is not all digits.
bool igc_latitude_degrees(const std::string& text, double& lat);
bool igc_longitude_degrees(const std::string& text, double& lon);
// Degrees to IGC texts (8 and 9 characters). The argument is changed: IGClat keeps the absolute
// value, IGClon makes a longitude above 180 east (360 minus it). Thousandths that round to 1000
// carry into the minutes and the degrees.
// An angle whose whole degrees no 64-bit integer holds (one not finite among them) gives its
// digits as dashes: "-------N", "--------W".
std::string IGClat(float& lat);
std::string IGClon(float& lon);
// The same from double degrees: a Single longitude near 355 degrees steps by 2.7 m, more than a
// record's thousandth of a minute.
std::string IGClat(double& lat);
std::string IGClon(double& lon);
// Whether a whole number of degrees can be cast to a 64-bit integer: false for one not finite.
inline bool whole_degrees_fit(double whole) { return whole >= -0x1p63 && whole < 0x1p63; }
// Waypoint-file texts (DDMM.mmmN, DDDMM.mmmE) to degrees; MiLon is east negative.
float MiLat(const std::string& text);
float MiLon(const std::string& text);
// World x, z to degrees on a projected grid by repeated forward conversion. zone: in, the zone
// to force (0 free); out, the zone of the origin. easting, northing: UTM of the result. The
// passes are bounded; a point the estimate cannot reach returns the last estimate.
void XZ_A_LatLon_Proyectada(float x, float z, float& easting, float& northing, int16_t& zone, float& lat,
                            float& lon);
// World x, z to degrees on a degree grid, the inverse of zLat / xLon (longitude 0..360).
void world_to_degrees(float x, float z, double& lat, double& lon);

// ---- task_drawing.cpp: the drawing, the zone boxes, the club file header --------------------------
// The map's task listing List1 as lines, and its look (white on grey while a drawing runs).
extern std::vector<std::string> List1Items;
extern bool List1Drawing;
// The wind boxes TMViento (km/h) and TRViento (degrees) and the enabled state of their frame
// Frame1 and of the zone frame FTask.
extern std::string TMVientoText, TRVientoText;
extern bool Frame1Enabled, FTaskEnabled;
extern int16_t WaypointElegido;   // List3 line last picked + 1; 0 none

// Asks the user for a text: false when cancelled. Tests and the form install it; without it
// every question is cancelled. letters_whole is false when a typed letter had no place in
// Windows-1252 (the answer holds "?" for it).
using InputBoxHook = std::function<bool(std::string_view prompt, std::string_view title,
                                        const std::string& default_answer, std::string& answer,
                                        bool& letters_whole)>;
extern InputBoxHook map_input_box;

// "New" is offered in a club free flight only: elsewhere the drawing would overwrite a task
// that is not the club's.
bool new_task_offered();
// Starts a drawing; asks first when it would delete a resume snapshot or the day's flown track,
// and does nothing when the pilot declines or "New" is not offered.
void CNew_Click();
// The zone boxes: text is the item chosen ("(radius)" asks for a radius). The box then shows
// the type global again; true when its tooltip follows (as Cambia_Cabecera).
bool CStart_Click(const std::string& text);
bool CTurnpoint_Click(const std::string& text);
bool CFinish_Click(const std::string& text);
// Rewrites lines 1 to 4 of the club task file (not while drawing) and rebuilds the zone
// outlines. False when it ended at once on a missing file: the zone tooltips then stay as they
// were. A file that cannot be rewritten is reported and kept as it was.
bool Cambia_Cabecera();
// Line 4 of the club task file from the zone types and radii.
std::string club_task_header_line();
// Button 1 left, 2 right; selected_index is List3's selection (-1 none).
void List1_MouseDown(int button);
void List3_MouseDown(int button, int selected_index);

// ---- mouse_editing.cpp: P3D's mouse ---------------------------------------------------------------
extern bool ArrastrandoVista;                 // a drag of the 3D view is under way
extern float RatonX, RatonY;                  // pointer at the drag's last step, P3D pixels
extern std::string CaptionLPosicion, CaptionLongLat;   // readouts under the pointer
// Buttons: 1 left, 2 right, 4 middle. X, Y in P3D's pixels.
void P3D_MouseDown(int button, int shift, float x, float y);
void P3D_MouseMove(int button, int shift, float x, float y);
void P3D_MouseUp(int button, int shift, float x, float y);

// ---- igc.cpp: flight records ------------------------------------------------------------------------
extern std::string NombreIGC;                 // last file written or read, with extension
extern int16_t DiaIGC, JugadorIGC;
extern std::string EscenarioIGC, PilotosIGC;
extern float VientoXIGC, VientoZIGC;          // m/s
extern ZeroBasedTable<std::string> DescripcionesIGC;   // per task point of the last file read
extern bool File1Visible;                     // the list of ".igc" files is shown
extern bool igc_day_switched;                 // the last read moved DiaMapa; the day list follows
// The own glider of the track the map shows, as the header of a record written from it names it:
// set with the shown day's track, and by a record read; empty while the map knows of none.
extern FlownGlider igc_glider;

// The save name an answer gives: ".igc" appended, or put in place of everything from the first
// "." of the name after any folder typed (the folder is kept, for the save to refuse); "" for
// an empty answer.
std::string igc_file_name(const std::string& answer);
// The whole file for the current track, task and session.
std::string igc_file_text();
// Asks for the name, confirms an overwrite and writes "\Results\" & name. False when nothing
// was written (no track, cancelled or failed; no track and a failure are reported).
bool MSaveIGC_Click();
void MReadIGC_Click();
// The ".igc" files of "\Results\", sorted, as File1 lists them.
std::vector<std::string> igc_file_names();
// Reads "\Results\" & file_name into the track, task, reach indices and listing, then resets the
// view. False when the file cannot be read (reported); nothing is changed then.
bool File1_Click(const std::string& file_name);
// The reading itself, without the view reset: the records of one file's text.
void read_igc_text(const std::string& text);

// ---- cup_import.cpp: outside waypoints ----------------------------------------------------------
extern std::vector<std::string> List3Items;   // one 40-character line per kept point, then "end"
extern bool List3Loaded;                      // List3's tag "1"
extern float LonMaxWP, LonMinWP;              // the window, west-positive degrees plus 360
// Shows or hides the waypoint list; showing loads the waypoint file unless already loaded.
void MWP_List_Click();
// The import of one file's text into Waypoints and List3Items (no "end" added). False, nothing
// kept, when more waypoints lie on the map than a 16-bit number can name.
bool read_cup_text(const std::string& text);
// Fields of one line of a waypoint file: commas split, double quotes group (a doubled quote
// inside is one quote) and are removed.
std::vector<std::string> cup_fields(const std::string& line);

// Start values of everything above; reset_map_globals does not know them.
void reset_planning_globals();

}  // namespace vant
