/*
 * Keeps one entry per sound and passes play, stop, pitch and level calls on to the sound output
 * under the same index. Carga_Sonido fills an entry and asks the output for its buffer; the later
 * calls go through usable, so a failed load or an absent output turns them into no-ops.
 * Sonido_Distancia plays the bang through the same calls and also starts a debris burst, which
 * works without any sound.
 */
#include "session/sound_table.h"

#include <cmath>

#include "platform/random/random.h"
#include "platform/sound/sound.h"
#include "records/records.h"
#include "runtime/conversions.h"
#include "runtime/paths.h"
#include "session/sound_list.h"

namespace vant {

ZeroBasedTable<Tipo_Sonido> Sonidos{"Sonidos"};

namespace {

// An entry that can take a buffer call: in use, and loaded (a failed load makes every later
// call fail at its first step, as the buffer is missing).
bool usable(int16_t i) {
    // The index is tested first, since the next two tests read the entry.
    return Sonidos.contains(i) && !Sonidos[i].Libre && Sonidos[i].Buffer && sound_output != nullptr;
}

}  // namespace

void reset_sound_table() {
    Sonidos.redim(0);
    Sonidos[0] = Tipo_Sonido{};
    Sonidos[0].Estado = "empty";
}

int16_t Carga_Sonido(const std::string& file, bool DeFichero, bool DeRecurso, bool CtrlAviso,
                     bool CtrlFrecuencia, bool CtrlPan, bool CtrlVolumen, bool Repetir) {
    int32_t index = -1;
    for (int32_t i = 0; i <= Sonidos.upper(); ++i) {
        if (Sonidos[i].Libre) { index = i; break; }
    }
    if (index < 0) {
        index = Sonidos.upper() + 1;
        Sonidos.redim_preserve(index);
    }
    // Taken after the table has grown, as growing may move the entries. The fresh record then
    // clears what an earlier use left.
    Tipo_Sonido& s = Sonidos[index];
    s = Tipo_Sonido{};
    s.Libre = false;
    s.DeFichero = DeFichero;
    s.DeRecurso = DeRecurso;
    s.NombreFichero = file;
    s.Estado = "Stopped";
    s.CtrlAviso = CtrlAviso;
    s.CtrlFrecuencia = CtrlFrecuencia;
    s.CtrlPan = CtrlPan;
    s.CtrlVolumen = CtrlVolumen;
    s.Repetir = Repetir;
    if (DeFichero && sound_output != nullptr) {
        const SoundControls controls{CtrlFrecuencia, CtrlPan, CtrlVolumen};
        s.Buffer = sound_output->load(index, program_path("\\Sounds\\" + file), controls);
    }
    return static_cast<int16_t>(index);
}

void Reproduce_Sonido(int16_t i) {
    if (!usable(i)) return;
    sound_output->play(i, Sonidos[i].Repetir);
    Sonidos[i].Estado = "playing";
}

void Para_Sonido(int16_t i) {
    if (!usable(i)) return;
    sound_output->stop(i);
    Sonidos[i].Estado = "stopped";
}

void Frecuencia_Sonido(int16_t i, int32_t frequency_hz) {
    if (!usable(i) || !Sonidos[i].CtrlFrecuencia) return;
    sound_output->set_frequency(i, frequency_hz);
}

void Volumen_Sonido(int16_t i, int32_t hundredths_db) {
    if (!usable(i) || !Sonidos[i].CtrlVolumen) return;
    sound_output->set_volume(i, hundredths_db);
}

void Sonido_Distancia(float k, float x, float y, float z) {
    const float dx = x - PosicionCamara.x, dy = y - PosicionCamara.y, dz = z - PosicionCamara.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float a = d * k / 2;
    // With k at 2 and a distance of 100 the level is -100; far away it is held at -10000. It is
    // set before the play call so that the bang starts at this level.
    const int32_t volume = a > 10000 ? -10000 : -round_to_int32(a);
    Volumen_Sonido(SonidoBomba, volume);
    Reproduce_Sonido(SonidoBomba);

    if (Explosiones.size() != kExplosiones) Explosiones.redim(kExplosiones);
    for (int32_t e = 1; e <= kExplosiones; ++e) {
        Tipo_Explosion& burst = Explosiones[e];
        // An Intensidad of 0 marks a free record. With all of them busy there is no burst, but the
        // bang has already been played.
        if (burst.Intensidad != 0) continue;
        burst.Intensidad = k;
        burst.Posicion = {x, y, z};
        burst.Edad = 0;
        burst.Escala = 0;
        for (size_t j = 0; j < burst.Particulas.size(); ++j) {
            const float r1 = picture_random(), r2 = picture_random(), r3 = picture_random(), r4 = picture_random();
            burst.Particulas[j] = {x, y + 15 * r1, z};
            // For draws from 0 to 1 the speed is -30 to 30 along x and z, and 0 to 80 upwards.
            burst.Velocidades[j] = {(r2 - 0.5f) * 60, r4 * 80, (r3 - 0.5f) * 60};
        }
        return;
    }
}

void reset_sound_table_globals() {
    Sonidos.clear();
    Explosiones.redim(kExplosiones);
}

}  // namespace vant
