#pragma once
// Session start-up in miniature: flat ground at 100 m over 40 km, one airfield at (20000, 20000)
// launching north, a task route of three points, and doubles for the launch service's parking
// (first free place of the airfield's queue or tow line) that record whom they parked.
#include "flight/tests/flight_fixture.h"
#include "runtime/dates.h"

namespace vant::flight::testing {

class SessionTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        flat_grid(80, 100);
        GliderTypes[1].Clase = "Standard Class";
        TechoTermica = 1000;
        FechaVuelo = date_serial(2026, 6, 1) + time_serial(12, 0, 0);
        flight_hooks.Pon_En_Cola = [this](int16_t g) {
            queued.push_back(g);
            park(Bases[Gliders[g].Base].launch_queue, g);
            Gliders[g].EnTierra = -1;
            Gliders[g].PuntoTarea = 0;
        };
        flight_hooks.Aparca_Remolcador = [this](int16_t g) {
            parked.push_back(g);
            park(Bases[Gliders[g].Base].tow_line, g);
            Gliders[g].EnTierra = -1;
        };
        flight_hooks.Punto_Ruta_Actual = [this](int16_t g) { routed.push_back(g); };
        flight_hooks.Borra_Estela1 = [this](int16_t g) { trails_stopped.push_back(g); };
    }
    static void park(DynArray<int16_t>& list, int16_t g) {
        for (int16_t& v : list.items)
            if (v == 0) {
                v = g;
                return;
            }
    }
    // n aircraft at the airfield, all of type 1 (a 15 m glider of "Standard Class").
    void session(int n) {
        set_gliders(n);
        one_airfield(20000, 20000, 100);
        Bases[0].circuit1 = {20030, 200, 19000};
        Bases[0].tow_lineup = {20000, 100, 20010};
        NumRemolcadores.redim(0);
        for (int i = 1; i <= n; ++i) Gliders[i].Base = 0;
    }
    // Route: take-off at the airfield, legs of 10000, 10000 and 1000 m.
    void route() {
        NumPuntosRuta = 3;
        Ruta.redim(4);
        Ruta[0] = {20000, 100, 20000};
        Ruta[1] = {20000, 100, 25000};
        Ruta[2] = {30000, 100, 25000};
        Ruta[3] = {30000, 100, 35000};
        Ruta[4] = {30000, 100, 36000};
        LongitudesTramo.redim(4);
        LongitudesTramo[1] = 10000;
        LongitudesTramo[2] = 10000;
        LongitudesTramo[3] = 1000;
        DistanciaRestante.redim(4);
        DistanciaRestante[0] = 26000;
        DistanciaRestante[1] = 21000;
        DistanciaRestante[2] = 11000;
        DistanciaRestante[3] = 1000;
        DistanciaTarea = 21000;
        for (int i = 1; i <= NumGliders; ++i) {
            Gliders[i].NumPuntos = 3;
            for (int k = 0; k <= 4; ++k) Gliders[i].PuntosRuta[static_cast<size_t>(k)] = {Ruta[k].x, Ruta[k].y, Ruta[k].z};
        }
    }
    // A tow plane type: 150 hp aeroplane engine.
    int16_t add_tow_type() {
        NumTipos = 2;
        GliderTypes.redim_preserve(2);
        GliderTypes[2] = GliderTypes[1];
        GliderTypes[2].Potencia = 150;
        GliderTypes[2].TipoMotor = 2;
        GliderTypes[2].Clase = "Motor";
        return 2;
    }
    std::vector<int16_t> queue() const { return Bases[0].launch_queue.items; }

    std::vector<int16_t> queued, parked, routed, trails_stopped;
};

}  // namespace vant::flight::testing
