#pragma once
// All that other folders include from flight/: the per-glider physics of a flight session (start
// state, flight-model step, wing halves, cables, coefficients, ground contact, the simple attitude
// model of birds, collisions), thermals and the cloud-and-thermal field, the terrain analysis of
// the computer pilots, and the distance pass. Glider indexes are one-based into `Gliders`;
// element 1 is the own glider.
//
// What the flight core needs from the session loop, the sound table, force feedback and the
// terrain window (all in folders after this one) comes in through `flight_hooks` and the session
// globals below: the program's installation fills them. Trails go through records' Anade_Estela
// and Anade_Estela2.
#include <cstdint>
#include <functional>
#include <string>

#include "records/records.h"

namespace vant {

// ---------------------------------------------------------------------------------------------
// Services of the session loop, sounds, force feedback and terrain.
// Every hook may be left empty: the step then simply does without that service (the glider
// designer of the menu program runs the flight model with none of them).

// Slots of the session's sound table, fixed by its load order.
enum SoundSlot : int16_t {
    kSoundWind = 0, kSoundBrake = 1, kSoundBuffBrakes = 2, kSoundLanding = 3, kSoundGasp = 4,
    kSoundBuffStructure = 5, kSoundSqueak = 6, kSoundWind2 = 7, kSoundProp = 8, kSoundFree = 9,
    kSoundKeepBehind = 10, kSoundCrash = 11, kSoundLoose = 12,
    kSoundHook = 13, kSoundGear = 30, kSoundStartEngine = 33, kSoundStopEngine = 34,
    kSoundImpact = 39,
};

// One start of the joystick's periodic force-feedback effect. Direction in hundredths of a
// degree; has_direction is set when the direction is to be written too (the aerotow wake).
struct PeriodicEffect {
    int32_t magnitude = 0;
    int32_t offset = 0;
    int32_t period = 0;
    int32_t direction = 0;
    bool has_direction = false;
};

struct FlightHooks {
    std::function<void(int16_t sound)> Reproduce_Sonido;
    // Crash sound by distance from the eye, and the debris effect at the point.
    std::function<void(float size, float x, float y, float z)> Sonido_Distancia;
    std::function<void(const PeriodicEffect& effect)> periodic_effect;
    std::function<void()> Pone_Camara;        // the session's camera placement
    std::function<void()> InitializeGround;   // the terrain window's full ground build
    // The session's end of accelerated time: the ground window back to its size, rebuilt round
    // the camera, the gliders set down as time runs at its pace again. Without it the flight core
    // only clears `TiempoAcelerado`.
    std::function<void()> end_accelerated_time;
};
extern FlightHooks flight_hooks;

// ---------------------------------------------------------------------------------------------
// Values the session loop keeps each pass for the flight core (it owns their meaning; they live
// here because this folder comes before the loop's).
extern float DeltaT;                // s, time step of the pass
extern float AzarPaso;              // random number of the pass, [0, 1)
extern float Rafaga;                // gust term of the pass, radians of roll and pitch
extern float OndaTriangular;        // triangle wave -10..10
extern float OscilLimitada;         // OndaTriangular clipped to -0.785..0.785
extern int16_t ViewMode;            // 0 = cockpit view of the own aircraft
extern float CampoVision;           // field of view, radians
constexpr float kStartFieldOfView = 3.14159265f / 4;   // CampoVision as every flight starts
extern float Inercias[6];           // own type: roll, yaw, pitch moments of inertia, b/4, b/2 (0-based)
extern int16_t NumHelices;          // propellers of the own model
extern int16_t engine_torque_held;  // input-mode flag of the key handling: skips engine torque
extern int16_t force_feedback_available;
extern int16_t VistaSuave;
extern int16_t Pausa;
extern int16_t TiempoAcelerado;     // accelerated time; ground contact ends it for the own glider (flight_hooks)
extern int16_t CameraGlider;        // glider the camera shows
extern int16_t GliderObjetivo;      // glider the target view follows, 0 none
extern float SuavizadoCamara;
extern int16_t DentroTermica;       // own glider inside a thermal core
extern float EsperaTraqueteo;       // s until the rattle may sound again; the message step counts it down
extern std::string MensajeHUD;      // in-flight message line
extern float OjoSuelo[3];           // eye of the last full ground build; x = 0 asks for a rebuild
extern float CentroSuelo[3];        // centre of the ground window
extern int16_t MarcaTexturasSuelo;  // -1000 makes the next ground build redo the textures
// The camera as the session loop's camera placement leaves it each pass, for the terrain window.
extern Vector3 CameraEye;           // m, world eye of the pass
extern Vector3 OjoCamara;           // m, eye as placed; relative to ReferenciaCabina in the cockpit view
extern Vector3 ReferenciaCabina;    // m, shown glider's position in the cockpit view, zero otherwise
extern float SueloBajoOjo;          // m, ground height under the eye
extern int16_t FlyByCamera;         // non-zero: fly-by camera
extern int16_t TargetCamera;        // non-zero: camera centred on a second glider
extern int16_t TowerCamera;         // non-zero: tower camera at an airfield
extern uint32_t NowMs;               // ms clock of the last simulated pass

// ---------------------------------------------------------------------------------------------
// glider_start.cpp
// Puts glider `glider` into the start state: gliding north at its type's reference speed 600 m
// above the ground within 300 m of its home airfield. Fresh random draws come from Rnd().
void Inicia_Glider(int16_t glider);

// distances.cpp
extern float DistanciaCercano;      // m, nearest glider to the viewer (+1)
extern int16_t GliderCercano;
extern float DistanciaMotor1, DistanciaMotor2;
extern int16_t GliderMotor1, GliderMotor2;
extern float AcercamientoMax;       // largest approach of a glider within 100 m in this pass, m
extern int16_t AvisoAcercamiento;
// Once per pass: distances to the viewer, nearest and engine gliders, taxiing and retirement of
// landed computer gliders.
void Distancia_Gliders();
// A glider the session leaves out while it flies with only the players (the no-players setting):
// a computer-flown one other than the own. The own glider in "Automatic" is computer-flown too,
// but it is still the pilot's: it flies, is seen and is heard of.
bool left_out_with_only_players(int32_t glider);

// terrain_analysis.cpp
extern float FuerzaViento;          // wind speed / 3.331957, set with the terrain wind field
void Analiza_Terreno(int16_t glider);
int16_t Terreno_Delante(int16_t glider);                       // 16-bit boolean
int16_t Evita_Terreno(int16_t glider, float& x, float& z);     // 16-bit boolean
void Busca_Ladera(int16_t glider, float ref_x, float ref_z, float& x, float& z);
void Busca_Terreno(int16_t glider);
int16_t Base_Cercana(int16_t glider);                          // 0 with no airfields

// cloud_field.cpp
// One cloud type read by the cloud loader: its puffs as the cloud renderer draws them.
struct Tipo_ClaseNube {
    int16_t NumPuffs = 0;
    float AlturaMinima = 1e21f;          // lowest puff y
    OneBasedTable<Vector3> Posiciones;   // 1..NumPuffs
    OneBasedTable<int16_t> ValorEntero1;
    OneBasedTable<float> ValorReal1;
    OneBasedTable<float> ValorReal2;     // not filled by the file
    OneBasedTable<int16_t> ValorEntero2;
};
extern OneBasedTable<Tipo_ClaseNube> CloudTypes;
extern int16_t NumCloudTypes;
extern Table2D<int16_t> MapaClusters;      // (1..LadoMapaClusters, 1..LadoMapaClusters) cloud types
extern int32_t LadoMapaClusters;
extern float DerivaNubesX, DerivaNubesZ;   // drift of the cloud field, m
extern float EdadCampoNubes;               // s since the last build
extern float TechoTermica;                 // height above ground where thermals end, m
int16_t iCloudsCluster(float x, float z);
// stratus_point.cpp
// The point of the weather fronts' stratus seen from (x, z), or x >= 1e20 for none.
void stratus_point(float x, float z, float (&point)[2]);
// The point the field is laid round: the own glider, wherever the camera is, so that the lift it
// meets and the clouds its computer pilot picks are the flight's own (the origin without one).
Vector3 cloud_field_centre();
void Genera_Campo_Nubes();

// thermal_lift.cpp
// Writes the glider's vertical air displacement of the step into DesplazamientoVertical and
// returns the roll increment the thermal gives; near_thermal is set (never cleared) in the
// inner sink ring.
float Ascendencia_Termica(int16_t glider, int16_t& near_thermal);

// coefficients.cpp
float Comprueba_Perdida(int16_t glider);
float Calcula_Resistencia(int16_t glider);
float Interpola_Polar(int16_t glider);
float Calcula_Empuje(int16_t glider, float airspeed, float altitude);
// The engine's share of its sea-level output at an altitude (m), as the thrust takes it.
float air_density_ratio(float altitude);

// vectors.cpp
// Repairs a glider whose axes are broken (or not finite) and keeps RumboEje current.
void Reinicia_Ejes(int32_t glider);
template <class V>
void Proyecta_Vector(V& result, const V& v, const V& n) {
    const float d = v.x * n.x + v.y * n.y + v.z * n.z;
    const float x = v.x - d * n.x, y = v.y - d * n.y, z = v.z - d * n.z;
    result.x = x; result.y = y; result.z = z;
}
double Arco_Coseno(double x);

// flight_model.cpp
// The own glider's flight-model state (wing halves, control lags, warning edges). It belongs to
// one flight; reset_flight_model_state starts a new one (the glider designer does per sweep).
struct OwnFlightState {
    float VelocidadAlabeo = 0, VelocidadGuinada = 0, VelocidadCabeceo = 0;
    float AceleracionAlabeo = 0, AceleracionGuinada = 0, AceleracionCabeceo = 0;
    float MandoProfundidad = 0, MandoAlerones = 0, MandoTimon = 0;
    float AmortiguaCabeceo = 0;
    float SustentacionMedia = 0, ResistenciaMedia = 0;
    int16_t PerdidaSemialaA = 0, PerdidaSemialaB = 0;
    float EstabilidadGuinada = 0;
    int16_t PerdidaAnterior = 0;
    float FaseTurbulencia = 0;
    // The pilot's airbrake setting while the round-out holds them eased (-1: it does not), and
    // what it set them to.
    float pilot_airbrakes = -1, eased_airbrakes = 0;
};
extern OwnFlightState own_flight;
extern float VibracionCabina;
void reset_flight_model_state();
// A glider put back in the air, in steady flight along its axes at its airspeed (a relaunch):
// nothing of the flight before carries into its next step, neither the ground, a crash, a stall
// nor the contact, nor the filtered airflow, load and vario, the rates and the speed its pilot
// sought. The own glider's wing halves and control lags start anew too.
void start_in_steady_flight(int16_t glider);
void Modelo_Vuelo(int16_t glider);

// ground_contact.cpp
void Contacto_Suelo(int16_t glider);
// The height along the up axis of the point a glider rests on: its main wheel, or with the gear
// up its belly, 0.2 m above the wheel.
float resting_contact_height(const Glider& g);
// A computer-flown glider or tow plane rolling on the field (landing, or taking off on the rope)
// steers clear of the gliders standing or rolling in its way, and brakes or abandons the take-off
// when it cannot pass them.
void keep_clear_while_rolling(int16_t glider);

// attitude_model.cpp
void Modelo_Vuelo_Simple(int16_t glider);

// collisions.cpp
int16_t Choque_Alas(int16_t glider);
int16_t Choque_Fuselaje(int16_t glider);
int16_t Comprueba_Contacto_Vueltas(int16_t glider, int16_t point);
// The session's round of glider steps, one glider after another: while it lasts, the look for a
// glider at rest in an aircraft's lane reads the gliders' places packed. `stepping` names the
// glider whose step comes next; a step that moves another glider's place (x or z) says so with
// `glider_moved`, or that glider would be looked for where it stood.
class GliderRound {
public:
    GliderRound();
    ~GliderRound();
    GliderRound(const GliderRound&) = delete;
    GliderRound& operator=(const GliderRound&) = delete;
    void stepping(int16_t glider);
};
void glider_moved(int16_t glider);

// Start-up values of every global above (hooks emptied too); test fixtures call it.
void reset_flight_globals();

}  // namespace vant

#include "flight/route_events.h"
#include "flight/training_messages.h"
#include "flight/trails.h"
#include "flight/view_selection.h"
#include "flight/step_routines.h"
#include "flight/computer_pilot.h"
#include "flight/final_glide.h"
#include "flight/landing_circuit.h"
#include "flight/lift_search.h"
#include "flight/turn_control.h"
#include "flight/thermal_field.h"
#include "flight/cloud_dissipation.h"
#include "flight/thermal_searches.h"
#include "flight/launch_service.h"
#include "flight/tow_plane_ground.h"
#include "flight/tow_plane_flight.h"
#include "flight/launch_flying.h"
#include "flight/launch_schedule.h"
#include "flight/session_gliders.h"
#include "flight/lap_route.h"
#include "flight/dogfight.h"
#include "flight/shots.h"
#include "flight/session_controls.h"
#include "flight/simplified_movement.h"
#include "flight/view_values.h"
