#include "session/startup.h"

#include <cmath>
#include <filesystem>
#include <set>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "frame/flight_computer.h"
#include "frame/frame_order.h"
#include "frame/speed_to_fly.h"
#include "platform/clock/clock.h"
#include "platform/gfx/font.h"
#include "platform/gfx/texture_files.h"
#include "platform/input/input.h"
#include "platform/random/random.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "session/camera.h"
#include "session/device_setup.h"
#include "session/flight_order_reader.h"
#include "session/joystick.h"
#include "session/session_end.h"
#include "session/sound_list.h"
#include "session/startup_hooks.h"
#include "session/world_steps.h"
#include "terrain/terrain.h"
#include "terrain/terrain_window.h"
#include "world/world.h"

namespace vant {

std::vector<std::string> ListaJoysticks;
ZeroBasedTable<TextureHandle> SombrasTipos{"SombrasTipos"};
int16_t NumSombrasTipos = 1;
int16_t EstiloPanel = 0;

int16_t NumDiasTarea = 0;
double InicioSalidas = 0;
int32_t CaducidadRed = 10000;
int16_t RangoNubes = 0;
int16_t NumObjetosLejanos = 0;
OneBasedTable<Vector3> ObjetosLejanos{"ObjetosLejanos"};
Vector3 DireccionRender;
Vector3 PosicionOjo;
float DistanciaVista = 0;
uint32_t RelojOscilacion = 0, RelojTraza = 0, RelojRed = 0, RelojMeteo = 0, RelojVario = 0,
         RelojGuardado = 0, MarcaFrameRate = 0;
float PasoOscilacion = 0;

namespace {

constexpr int16_t kReplayContinued = -100;
constexpr int16_t kContestDay = 10;
constexpr int16_t kDogfight = 20;
constexpr int16_t kClient = 2;
constexpr int16_t kHost = 1;
constexpr int kControls = 4;

// No pass runs before the start-up's end, so the window is heard between its steps: a close request
// (the close box, an end signal) answers the exit question as in flight, and with no flight yet to
// end the program ends there, before the next step. What was built goes, as at the session's end
// (the fonts, kept in globals, would outlive their device); nothing of a flight is written.
void end_if_closed() {
    startup_hooks.hear_window();
    if (EstadoSalida <= 10) return;
    say_without_box("VantNow was closed during its start-up; no flight was flown.");
    Descarga_Todo();
    end_program(0);
}

// Each step of the start-up is said on the caption line.
void caption(const char* text) {
    end_if_closed();
    startup_hooks.show_caption(text);
}

// A builder that fails leaves its part of the world out and the start goes on; it is never
// skipped without a word.
void built(bool ok, const char* name) {
    if (ok) return;
    say_without_box(std::string("Start-up step ") + name + " failed; the flight goes on without it");
}

// A builder whose failure leaves no flight: it has shown its message already.
void required_step(bool ok) {
    if (!ok) cannot_start(last_message_text(), true);
}

// Step 2: the W-buffer only where the fine depth format is missing.
void choose_depth_buffer() {
    if (CheckForWBuffer() && !CheckForDepthStencilBuffer()) {
        HayWBuffer = true;
        ZBufferMode = 2;
    } else {
        ZBufferMode = 1;
    }
}

// Steps 3 to 5: the keyboard and mouse are the input layer's; its joysticks are listed and the
// assigned ones opened. An axis the device lacks leaves its control without an axis.
void start_input() {
    if (input_source == nullptr) cannot_start("No keyboard and mouse input");
    const std::vector<JoystickInfo> list = input_source->list_joysticks(ListaCompletaDispositivos);
    ListaJoysticks.clear();
    for (const JoystickInfo& info : list) ListaJoysticks.push_back(info.name);
    std::set<int16_t> created;
    for (int c = 1; c <= kControls && EjesJoystick.contains(c) && OpcionesEjes.contains(c); ++c) {
        const int16_t j = EjesJoystick[c];
        if (j <= 0 || created.contains(j)) continue;
        InitializeJoystick(j);
        created.insert(j);
        const int16_t axis = OpcionesEjes[c];
        const bool present = j <= static_cast<int16_t>(list.size()) && axis >= 1 && axis <= kAxisNumbers &&
                             list[static_cast<size_t>(j - 1)].axis_present[static_cast<size_t>(axis)];
        if (!present) OpcionesEjes[c] = 0;
    }
}

void load_sounds() {
    caption("Loading sound definitions");
    Carga_Sonidos_Sesion();
    Arranca_Sonidos_Continuos();
}

// Step 8.
void prepare_panels() {
    if (PanelType == 2) {
        InitializePanel3D();
        built(InitializePanelTextures(), "InitializePanelTextures");
    }
    if (PanelType == 3) InitializePanel3D();
    built(InitializeDesktop(), "InitializeDesktop");
    if (GliderTypes[MiAvion].ModeloX > 0) {
        EstiloPanel = 0;
        CabinaMaxX = PanelX + 2.0f;
    }
    OjoSuelo[0] = -1e21f;   // the first re-centring test finds the eye far away
    CampoVision = kStartFieldOfView;
}

// Step 9: the scenery files; airfields are numbered from 0.
void read_scenery() {
    caption("Reading terrain");
    // Nothing of the flight stands without its ground: the reader has said which file. Nor can a
    // ground be drawn whose tiles have more cells than the lattice round the camera samples.
    if (!Lee_Terreno() || !terrain_fits_lattice(NombreEscenario)) cannot_start(last_message_text(), true);
    Lee_Rios();
    Lee_Carreteras();
    Lee_Ciudades(false);
    Lee_Bases();
    Lee_Referencias();
    for (int32_t g = 1; g <= NumGliders; ++g) {
        if (Gliders[g].Base > NumBases - 1) Gliders[g].Base = static_cast<int16_t>(NumBases - 1);
    }
    Lee_Birds();
}

// The shadows and the greys are drawn every pass: without them there is no session.
TextureHandle required(TextureHandle texture, const std::string& path) {
    if (texture == 0) cannot_start("Problems reading texture " + shown_path(path));
    return texture;
}

// Step 11. The glider-shadow builder of the terrain reads these textures.
void load_textures() {
    caption("Loading textures");
    required_step(Texturas_Terreno_y_Cielo());
    Device& device = *gfx_device;
    TexGliderShadow.redim(NumGliders);
    const std::string shadow = program_path("\\Aircrafts\\Misc\\ShadowGlider.dds");
    for (int32_t g = 1; g <= NumGliders; ++g) {
        TexGliderShadow[g] = required(create_texture_from_file_ex(device, shadow, texture_loads::glider_shadow()), shadow);
    }
    TamSombraGlider = 512;
    TexShadowTarget = required(device.create_texture(512, 512, 1, usage::RenderTarget,
                                                     static_cast<Format>(FormatoPantalla), Pool::Default),
                               "shadow render target");
    const std::string grey0 = program_path("\\Textures\\grey0.bmp"), grey = program_path("\\Textures\\grey.bmp");
    TexGrey0 = required(create_texture_from_file(device, grey0), grey0);
    TexGrey = required(create_texture_from_file(device, grey), grey);
}

// Steps 12 and 13.
void read_structures_and_models() {
    if (NumVueltas > 0) Coloca_Estructuras();
    Lee_Estructuras1();
    caption("Reading x-files");
    if (NumTiposEstructura > 0) {
        for (int i = 1; i <= NumTiposEstructura; ++i) {
            // A structure model that is missing has shown its message: the scenery is incomplete.
            required_step(Init_Geometry(i));
            if (MeshEstructura.contains(i)) Caja(i, MeshEstructura[i]);
        }
        Lee_Estructuras();
    }
    Estructuras_Celdas();
    if (NumxModelos > 0) size_x_model_tables();
    Prepara_Modelos_x();
    if (NumPuntosRuta > 0) {
        Prepara_Ruta();
    } else if (Ruta.contains(0) && Bases.contains(0)) {
        Ruta[0] = {Bases[0].position.x, Bases[0].position.y, Bases[0].position.z};
    }
}

// Step 14.
void build_models() {
    caption("Initiating glider definitions");
    required_step(InitializeGliderModels());
    built(InitializeWheels(), "InitializeWheels");
    built(InitializeEngine(), "InitializeEngine");
    built(InitializeBar(), "InitializeBar");
    built(InitializeSkate(), "InitializeSkate");
    built(InitializePanel3DMesh(), "InitializePanel3DMesh");
    built(InitializePilots(), "InitializePilots");
    built(InitializeSmallQuad(), "InitializeSmallQuad");
    built(InitializePropBlade(), "InitializePropBlade");
    built(InitializeShadowQuad(), "InitializeShadowQuad");
    built(InitializeTreeQuad(), "InitializeTreeQuad");
    built(InitializeCableSegment(), "InitializeCableSegment");
    built(InitializeTorno(), "InitializeTorno");
    built(InitializeBufanda(), "InitializeBufanda");
    built(InitializePILOT4(), "InitializePILOT4");
    built(InitializeSmallDisc(), "InitializeSmallDisc");
    if (NumModelosPiloto > 0) {
        size_x_pilot_tables();
        for (int p = 1; p <= NumModelosPiloto; ++p) required_step(Init_xPilot(p));
    }
    gfx_device->set_render_state(RenderState::FogColor, ColorNiebla);
    Prepara_Tipos();
    built(InitializeNumbers(), "InitializeNumbers");
}

// Step 15.
void prepare_wind_and_clouds() {
    caption("Calculating wind effect");
    Campo_Viento_Terreno();
    if (TipoVuelo == 5) {
        if (BaseNubes < 1800) BaseNubes = 1800;
        VerNubes = false;
    }
    if (!VerNubes) {
        SombraNubes = false;
        TechoTermica = BaseNubes + 600;
    } else {
        TechoTermica = BaseNubes - 200;
    }
    RangoNubes = 4;
}

void delete_file(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);   // a missing file is no error
}

void new_gliders() {
    delete_file(day_track_path(DiaCompeticion));
    delete_file(program_path("\\Results\\IPs.dat"));
    Dissipate_Clouds_t0();
    caption("Initiating gliders");
    Crea_Gliders();
}

// Branch A: the own glider continues from the end of the day track.
void place_on_day_track_end() {
    if (NumTraza < 1 || !Traza.contains(NumTraza)) return;
    Glider& own = Gliders[1];
    const Tipo_Traza& last = Traza[NumTraza];
    own.Posicion = {last.x, last.y, last.z};
    own.VelocidadAire = GliderTypes[own.Tipo].VelReferencia;
    if (NumTraza > 1) {
        const Tipo_Traza& before = Traza[NumTraza - 1];
        Vector3 f{last.x - before.x, 0, last.z - before.z};
        const float n = std::sqrt(f.x * f.x + f.z * f.z);
        if (n > 0) f = {f.x / n, 0, f.z / n};
        own.EjeFrontal = f;
    }
    const Vector3& f = own.EjeFrontal;
    if (std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z) < 0.9f) own.EjeFrontal = {0, 0, 1};
    own.EjeVertical = {VectorArriba.x, VectorArriba.y, VectorArriba.z};
    const Vector3 u = own.EjeVertical, w = own.EjeFrontal;
    own.EjeLateral = {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    own.Velocidad = {w.x * own.VelocidadAire, w.y * own.VelocidadAire, w.z * own.VelocidadAire};
}

// Step 16; returns whether the session was resumed from the snapshot.
bool session_gliders() {
    if (TipoVuelo == kReplayContinued) {
        TipoVuelo = kContestDay;
        Dissipate_Clouds_t0();
        caption("Initiating gliders");
        Crea_Gliders();
        NumDiasTarea = 1;
        Lee_Traza_Dia(DiaCompeticion);
        place_on_day_track_end();
        return false;
    }
    if (TipoVuelo < 0 && ModoRed != kClient) {
        TipoVuelo = static_cast<int16_t>(-TipoVuelo);
        // A resume order whose snapshot is gone has nothing to continue: flying the order's
        // gliders as if resumed starts them broken.
        if (!Lee_Sesion_Guardada()) end_for_error("There is no saved flight of " + NombrePiloto + " to resume.");
        if (NumGliders > 0) {
            Dissipate_Clouds_t0();
            NumDiasTarea = 1;
            Lee_Traza_Dia(DiaCompeticion);
            if (ModoRed == kHost) Lee_IPs();
            return true;
        }
        FechaVuelo = InicioSalidas;
        new_gliders();
        return true;
    }
    new_gliders();
    return false;
}

// Step 17.
void start_engines() {
    for (int g = 1; g <= NumGliders; ++g) {
        Glider& glider = Gliders[g];
        if (glider.EstadoMotor <= 0 || !GliderTypes.contains(glider.Tipo)) continue;
        const AircraftDef& type = GliderTypes[glider.Tipo];
        if (type.Nombre == "Me-163" && glider.EnTierra == 0) glider.PosicionTren = 0;
        if (type.TipoMotor > 1) {
            int16_t index = g, flag = 0;
            float x = 0, y = 0, z = 0;
            Anade_Estela(index, flag, x, y, z);
        }
    }
}

// Steps 18 and 19.
void place_camera_and_ground() {
    const Glider& own = Gliders[1];
    PosicionOjo = own.Posicion;
    Pone_Camara();
    if (Bases.contains(own.Base)) AltitudCampo = Bases[own.Base].position.y;
    const float hour = static_cast<float>(std::floor(std::fmod(FechaVuelo, 1.0) * 24 + 1e-9));
    const float minute = static_cast<float>(std::floor(std::fmod(FechaVuelo * 1440, 60.0) + 1e-9));
    Pos_Sun(hour, minute);
    Init_View();
    built(InitializeGroundQuads(), "InitializeGroundQuads");

    caption("Initiating ground");
    built(InitializeFarQuads(), "InitializeFarQuads");
    built(InitializeSkyDisc(), "InitializeSkyDisc");
    Lee_Meteo();
    if (std::abs(static_cast<int32_t>(TipoVuelo)) < 10 && TiempoMeteo == 0) NumMeteo = 0;
    if (MeteoActivo) Actualiza_Meteo();
    built(InitializeStratus(), "InitializeStratus");
    Pos_Stratus();
    Pos_Sun(hour, minute);
    // The per-tile and per-cell tables of the window, and its grid vertices.
    size_terrain_window();
    DireccionRender = Gliders[1].EjeFrontal;
    OrigenTexturas.x = -1000;   // forces a full ground build
    MarcaTexturasSuelo = -1000;
    lay_cloud_field();   // before the ground, whose cloud shadows it casts
    InitializeGround();
}

// Step 24.
void automatic_controls() {
    Glider& own = Gliders[1];
    const AircraftDef& type = GliderTypes[MiAvion];
    if (OpcionesEjes[1] == 0) own.PorOrdenador = -1;
    if (OpcionesEjes[2] == 0 && own.EstadoMotor != -1) own.CabeceoAutomatico = -1;
    if (OpcionesEjes[3] > 0) own.TimonAutomatico = 0;
    const Vector3& fourth = type.PuntosModelo1[4];
    if (type.ModeloX == 0 && fourth.x == 0 && fourth.y == 0 && fourth.z == 0) {
        OpcionesEjes[3] = 0;
        own.TimonAutomatico = -1;
    }
    if (type.TipoMotor > 1) NumHelices = 2;
}

// Step 25: the far moving objects start around the own glider.
void place_far_objects() {
    ObjetosLejanos.redim(NumObjetosLejanos);
    for (int k = 1; k <= NumObjetosLejanos; ++k) {
        const float r = Rnd();
        const float r2 = Rnd();
        ObjetosLejanos[k].z = Gliders[1].Posicion.z + (0.5f - r) * 20000;
        ObjetosLejanos[k].x = Gliders[1].Posicion.x + (0.5f - r2) * 5000;
    }
    // The frame draws them as the high contrails and moves them on.
    NumEstelaAlta = NumObjetosLejanos;
    PosEstelaAlta.redim(NumObjetosLejanos);
    for (int k = 1; k <= NumObjetosLejanos; ++k) PosEstelaAlta[k] = ObjetosLejanos[k];
}

void objects() {
    built(InitializeTrees(), "InitializeTrees");
    InitializeTrail();
    InitializePolvo();
    built(InitializeWingShadow(), "InitializeWingShadow");
    built(InitializeShot(), "InitializeShot");
    built(InitializeGroundSquare(), "InitializeGroundSquare");
    built(InitializePista(), "InitializePista");
    built(InitializeManga(), "InitializeManga");
    built(InitializeMangaPole(), "InitializeMangaPole");
    built(InitializeBuildings(), "InitializeBuildings");
}

// Step 27: the text fonts, numbered as the renderers address them: 1 the HUD, 2 the references,
// 3 the other labels, 4 the flight computer, 5 the exit question. The labels are read over the
// flight as the HUD's lines are, at the HUD's size: smaller, a label of 7/600 was some 8 pixels
// high on a 640 x 480 window.
void create_fonts() {
    const float h = static_cast<float>(ScreenHeight);
    const float hud_points = h * 10 / 600;
    create_text_font(1, hud_points, true);
    create_text_font(2, hud_points, true);
    create_text_font(3, hud_points, true);
    create_text_font(4, 10, false);
    create_text_font(5, 14, false);
    built(FuenteHUD && FuenteReferencias && FuenteEtiquetas && FuenteComputador && FuentePregunta, "text fonts");
}

// Step 28.
void set_final_values() {
    DireccionVista.z = -1;
    DistanciaVista = 15;
    GliderCercano = 0;
    GliderMotor1 = 0;
    DesplazaPanelX = 0.1f;
    DesplazaPanelY = -0.1f;
    Ajusta_Panel();
    Lee_Panel();
    NowMs = clock_source != nullptr ? clock_source->milliseconds() : 0;
    RelojOscilacion = RelojTraza = RelojRed = RelojMeteo = RelojVario = RelojGuardado = MarcaFrameRate = NowMs;
    PasoOscilacion = 0.1f;
}

}  // namespace

void Run3D() {
    ObjetoD3D = startup_hooks.open_graphics();
    if (!ObjetoD3D) {
        message_box("Error creating Direct3D object");
        Form_Unload();
    }
    choose_depth_buffer();
    start_input();
    load_sounds();
    caption("Initiating Direct3D");
    Crea_Device();
    if (!Dispositivo) return;
    prepare_panels();
    read_scenery();
    // The bird types will follow the glider types; what the type readers put in stays.
    DistanciaRueda.redim_preserve(NumTipos + NumBirdTypes);
    CentroVerticalModelo.redim_preserve(NumTipos + NumBirdTypes);
    TieneAerofrenos.redim_preserve(NumTipos + NumBirdTypes);
    load_textures();
    read_structures_and_models();
    build_models();
    prepare_wind_and_clouds();
    const bool resumed = session_gliders();
    start_engines();
    place_camera_and_ground();
    if (Gliders[1].EnTierra == 0 && !resumed && NumVueltas == 0) Termica_Glider(1);
    if (TipoVuelo == kDogfight) Asigna_Base();
    else NumObjetosLejanos = 2;
    if (Gliders[1].ClaseMotor > 1) {
        VolumenTonoVario = -1500;
        SonidoVario = false;
    }
    Distancia_Gliders();
    automatic_controls();
    caption("Initiating birds");
    required_step(Inicia_Birds());
    CaducidadRed = 10000;
    place_far_objects();
    read_own_glider_polar();
    MacCready = 4.0f;
    FinalGlideMargin = 300;   // the final-glide safety altitude (AlturaSeguridad)
    Calcula_Velocidades();
    caption("Initiating objets");
    objects();
    create_fonts();
    set_final_values();
    end_if_closed();
}

void Asigna_Base() {
    if (NumBases < 2) return;
    // The own glider's team: it sits in element 1 once the roster has been read.
    const std::string own_team = Gliders[1].Pais;
    for (int32_t g = 1; g <= NumGliders; ++g) {
        if (Gliders[g].Pais != own_team) Gliders[g].Base = 1;
    }
}

void release_startup_textures(Device& device) {
    for (int32_t s = 0; s <= SombrasTipos.upper(); ++s) device.release_texture(SombrasTipos[s]);
    SombrasTipos.clear();
    FuenteReferencias.reset();
    FuenteEtiquetas.reset();
    FuenteComputador.reset();
}

void reset_startup_globals() {
    ListaJoysticks.clear();
    SombrasTipos.redim(1);
    NumSombrasTipos = 1;
    EstiloPanel = 0;
    PanelX = 0;
    NumDiasTarea = 0;
    InicioSalidas = 0;
    CaducidadRed = 10000;
    RangoNubes = 0;
    NumObjetosLejanos = 0;
    ObjetosLejanos.clear();
    MacCready = 0;
    DireccionRender = PosicionOjo = Vector3{};
    DistanciaVista = 0;
    NowMs = RelojOscilacion = RelojTraza = RelojRed = RelojMeteo = RelojVario = RelojGuardado = MarcaFrameRate = 0;
    PasoOscilacion = 0;
}

}  // namespace vant
