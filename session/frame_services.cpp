/*
 * Connects the frame renderer with the session: install_frame_services fills frame_hooks with
 * functions that copy camera and view globals or pass on drawing and sound calls, and gives
 * Render_Frame to session_hooks. The copying functions read the globals at each call, so nothing
 * is frozen at installation.
 */
#include "session/frame_services.h"

#include "flight/flight.h"
#include "frame/frame.h"
#include "records/records.h"
#include "session/camera.h"
#include "session/device_setup.h"
#include "session/session_hooks.h"
#include "session/sound_list.h"
#include "session/sound_table.h"
#include "world/world.h"

namespace vant {

namespace {

Vec3 vec(const Vector3& v) { return {v.x, v.y, v.z}; }

void take_camera() {
    PosOjo = vec(CameraEye);
    PosCamara = vec(OjoCamara);
    DesvioCamara = vec(ReferenciaCabina);
    DirVista = vec(DireccionVista);
    PosObjetivo = vec(PuntoCandado);
}

// Candado splits the views: the target flags need it set, the free camera needs it clear, and the
// tower view rules out the airfield target.
ViewSelectors view_selectors() {
    ViewSelectors sel;
    sel.padlock = Candado;
    sel.target_point = Candado && CandadoRuta;
    sel.target_airfield = Candado && CandadoBase && !VistaTorre;
    sel.tower = Candado && VistaTorre;
    sel.free_camera = !Candado && CamaraLibre;
    // BaseVista counts from 1 and Bases from 0, so 3 reads Bases[2].
    if (BaseVista >= 1 && Bases.contains(BaseVista - 1)) sel.airfield = vec(Bases[BaseVista - 1].position);
    return sel;
}

}  // namespace

void install_frame_services() {
    frame_hooks.take_camera = take_camera;
    frame_hooks.view_selectors = view_selectors;
    frame_hooks.Calcula_BillBoards = Calcula_BillBoards;
    frame_hooks.Render_Sky = Render_Sky;
    frame_hooks.Render_Ground = [](const Matrix& m) { Render_Ground(m); };
    frame_hooks.Render_Stratus = Render_Stratus;
    frame_hooks.Recupera_3DInit1 = Recupera_3DInit1;
    frame_hooks.Render_Shadow = Render_Shadow;
    frame_hooks.Render_Crash = Render_Crash;
    frame_hooks.set_gasp_volume = [](int32_t volume) { Volumen_Sonido(SonidoJadeo, volume); };
    session_hooks.Render_Frame = Render_Frame;
}

}  // namespace vant
