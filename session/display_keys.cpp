// Keys that change the session and what is shown rather than the flight: pause and screenshots,
// the network-only keys, the map and the flight computer, HUD switches, units, volumes, head
// tracking, the cockpit eye and panel layout, and the free camera's path recording.
#include <algorithm>
#include <cmath>

#include "frame/flight_map.h"
#include "frame/speed_to_fly.h"
#include "runtime/conversions.h"
#include "session/head_tracking.h"
#include "session/keys_internal.h"
#include "world/world.h"

namespace vant {

namespace {

// computer_key steps IndiceColorHUD through 0 to 6, so the length of this table and the limit
// there must change together.
constexpr uint32_t kHudColours[7] = {0xFF111111, 0xFF8080FF, 0xFF80C0FF, 0xFF80FFFF,
                                     0xFFC0FFC0, 0xFFFFFF80, 0xFFFF80FF};

// Common start of the single-press keys: it releases the key, refuses a repeat and, unless told
// otherwise, ends the automatic tour. On false the handler must return without acting. Handlers
// that use Ctrl or Shift read them before this call.
bool start_handler(int vk, bool tour_off = true) {
    release_key(vk);
    if (Tecla_Repetida(static_cast<int16_t>(vk))) return false;
    if (tour_off) RecorridoAutomatico = 0;
    return true;
}

// These flags use -1 for on and 0 for off; any other non-zero value also counts as on and goes to
// 0.
void toggle(int16_t& flag) { flag = flag != 0 ? 0 : -1; }
void toggle(bool& flag) { flag = !flag; }

// A type drawn from its own text model keeps its eye inside the cockpit limits.
bool text_model() { return own_type().ModeloX <= 0; }

// The effective eye: the adjustable offsets plus the type's eye point.
void recompute_eye() {
    // A type without an entry gets a default eye point, so the adjustable offsets then decide
    // alone.
    const Point4 eye = PosicionPiloto.contains(MiAvion) ? PosicionPiloto[MiAvion] : Point4{};
    OjoAdelante = DesplazaPanelX + eye.x;
    OjoArriba = DesplazaPanelY + eye.y;
}

void redraw_map() {
    InitializeMapa();
}

}  // namespace

KeyResult pause_key() {
    const bool ctrl = down(vk::Control);
    if (!start_handler(0x50)) return KeyResult::Return;
    if (!ctrl) {
        // A network session cannot be paused, but the press has already ended the automatic tour.
        if (networked()) return KeyResult::Continue;
        toggle(Pausa);
        // Path recording runs under pause, since path_record_key sets Pausa, so resuming the
        // flight also ends the recording.
        if (Pausa == 0) GrabaCamino = 0;
        return KeyResult::Continue;
    }
    play(SonidoGancho);
    // The counter goes up after the capture, so each picture gets its own number.
    Captura_Pantalla(ContadorCapturas);
    play(SonidoGancho);
    ++ContadorCapturas;
    return KeyResult::Continue;
}

KeyResult computer_gliders_key() {
    if (!start_handler(0x4B, false)) return KeyResult::Return;
    // A session that began with SinJugadoresInicial set keeps that choice; the key does nothing
    // there.
    if (!networked() || SinJugadoresInicial) return KeyResult::Continue;
    SinJugadores = !SinJugadores;
    if (!SinJugadores) return KeyResult::Continue;
    // With the computer gliders now left out, the camera must not stay on one. It steps forward,
    // wrapping to 1, until it meets an unfinished glider flown by a player or the own glider. With
    // 4 gliders, the camera on 3 and glider 4 flown by the computer, it passes 4 and stops at 1.
    // The count limits the search to one round.
    if (CameraGlider != 1 && NumGliders > 0) {
        for (int n = 0; n < NumGliders; ++n) {
            ++CameraGlider;
            if (CameraGlider > NumGliders) CameraGlider = 1;
            const Glider& g = Gliders[CameraGlider];
            if (CameraGlider == 1 || (g.Terminado == 0 && g.PorOrdenador == 0)) break;
        }
        force_camera_change();
    }
    // The padlock target also moves on to the next glider not flown by the computer, but without
    // wrapping: past the last one the target becomes 0 and the padlock is released.
    if (GliderObjetivo > 0) {
        while (GliderObjetivo <= NumGliders && Gliders[GliderObjetivo].PorOrdenador != 0) ++GliderObjetivo;
        if (GliderObjetivo > NumGliders) {
            GliderObjetivo = 0;
            Candado = 0;
        }
    }
    return KeyResult::Continue;
}

// Continuous: held for 10 s at 50 passes a second it runs the whole range.
KeyResult master_volume_key() {
    const bool shift = down(vk::Shift);
    release_key(0x34);
    // There is no repeat guard, so each pass with the key held moves the volume on. The step
    // follows DeltaT, which keeps the speed the same at any frame rate; the range is -10000 to 0.
    const int32_t step = round_to_int32(DeltaT * 1000.0);
    if (shift) VolumenGeneral = std::max(VolumenGeneral - step, -10000);
    else VolumenGeneral = std::min(VolumenGeneral + step, 0);
    return KeyResult::Continue;
}

KeyResult chat_key() {
    if (!start_handler(vk::Tab)) return KeyResult::Return;
    if (!networked()) return KeyResult::Continue;
    TextoEscrito.clear();
    TiempoEscritura = 4;
    return KeyResult::Continue;
}

KeyResult map_key() {
    if (!start_handler(0x4D)) return KeyResult::Return;
    if (ViewMode != 0) return KeyResult::Continue;
    // The scale goes back to 12 before the map is redrawn, so the map opens at the same scale
    // however it was last zoomed.
    EscalaMapa = 12;
    if (MapaVisible == 0) {
        redraw_map();
        MapaVisible = -1;
    } else {
        MapaVisible = 0;
    }
    return KeyResult::Continue;
}

// Numpad - and +: the MacCready value with the flight computer open, the map scale with the map
// shown, otherwise the outside zoom. Only the first two use the repeat guard.
KeyResult numpad_sign_key(int vk) {
    release_key(vk);
    const bool minus = vk == vk::Subtract;
    const bool computer = ViewMode == 0 && ComputadorVisible != 0;
    const bool map = (ViewMode == 0 || VistaTorre != 0) && MapaVisible != 0;
    // Handed over before the repeat guard is asked, so holding the key is not cut short here for
    // the zoom.
    if (!computer && !map) return outside_zoom_key(vk);
    if (Tecla_Repetida(static_cast<int16_t>(vk))) return KeyResult::Return;
    // With both the computer and the map open, the computer takes the key.
    if (computer) {
        // MacCready moves in steps of 0.1 and stops at 0 downwards. The speeds depend on it, so
        // they are worked out again at once.
        MacCready = minus ? std::max(MacCready - 0.1f, 0.0f) : MacCready + 0.1f;
        Calcula_Velocidades();
    } else {
        // A smaller number is a closer map: from 12, plus gives 10, 8 and 6 and then stays at 6,
        // while minus adds 2 each time.
        EscalaMapa = static_cast<int16_t>(minus ? EscalaMapa + 2 : std::max(EscalaMapa - 2, 6));
        redraw_map();
    }
    return KeyResult::Continue;
}

KeyResult end_key() {
    if (!start_handler(0x23, false)) return KeyResult::Return;
    if (ViewMode != 0) return KeyResult::Continue;
    DesplazaPanelX = PanelInicialX;
    DesplazaPanelY = PanelInicialY;
    InclinaPanel = PanelInicialInclina;
    // The effective eye must be derived again from the restored offsets before the panel is
    // adjusted to it.
    recompute_eye();
    Ajusta_Panel();
    return KeyResult::Continue;
}

KeyResult home_key() {
    const bool shift = down(vk::Shift);
    release_key(0x24);
    // Works while held, at 0.01 per second: with DeltaT 0.02 each pass moves the panel by 0.0002.
    // Without Shift it rises no higher than 0.
    if (shift) AlturaPanel -= DeltaT / 100;
    else AlturaPanel = std::min(AlturaPanel + DeltaT / 100, 0.0f);
    return KeyResult::Continue;
}

// Insert raises the eye (and tilts the panel to match), Delete lowers it; with Shift they move
// the built-in panel instead.
KeyResult eye_height_key(int vk) {
    const bool shift = down(vk::Shift);
    if (!start_handler(vk)) return KeyResult::Return;
    if (ViewMode != 0) return KeyResult::Continue;
    const bool up = vk == vk::Insert;
    if (shift) {
        PanelY += up ? 0.01f : -0.01f;
        return KeyResult::Continue;
    }
    const float next = DesplazaPanelY + (up ? 0.02f : -0.02f);
    // Only the limit in the direction of travel is tested, so an eye already outside the range can
    // still be brought back. A refused step changes neither the eye nor the tilt.
    if (text_model() && (up ? next > 0.2f : next < -0.18f)) return KeyResult::Return;
    DesplazaPanelY = next;
    recompute_eye();
    // The tilt changes by the same amount as the height with the opposite sign, so one step up and
    // one down restore both.
    InclinaPanel += up ? -0.02f : 0.02f;
    Ajusta_Panel();
    return KeyResult::Continue;
}

KeyResult page_key(int vk) {
    const bool shift = down(vk::Shift);
    if (!start_handler(vk)) return KeyResult::Return;
    const bool up = vk == vk::Prior;
    // An open flight computer takes these keys first, in any view, and turns its pages in a ring
    // from 0 to 4.
    if (ComputadorVisible != 0) {
        ComputerPage = static_cast<int16_t>(ComputerPage + (up ? 1 : -1));
        if (ComputerPage > 4) ComputerPage = 0;
        if (ComputerPage < 0) ComputerPage = 4;
        return KeyResult::Continue;
    }
    if (ViewMode != 0) return KeyResult::Continue;
    if (shift) {
        PanelX += up ? 0.01f : -0.01f;
        return KeyResult::Continue;
    }
    const Point4 eye = PosicionPiloto.contains(MiAvion) ? PosicionPiloto[MiAvion] : Point4{};
    // Page Up lowers the offset, which moves the eye forward, because place_cockpit_eye subtracts
    // OjoAdelante along the forward axis.
    DesplazaPanelX += up ? -0.02f : 0.02f;
    recompute_eye();
    if (text_model()) {
        if (up && OjoAdelante < PanelX + 0.2f) OjoAdelante = PanelX + 0.2f;
        if (!up && OjoAdelante > CabinaMaxX - 0.1f) OjoAdelante = CabinaMaxX - 0.1f;
        // The limits apply to the effective eye, so the offset is worked back from it. With an eye
        // point of 0.1 and a limit of 0.5 the offset becomes 0.4, and the next recompute_eye gives
        // 0.5 again.
        DesplazaPanelX = OjoAdelante - eye.x;
    }
    Ajusta_Panel();
    return KeyResult::Continue;
}

// Y, U and O: plain switches (O only in a network session).
KeyResult toggle_key(int vk) {
    // Y and U end the automatic tour; O leaves it running.
    if (!start_handler(vk, vk != 0x4F)) return KeyResult::Return;
    if (vk == 0x59) toggle(EtiquetasAlternas);
    else if (vk == 0x55) toggle(VerHorizonte);
    else if (networked()) toggle(VerJugadores);
    return KeyResult::Continue;
}

KeyResult north_key() {
    const bool shift = down(vk::Shift);
    if (!start_handler(0x54)) return KeyResult::Return;
    if (ViewMode != 0) return KeyResult::Continue;
    if (!shift) {
        RumboReferencia = 0;
        toggle(VerNorte);
    } else {
        NorteRelativo = -1;
        // With Shift the present heading becomes the reference and the display is always switched
        // on; a plain press sets the reference back to 0 and toggles it.
        RumboReferencia = own().RumboEje;
        VerNorte = -1;
    }
    return KeyResult::Continue;
}

KeyResult frame_rate_key() {
    const bool ctrl = down(vk::Control);
    if (!start_handler(0x57, false)) return KeyResult::Return;
    if (!ctrl) {
        toggle(VerFrecuencia);
        return KeyResult::Continue;
    }
    // Ctrl switches head tracking only in a session that started with the webcam. The mark is set
    // before it is written out, so what is written matches the new state.
    if (!UsarWebcamInicial) return KeyResult::Continue;
    UsarWebcam = !UsarWebcam;
    MarcaSeguimiento = UsarWebcam ? 1 : 0;
    write_tracking_mark();
    return KeyResult::Continue;
}

KeyResult info_key() {
    const bool shift = down(vk::Shift);
    if (!start_handler(0x49, false)) return KeyResult::Return;
    if (shift) {
        ImperialUnits = !ImperialUnits;
    } else {
        ++NivelInfo;
        if (NivelInfo > 4) NivelInfo = 0;
    }
    return KeyResult::Continue;
}

KeyResult labels_key() {
    const bool ctrl = down(vk::Control);
    if (!start_handler(0x4C, false)) return KeyResult::Return;
    if (!ctrl) {
        // A plain press also hides the references, so they do not stay on when the labels change.
        // With Ctrl they can be shown only when there are some.
        VerReferencias = 0;
        toggle(VerEtiquetas);
    } else if (NumReferencias > 0) {
        toggle(VerReferencias);
    } else {
        VerReferencias = 0;
    }
    return KeyResult::Continue;
}

KeyResult computer_key() {
    const bool ctrl = down(vk::Control);
    if (!start_handler(0x43)) return KeyResult::Return;
    if (ctrl) {
        ++IndiceColorHUD;
        if (IndiceColorHUD > 6) IndiceColorHUD = 0;
        ColorHUD = kHudColours[IndiceColorHUD];
        return KeyResult::Return;
    }
    const Glider& g = own();
    if (g.ClaseMotor > 1) return KeyResult::Continue;
    if (NumPolar == 0) {
        MensajeHUD = "# # #  No Polar data found";
        TiempoMensaje = 4;
        return KeyResult::Return;
    }
    toggle(ComputadorVisible);
    if (ComputadorVisible != 0) {
        const int16_t s = g.PuntoTarea;
        // Translates the glider's task state into a page of the computer: -1 means the last point,
        // other negative values one past it. With 5 points, -1 gives 5, -2 gives 6 and 3 stays 3.
        ComputerWaypoint = s == -1 ? NumPuntosRuta : s < 0 ? static_cast<int16_t>(NumPuntosRuta + 1) : s;
    }
    return KeyResult::Continue;
}

// E (or Ctrl+E on a type without engine): the vario volume. The first press after the
// indicator has gone only shows it again.
KeyResult vario_key() {
    const bool shift = down(vk::Shift);
    if (!start_handler(0x45)) return KeyResult::Return;
    if (own().ClaseMotor > 1) return KeyResult::Continue;
    if (TiempoVolumenVario < 0) {
        TiempoVolumenVario = 2;
        return KeyResult::Continue;
    }
    TiempoVolumenVario = 2;
    const int32_t step = round_to_int32(DeltaT * 3000.0);
    if (!shift) {
        VolumenTonoVario = std::min(VolumenTonoVario + step, 0);
        SonidoVario = true;
    } else {
        VolumenTonoVario -= step;
        // Going below -1500 holds the volume there and switches the vario sound off; any press
        // upwards switches it on again. With DeltaT 0.02 a step is 60.
        if (VolumenTonoVario < -1500) {
            VolumenTonoVario = -1500;
            SonidoVario = false;
        }
    }
    Volumen_Sonido(SonidoVarioSube, VolumenTonoVario);
    Volumen_Sonido(SonidoVarioBaja, VolumenTonoVario);
    return KeyResult::Continue;
}

// Ctrl+G in the free camera.
KeyResult path_record_key() {
    // Does not go through start_handler, so the automatic tour is left alone.
    release_key(0x47);
    if (Tecla_Repetida(0x47)) return KeyResult::Return;
    toggle(GrabaCamino);
    if (GrabaCamino != 0) {
        Pausa = -1;
        // Called only while no points are held, so recording again later in the session carries on
        // with the points already there.
        if (NumTerrainWay == 0) Lee_Traza_Terreno();
    }
    return KeyResult::Return;
}

// S while the free camera records its path: one more point under the eye.
KeyResult path_point_key() {
    // The count goes up first, as it is also the index of the new last point; the resize keeps the
    // earlier ones. Only x and z are stored, not the height.
    ++NumTerrainWay;
    TerrainWay.redim_preserve(NumTerrainWay);
    TerrainWay[NumTerrainWay] = TerrainWayPoint{PosicionOjo.x, PosicionOjo.z};
    return KeyResult::Return;
}

}  // namespace vant
