// Keys that choose what the camera shows. They only set the view state; the camera placement
// turns it into an eye and a target, and the tail of the key handler redoes the camera when the
// viewed glider changed ("forcing a camera change").
#include <algorithm>
#include <cmath>

#include "session/keys_internal.h"
#include "world/world.h"

namespace vant {

namespace {

constexpr float kPi = 3.14159265f;

// Handlers test this before they zero the two flags; asked afterwards it would be false and the
// forced camera change would be missed.
bool tower_or_target() { return VistaTorre != 0 || VistaObjetivo != 0; }

// An index the array does not hold gives an empty vector instead of an invalid access, so handlers
// may pass a target of 0 without checking it first.
Vector3 glider_position(int16_t i) { return Gliders.contains(i) ? Gliders[i].Posicion : Vector3{}; }

// A glider the view may step to: still in the session, and not left out while only the players
// are shown.
bool may_view(int16_t k) { return Gliders[k].Terminado == 0 && !left_out_with_only_players(k); }

// Steps over 1..NumGliders from `from` in direction dir until a glider may be viewed; after one
// full round without one the value stays where the round began.
int16_t step_glider(int16_t from, int dir) {
    if (NumGliders < 1) return from;
    int16_t k = from;
    // NumGliders steps try each glider once, the starting one last. With 3 gliders, from 3
    // forwards, the order is 1, 2, 3. Starting at 0 and going forwards makes glider 1 the first
    // candidate.
    for (int n = 0; n < NumGliders; ++n) {
        k = static_cast<int16_t>(k + dir);
        if (k > NumGliders) k = 1;
        if (k < 1) k = NumGliders;
        if (may_view(k)) return k;
    }
    return from;
}

// Measured from PosicionOjo as it stands, so the callers ask before Cambia_Camara, while the eye
// still belongs to the previous view.
float eye_distance_to(int16_t k) {
    const Vector3 p = glider_position(k);
    const float dx = p.x - PosicionOjo.x, dy = p.y - PosicionOjo.y, dz = p.z - PosicionOjo.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void own_home_base_if_unset() {
    // BaseObjetivo counts from 1 and keeps 0 for no base, while Base counts from 0: home base 0 is
    // stored as 1.
    if (BaseObjetivo == 0) BaseObjetivo = static_cast<int16_t>(own().Base + 1);
}

// Callers choose PuntoMostrado first. The glider and base targets are dropped because
// padlock_cycle prefers either of them to a route point.
void route_padlock() {
    GliderObjetivo = 0;
    BaseObjetivo = 0;
    RetornoVista = 0;
    CandadoRuta = Candado = -1;
    CandadoBase = VistaTorre = VistaObjetivo = VistaF4 = VistaF6 = 0;
}

// Reads the modifiers, releases, and applies the repeat guard: the usual start of a handler.
bool start_handler(int vk, bool tour_off = true) {
    // The key is released even when the repeat guard then rejects the press. A rejected press
    // leaves the automatic tour running.
    release_key(vk);
    if (Tecla_Repetida(static_cast<int16_t>(vk))) return false;
    if (tour_off) RecorridoAutomatico = 0;
    return true;
}

}  // namespace

KeyResult f1_key() {
    const bool shift = down(vk::Shift), ctrl = down(vk::Control);
    if (!start_handler(0x70)) return KeyResult::Return;
    if (tower_or_target() || CamaraLibre != 0) force_camera_change();
    if (!shift && !ctrl) {
        Vision_Frontal();
        return KeyResult::Continue;
    }
    // Ctrl alone steps to the next base and wraps to 1. Shift, with or without Ctrl, keeps the
    // chosen base and falls back on the home base when none is chosen.
    if (!shift) {
        ++BaseObjetivo;
        if (BaseObjetivo > NumBases) BaseObjetivo = 1;
    } else {
        own_home_base_if_unset();
    }
    GliderObjetivo = 0;
    RetornoVista = 0;
    CandadoBase = Candado = -1;
    VistaTorre = VistaObjetivo = CandadoRuta = VistaF4 = VistaF6 = 0;
    if (shift && CameraGlider != 1) ViewMode = -1;
    return KeyResult::Continue;
}

KeyResult f8_key() {
    const bool shift = down(vk::Shift), ctrl = down(vk::Control);
    if (!start_handler(0x77)) return KeyResult::Return;
    if (tower_or_target()) force_camera_change();
    // Ctrl takes the glider of the proximity warning and leaves the viewed glider alone; the other
    // forms first bring the camera back to glider 1.
    if (ctrl && AvisoAcercamiento >= 1) {
        GliderObjetivo = AvisoAcercamiento;
    } else {
        CameraGlider = 1;
        if (!shift) {
            const int16_t next = Siguiente_Por_Distancia(0);
            // Plain F8 works as a toggle: when the search from 0 yields the glider that is already
            // the target of an active padlock, the press releases it.
            if (next == GliderObjetivo && Candado != 0) {
                clear_padlock();
                return KeyResult::TailOnly;
            }
            GliderObjetivo = next;
        } else {
            GliderObjetivo = Siguiente_Por_Distancia1(GliderObjetivo);
        }
    }
    PuntoCandado = glider_position(GliderObjetivo);
    // Target 0 is none and 1 is the glider whose inside view is used, so a padlock needs a target
    // of at least 2.
    if (GliderObjetivo < 2) {
        clear_padlock();
    } else {
        Candado = -1;
        VistaTorre = CandadoBase = CandadoRuta = 0;
        // The inside view is kept for glider 1. In an outside view VistaObjetivo survives, so a
        // running target view carries over to the new target.
        if (CameraGlider != 1 && ViewMode == 0) ViewMode = -1;
        if (ViewMode == 0) VistaObjetivo = 0;
    }
    return KeyResult::Continue;
}

KeyResult f9_key() {
    const bool shift = down(vk::Shift);
    if (!start_handler(0x78)) return KeyResult::Return;
    CameraGlider = 1;
    ViewMode = 0;
    GliderObjetivo = shift ? Siguiente_Por_Distancia1(GliderObjetivo) : Siguiente_Por_Distancia(GliderObjetivo);
    PuntoCandado = glider_position(GliderObjetivo);
    // Without another glider to look at, the padlock is released and the view is centred straight
    // ahead in the inside view set above.
    if (GliderObjetivo < 2) {
        clear_padlock();
        GiroVista = InclinacionVista = 0;
        return KeyResult::Continue;
    }
    if (tower_or_target()) force_camera_change();
    RetornoVista = 0;
    Candado = -1;
    VistaTorre = CandadoBase = CandadoRuta = VistaObjetivo = 0;
    return KeyResult::Continue;
}

KeyResult enter_key() {
    if (!start_handler(vk::Return)) return KeyResult::Return;
    // The Enter that sends a chat line does not also padlock.
    if (TiempoChat > 0) return KeyResult::Continue;   // the chat line is still being sent
    if (Candado == 0) {
        GliderObjetivo = Glider_En_Mira();
        PuntoCandado = glider_position(GliderObjetivo);
        Candado = -1;
    } else {
        // Orienta_Camara runs while the padlock is still set; Candado is cleared only after it.
        Orienta_Camara();
        Candado = 0;
    }
    return KeyResult::Continue;
}

KeyResult f10_key() {
    // Unlike start_handler, the guard comes before the release here, so a rejected repeat does not
    // reach release_key.
    if (Tecla_Repetida(0x79)) return KeyResult::Return;
    const bool shift = down(vk::Shift);
    release_key(0x79);
    RecorridoAutomatico = 0;
    // The first press enters the tower view with the glider already viewed; only further presses
    // step to another one.
    if (VistaTorre == 0) {
        force_camera_change();
    } else {
        CameraGlider = step_glider(CameraGlider, shift ? -1 : 1);
        // The step is entered as the old camera too, so that it does not count as a change of
        // viewed glider by itself.
        key_pass.old_camera = CameraGlider;
    }
    if (VistaObjetivo != 0 || VistaPasada != 0) force_camera_change();
    own_home_base_if_unset();
    VistaTorre = -1;
    clear_padlock();
    VistaF4 = VistaF6 = VistaPasada = CamaraLibre = 0;
    ViewMode = -1;
    VistaObjetivo = 0;
    return KeyResult::Continue;
}

KeyResult f3_key() {
    const bool ctrl = down(vk::Control);
    if (!start_handler(0x72)) return KeyResult::Return;
    if (!ctrl) {
        if (tower_or_target()) force_camera_change();
        // Must be worked out before clear_special_views wipes the flags it reads. From one of
        // these special views F3 goes to the plain outside view; only from there does it go
        // inside.
        const bool to_outside = ViewMode == 0 || VistaPasada != 0 || VistaF4 != 0 || VistaObjetivo != 0 ||
                                VistaTorre != 0;
        ViewMode = to_outside ? -1 : 0;
        clear_special_views();
        if (CameraGlider != 1) ViewMode = -1;
        if (Candado != 0) {
            // A small turn about the vertical so that the camera looks past the glider at the target.
            const Vector3 p = glider_position(CameraGlider);
            const float x = p.x - PuntoCandado.x, z = p.z - PuntoCandado.z;
            const float c = std::cos(0.1f), s = std::sin(0.1f);
            // The offset runs from the target to the glider and is turned by 0.1 rad, about 5.7
            // degrees, with its height kept: (100, 20, 0) becomes about (99.5, 20, 10).
            DireccionVista = Vector3{x * c - z * s, p.y - PuntoCandado.y, x * s + z * c};
        }
    } else {
        --PuntoMostrado;
        // With laps the cycle leaves out points 1 and 2. For 7 points, stepping back from 3 gives
        // 7; without laps the wrap comes only after point 1.
        if ((NumVueltas > 0 && PuntoMostrado < 3) || PuntoMostrado < 1) PuntoMostrado = NumPuntosRuta;
        route_padlock();
    }
    place_camera();
    return KeyResult::Continue;
}

namespace {

// F2 without modifiers: the padlock cycle, or freeing and locking the fly-by camera.
KeyResult padlock_cycle() {
    Glider& g = own();
    if (g.PorOrdenador != 0) GliderObjetivo = g.Blanco;
    if (GliderObjetivo > 0 && NumGliders > 0) {
        // Finished gliders are skipped with wrap-around. The count bounds the search, which would
        // otherwise never end once all gliders are finished.
        for (int n = 0; n < NumGliders && Gliders[GliderObjetivo].Terminado != 0; ++n) {
            ++GliderObjetivo;
            if (GliderObjetivo > NumGliders) GliderObjetivo = 1;
        }
        PuntoCandado = glider_position(GliderObjetivo);
    }
    // Both free-camera cases return early, and f2_key then leaves without calling place_camera,
    // which keeps the eye where it is.
    if (CamaraLibre != 0) {
        CamaraLibre = 0;
        return KeyResult::Return;
    }
    if (VistaPasada != 0) {
        CamaraLibre = -1;
        // From the last frame's eye towards the glider it looked at.
        const Vector3 p = glider_position(CameraGlider);
        DireccionVista = Vector3{p.x - PosicionCamara.x, p.y - PosicionCamara.y, p.z - PosicionCamara.z};
        // A glider without airspeed gets a fixed direction along x in place of the computed one.
        if (Gliders[CameraGlider].VelocidadAire == 0) DireccionVista = Vector3{1, 0, 0};
        return KeyResult::Return;
    }
    ViewMode = 0;
    // One press undoes one thing, in this order: target view, tower view, padlock. Only when none
    // of them is active does it set a padlock, preferring glider, then base, then route point.
    // Leaving the target view makes the target the viewed glider, so it must be copied before it
    // is zeroed.
    if (VistaObjetivo != 0) {
        VistaObjetivo = 0;
        CameraGlider = GliderObjetivo;
        GliderObjetivo = 0;
        Candado = 0;
    } else if (VistaTorre != 0) {
        VistaTorre = 0;
    } else if (Candado != 0) {
        clear_padlock();
    } else if (GliderObjetivo >= 1) {
        Candado = -1;
    } else if (BaseObjetivo >= 1) {
        Candado = CandadoBase = -1;
        RetornoVista = 0;
        VistaTorre = CandadoRuta = 0;
    } else if (PuntoMostrado >= 1 && Ruta.contains(PuntoMostrado - 1)) {
        // Only a point the route has: an air start without task points marks its next point
        // all the same, which the route of take-off alone does not hold.
        Candado = CandadoRuta = -1;
        RetornoVista = 0;
        CandadoBase = VistaTorre = 0;
    } else {
        GiroVista = InclinacionVista = 0;
    }
    // The cycle assumed the inside view above; a viewed glider other than 1 has to be seen from
    // outside.
    if (CameraGlider != 1) ViewMode = -1;
    return KeyResult::Continue;
}

}  // namespace

KeyResult f2_key() {
    const bool shift = down(vk::Shift), ctrl = down(vk::Control);
    if (!start_handler(0x71)) return KeyResult::Return;
    if (tower_or_target()) force_camera_change();
    const int16_t n = NumPuntosRuta;
    if (ctrl && !shift) {
        ++PuntoMostrado;
        // With laps the step past the last point goes to 3: for 7 points, 7 becomes 8 and then 3.
        if (NumVueltas > 0 && PuntoMostrado == n + 1) PuntoMostrado = 3;
        const int32_t stored = PuntoMostrado - 1;
        // PuntoMostrado counts from 1 and the stored points from 0. A stored x of 0 marks an
        // unused entry and sends the cycle back to point 1. The range test comes first so that
        // only entries 0 to 10 are read.
        if (stored >= 0 && stored < 11 && own().PuntosRuta[static_cast<size_t>(stored)].x == 0) PuntoMostrado = 1;
        route_padlock();
    } else if (shift) {
        if (n == 0) return KeyResult::Continue;
        const int16_t s = own().PuntoTarea;
        // PuntoTarea is mapped to a shown point, negative values lying past the route. With n = 5:
        // -1 gives 6, -2 gives 7, 0 gives 2 and 3 gives 4.
        PuntoMostrado = static_cast<int16_t>(s == -1 ? n + 1 : s < -1 ? n + 2 : s == 0 ? 2 : s + 1);
        route_padlock();
    } else if (padlock_cycle() == KeyResult::Return) {
        return KeyResult::Return;
    }
    place_camera();
    return KeyResult::Continue;
}

KeyResult glance_key(int vk) {
    const bool shift = down(vk::Shift);
    key_up(vk::Shift);
    key_up(vk::Control);
    // Without Shift the glance key itself is not released and there is no repeat guard, because a
    // held glance has to be handled again in each pass or glance_release ends it.
    if (shift) key_up(vk);
    if (vk == 0x68 && UsarWebcam && TiempoRaton <= 0 && ViewMode == 0) {
        // With head tracking the head turns the view; numpad 8 then toggles a look down.
        if (Tecla_Repetida(0x68)) return KeyResult::Return;
        // Anything down to -0.5 goes to -0.9 and anything below returns to 0, so presses from
        // level alternate between the two.
        InclinacionVista = InclinacionVista >= -0.5f ? -0.9f : 0.0f;
        Candado = 0;
        return KeyResult::Return;
    }
    RecorridoAutomatico = 0;
    int16_t* flag = vk == 0x68 ? &MiradaTecla8 : vk == 0x65 ? &MiradaTecla5 : vk == 0x64 ? &MiradaTecla4 : &MiradaTecla6;
    // The padlock is saved only when the glance begins. Candado is zeroed below, so saving it
    // again on later passes would lose the value glance_release gives back.
    if (*flag == 0) CandadoPrevio = Candado;
    *flag = -1;
    (vk == 0x68 ? key_pass.glance8 : vk == 0x65 ? key_pass.glance5 : vk == 0x64 ? key_pass.glance4 : key_pass.glance6) = true;
    CameraGlider = 1;
    if (tower_or_target()) force_camera_change();
    Candado = 0;
    VistaTorre = VistaF4 = VistaF6 = 0;
    if (VistaPasada != 0) DistanciaVista = 10;
    VistaPasada = CamaraLibre = 0;
    ViewMode = 0;
    switch (vk) {
    case 0x68: GiroVista = 0; InclinacionVista = -0.5f; break;
    case 0x65: GiroVista = 0; InclinacionVista = 0; break;
    case 0x64: GiroVista = -0.9f; InclinacionVista = -0.2f; break;
    default: GiroVista = 0.9f; InclinacionVista = -0.2f; break;
    }
    return KeyResult::Continue;
}

// Only the first glance flag found set is looked at; a glance whose key was not handled in this
// pass ends and gives the padlock back.
void glance_release() {
    if (MiradaTecla5 != 0) {
        // A glance still held ends the function here, so the flags further down wait for a later
        // pass.
        if (key_pass.glance5) return;
        MiradaTecla5 = 0;
        InclinacionVista = 0;
    } else if (MiradaTecla8 != 0) {
        if (key_pass.glance8) return;
        InclinacionVista = 0;
        MiradaTecla8 = 0;
    } else if (MiradaTecla4 != 0) {
        if (key_pass.glance4) return;
        InclinacionVista = GiroVista = 0;
        MiradaTecla4 = 0;
    } else if (MiradaTecla6 != 0) {
        if (key_pass.glance6) return;
        GiroVista = 0;
        MiradaTecla6 = 0;
        InclinacionVista = 0;
    } else {
        return;
    }
    // Reached only in the pass in which a glance has just ended.
    Candado = CandadoPrevio;
}

KeyResult bird_key() {
    const bool shift = down(vk::Shift);
    if (!start_handler(0x48)) return KeyResult::Return;
    if (NumBirdTypes <= 0) return KeyResult::Continue;
    clear_padlock();
    VistaTorre = 0;
    if (VistaPasada != 0) DistanciaVista = 10;
    VistaPasada = CamaraLibre = 0;
    GliderObjetivo = 0;
    if (DistanciaVista > 100) DistanciaVista = 10;
    ViewMode = -1;
    VistaObjetivo = 0;
    // In 32 bits: with a roster at the 16-bit edge, NumGliders + 1 lies past it.
    const int32_t first = NumGliders + 1, last = NumGliders + NumAves;
    // Birds occupy the slots right after the gliders. With 20 gliders and 5 birds they are 21 to
    // 25: from glider 3 plain H goes to 21 and Shift to 25, and from 25 plain H wraps to 21.
    if (last >= first) {
        int32_t k = CameraGlider + (shift ? -1 : 1);
        const bool inside = CameraGlider >= first && CameraGlider <= last;
        if (!inside || k < first || k > last) k = shift ? last : first;
        CameraGlider = static_cast<int16_t>(k);
    }
    if (eye_distance_to(CameraGlider) > 600) VistaF6 = 0;
    Cambia_Camara();
    return KeyResult::Continue;
}

void next_glider_step(bool shift, bool ctrl) {
    clear_padlock();
    VistaTorre = 0;
    if (DistanciaVista > 100) DistanciaVista = 10;
    if (VistaPasada != 0) DistanciaVista = 10;
    VistaPasada = CamaraLibre = 0;
    ViewMode = -1;
    VistaObjetivo = 0;
    if (ctrl) {
        // Ctrl jumps ten gliders with one wrap: of 25, from 20 to 30 and so to 5. If that is still
        // out of range, as with 4 gliders from 1 (11, then 7), it takes 1. A glider that may not
        // be viewed hands over to the next one that may.
        int16_t k = static_cast<int16_t>(CameraGlider + 10);
        if (k > NumGliders) k = static_cast<int16_t>(k - NumGliders);
        if (k < 1 || k > NumGliders) k = 1;
        CameraGlider = Gliders.contains(k) && may_view(k) ? k : step_glider(k, 1);
    } else if (shift) {
        if (CameraGlider > NumGliders) CameraGlider = 1;
        CameraGlider = step_glider(CameraGlider, -1);
    } else {
        // From a bird the count restarts at 0, which makes glider 1 the first candidate.
        CameraGlider = step_glider(CameraGlider > NumGliders ? 0 : CameraGlider, 1);
    }
    if (eye_distance_to(CameraGlider) > 600) VistaF6 = 0;
    Cambia_Camara();
}

KeyResult next_glider_key() {
    const bool shift = down(vk::Shift), ctrl = down(vk::Control);
    if (!start_handler(0x4E)) return KeyResult::Return;
    next_glider_step(shift, ctrl);
    return KeyResult::Continue;
}

namespace {

// Shared by F4 and F6, each passing its own flag first. The view switches off only when it is on
// and glider 1 is viewed; for another glider it stays on, as there is no inside view to return to.
void side_view(bool& mine, bool& other) {
    if (tower_or_target()) force_camera_change();
    Candado = 0;
    if (!mine || CameraGlider != 1) {
        mine = true;
        ViewMode = -1;
    } else {
        mine = false;
        ViewMode = 0;
    }
    other = VistaObjetivo = VistaTorre = CandadoBase = CandadoRuta = 0;
    if (VistaPasada != 0) DistanciaVista = 10;
    VistaPasada = CamaraLibre = 0;
    place_camera();
}

}  // namespace

void f6_step() {
    // The eye takes the glider's height before side_view places the camera; x and z are left as
    // they were.
    PosicionOjo.y = glider_position(CameraGlider).y;
    side_view(VistaF6, VistaF4);
}

KeyResult f6_key() {
    if (!start_handler(0x75)) return KeyResult::Return;
    f6_step();
    return KeyResult::Continue;
}

KeyResult f4_key() {
    if (!start_handler(0x73)) return KeyResult::Return;
    side_view(VistaF4, VistaF6);
    return KeyResult::Continue;
}

void fly_by_step() {
    if (tower_or_target()) force_camera_change();
    Candado = 0;
    VistaPasada = -1;
    VistaF4 = VistaF6 = VistaTorre = CandadoBase = CandadoRuta = 0;
    ViewMode = -1;
    VistaObjetivo = 0;
    if (Gliders.contains(CameraGlider)) {
        const Glider& g = Gliders[CameraGlider];
        // The point lies where the glider will be after 5 s of unchanged velocity, 25 to its side
        // and 1 higher. At 30 along x with the lateral axis along z, that is 150 ahead and 25
        // aside. The lateral axis adds no height, so a bank does not raise or lower the point.
        PuntoPasada = Vector3{g.Posicion.x + 25 * g.EjeLateral.x + 5 * g.Velocidad.x,
                              g.Posicion.y + 5 * g.Velocidad.y + 1,
                              g.Posicion.z + 25 * g.EjeLateral.z + 5 * g.Velocidad.z};
    }
    place_camera();
}

KeyResult f5_key() {
    // Cleared before the repeat guard, so even a rejected repeat ends the free camera.
    CamaraLibre = 0;
    if (!start_handler(0x74)) return KeyResult::Return;
    fly_by_step();
    return KeyResult::Continue;
}

KeyResult f7_key() {
    if (!start_handler(0x76)) return KeyResult::Return;
    // While a base is padlocked F7 shows the tower view instead of a target view. CandadoBase is
    // read before clear_padlock is called.
    if (CandadoBase != 0) {
        own_home_base_if_unset();
        VistaTorre = -1;
        clear_padlock();
        VistaF4 = VistaF6 = VistaPasada = CamaraLibre = 0;
        ViewMode = -1;
        VistaObjetivo = 0;
        force_camera_change();
        return KeyResult::TailOnly;
    }
    if (tower_or_target() || VistaPasada != 0) force_camera_change();
    if (VistaObjetivo != 0) {
        ViewMode = 0;
        VistaObjetivo = 0;
    } else if (GliderObjetivo < 1) {
        if (CameraGlider == 1) {
            ViewMode = 0;
        } else {
            // With no target chosen, the glider being viewed becomes the target and the camera
            // returns to glider 1: viewing 5 ends with target 5 and camera 1.
            GliderObjetivo = CameraGlider;
            PuntoCandado = glider_position(GliderObjetivo);
            Candado = -1;
            ViewMode = -1;
            VistaObjetivo = -1;
        }
        CameraGlider = 1;
    } else {
        ViewMode = -1;
        VistaObjetivo = -1;
        force_camera_change();
    }
    AlturaVistaSuave = 0;
    VistaF4 = VistaF6 = VistaTorre = CandadoBase = CandadoRuta = VistaPasada = CamaraLibre = 0;
    DistanciaVista = 10;
    place_camera();
    return KeyResult::Continue;
}

KeyResult tour_key() {
    // The tour is not switched off here, since the toggle below needs its present state.
    if (!start_handler(0x7A, false)) return KeyResult::Return;
    RecorridoAutomatico = RecorridoAutomatico != 0 ? 0 : -1;
    return KeyResult::Continue;
}

void tour_step() {
    TiempoRecorrido += DeltaT;
    GiroVista = InclinacionVista = 0;
    if (TiempoRecorrido <= 5) return;
    TiempoRecorrido = 0;
    // Both other steps clear VistaPasada, so a fly-by comes at every second change, and the sign
    // of AzarPaso picks what follows it.
    if (VistaPasada == 0) fly_by_step();
    else if (AzarPaso > 0) next_glider_step(false, false);
    else f6_step();
}

// Numpad - and + when neither the flight computer nor the map takes them. No repeat guard: a
// held key toggles the zoom every pass, so it zooms on every other pass.
KeyResult outside_zoom_key(int vk) {
    const bool minus = vk == vk::Subtract;
    if (VistaPasada != 0 && CamaraLibre != 0) {
        // A freed fly-by camera has no zoom: the keys move the eye down or up, by 100 when
        // AlturaVista is at least 100 and by 10 below that.
        const float step = AlturaVista >= 100 ? 100.0f : 10.0f;
        PosicionOjo.y += minus ? -step : step;
        return KeyResult::Continue;
    }
    // The same key again stops the zoom; the opposite key reverses it without a stop in between.
    if (minus) RitmoZoom = RitmoZoom == 1 ? 0 : 1;
    else RitmoZoom = RitmoZoom == -1 ? 0 : -1;
    return KeyResult::Continue;
}

KeyResult field_of_view_key(bool shift, bool ctrl) {
    key_up(0x5A);
    // Each call changes the angle by 0.03 rad, about 1.7 degrees, between 45 and about 78 degrees:
    // 1.35 plus a step would be 1.38 and is held at 1.366.
    if (shift) CampoVision = std::min(CampoVision + 0.03f, kPi / 2.3f);
    else if (ctrl) CampoVision = std::max(CampoVision - 0.03f, kPi / 4);
    Recupera_3DInit();
    return KeyResult::Return;
}

}  // namespace vant
