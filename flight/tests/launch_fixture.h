#pragma once
// One airfield with its launch points laid out by hand for the launch-traffic tests: the airfield
// point at (1000, 200, 1000) with the launch direction north (+z), so that its left is -x.
#include <initializer_list>

#include "flight/launch_internal.h"
#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {

class LaunchTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        set_gliders(6);
        one_airfield(1000, 1000, 200);
        BaseDef& b = Bases[0];
        // The airfield's derived points: lineup = O + 10 u, queue head = O - 50 u, tow-line head
        // = O + 30 p - 50 u with p = (-1, 0, 0), winch = O + 1200 u.
        b.tow_lineup = {1000, 200, 1010};
        b.queue_head = {1000, 200, 950};
        b.tow_line_head = {970, 200, 950};
        b.winch_position = {1000, 200, 2200};
        b.tow_climb = {Vector3{1000, 350, 3375}, Vector3{-583, 450, 3375}, Vector3{-583, 700, -583}};
        b.tow_line.lower = 1;
        b.tow_line.items.assign(2, 0);
        NumRemolcadores.redim(0);
        NumRemolcadores[0] = 2;
        for (int i = 1; i <= NumGliders; ++i) Gliders[i].Base = 0;
        ModoRed = 0;
        CameraGlider = 1;
    }
    BaseDef& base() { return Bases[0]; }
    int16_t queue(int k) { return place_value(base().launch_queue, k); }
    int16_t line(int k) { return place_value(base().tow_line, k); }
    // A second type for tow planes: a 700 kg aircraft with an engine and flaps.
    int16_t add_tow_type() {
        NumTipos = 2;
        GliderTypes.redim_preserve(2);
        size_type_side_tables(2);
        DistanciaRueda[1] = 0.3f;
        DistanciaPuntas[1] = 0.5f;
        CentroVerticalModelo[1] = 0.5f;
        AircraftDef& t = GliderTypes[2];
        t.Nombre = "Tug";
        t.Masa = 700;
        t.Superficie = 15;
        t.FinezaMaxima = 10;
        t.Potencia = 180;
        t.VelMinima = 20;
        t.VelReferencia = 30;
        t.VelTravesia = 40;
        t.VelCrucero = 50;
        t.Flaps = 1;
        t.AlturaRueda = -0.5f;
        t.DisposicionTren = -0.006f;
        t.CapacidadCombustible = 90;
        DistanciaRueda[2] = 0.4f;
        return 2;
    }
    void make_tow_plane(int16_t i) {
        Glider& g = Gliders[i];
        g.Tipo = add_tow_type();
        g.ClaseMotor = 2;
        g.PorOrdenador = -1;
    }
    // Both types as the performance derivation makes them from their few figures, so that the
    // flight model flies them: the 15 m glider, and a 700 kg, 180 hp tug with an 11 m span.
    void derived_types() {
        make_tow_plane(6);
        AircraftDef& tug = GliderTypes[2];
        tug = AircraftDef{};
        tug.Nombre = "Tug";
        tug.Masa = 700;
        tug.Superficie = 15;
        tug.FinezaMaxima = 10;
        tug.SemiEnvergadura = 5.5f;
        tug.Potencia = 180;
        tug.DisposicionTren = -0.006f;
        Define_Prestaciones(1);
        Define_Prestaciones(2);
        flat_grid(40, 200);
    }
    // One pass of the session loop for the launch traffic over the flat ground at 200 m, in its
    // order: ground height, axes and thrust, the flight-model step and the pilot of each
    // aircraft, ground contact near the ground, then the airfield's service.
    void session_pass(std::initializer_list<int16_t> aircraft) {
        for (int16_t i : aircraft) {
            Glider& g = Gliders[i];
            g.CotaSuelo = 200;
            g.AlturaSuelo = g.Posicion.y - 200;
            Reinicia_Ejes(i);
            if (g.ClaseMotor > 0) g.EmpujeDisponible = Calcula_Empuje(i, g.VelocidadAire, g.Posicion.y);
            if (g.ClaseMotor == 2 && g.PuntoTarea == -10) {
                g.VelocidadAire = 0;
                Rueda_Remolcador(i);
            } else if (g.ClaseMotor == 2) {
                Modelo_Vuelo(i);
                Pilota_Remolcador(i);
            } else {
                if (g.Remolcador != 0 || g.EnTierra == 0) Modelo_Vuelo(i);
                if (g.Remolcador != 0) fly_on_cable(i);
            }
            if (g.AlturaSuelo < 10) Contacto_Suelo(i);
        }
        Atiende_Base(0);
    }
    // Glider i standing in place k of the launch queue.
    void queued_at(int16_t i, int k) {
        set_place(base().launch_queue, k, i);
        Glider& g = Gliders[i];
        Punto_Cola(g.Posicion, 0, static_cast<int16_t>(k));
        g.EnTierra = kTrue;
        g.AlturaSuelo = 0;
    }
};

}  // namespace vant::flight::testing
