// The toolbar of the 3D replay and of the weather view: rewind, fast forward, play, stop, loop.
// Buttons p and p + 5 share a place: the upper one (5..8) shown is the action in black, hidden it
// uncovers a grey button that does nothing. The loop pair is the other way round: 9 shown (grey)
// means looping is on. The frames do the playing; a click only sets the flags and the buttons.
#include "map/map.h"
#include "map/weather.h"
#include "map/map_load.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {


namespace {

void show(int n) { Picture1Visible[static_cast<size_t>(n)] = true; }
void hide(int n) { Picture1Visible[static_cast<size_t>(n)] = false; }

// Seconds of track from the first fix to the last; none without a track.
float track_seconds() { return NumTraza >= 1 ? static_cast<float>(segundos_traza(NumTraza)) : 0.0f; }

void rewind(bool three_d) {
    MeteoEnMarcha = false;
    hide(5);
    // The pressed look shows while the weather plan is put back.
    pump_events();
    show(6);
    hide(7);
    hide(8);
    TiempoMeteo = 0;
    if (three_d) {
        RelojReplay = 0;
    } else {
        for (int32_t k = 1; k <= NumMeteo && Meteo.contains(k); ++k) {
            Tipo_Meteo& m = Meteo[k];
            m.current_value = m.value_at(1);
            m.current_x = m.x_at(1);
            m.current_z = m.z_at(1);
        }
        Calcula_Isobaras();
    }
    show(5);
}

void fast_forward(bool three_d) {
    if (three_d) {
        if (RelojReplay + 300 < track_seconds()) RelojReplay += 300;
        show(7);
        return;
    }
    DiaFinMeteo = static_cast<int16_t>(DiaMeteo + 1);
    MeteoEnMarcha = true;
    show(5);
    hide(6);
    hide(7);
    show(8);
}

}  // namespace

void Picture1_Click(int16_t index) {
    const bool three_d = vista_3d();
    MeteoElegido = 0;
    switch (index) {
    case 4:
        MeteoEnMarcha = true;
        MeteoEnBucle = true;
        show(9);
        show(8);
        break;
    case 5: rewind(three_d); break;
    case 6: fast_forward(three_d); break;
    case 7:
        MeteoEnMarcha = true;
        show(5);
        show(6);
        hide(7);
        show(8);
        if (!three_d && MeteoParado) TiempoMeteo = 0;
        break;
    case 8:
        MeteoEnMarcha = false;
        MeteoEnBucle = false;
        show(5);
        show(6);
        show(7);
        hide(8);
        hide(9);
        break;
    case 9:
        MeteoEnBucle = false;
        hide(9);
        break;
    default: break;   // the grey buttons
    }
}

}  // namespace vant
