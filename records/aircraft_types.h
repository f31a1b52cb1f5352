#pragma once
// Glider types (also tow planes, motor gliders and bird kinds): the record every Glider points
// to through its Tipo, the per-type side tables, and the order in which the session start-up
// builds and fills them.
#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

// A fixed array member whose indices start at 1, as the type record's point groups and guns are
// numbered. Written as its N elements.
template <class T, size_t N>
struct OneBasedArray {
    std::array<T, N> items{};
    T& operator[](int32_t i) { return items[checked(i)]; }
    const T& operator[](int32_t i) const { return items[checked(i)]; }
    static size_t checked(int32_t i) {
        const size_t k = static_cast<uint32_t>(i) - 1u;
        if (k >= N) [[unlikely]] table_index_failure("type record array", i, 1, static_cast<int32_t>(N));
        return k;
    }
    bool operator==(const OneBasedArray&) const = default;
    static void members(auto& self, auto&& field) { field(self.items); }
};

// A 16-byte point of the side tables: a position in the model's metres and a fourth value (the
// wheel size for wheels, 0 when there is no such wheel).
struct Point4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Point4&) const = default;
    static void members(auto& self, auto&& field) { field(self.x); field(self.y); field(self.z); field(self.w); }
};

// One glider type. Lives in memory only; its member order is kept so that it can be dumped and
// compared like every other record (460 bytes of numbers plus seven texts). Speeds m/s, lengths
// m, angles degrees.
struct AircraftDef {
    int16_t ModeloX = 0;                        // index into xModelos; 0 = text model file
    int16_t TipoPiloto = 0;                     // pilot figure
    std::string Nombre;                         // type name, stem of its definition and polar files
    std::string Clase;                          // competition class
    std::string Modelo;                         // model file
    std::string Panel;                          // cockpit panel
    std::string TexturaPanel1;
    std::string TexturaPanel2;
    std::string TexturaPanel3;
    float Incidencia = 0;                       // degrees
    float VelReferencia = 0;                    // best-glide speed
    std::array<float, 5> PendienteSust{};       // lift slope per degree, bands 0-3, 3-5, 5-7, 7-10, 10-15
    int16_t NumPuntosPolar = 0;                 // last entry that starts an interval (points - 1); 0 = none
    std::array<float, 10> PolarResistencia{};   // drag coefficient per drag-table entry
    std::array<float, 10> PolarAngulo{};        // degrees per drag-table entry
    float ResistenciaBase = 0;
    float VelMinima = 0;
    float VelLimite = 0;
    float VelNuncaExceder = 0;
    float VelCrucero = 0;
    float VelTravesia = 0;
    float DatoModelo = 0;
    float Masa = 0;                             // kg
    float CapacidadAgua = 0;
    float CapacidadCombustible = 0;
    float FinezaMaxima = 0;                     // best glide ratio
    float Superficie = 0;                       // wing area, m^2
    std::array<float, 3> ValoresCabina{};
    float FactorGuinada = 0;
    float FactorAlabeo = 0;
    float FactorCabeceo = 0;
    int16_t Flaps = 0;                          // flap kind, 0 none
    int16_t TrenRetractil = 0;                  // flag
    float TiempoTren = 0;                       // s for the whole gear travel
    float Potencia = 0;                         // hp; 0 = no engine
    int16_t TipoMotor = 0;                      // above 1 = a powered aeroplane
    float ValorMotor1 = 0;
    float ValorMotor2 = 0;
    float FactorEmpuje = 0;
    int16_t PasoVariable = 0;                   // flag
    OneBasedArray<Vector3, 4> PuntosModelo1;
    OneBasedArray<Vector3, 4> PuntosModelo2;
    float AlturaRueda = 0;
    float AlturaDelantera = 0;
    float AlturaTrasera = 0;
    float AlturaPuntaAla = 0;
    float PosicionDelantera = 0;
    float SemiEnvergadura = 0;                  // half span, m
    float PosicionTrasera = 0;
    float DisposicionTren = 0;
    std::array<float, 5> ValoresModelo{};
    int16_t ModoSombra = 0;
    int16_t LineasModelo = 0;
    int16_t PrimeraLineaModelo = 0;
    OneBasedArray<Vector3, 6> Canones;          // gun positions 1..6
    OneBasedArray<int16_t, 6> TipoCanon;        // gun kind 1..6; 0 = no gun there
    float FlexionAla = 0;
    float Especular = 0;

    bool operator==(const AircraftDef&) const = default;

    static void members(auto& self, auto&& field) {
        field(self.ModeloX); field(self.TipoPiloto); field(self.Nombre); field(self.Clase);
        field(self.Modelo); field(self.Panel); field(self.TexturaPanel1); field(self.TexturaPanel2);
        field(self.TexturaPanel3); field(self.Incidencia); field(self.VelReferencia);
        field(self.PendienteSust); field(self.NumPuntosPolar); field(self.PolarResistencia);
        field(self.PolarAngulo); field(self.ResistenciaBase); field(self.VelMinima); field(self.VelLimite);
        field(self.VelNuncaExceder); field(self.VelCrucero); field(self.VelTravesia);
        field(self.DatoModelo); field(self.Masa); field(self.CapacidadAgua);
        field(self.CapacidadCombustible); field(self.FinezaMaxima); field(self.Superficie);
        field(self.ValoresCabina); field(self.FactorGuinada); field(self.FactorAlabeo);
        field(self.FactorCabeceo); field(self.Flaps); field(self.TrenRetractil); field(self.TiempoTren);
        field(self.Potencia); field(self.TipoMotor); field(self.ValorMotor1); field(self.ValorMotor2);
        field(self.FactorEmpuje); field(self.PasoVariable); field(self.PuntosModelo1);
        field(self.PuntosModelo2); field(self.AlturaRueda); field(self.AlturaDelantera);
        field(self.AlturaTrasera); field(self.AlturaPuntaAla); field(self.PosicionDelantera);
        field(self.SemiEnvergadura); field(self.PosicionTrasera); field(self.DisposicionTren);
        field(self.ValoresModelo); field(self.ModoSombra); field(self.LineasModelo);
        field(self.PrimeraLineaModelo); field(self.Canones); field(self.TipoCanon);
        field(self.FlexionAla); field(self.Especular);
    }
};

// Types 1..NumTipos come from the roster; the bird kinds follow them and are not counted.
extern OneBasedTable<AircraftDef> GliderTypes;
extern int16_t NumTipos;
extern int16_t MiAvion;   // type of the own glider

// Per-type side tables, indexed like GliderTypes (the bird types included).
extern OneBasedTable<Point4> RuedaPrincipal;       // main wheel; w = wheel size
extern OneBasedTable<Point4> SegundaRueda;         // second wheel; w = wheel size
extern OneBasedTable<Point4> PuntoCola;            // tail point; w = wheel size
extern OneBasedTable<Point4> PosicionPiloto;       // pilot eye point
extern OneBasedTable<Vector3> PosicionPanel;       // x-file panel position
extern OneBasedTable<float> DistanciaRueda;
extern OneBasedTable<float> DistanciaPuntas;
extern OneBasedTable<float> CentroVerticalModelo;
extern OneBasedTable<float> EjeHelice;
extern OneBasedTable<float> RadioHelice;
extern OneBasedTable<float> AlturaSombra;
extern OneBasedTable<int16_t> TieneAerofrenos;     // 1 when the model has airbrake parts

// First type 1..NumTipos whose name contains name, ignoring letter case; 0 when none. An empty
// name matches the first type.
int16_t Busca_Tipo(std::string_view name);

// Session start-up, before the scenery loads, in this order: one type per distinct glider name
// of Gliders 1..NumGliders (exact comparison; each glider's Tipo set); side tables sized
// 1..NumTipos; each type's definition (falling back to ASW28 when its file is missing or its
// name cannot be a file name), then its plane.cfg (x-file model) or gun file; each glider takes
// its type's name; the own glider is moved to element 1 (with PlaneadorSesion's type when one
// matches) and MiAvion set. False when MiPiloto names no glider (nothing is moved then).
bool fill_glider_types();

// The steps above one by one, for callers and tests that need them apart.
void build_types_from_roster();
void size_type_side_tables(int32_t upper);
std::string definition_path_for_type(int16_t type);   // may rename the type to ASW28
bool own_glider_to_element_1();

// Cockpit panel kind of a type: 0 none ("no_panel" anywhere, or empty), 1 x-file panel (Panel
// begins with "\"), 3 x-file and built-in (the definition's second item is neither "none" nor
// empty), 2 built-in.
int16_t panel_type_of(std::string_view panel, std::string_view definition_second_item);

// Appends a bird kind after the roster's types (and the birds already there), with its model
// file, mass and wing area; the side tables grow with it. Returns its index.
int16_t add_bird_type(const std::string& kind);

void reset_aircraft_types_globals();

}  // namespace vant
