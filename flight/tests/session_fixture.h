#pragma once
// Session start-up in miniature: flat ground at 100 m over 40 km, one airfield at (20000, 20000)
// launching north, and a task route of three points.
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
    // The gliders waiting in the launch queue, in place order.
    std::vector<int16_t> queued() const {
        std::vector<int16_t> out;
        for (int16_t g : Bases[0].launch_queue.items)
            if (g != 0) out.push_back(g);
        return out;
    }
};

}  // namespace vant::flight::testing
