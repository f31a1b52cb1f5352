#pragma once
// All that other folders include from map/: the map screen's engine (view device, meshes,
// layers, frame), its task files, its coordinate conversions and its day choice. The Qt form
// itself is in map/map_form.h.
//
// The 2D map draws in the plane X = 0 of a left-handed world seen from +X: east is +Z (right),
// north is +Y (up); the view spans Y 0..0.2 and Z -0.1..0.1. The device takes these matrices as
// they are; nothing here flips an axis.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/font.h"
#include "menu/menu.h"
#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

// The map's two vertex layouts. Colours are kept as the map builds them (R + 256 G + 65536 B)
// and reach the device unchanged, which reads them as ARGB: red and blue show exchanged.
struct MapVertex {   // lit vertex, fvf::Lit, 40 bytes
    float x = 0, y = 0, z = 0, nx = 0, ny = 0, nz = 0;
    uint32_t diffuse = 0, specular = 0xFFFFFFFF;
    float tu = 0, tv = 0;
};
struct LineVertex {   // coloured vertex, fvf::Colored, 16 bytes
    float x = 0, y = 0, z = 0;
    uint32_t diffuse = 0;
};
static_assert(sizeof(MapVertex) == 40 && sizeof(LineVertex) == 16);

// ---- map_state.cpp: the map's globals, its device and its buffers -----------------------------

extern float DistanciaCamara;                   // 3D eye distance, 10..50000 m

// The career's task globals that the task reader fills (LTask, NombresTarea, MiBase,
// PuedeReanudar, NumDiasTarea) are the menu's (menu/menu.h).

// View state. The point looked at is the records' camera position PosicionCamara (CamaraX,
// CamaraY, CamaraZ of the map): x and z the 2D map centre, y written only by the 3D view.
extern int16_t ZoomMapa;                        // 2D zoom level; the window reaches 4 x ZoomMapa cells
extern int32_t CeldasVista;                     // half side of the 2D view, cells
extern float CentroVistaX, CentroVistaZ;        // centre of the 2D view, m, on a cell corner
extern float VistaXMin, VistaZMin, VistaXMax, VistaZMax;   // view rectangle, m
extern int16_t PasoMalla3D;                     // step of the 3D mesh, cells
extern Vector3 CentroMalla;                     // camera point when the mesh was last built
extern float ZoomMundo;                         // eye distance term of the planar views
extern int16_t DiaMapa;                         // day shown, 1-based
extern bool VerTermicas;                        // thermal-area overlay
extern bool DibujandoTarea;                     // a task drawing is under way
extern bool FotoMapa;                           // the scenery has its own "Map.bmp"
// The height-band colours, band 0 lowest, kept as the colour function makes them; the device
// shows them with red and blue exchanged.
constexpr std::array<uint32_t, 6> ColoresAltura = {0x00DEC77B, 0x00CEB66B, 0x00C6A263,
                                                   0x00B58E52, 0x00AD7D4A, 0x009C6939};
extern std::array<float, 6> LimitesAltura;      // band limits, m
extern float ElevacionVista, AzimutVista;       // 3D eye elevation and azimuth, radians
extern Vector3 VectorCamara;                    // eye minus point looked at (3D)
extern float RelojReplay;                       // replay clock, s
// NowMs (the program's ms clock of the last replay tick) and ComputerWaypoint are the globals of
// the same names that the flight core defines; the map uses them as the menu program's own.
extern uint32_t NowMs;
extern bool MeteoEnMarcha, MeteoParado;         // weather-time playing / stopped
extern bool IgnoraCambioDia;                    // the day list's click does nothing while set
extern int32_t IndiceTraza;                     // the Traza fix the replay shows

// Imported waypoints (filled by the waypoint list; the layer only reads them).
struct MapWaypoint {
    std::string name, code;
    float lat = 0, lon = 0, x = 0, z = 0;
};
extern OneBasedTable<MapWaypoint> Waypoints;    // 1..NumWaypoints
extern int32_t NumWaypoints;
extern int16_t ComputerWaypoint;                // point under the pointer: waypoint or airfield, -1 none

// Mode flags held by the form's captions and controls; the Qt form mirrors them.
extern std::string CaptionM3DView;              // "2D View" while the 3D view is on
extern std::string CaptionMWeather;             // "Map" while the world weather view is on
extern bool List3Visible;                       // the waypoint list is shown
extern bool CBarographEnabled;
bool vista_3d();                                // CaptionM3DView == "2D View"
bool vista_mundo();                             // CaptionMWeather == "Map"

// The drawing surface: the device the map draws with, the outer size of P3D and the client
// size in pixels of its drawing area.
extern Device* MapDevice;
extern int32_t P3DWidth, P3DHeight;             // outer size, any unit (only ratios are used)
extern int32_t AnchoVentana3D, AltoVentana3D;   // pixels
extern std::unique_ptr<Font> FuenteMapa;

// Textures, in loading order, and the buffers of every layer with their counts.
struct MapTextures {
    TextureHandle Mapa = 0, FotoMapa = 0, Mundo = 0, FrenteFrio = 0, FrenteCalido = 0, Escalas = 0,
                  Base = 0, WP = 0, H = 0, L = 0, WindArrow = 0, Manga = 0, Misty = 0;
};
extern MapTextures Texturas;
struct MapBuffers {
    VertexBufferHandle Mapa = 0, Rios = 0, Carreteras = 0, Traza = 0, Ruta = 0, Salida = 0, Viraje = 0,
                       Llegada = 0, BasesMapa = 0, GlidersDot = 0, Puntos = 0, Escala = 0, FotoMapa = 0,
                       Misty = 0, Isobaras = 0, Viento = 0, ArMet = 0;
};
extern MapBuffers Buffers;
extern int32_t NumMapa;                         // 2D: strips (= quads per strip); 3D: triangles
extern int32_t NumVerticesRios, NumVerticesCarreteras, NumVerticesTraza, NumVerticesRuta;
extern int32_t NumVerticesSalida, NumVerticesViraje, NumVerticesLlegada;
extern int32_t NumBasesMapa, NumPuntosVista, NumVerticesIsobaras;
extern int16_t NumGlidersDot;

// Puts a vertex array into a new buffer of exactly its size and releases the one it replaces.
// False (the old buffer kept) when there is no device or the buffer cannot be made.
bool replace_map_buffer(VertexBufferHandle& field, const void* data, uint32_t count, uint32_t stride,
                        uint32_t fvf_code, Pool pool = Pool::Default);
// Releases every texture, buffer and the font; counts back to 0.
void release_map_resources();
// Start values of every global above; test fixtures call it.
void reset_map_globals();

// Scenery figures under the names the map uses.
int32_t CeldasVentana();                        // cells per tile x 13
float AnchoMapa();                              // scenery extent along x, km
float LargoMapa();                              // along z, km

// ---- text_fields.cpp --------------------------------------------------------------------------
// Separa_Campo, Lee_Longitud and Lee_Latitud are the menu's (menu/menu.h).
// The shortest decimal text of a Single, always with "." (radii in the task header).
std::string texto_numero(float value);
// Points of a task distance in metres.
int16_t Puntos_Distancia(float distance_m);

// ---- coordinates.cpp: view, world and geographic positions ------------------------------------
float PixelAMundoX(float px);
float PixelAMundoX1(float wx);
float PixelAMundoZ(float py);
float PixelAMundoZ1(float wz);
extern float EscalaMundo;                       // world-map scale of the weather view
float LonW(float px, float drawing_width, float drawing_height);
float LatW(float py, float drawing_width, float drawing_height);
float xWorld(float lon);
float yWorld(float lat);
// World metres to degrees (west-positive longitude, not wrapped).
void mundo_a_geo(float x, float z, float& lon, float& lat);
// Degrees as "W7*15.00'" and "S33*48.00'"; an angle whose whole degrees no 64-bit integer holds
// (one not finite among them) reads "---*--.--'".
std::string Texto_Longitud(float lon);
std::string Texto_Latitud(float lat);

// ---- task_file.cpp: club and competition task files -------------------------------------------
std::string club_task_path();                   // "\Clubs\" & NombreClub & ".tmp"
std::string competition_task_path();            // "\Competitions\" & NombreClub & ".task"
// Reads day's block of the club (RamaCarrera "Clubs", day set to 1) or competition task file
// into Ruta, NombresTarea, the zones, laps, wind and LTask. False when the day is missing, in
// a quick flight, or on any error (route back to point 0). A wind, radius or point that is not
// finite or beyond 100,000 km refuses the whole file with a message naming it.
bool Lee_Tarea_Menu(int16_t& day);
// Writes the club task file whole from the route, zones and wind, as a finished task drawing
// does; the listing lines carry the point texts. False when it cannot be written.
bool Escribe_Tarea_Club(const std::string& zone_start, const std::string& zone_turn,
                        const std::string& zone_finish);

// ---- map_mesh.cpp ------------------------------------------------------------------------------
void Add_Vertice_Mapa(std::vector<MapVertex>& vertices, float x, float y, float z, uint32_t diffuse, float nx,
                      float ny, float nz, float tu, float tv);
uint32_t ColorAltura(int32_t i, int32_t j);
bool InitializeMapa();
bool InitializeMapa3D();
bool Espiral_Paso2(int16_t& a, int16_t& b);

// ---- layers.cpp ----------------------------------------------------------------------------------
bool Dentro(float x, float z);
void Corte(float x1, float z1, float x2, float z2, float& xo, float& zo);
void InitializeTraza();
void InitializeRios();
void InitializeCarreteras();
void InitializeBasesMapa();
void InitializeGliders_Dot();
void InitializePuntos();
void InitializeRuta();
void InitializeWP();
void InitializeEscala();
void InitializeFotoMapa();
void InitializeMisty();
// The rebuild after every pan, zoom or day change: the map mesh, then, when it was placed,
// the layers in their fixed order. False when the mesh could not be placed.
bool rebuild_map_layers();

// ---- map_render.cpp ------------------------------------------------------------------------------
void Render_Mapa3D();
void Render_Capas();
void Render_WP();
void Render_Escala();
void Render_Bases();
void Render_Puntos();
void Render_Gliders_Dot();
void Render_Cities();
void Pone_Camara_Mapa();

// ---- replay.cpp: the 3D replay of the loaded track and the re-fly from it ---------------------
// RelojReplay, MeteoEnMarcha and IndiceTraza (above) are the replay clock, its running flag and
// the fix it has reached.
extern float VientoMapaModulo, VientoMapaRumbo; // wind shown by the 3D view: m/s, degrees from
extern float VientoMapaX, VientoMapaZ;          // weather-field wind, m/s; kept while the field is off
extern std::string Label4Caption, Label5Caption, Label6Caption;   // the 3D view's readouts
// One replay step: the own glider on the track at the replay clock, its pose, the view centre
// and the readouts; the 3D mesh follows the glider.
void Pos3D();
// Whole seconds from the time of fix 1 to that of fix i.
int32_t segundos_traza(int32_t i);
// The re-fly from the replay position: checks, the roster and types afresh, the track cut at
// IndiceTraza and the resume snapshot written. False (after a message) when it cannot go on;
// true when the form is to close and the flight be launched (the main window's LGo_Click with RepiteVuelo set).
bool MResume_Click();

// ---- toolbar.cpp: the replay and weather-time toolbar -----------------------------------------
// Places the toolbar for a view: buttons 0..4 shown; upper ones as the view sets them.
void Picture1_Click(int16_t index);

// ---- map_3d_view.cpp: the 3D view and its glider ----------------------------------------------
extern std::string NombrePlaneador;             // display name of the glider shown
extern bool EsModeloX;                          // that glider is an x-file model
extern bool PlaneadorCargado;                   // a glider model is ready to draw
// Loads the first roster glider as the only glider and type, and its model on MapDevice. A
// definition, model or texture that cannot be read: a message, and the view runs without it.
void Carga_Planeador();
// Switches between the 2D map and the 3D replay (CaptionM3DView tells which is on).
void M3DView_Click();
// The replay needs a track of two fixes at least; without one this says so and is false.
bool replay_track_ready();
// One 3D frame: terrain and layers, then the glider (not presented).
void Render_Planeador();
// Releases the glider's buffers and textures.
void release_map_glider();
// Start values of the replay, toolbar and 3D view state; reset_map_globals calls it.
void reset_replay_globals();

// ---- barograph.cpp: the barograph of the loaded track -----------------------------------------
// The plot in pixels of its area (origin top-left, y down): lines inside the plot, texts either
// inside it (clipped) or on the window around it, placed relative to the plot's top-left corner.
struct BaroLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t rgb = 0;   // 0xRRGGBB
    bool dotted = false;
};
struct BaroText {
    std::string text;
    float x = 0, y = 0;   // top-left corner
    uint32_t rgb = 0;
    bool in_plot = false;
};
struct BaroPlot {
    float width = 0, height = 0;
    float HorasTotales = 0;   // time span of the plot, h; 0 when nothing was plotted
    std::vector<BaroLine> lines;
    std::vector<BaroText> texts;
};
// Text extents of a font, in pixels.
struct BaroFont {
    std::function<float(const std::string&)> width, height;
};
// Grid, time grid, trace, ground profile and reached-point marks of Traza over a plot area of
// width x height; window_font sets the labels round the plot, plot_font those inside it.
BaroPlot plot_barograph(float width, float height, const BaroFont& window_font, const BaroFont& plot_font);
// The replay cursor's x for fix index; false (hidden) before the first fix, past the track or
// when nothing was plotted.
bool barograph_cursor_x(const BaroPlot& plot, int32_t index, float& x);

// ---- view_engine.cpp -----------------------------------------------------------------------------
// Sets the map up on MapDevice: scene, light, the 13 textures, the scenery's vector data, the
// fixed quads, the start zoom and centre. A texture that cannot be loaded is named in a message
// and false comes back: the caller closes the map.
bool Carga_Texturas_Mapa();
void Pone_Luces_Mapa();
// One tick of the 10 ms frame timer: the frame in the active view, then present.
void Timer1_Timer();
// The frame of the active view without the present (the Qt view presents itself); in the 3D
// view the replay steps first.
void draw_map_frame();
// Releases what the map holds on its device and clears the form's flags.
void map_unload();

// ---- navigation.cpp --------------------------------------------------------------------------------
void CLeft_Click();
void CRight_Click();
void CUp_Click();
void CDown_Click();
void CZoomPlus_Click();
void CZoomMinus_Click();
// Switches the thermal-area overlay of the 2D map and builds the map mesh again.
void CThArea_Click();
// Key codes are the Windows virtual keys (37..40 arrows, 107 keypad plus, 109 keypad minus).
void P3D_KeyDown(int key_code);

// ---- day_choice.cpp ----------------------------------------------------------------------------------
// What the day switch hands back to the form's controls.
struct DayChoiceTexts {
    std::string start, turnpoint, finish;              // zone kinds
    std::string start_tip, turnpoint_tip, finish_tip;  // "Radius = ... meters"
    std::string wind_kmh, wind_deg;
};
DayChoiceTexts zone_and_wind_texts();
// The start view of a day: the whole scenery's zoom (at least 2) around its middle.
void show_whole_scenery();
// The start view of a task: every point of the task (Ruta 1 to NumPuntosRuta + 1) with its name
// whole and a margin all round, at the closest zoom that holds them; the whole scenery when the
// task has no point.
void frame_task_view();
// After the day's task has been read: the interrupted flight of that task (gliders, airfields,
// route and track of the resume snapshot) when the sub-menu offered "Resume" for the day shown;
// otherwise, or when the snapshot was flown on another route, no gliders.
void read_session_of_shown_task();
// The day list's click: selected_index is the list's index (day - 1). True when the map
// switched to another day (the form then refreshes its controls).
bool List2_Click(int selected_index);

}  // namespace vant
