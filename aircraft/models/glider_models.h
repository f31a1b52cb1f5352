#pragma once
// Glider and bird types drawn from text model files: their part rows, resident vertices, vertex
// buffers and skins, the per-type geometry the header gives, and the shared aircraft textures.
// Everything here is filled once at session start-up and lives until the flight ends.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "aircraft/models/model_file.h"
#include "platform/gfx/device.h"
#include "records/records.h"
#include "runtime/table.h"

namespace vant {

// One part row: a run of the type's vertex list drawn one way (codes in the drawer).
struct PartRow {
    int16_t first = 0;      // first vertex
    int16_t sections = 0;   // section count; below 1 ends the type's list
    int16_t code = 0;       // part code
};

// A strut drawn as a thin beam between two model points.
struct Tipo_Barra {
    float Grosor = 0;        // thickness, m
    int16_t Espejo = 0;      // > 0: drawn again mirrored in z
    Vector3 Extremo1, Extremo2;
};

// Services of the world scenery that the loaders call; empty hooks are skipped.
struct AircraftHooks {
    // Builds the type's airbrake quads from the four corners (model axes); FrenoCentroY and
    // FrenoCentroZ of the type are set first.
    std::function<void(int16_t type, const Vector3 corners[4])> Init_ModelQuads;
    std::function<void()> InitializePylon;
    // Draws the bar mesh stretched from p1 to p2, thickness w; in glider index's model axes when
    // index > 0.
    std::function<void(const Vector3& p1, const Vector3& p2, float w, int16_t index)> Render_Bar;
};
extern AircraftHooks aircraft_hooks;

// The built-in panel's layout and the seat values as they stand at start-up; the panel layout
// reader fills it before the models load (all 0 when no built-in panel layout was read).
struct CockpitLayout {
    float PanelX = 0, PanelY = 0, PanelTexTop = 0;
    int16_t PanelRimCut = 0, PanelArcKind = 0;
    float PanelArcX = 0;
    float LegAngle = 0;      // radians
    float SeatOffsetX = 0;   // m along the fuselage
};
extern CockpitLayout cockpit_layout;

// glider_models.cpp
extern Table2D<PartRow> PartesModelo;              // (type, 1..MaxPartesModelo)
extern int16_t MaxPartesModelo;
extern OneBasedTable<int32_t> NumVerticesModelo;
extern OneBasedTable<int32_t> AleronPrimerVertice, AleronUltimoVertice;
extern OneBasedTable<float> FrenoCentroY, FrenoCentroZ;
extern OneBasedTable<std::vector<ModelVertex>> VerticesModelo;   // rest shape per type
extern ZeroBasedTable<VertexBufferHandle> VB_Modelo;             // 0..last loaded type
extern ZeroBasedTable<TextureHandle> TexGlider;
extern ZeroBasedTable<Tipo_Barra> Barras;                        // 0..TotalBarras
extern int16_t TotalBarras;
// Per-type points of the header that the shared type tables do not hold.
extern OneBasedTable<Point4> TrenPata;       // strut top; w > 0 = strut drawn
extern OneBasedTable<Point4> TrenRecogido;   // retracted wheel; w > 0 = retractable gear
extern OneBasedTable<Point4> PosPasajero;    // second occupant; w > 0 = carried
extern ZeroBasedTable<TextureHandle> TexSombras;   // 0 tow plane, 1 glider, then the x-file models'
extern int16_t NumSombras;
extern ZeroBasedTable<TextureHandle> TexHelice;    // propeller discs 0..NumTexHelice
extern int16_t NumTexHelice;
extern float LegPosX, LegPosY, LegPosZ;            // pivot of the pilot's legs, own cockpit
extern TextureHandle TexRueda, TexRueda2, TexCompuerta, TexMotor, TexPatin, TexPolvo, TexPanel3D;
extern TextureHandle TexFreno1Arriba, TexFreno1Abajo, TexFreno2Arriba, TexFreno2Abajo;
extern TextureHandle TexPala, TexCable, TexParaca, TexPiloto1, TexPiloto2, TexPiloto3, TexPiloto4;
extern TextureHandle TexPiernas, TexPilon;

// The message shown before the program must end; set by a loader that returned false.
extern std::string model_load_error;

// Loads the text model of every glider type 1..NumTipos without an x-file model, builds the own
// type's canopy and cockpit shell, and loads the shared aircraft textures. Also the step that
// fills the type fields the performance derivation needs. False after it has shown
// "Error reading glider definitions " and what was being loaded: the program must end.
bool InitializeGliderModels();
// Loads one bird type's model (old header) and skin; false after "Error reading birds
// definitions": the program must end.
bool InitializeBirdModel(int16_t type);

// The mass, water, glide, area, the three control factors and the power, in the model file's
// order: the part of a model header every reader of it takes alike.
void read_flight_figures(ModelFileReader& in, AircraftDef& t);
// Those figures alone, read from the text model of the type into it before the models load: what
// a client announces to its host while it waits. False, the type unchanged, when they cannot be read.
bool read_model_flight_figures(int16_t type);

void reset_glider_models_globals();

}  // namespace vant
