/*
 * Holds the state the map's tools share as plain globals: the view's centre and zoom, the camera,
 * the imported waypoints, two button captions and the handles of device textures and vertex
 * buffers. replace_map_buffer swaps in one filled buffer, release_map_resources gives every handle
 * back, and reset_map_globals returns the whole set to its start values. Handles are only
 * meaningful together with MapDevice, a pointer this code does not own, so they must be released
 * before that pointer is dropped.
 */
#include "map/map.h"
#include "map/weather.h"

#include "records/records.h"

namespace vant {

int16_t ZoomMapa = 0;
int32_t CeldasVista = 0;
float CentroVistaX = 0, CentroVistaZ = 0;
float VistaXMin = 0, VistaZMin = 0, VistaXMax = 0, VistaZMax = 0;
int16_t PasoMalla3D = 1;
Vector3 CentroMalla;
float ZoomMundo = 0;
int16_t DiaMapa = 0;
bool VerTermicas = false;
bool DibujandoTarea = false;
bool FotoMapa = false;
std::array<float, 6> LimitesAltura{};
// The load's elevation is the Single 3E9197A6 (about 16.29 degrees).
constexpr float kElevacionInicial = 0.28436011f;
float ElevacionVista = kElevacionInicial, AzimutVista = -3.14159265f;
Vector3 VectorCamara;
float RelojReplay = 0;
bool MeteoEnMarcha = false, MeteoParado = false;
bool IgnoraCambioDia = false;
int32_t IndiceTraza = 0;

OneBasedTable<MapWaypoint> Waypoints{"Waypoints"};
int32_t NumWaypoints = 0;
float DistanciaCamara = 1000;

std::string CaptionM3DView = "3D View";
std::string CaptionMWeather = "Weather";
bool List3Visible = false;
bool CBarographEnabled = false;
// The caption is the state itself: it names the view a click leads to, so "2D View" means that 3D
// is showing now. Rewording a caption here or where it is set would break the test.
bool vista_3d() { return CaptionM3DView == "2D View"; }
bool vista_mundo() { return CaptionMWeather == "Map"; }

Device* MapDevice = nullptr;
int32_t P3DWidth = 1, P3DHeight = 1;
int32_t AnchoVentana3D = 0, AltoVentana3D = 0;
std::unique_ptr<Font> FuenteMapa;

MapTextures Texturas;
MapBuffers Buffers;
int32_t NumMapa = 0;
int32_t NumVerticesRios = 0, NumVerticesCarreteras = 0, NumVerticesTraza = 0, NumVerticesRuta = 0;
int32_t NumVerticesSalida = 0, NumVerticesViraje = 0, NumVerticesLlegada = 0;
int32_t NumBasesMapa = 0, NumPuntosVista = 0, NumVerticesIsobaras = 0;
int16_t NumGlidersDot = 0;

// On failure the field keeps its old buffer and the result is false. A count of 0 is treated the
// same way, so an empty layer does not clear the field.
bool replace_map_buffer(VertexBufferHandle& field, const void* data, uint32_t count, uint32_t stride,
                        uint32_t fvf_code, Pool pool) {
    if (!MapDevice || count == 0) return false;
    // The product is taken in 32 bits and has to fit there: 1000 vertices of 24 bytes give 24000.
    const uint32_t bytes = count * stride;
    const VertexBufferHandle vb = MapDevice->create_vertex_buffer(bytes, 0, fvf_code, pool);
    if (vb == 0) return false;
    if (!MapDevice->set_vertex_buffer_data(vb, 0, data, bytes)) {
        MapDevice->release_vertex_buffer(vb);
        return false;
    }
    // The old buffer goes only now, when its successor is filled, so the field does not name a
    // released buffer.
    if (field) MapDevice->release_vertex_buffer(field);
    field = vb;
    return true;
}

// Without a device nothing can be given back and the handles are just zeroed. A second call is
// harmless, since zero handles are skipped.
void release_map_resources() {
    if (MapDevice) {
        for (TextureHandle* t : {&Texturas.Mapa, &Texturas.FotoMapa, &Texturas.Mundo, &Texturas.FrenteFrio,
                                 &Texturas.FrenteCalido, &Texturas.Escalas, &Texturas.Base, &Texturas.WP,
                                 &Texturas.H, &Texturas.L, &Texturas.WindArrow, &Texturas.Manga, &Texturas.Misty})
            if (*t) MapDevice->release_texture(*t);
        for (VertexBufferHandle* b :
             {&Buffers.Mapa, &Buffers.Rios, &Buffers.Carreteras, &Buffers.Traza, &Buffers.Ruta, &Buffers.Salida,
              &Buffers.Viraje, &Buffers.Llegada, &Buffers.BasesMapa, &Buffers.GlidersDot, &Buffers.Puntos,
              &Buffers.Escala, &Buffers.FotoMapa, &Buffers.Misty, &Buffers.Isobaras, &Buffers.Viento,
              &Buffers.ArMet})
            if (*b) MapDevice->release_vertex_buffer(*b);
    }
    Texturas = {};
    Buffers = {};
    FuenteMapa.reset();
    // The counts describe the buffers just released and have to fall to zero with them.
    NumMapa = 0;
    NumVerticesRios = NumVerticesCarreteras = NumVerticesTraza = NumVerticesRuta = 0;
    NumVerticesSalida = NumVerticesViraje = NumVerticesLlegada = 0;
    NumBasesMapa = NumPuntosVista = NumVerticesIsobaras = 0;
    NumGlidersDot = 0;
}

void reset_map_globals() {
    // Has to run first: it needs MapDevice, which is cleared further down.
    release_map_resources();
    LTask.clear();
    NombresTarea.redim(0);
    MiBase = 0;
    PuedeReanudar = false;
    ZoomMapa = 0;
    CeldasVista = 0;
    CentroVistaX = CentroVistaZ = 0;
    VistaXMin = VistaZMin = VistaXMax = VistaZMax = 0;
    PasoMalla3D = 1;
    CentroMalla = {};
    ZoomMundo = 0;
    DiaMapa = 0;
    VerTermicas = DibujandoTarea = FotoMapa = false;
    LimitesAltura = {};
    DistanciaCamara = 1000;
    ElevacionVista = kElevacionInicial;
    AzimutVista = -3.14159265f;
    VectorCamara = {};
    RelojReplay = 0;
    NowMs = 0;
    MeteoEnMarcha = MeteoParado = IgnoraCambioDia = false;
    IndiceTraza = 0;
    Waypoints.clear();
    NumWaypoints = 0;
    // The mark for no point is -1 because 0 is a valid airfield index.
    ComputerWaypoint = -1;
    CaptionM3DView = "3D View";
    CaptionMWeather = "Weather";
    List3Visible = false;
    CBarographEnabled = false;
    MapDevice = nullptr;
    P3DWidth = P3DHeight = 1;
    AnchoVentana3D = AltoVentana3D = 0;
    EscalaMundo = 0;
    reset_replay_globals();
    reset_weather_view_globals();
}

int32_t CeldasVentana() { return int32_t{CeldasPorTesela} * 13; }
float AnchoMapa() { return AnchoTerrenoKm; }
float LargoMapa() { return LargoTerrenoKm; }

}  // namespace vant
