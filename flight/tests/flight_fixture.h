#pragma once
// A flight session in miniature for the flight core's tests: one glider type with the terms a
// derivation gives a 15 m glider, a table of gliders in level flight, flat ground, a fixed clock,
// a seeded random source and hooks that record what the step asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flight/flight.h"
#include "flight/flight_internal.h"
#include "platform/clock/clock.h"
#include "platform/random/random.h"

namespace vant::flight::testing {

struct Recorded {
    std::vector<int16_t> sounds;
    std::vector<PeriodicEffect> effects;
    int trails = 0, trails2 = 0, crash_sounds = 0;
    bool played(int16_t s) const { return std::find(sounds.begin(), sounds.end(), s) != sounds.end(); }
};

class FlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        clock_source = &clock;
        random_source = &random;
        flight_hooks.Reproduce_Sonido = [this](int16_t s) { recorded.sounds.push_back(s); };
        flight_hooks.periodic_effect = [this](const PeriodicEffect& e) { recorded.effects.push_back(e); };
        flight_core_services.anade_estela = [this](int16_t&, int16_t&, float&, float&, float&) { ++recorded.trails; };
        flight_core_services.anade_estela2 = [this](int16_t&, float&, float&, float&) { ++recorded.trails2; };
        flight_hooks.Sonido_Distancia = [this](float, float, float, float) { ++recorded.crash_sounds; };
        add_standard_type();
        set_gliders(3);
        DeltaT = 0.02f;
        AzarPaso = 0.5f;
        BaseNubes = 1500;
        TechoTermica = 1700;
    }
    void TearDown() override {
        clock_source = nullptr;
        random_source = nullptr;
    }

    // A 15 m glider: 450 kg, 10.5 m^2, best glide 42, no engine.
    void add_standard_type() {
        NumTipos = 1;
        GliderTypes.redim(1);
        size_type_side_tables(1);
        AircraftDef& t = GliderTypes[1];
        t.Nombre = "Standard";
        t.Masa = 450;
        t.Superficie = 10.5f;
        t.FinezaMaxima = 42;
        t.SemiEnvergadura = 7.5f;
        t.Incidencia = 2.6f;
        t.VelMinima = 20;
        t.VelReferencia = 27;
        t.VelCrucero = 36;
        t.VelTravesia = 30;
        t.VelNuncaExceder = 75;
        t.PendienteSust = {0.1f, 0.07f, 0.06f, 0.05f, -0.03f};
        t.ResistenciaBase = 0.004f;
        t.AlturaRueda = -0.4f;
        t.AlturaDelantera = -0.3f;
        t.AlturaTrasera = 0.2f;
        t.PosicionDelantera = -1.0f;
        t.PosicionTrasera = 4.0f;
        t.AlturaPuntaAla = 0.3f;
        t.DisposicionTren = 0.006f;
        t.TiempoTren = 0.25f;
        DistanciaRueda[1] = 0.3f;
        DistanciaPuntas[1] = 0.5f;
        CentroVerticalModelo[1] = 0.5f;
        MiAvion = 1;
        const float m = t.Masa, b = t.SemiEnvergadura;
        Inercias[0] = m * (b / 8) * (b / 8);
        Inercias[1] = m * (b / 4) * (b / 4);
        Inercias[2] = std::max(m * (b / 6) * (b / 6), 800.0f);
        Inercias[3] = b / 4;
        Inercias[4] = b / 2;
    }

    // n gliders of type 1 flying north at 30 m/s, 1000 m up over flat ground at 0; element 1 is
    // human-flown, the others computer-flown.
    void set_gliders(int n) {
        Gliders.redim(n);
        NumGliders = static_cast<int16_t>(n);
        for (int i = 1; i <= n; ++i) {
            Glider& g = Gliders[i];
            g.Slot = static_cast<int16_t>(i);
            g.Tipo = 1;
            g.PorOrdenador = i == 1 ? 0 : -1;
            g.TimonAutomatico = -1;
            g.Posicion = {100.0f * i, 1000, 1000};
            g.PosicionAnterior = g.Posicion;
            g.EjeFrontal = {0, 0, 1};
            g.EjeVertical = {0, 1, 0};
            g.EjeLateral = {1, 0, 0};
            g.Velocidad = {0, 0, 30};
            g.VelocidadAire = 30;
            g.VelocidadCompensada = 30;
            g.AlturaSuelo = 1000;
            g.CotaSuelo = 0;
            g.PosicionTren = 1;
            g.DistanciaCamara = 1000;
        }
    }

    // A grid of n x n cells of 500 m, every point at `height` (the border rows too).
    void flat_grid(int n, float height) {
        TamCeldaX = TamCeldaZ = 500;
        Celdas_NX = Celdas_NZ = static_cast<int16_t>(n);
        CeldasPorTesela = 8;
        Celdas.redim(0, n + 1, 0, n + 1);
        for (int i = 0; i <= n + 1; ++i)
            for (int j = 0; j <= n + 1; ++j) Celdas(i, j).height = height;
    }
    // 2000 m cloud cells with empty 6 x 6 strength maps, flat ground at 0 (20 km square), and a
    // cloud grid of radius 4 laid from (-8000, -8000): cell (i, k) at (-8000 + 2000 i,
    // -8000 + 2000 k), thermal floor 300, no thermal until a test sets one.
    void cloud_grid_of_radius_4() {
        flat_grid(40, 0);
        PeriodoNubes = 6;
        ActividadNubes.redim(1, 6, 1, 6);
        FuerzaNubes.redim(1, 6, 1, 6);
        CeldaNubeX = CeldaNubeZ = 2000;
        RadioNubes = 4;
        Nubes.redim(0, 8, 0, 8);
        for (int i = 0; i <= 8; ++i)
            for (int k = 0; k <= 8; ++k) {
                Tipo_Nube& n = Nubes(i, k);
                n.x = -8000.0f + 2000 * i;
                n.z = -8000.0f + 2000 * k;
                n.ground_plus_300 = 300;
            }
        AlcanceActivo = 16000;
    }
    // One airfield at (x, z) with its runway pointing north.
    void one_airfield(float x, float z, float ground) {
        NumBases = 1;
        Bases.redim(0);
        BaseDef& b = Bases[0];
        b.position = {x, ground, z};
        b.runway_direction = {0, 0, 1};
        b.launch_direction = {0, 0, 1};
        b.winch_position = {x, ground, z + 1200};
        b.launch_queue.lower = 1;
        b.launch_queue.items.assign(static_cast<size_t>(NumGliders), 0);
    }

    // The thermal search marks a glider it found nothing aligned for by setting its thermal
    // count to 2: a test arms the mark with another count and reads it back.
    void arm_search_mark(int16_t i) { Gliders[i].CuentaTermicas = 5; }
    bool searched(int16_t i) const { return Gliders[i].CuentaTermicas == 2; }

    FixedClock clock;
    SeededRandom random{12345};
    Recorded recorded;
};

}  // namespace vant::flight::testing
