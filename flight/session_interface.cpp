// The services and per-pass values the session loop hands to the flight core, and the reset of
// every global this folder owns.
#include "flight/flight_internal.h"

namespace vant {

// Holds the state that the flight code shares within a pass: callbacks, time step, view and camera
// values, and the pause flag. Code such as the shot list reads these globals directly instead of
// taking them as parameters. The reset below puts start values back here, then calls the resets of
// other flight modules.
FlightHooks flight_hooks;

// Seconds per pass. At 0.02 a shot's age climbs from -1 to -0.84 in eight passes, which ends its
// firing phase.
float DeltaT = 0.02f;
float AzarPaso = 0.5f;
float Rafaga = 0;
float OndaTriangular = 0;
float OscilLimitada = 0;
int16_t ViewMode = 0;
float CampoVision = 3.14159265f / 4;
float Inercias[6] = {};
int16_t NumHelices = 0;
int16_t engine_torque_held = 0;
int16_t force_feedback_available = 0;
int16_t VistaSuave = 0;
// While nonzero, ShootList returns at once, so shots hang where they are.
int16_t Pausa = 0;
int16_t TiempoAcelerado = 0;
int16_t CameraGlider = 1;
int16_t GliderObjetivo = 0;
float SuavizadoCamara = 0;
int16_t DentroTermica = 0;
float EsperaTraqueteo = 0;
std::string MensajeHUD;
float OjoSuelo[3] = {};
float CentroSuelo[3] = {};
int16_t MarcaTexturasSuelo = 0;
Vector3 CameraEye;
Vector3 OjoCamara;
Vector3 ReferenciaCabina;
float SueloBajoOjo = 0;
int16_t FlyByCamera = 0;
int16_t TargetCamera = 0;
int16_t TowerCamera = 0;
uint32_t NowMs = 0;

void reset_flight_globals() {
    // Drops callbacks installed earlier, so a session must install its hooks after this call.
    flight_hooks = FlightHooks{};
    DeltaT = 0.02f;
    AzarPaso = 0.5f;
    Rafaga = OndaTriangular = OscilLimitada = 0;
    ViewMode = 0;
    CampoVision = kStartFieldOfView;
    for (float& v : Inercias) v = 0;
    NumHelices = 0;
    engine_torque_held = force_feedback_available = VistaSuave = Pausa = TiempoAcelerado = 0;
    CameraGlider = 1;
    GliderObjetivo = DentroTermica = MarcaTexturasSuelo = 0;
    for (float& v : OjoSuelo) v = 0;
    for (float& v : CentroSuelo) v = 0;
    CameraEye = OjoCamara = ReferenciaCabina = Vector3{};
    SueloBajoOjo = 0;
    FlyByCamera = TargetCamera = TowerCamera = 0;
    NowMs = 0;
    SuavizadoCamara = 0;
    MensajeHUD.clear();
    reset_flight_model_state();
    reset_launch_schedule_globals();
    reset_session_gliders_globals();
    // Larger than any real distance; the index 0 below matches no glider, as they count from 1.
    DistanciaCercano = DistanciaMotor1 = DistanciaMotor2 = 1e21f;
    GliderCercano = GliderMotor1 = GliderMotor2 = AvisoAcercamiento = 0;
    AcercamientoMax = 0;
    DerivaNubesX = DerivaNubesZ = EdadCampoNubes = TechoTermica = 0;
    CloudTypes.clear();
    NumCloudTypes = 0;
    MapaClusters.clear();
    LadoMapaClusters = 0;
    FuerzaViento = 0;
    reset_tow_plane_flight_globals();
    reset_route_events_globals();
    reset_training_messages_globals();
    reset_trails_globals();
    reset_view_selection_globals();
    // Empties the shot table, so shots need size_shot_table again; until then ShootList returns
    // early.
    reset_shots_globals();
    reset_view_values_globals();
    reset_session_controls_globals();
}

}  // namespace vant
