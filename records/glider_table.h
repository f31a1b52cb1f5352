#pragma once
// The state of every aircraft of a flight session (own glider, computer-flown competitors, other
// players, tow planes, birds) and the one table that holds them all.
#include <array>
#include <cstdint>
#include <string>

#include "records/geometry.h"
#include "runtime/table.h"

namespace vant {

// One aircraft. Written whole to the resume snapshot in this member order: 752 bytes of numbers
// plus the six texts (16-bit length and the characters each). Flags are 16-bit: 0 false, -1 true.
// Dates are days since 30 December 1899. Vectors are world metres or m/s as noted.
struct Glider {
    int16_t Slot = 0;                        // index of this record in Gliders; travels with it
    int16_t NumRemolcador = 0;               // a tow plane's number among its airfield's tow planes
    int16_t Tipo = 0;                        // index into GliderTypes
    int16_t ClaseMotor = 0;                  // 0 glider, 1 motor glider, 2 powered aircraft
    std::string Planeador;                   // glider (type) name
    std::string Piloto;
    std::string Pais;
    int16_t Nivel = 0;                       // 1 expert, 2 experience, 3 beginner, 0 other
    std::string Matricula;                   // registration
    std::string IdCompeticion;               // competition letters
    int32_t Color = 0;                       // RGB
    std::string TextoAdicional;
    float PenalizacionEntrenamiento = 0;     // 0 clean, 1000 after a crash or a failed task
    double HoraLanzamiento = 0;
    double HoraUltimoVuelo = 0;
    double HoraSalida = 0;
    double HoraLlegada = 0;
    float TiempoCrucero = 0;                 // s
    int16_t ObjetivoTermica = 0;             // flag
    Vector3 Objetivo;                        // x, altitude, z
    std::array<float, 2> FinRecorrido{};     // x, z
    float AscendenciaLadera = 0;             // m/s
    int16_t ModoBusqueda = 0;                // 0 none, 1 and 2 ridge run, -1 and -2 contour walk
    int16_t TerrenoDelante = 0;              // flag
    float Profundidad = 0;                   // elevator, about -1..1
    float Alerones = 0;                      // ailerons, about -1..1
    float Timon = 0;                         // rudder, about -1..1
    float Compensador = 0;                   // hundredths of full elevator
    int16_t ActualizadoRed = 0;              // flag
    int32_t UltimaRed = 0;                   // ms clock of the last network update
    int16_t TimonAutomatico = 0;             // flag
    int16_t CabeceoAutomatico = 0;           // flag
    int16_t PorOrdenador = 0;                // flag: flown by the computer
    float AlturaSuelo = 0;                   // m above ground
    float CotaSuelo = 0;                     // ground elevation, m
    Vector3 NormalSuelo;                     // unit
    int16_t Terminado = 0;                   // flag: out of the session
    int16_t EnTierra = 0;                    // flag
    int16_t EnTermica = 0;                   // flag
    float TiempoTermica = 0;                 // s
    float TiempoTarea = 0;                   // s circling during the task
    float DesplazamientoVertical = 0;        // m lifted by the air in this step
    float AscensoMedio = 0;                  // m/s
    float VelocidadRuedas = 0;               // m/s
    float AnguloRuedas = 0;
    int16_t Proximidad = 0;                  // flag
    int16_t Remolcador = 0;                  // towing plane index, -1 winch, 0 free
    int16_t Remolcado = 0;                   // glider towed by this tow plane, 0 none
    int16_t Remolcando = 0;                  // flag
    int16_t Estrellado = 0;                  // flag
    int16_t Contacto = 0;                    // flag
    std::array<int16_t, 2> CeldaTermica{};   // cloud-grid cell
    std::array<float, 2> DesvioCentrado{};   // x, z
    int16_t CuentaTermicas = 0;
    int16_t Base = 0;                        // index into Bases (zero-based)
    Vector3 Posicion;                        // x, altitude, z
    Vector3 Velocidad;                       // m/s as flown
    Vector3 VelocidadEnviada;                // m/s, sent to other players
    Vector3 Aceleracion;                     // m/s^2
    float FuerzaMotor = 0;
    float EmpujeDisponible = 0;
    float TemperaturaMotor = 0;
    float Gases = 0;                         // 0.15..1
    float Combustible = 0;                   // kg
    int16_t EstadoMotor = 0;                 // 0 off, 1 starting, 2 running, -1 stopping
    float CuentaArranque = 0;
    int16_t SentidoGiro = 0;
    Vector3 VelocidadSimetrica;
    Vector3 VelocidadLateral;
    Vector3 VelocidadPlana;
    Vector3 DireccionSustentacion;
    Vector3 EjeFrontal;                      // unit, nose
    Vector3 EjeVertical;                     // unit, up
    Vector3 EjeLateral;                      // unit, right wing
    Vector3 extra_vector_1;                  // kept for the file layout; meaning not settled
    Vector3 extra_vector_2;                  // its y is written by the sun position
    float EscalaSombra = 0;
    Vector3 PosicionAnterior;
    Vector3 remote_vector_1;                 // remote players' dead reckoning
    Vector3 remote_vector_2;                 // remote players' dead reckoning
    Matrix4 MatrizMundo;                     // rows -forward, up, -right, then (0, 0, 0, 1)
    float CargaVertical = 0;
    float Deslizamiento = 0;
    float VelocidadAire = 0;                 // m/s
    float Variometro = 0;                    // m/s
    float VelocidadCompensada = 0;           // m/s
    float VelocidadObjetivo = 0;             // m/s
    float AnguloAtaque = 0;                  // degrees, incidence included
    float AnguloAtaqueFiltrado = 0;          // degrees
    float IncrementoGuinada = 0;             // radians in the last step
    float IncrementoCabeceo = 0;
    float IncrementoAlabeo = 0;
    int16_t PideSuelta = 0;                  // flag
    float TiempoSuelta = 0;                  // s
    float AnguloDerrape = 0;                 // degrees
    float RumboEje = 0;                      // radians 0..2 pi from +z toward +x
    int16_t EnPerdida = 0;                   // flag
    float Aerofrenos = 0;                    // 0..1
    float Lastre = 0;                        // kg of water
    int16_t VaciaLastre = 0;                 // flag
    int16_t FrenoRueda = 0;                  // flag
    float GuinadaSuelo = 0;
    float Flaps = 0;                         // -0.4..1
    float PosicionTren = 0;                  // 0 retracted .. 1 extended
    int16_t MovimientoTren = 0;              // -1 retracting, 1 extending, 0 still
    float DistanciaCamara = 0;               // m
    std::array<Vector3, 11> PuntosRuta{};    // 0 take-off, 1..NumPuntos turnpoints, then landing
    int16_t NumPuntos = 0;
    int16_t PuntoTarea = 0;                  // next task point, 0 free flight, < 0 launch/landing
    int16_t PuntoTareaGuardado = 0;
    float DistanciaPunto = 0;                // m
    float DistanciaObjetivo = 0;             // m
    float extra_float = 0;                   // kept for the file layout; meaning not settled
    int16_t TareaTerminada = 0;              // flag
    int16_t NuevoTramo = 0;                  // flag
    float DistanciaRecorrida = 0;            // m
    float VelocidadTarea = 0;                // m/s
    int16_t Puntos = 0;
    int16_t ObjetivoFijado = 0;              // flag
    int16_t Vueltas = 0;
    int16_t NumDisparos = 0;                 // at most 200
    int16_t Danos = 0;                       // damage and event bits
    int16_t Blanco = 0;                      // dogfight target, 0 none
    int32_t extra_bytes = 0;                 // kept for the file layout; meaning not settled
    int16_t Maniobra = 0;                    // 0 attack, 1 tight turn, 2 split-S, 3 aim point
    float TiempoDano = 0;                    // s

    bool operator==(const Glider&) const = default;

    // File order; runtime's put and get both walk this list.
    static void members(auto& self, auto&& field) {
        field(self.Slot); field(self.NumRemolcador); field(self.Tipo); field(self.ClaseMotor);
        field(self.Planeador); field(self.Piloto); field(self.Pais); field(self.Nivel);
        field(self.Matricula); field(self.IdCompeticion); field(self.Color); field(self.TextoAdicional);
        field(self.PenalizacionEntrenamiento); field(self.HoraLanzamiento); field(self.HoraUltimoVuelo);
        field(self.HoraSalida); field(self.HoraLlegada); field(self.TiempoCrucero);
        field(self.ObjetivoTermica); field(self.Objetivo); field(self.FinRecorrido);
        field(self.AscendenciaLadera); field(self.ModoBusqueda); field(self.TerrenoDelante);
        field(self.Profundidad); field(self.Alerones); field(self.Timon); field(self.Compensador);
        field(self.ActualizadoRed); field(self.UltimaRed); field(self.TimonAutomatico);
        field(self.CabeceoAutomatico); field(self.PorOrdenador); field(self.AlturaSuelo);
        field(self.CotaSuelo); field(self.NormalSuelo); field(self.Terminado); field(self.EnTierra);
        field(self.EnTermica); field(self.TiempoTermica); field(self.TiempoTarea);
        field(self.DesplazamientoVertical); field(self.AscensoMedio); field(self.VelocidadRuedas);
        field(self.AnguloRuedas); field(self.Proximidad); field(self.Remolcador); field(self.Remolcado);
        field(self.Remolcando); field(self.Estrellado); field(self.Contacto); field(self.CeldaTermica);
        field(self.DesvioCentrado); field(self.CuentaTermicas); field(self.Base); field(self.Posicion);
        field(self.Velocidad); field(self.VelocidadEnviada); field(self.Aceleracion);
        field(self.FuerzaMotor); field(self.EmpujeDisponible); field(self.TemperaturaMotor);
        field(self.Gases); field(self.Combustible); field(self.EstadoMotor); field(self.CuentaArranque);
        field(self.SentidoGiro); field(self.VelocidadSimetrica); field(self.VelocidadLateral);
        field(self.VelocidadPlana); field(self.DireccionSustentacion); field(self.EjeFrontal);
        field(self.EjeVertical); field(self.EjeLateral); field(self.extra_vector_1);
        field(self.extra_vector_2); field(self.EscalaSombra); field(self.PosicionAnterior);
        field(self.remote_vector_1); field(self.remote_vector_2); field(self.MatrizMundo);
        field(self.CargaVertical); field(self.Deslizamiento); field(self.VelocidadAire);
        field(self.Variometro); field(self.VelocidadCompensada); field(self.VelocidadObjetivo);
        field(self.AnguloAtaque); field(self.AnguloAtaqueFiltrado); field(self.IncrementoGuinada);
        field(self.IncrementoCabeceo); field(self.IncrementoAlabeo); field(self.PideSuelta);
        field(self.TiempoSuelta); field(self.AnguloDerrape); field(self.RumboEje); field(self.EnPerdida);
        field(self.Aerofrenos); field(self.Lastre); field(self.VaciaLastre); field(self.FrenoRueda);
        field(self.GuinadaSuelo); field(self.Flaps); field(self.PosicionTren); field(self.MovimientoTren);
        field(self.DistanciaCamara); field(self.PuntosRuta); field(self.NumPuntos); field(self.PuntoTarea);
        field(self.PuntoTareaGuardado); field(self.DistanciaPunto); field(self.DistanciaObjetivo);
        field(self.extra_float); field(self.TareaTerminada); field(self.NuevoTramo);
        field(self.DistanciaRecorrida); field(self.VelocidadTarea); field(self.Puntos);
        field(self.ObjetivoFijado); field(self.Vueltas); field(self.NumDisparos); field(self.Danos);
        field(self.Blanco); field(self.extra_bytes); field(self.Maniobra); field(self.TiempoDano);
    }
};

// Element 1 is always this program's own glider. Players are 1..NumGliders; the birds follow at
// NumGliders + 1 .. NumGliders + NumAves and are not counted in NumGliders.
extern OneBasedTable<Glider> Gliders;
extern int16_t NumGliders;   // highest index of the players
// The most players a session flies. Each one costs about a hundred kilobytes (its shadow and
// number textures) and time in every pass; at about 4000 the session's own work stays under a
// tenth of a 20 ms pass and its memory near 600 MB, and the birds still find room below 32767.
// The pilot list and the resume snapshot are refused above it.
constexpr int32_t kMostPilots = 4000;
// The most a network session flies: its state block names a glider's roster line in one byte.
// A longer list is refused for it, by host and joiner alike, before anyone flies.
constexpr int32_t kMostNetworkPilots = 255;
// The next of a round robin over gliders 1..count. It wraps before it steps, as one past a count
// at the 16-bit edge would not fit the counter, and a turn past a count that has shrunk starts over.
inline int16_t next_turn_of(int16_t turn, int32_t count) {
    return turn >= count || turn < 1 ? int16_t{1} : static_cast<int16_t>(turn + 1);
}
extern int16_t NumAves;      // birds after the players
extern int16_t MiPiloto;     // own player number in the roster's and the network's numbering

// Exchanges two records whole; their Slot numbers travel with them. False (nothing changed)
// when either index is outside Gliders.
bool exchange_gliders(int32_t a, int32_t b);

// The element of Gliders that flies roster line `line`, as the peers of a session name their
// gliders by line: the own glider sits at element 1 and line 1's glider at the own line's element,
// every other glider at its line's, so the element named by the line holds the answer in its Slot.
// 0 when the line names no glider of the table.
int16_t glider_of_line(int32_t line);

// A network client's own glider goes to the slot the host assigned: records 1 and MiPiloto are
// exchanged back (restoring the roster's order), MiPiloto becomes slot, and records 1 and slot
// are exchanged, so element 1 stays the own glider. The own glider keeps its pilot's name (the
// roster name it flew under, when the order names no pilot) and its type, and takes that type's
// name; the glider it leaves goes by the name it had before the own pilot took it (none, when that
// is the own pilot's too, until the host names it). A slot outside the players is refused (false,
// nothing changed): the number comes from a peer.
bool move_own_glider_to_slot(int32_t slot);
// The own glider's pilot is the order's NombrePiloto; an order that names none (the quick flight)
// leaves the roster line's pilot, whose name the messages about the glider then carry. The
// roster's name is kept for the glider should the host move its pilot to another.
void name_own_pilot(Glider& own);

void reset_glider_table_globals();

}  // namespace vant
