#include "flight/route_events.h"

#include <cmath>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class RouteEvents : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        flat_grid(40, 100);
        one_airfield(1000, 1000, 100);
        Bases[0].circuit3 = {1030, 100, 770};   // landing point
        FechaVuelo = 45000.5;
        NumTraza = 57;
        TipoVuelo = 10;
        for (int i = 1; i <= NumGliders; ++i) Gliders[i].Base = 0;
        Gliders[3].Piloto = "Ana";
    }

    // A triangle north 4000 m, east 3000 m, back to a finish 1000 m north of the airfield.
    void triangle() {
        NumPuntosRuta = 3;
        Ruta.redim(4);
        Ruta[2] = {1000, 0, 5000};
        Ruta[3] = {4000, 0, 5000};
        Ruta[4] = {1000, 0, 2000};
        Prepara_Ruta();
    }

    Glider& flying(int i, float x, float z, float vx, float vz) {
        Glider& g = Gliders[i];
        g.Posicion = {x, 1000, z};
        g.Velocidad = {vx, 0, vz};
        g.EnTierra = 0;
        g.EnTermica = 0;
        g.NuevoTramo = -1;
        return g;
    }
};

// Leg lengths by hand: 4000, 3000 and the diagonal sqrt(3000^2 + 3000^2) = 4242.64.
TEST_F(RouteEvents, PreparesTheRouteFromTheHomeAirfield) {
    triangle();
    EXPECT_FLOAT_EQ(Ruta[0].x, 1000);
    EXPECT_FLOAT_EQ(Ruta[1].z, 1000);
    for (int i = 0; i <= 4; ++i) EXPECT_FLOAT_EQ(Ruta[i].y, 100) << i;
    EXPECT_NEAR(DistanciaRestante[3], 4242.64f, 0.01f);
    EXPECT_NEAR(DistanciaRestante[2], 7242.64f, 0.01f);
    EXPECT_NEAR(DistanciaRestante[0], 11242.64f, 0.01f);
    EXPECT_FLOAT_EQ(DistanciaRestante[4], 0);
    EXPECT_NEAR(DistanciaTarea, 11242.64f, 0.01f);
    EXPECT_FLOAT_EQ(LongitudesTramo[0], 0);
    EXPECT_NEAR(LongitudesTramo[1], 4000, 0.01f);
    EXPECT_NEAR(LongitudesTramo[2], 3000, 0.01f);
    EXPECT_NEAR(LongitudesTramo[3], 4242.64f, 0.01f);
    EXPECT_FLOAT_EQ(LongitudesTramo[4], 0);
    EXPECT_EQ(PasoRuta.upper(), 4);
    EXPECT_EQ(PasoRuta[4], 0);
}

// The last point 11000 m from the airfield is pulled to 1000 m before it on the take-off line
// (runway north: (1000, 0)) and the finish to the landing point; at 10000 m both stay.
TEST_F(RouteEvents, AFarLastPointClosesAtTheAirfield) {
    struct Case { float last_z; float want_n_z; float want_finish_x; float want_task; };
    // Far: D(1) = 1000 + |(1000, 0) - (1030, 770)| = 1770.584. Near: 10000 + 10000 back home.
    const Case cases[] = {{12000, 0, 1030, 1770.584f}, {11000, 11000, 1000, 20000}};
    for (const Case& c : cases) {
        NumPuntosRuta = 2;
        Ruta.redim(3);
        Ruta[2] = {1000, 0, c.last_z};
        Ruta[3] = {1000, 0, 1000};
        Prepara_Ruta();
        EXPECT_FLOAT_EQ(Ruta[2].z, c.want_n_z) << c.last_z;
        EXPECT_FLOAT_EQ(Ruta[3].x, c.want_finish_x) << c.last_z;
        EXPECT_NEAR(DistanciaTarea, c.want_task, 0.01f) << c.last_z;
    }
}

TEST_F(RouteEvents, TheDistanceTaskFinishesOneMetreBeyondItsLastPoint) {
    TipoVuelo = -6;
    NumPuntosRuta = 2;
    Ruta.redim(3);
    Ruta[2] = {1000, 0, 16000};
    Ruta[3] = {0, 0, 0};
    Prepara_Ruta();
    EXPECT_FLOAT_EQ(Ruta[2].z, 16000);
    EXPECT_FLOAT_EQ(Ruta[3].x, 1000);
    EXPECT_FLOAT_EQ(Ruta[3].z, 16001);
    EXPECT_NEAR(DistanciaTarea, 15001, 0.01f);
}

TEST_F(RouteEvents, WithoutRoutePointsOnlyTheDistanceHomeIsKept) {
    Glider& g = flying(2, 4000, 5000, 0, 30);
    g.PuntoTarea = 1;
    Comprueba_Llegada(2);
    EXPECT_FLOAT_EQ(g.DistanciaPunto, 5000);   // (3000, 4000) from the airfield
    EXPECT_EQ(g.PuntoTarea, 1);
}

// Start line through (1000, 1000) across the first leg (north), radius 1000: from A = (2000, 1000)
// to B = (0, 1000). At 30 m/s north the path reaches 1.2 m ahead in two steps of 0.02 s.
TEST_F(RouteEvents, TheStartLineCountsWhenThePathCrossesIt) {
    triangle();
    TipoSalida = "Line";
    RadioSalida = 1000;
    struct Case { float x, z; bool ready; bool want_start; };
    const Case cases[] = {
        {1200, 999.5f, true, true},     // crosses within two steps
        {1200, 999.5f, false, false},   // not ready to start
        {1200, 990, true, false},       // too far short of the line
        {1200, 1000.5f, true, false},   // already past it
    };
    for (const Case& c : cases) {
        Punto_Ruta_Actual(1);
        Glider& g = flying(1, c.x, c.z, 0, 30);
        g.NuevoTramo = c.ready ? -1 : 0;
        g.PuntoTarea = 1;
        g.PuntoTareaGuardado = 0;
        g.HoraSalida = 0;
        Comprueba_Llegada(1);
        EXPECT_EQ(g.HoraSalida != 0, c.want_start) << c.x << " " << c.z;
    }
}

TEST_F(RouteEvents, TheOwnStartEventSetsTimesMessageSoundAndNextPoint) {
    triangle();
    TipoSalida = "Cylinder";
    RadioSalida = 0;   // taken as 500 m
    Punto_Ruta_Actual(1);
    Glider& g = flying(1, 1300, 1000, 0, 30);
    g.PuntoTarea = 1;
    g.TiempoCrucero = 12;
    arm_search_mark(1);
    Comprueba_Llegada(1);
    EXPECT_DOUBLE_EQ(g.HoraSalida, 45000.5);
    EXPECT_EQ(PuntoMostrado, 3);
    EXPECT_TRUE(recorded.played(kSoundPlayerStarts));
    EXPECT_EQ(MensajeHUD, "*** Player starts");
    EXPECT_FLOAT_EQ(TiempoMensaje, 4);
    EXPECT_EQ(PasoRuta[1], 57);
    EXPECT_EQ(g.PuntoTareaGuardado, 1);
    EXPECT_EQ(g.PuntoTarea, 2);
    EXPECT_NEAR(g.DistanciaPunto, std::sqrt(300.0f * 300 + 4000.0f * 4000), 0.01f);
    EXPECT_TRUE(searched(1));
    EXPECT_EQ(g.TiempoCrucero, 0);
}

TEST_F(RouteEvents, AStartOutsideTheRadiusRaisesNothing) {
    triangle();
    TipoSalida = "Cylinder";
    RadioSalida = 500;
    Punto_Ruta_Actual(1);
    Glider& g = flying(1, 1500, 1000, 0, 30);   // exactly 500 m: the radius excludes it
    g.PuntoTarea = 1;
    Comprueba_Llegada(1);
    EXPECT_EQ(g.PuntoTarea, 1);
    EXPECT_TRUE(MensajeHUD.empty());
}

// Turnpoint 2 of the triangle: legs north then east, a right turn. By hand: a = (0, 0, 1),
// b = (1, 0, 0), s = (1, 1), t = 1 > 0, axis (-1, 1): the sector opens north-west round 315.
TEST_F(RouteEvents, TheTurnpointSectorLiesOutsideTheTurn) {
    triangle();
    TipoViraje = "FAI_Sector";
    RadioSector = 1000;
    struct Case { float dx, dz; bool want; };
    const Case cases[] = {
        {-300, 300, true},    // 315: on the axis
        {-100, 300, true},    // 341.6: 26.6 off
        {300, 300, false},    // 45: 90 off
        {-300, -100, false},  // 251.6: 63.4 off
    };
    for (const Case& c : cases) {
        Punto_Ruta_Actual(1);
        Glider& g = flying(1, 1000 + c.dx, 5000 + c.dz, 0, 30);
        g.PuntoTarea = 2;
        g.PuntoTareaGuardado = 1;
        Comprueba_Llegada(1);
        EXPECT_EQ(g.PuntoTarea == 3, c.want) << c.dx << " " << c.dz;
    }
}

// Legs straight on (t = 0) put the sector on (s.z, -s.x); legs west, west give the axis north,
// 0 degrees, and a bearing of 358.1 lies 1.9 from it.
TEST_F(RouteEvents, StraightOnSectorsAndTheWrapAtNorth) {
    TipoViraje = "Sector";
    RadioCilindro = 1000;
    struct Case { float p1x, p3x; float dx, dz; bool want; };
    const Case cases[] = {
        {9000, 1000, -10, 300, true},    // west then west: axis north, bearing 358.1
        {9000, 1000, 10, -300, false},   // bearing 178.1
    };
    for (const Case& c : cases) {
        Glider& g = flying(1, 5000 + c.dx, 5000 + c.dz, 0, 30);
        g.NumPuntos = 3;
        g.PuntosRuta[1] = {c.p1x, 0, 5000};
        g.PuntosRuta[2] = {5000, 0, 5000};
        g.PuntosRuta[3] = {c.p3x, 0, 5000};
        g.PuntosRuta[4] = {0, 0, 0};
        g.PuntoTarea = 2;
        g.PuntoTareaGuardado = 1;
        Comprueba_Llegada(1);
        EXPECT_EQ(g.PuntoTarea == 3, c.want) << c.dx;
    }
    // Legs north then north: axis (2, 0), east.
    Glider& g = flying(1, 5300, 5000, 0, 30);
    g.PuntosRuta[1] = {5000, 0, 1000};
    g.PuntosRuta[3] = {5000, 0, 9000};
    g.PuntoTarea = 2;
    g.PuntoTareaGuardado = 1;
    Comprueba_Llegada(1);
    EXPECT_EQ(g.PuntoTarea, 3);
}

TEST_F(RouteEvents, TheOwnTurnpointEventNamesThePoint) {
    triangle();
    TipoViraje = "Cylinder";
    RadioCilindro = 400;
    Punto_Ruta_Actual(1);
    Glider& g = flying(1, 1000, 4700, 0, 30);
    g.PuntoTarea = 2;
    g.PuntoTareaGuardado = 1;
    Comprueba_Llegada(1);
    EXPECT_EQ(MensajeHUD, "*** Player turning point 2");
    EXPECT_FLOAT_EQ(TiempoMensaje, 6);
    EXPECT_EQ(PuntoMostrado, 4);
    EXPECT_TRUE(recorded.played(kSoundFirstWP));
    EXPECT_EQ(PasoRuta[2], 57);
    EXPECT_EQ(g.PuntoTarea, 3);
    EXPECT_NEAR(g.DistanciaPunto, std::sqrt(3000.0f * 3000 + 300.0f * 300), 0.01f);
    // Task distance while heading for point 3: DistanciaTarea - D(3) - e = 4000 + 3000 - e.
    Comprueba_Llegada(1);
    EXPECT_NEAR(g.DistanciaRecorrida, 7000 - g.DistanciaPunto, 0.01f);
}

TEST_F(RouteEvents, TheOwnFinishEndsTheTaskOnce) {
    triangle();
    TipoLlegada = "Cylinder";
    RadioLlegada = 500;
    Punto_Ruta_Actual(1);
    Glider& g = flying(1, 1000, 2300, 0, -30);   // 300 m north of the finish point
    g.PuntoTarea = 4;
    g.PuntoTareaGuardado = 3;
    Comprueba_Llegada(1);
    EXPECT_EQ(g.TareaTerminada, -1);
    EXPECT_DOUBLE_EQ(g.HoraLlegada, 45000.5);
    EXPECT_NEAR(g.DistanciaRecorrida, DistanciaTarea, 0.01f);
    EXPECT_EQ(MensajeHUD, "# # #  Player ends");
    EXPECT_FLOAT_EQ(TiempoMensaje, 8);
    EXPECT_TRUE(recorded.played(kSoundPlayerEnds));
    EXPECT_EQ(PasoRuta[4], 57);
    // No further zone test; the task distance goes on being kept.
    recorded.sounds.clear();
    NumTraza = 80;
    g.Posicion.z = 2100;
    Comprueba_Llegada(1);
    EXPECT_TRUE(recorded.sounds.empty());
    EXPECT_EQ(PasoRuta[4], 57);
    EXPECT_NEAR(g.DistanciaRecorrida, DistanciaTarea - 100, 0.01f);
}

// A line finish centred on the finish point itself, across the last leg (from (4000, 5000) to
// (1000, 2000)): a glider crossing it far from point 3 still finishes.
TEST_F(RouteEvents, ALineFinishIsCentredOnTheFinishPoint) {
    triangle();
    TipoLlegada = "Line";
    RadioLlegada = 1000;
    Punto_Ruta_Actual(1);
    Glider& g = flying(1, 1001, 2001, -30, -30);
    g.PuntoTarea = 4;
    g.PuntoTareaGuardado = 3;
    Comprueba_Llegada(1);
    EXPECT_EQ(g.TareaTerminada, -1);
}

TEST_F(RouteEvents, OtherGlidersGetMessageLinesUnlessHidden) {
    triangle();
    TipoSalida = "Cylinder";
    RadioSalida = 500;
    for (bool hidden : {false, true}) {
        SinJugadores = hidden;
        MensajeHUD.clear();
        Punto_Ruta_Actual(3);
        Glider& g = flying(3, 1100, 1000, 0, 30);
        g.PuntoTarea = 1;
        g.HoraSalida = 0;
        Comprueba_Llegada(3);
        EXPECT_DOUBLE_EQ(g.HoraSalida, 45000.5) << hidden;
        EXPECT_EQ(MensajeHUD, hidden ? "" : "# # #  Ana(3) starts");
        EXPECT_EQ(g.PuntoTarea, 2);
        EXPECT_EQ(PasoRuta[1], 0);   // only the own glider's track is marked
    }
}

TEST_F(RouteEvents, AComputerGliderCallsForLandingAndFinishes) {
    triangle();
    TipoLlegada = "Cylinder";
    RadioLlegada = 500;
    Punto_Ruta_Actual(3);
    Glider& g = flying(3, 1000, 2000 + 6800, 0, -30);
    g.PuntoTarea = 4;
    g.PuntoTareaGuardado = 3;
    Comprueba_Llegada(3);
    EXPECT_EQ(MensajeHUD, "# # #  Ana(3) calls for landing");
    EXPECT_NEAR(g.DistanciaRecorrida, DistanciaTarea - 6800, 0.01f);
    g.Posicion.z = 2150;
    Comprueba_Llegada(3);
    EXPECT_EQ(g.PuntoTarea, kPointLandingApproach);
    EXPECT_EQ(g.PuntoTareaGuardado, 3);
    Comprueba_Llegada(3);
    EXPECT_EQ(g.TareaTerminada, -1);
    EXPECT_EQ(g.PuntoTarea, kPointTaskDone);
    EXPECT_EQ(MensajeHUD, "# # #  Ana(3) ends");
}

TEST_F(RouteEvents, AComputerGliderPastItsLastTurnpointHeadsForTheLanding) {
    triangle();
    TipoViraje = "Cylinder";
    RadioCilindro = 500;
    Punto_Ruta_Actual(2);
    Glider& g = flying(2, 4000, 4800, 0, 30);
    g.PuntoTarea = 3;
    g.PuntoTareaGuardado = 2;
    Comprueba_Llegada(2);
    EXPECT_EQ(g.PuntoTareaGuardado, 3);
    EXPECT_EQ(g.PuntoTarea, kPointLandingApproach);
    // The thermal search that follows measures a glider in a launch or landing state to the last
    // turnpoint, (4000, 5000), 200 m north.
    EXPECT_NEAR(g.DistanciaPunto, 200, 0.01f);
}

// The final glide aims at the last task point: the landing call comes there, and the glider then
// finishes across the line at the finish point, 4243 m further on.
TEST_F(RouteEvents, AComputerGliderOnItsFinalGlideIsCalledInAtTheLastTaskPoint) {
    triangle();
    TipoLlegada = "Line";
    RadioLlegada = 1000;
    Punto_Ruta_Actual(3);
    Glider& g = flying(3, 4000, 5150, 0, -30);
    g.PorOrdenador = kTrue;
    g.PuntoTarea = -1;
    g.PuntoTareaGuardado = 2;
    Comprueba_Llegada(3);
    EXPECT_EQ(g.PuntoTarea, kPointLandingApproach);
    EXPECT_EQ(g.PuntoTareaGuardado, 3);
    EXPECT_NEAR(g.DistanciaPunto, 150, 0.01f);
    EXPECT_NEAR(g.DistanciaRecorrida, DistanciaTarea - 4242.64f - 150, 0.01f);
    g.Posicion = {1000.5f, 1000, 2000.5f};
    g.Velocidad = {-30, 0, -30};
    Comprueba_Llegada(3);
    EXPECT_EQ(g.TareaTerminada, -1);
    EXPECT_EQ(g.PuntoTarea, kPointTaskDone);
}

TEST_F(RouteEvents, ThermallingComputerGlidersAndGlidersOnTheGroundAreSkipped) {
    triangle();
    Punto_Ruta_Actual(2);
    Glider& g = flying(2, 4000, 4800, 0, 30);
    g.PuntoTarea = 3;
    g.DistanciaPunto = -5;
    g.EnTermica = -1;
    Comprueba_Llegada(2);
    EXPECT_FLOAT_EQ(g.DistanciaPunto, -5);
    g.EnTermica = 0;
    g.EnTierra = -1;
    Comprueba_Llegada(2);
    EXPECT_FLOAT_EQ(g.DistanciaPunto, -5);
}

// Lap task: point 2 of the triangle; the leg from point 1 runs north, so u = (-1, 0) and the
// half-line runs 2000 m west from (1000, 5000).
TEST_F(RouteEvents, ALapTaskCountsTheHalfLineOnItsSideOnly) {
    triangle();
    NumVueltas = 2;
    struct Case { float x; bool want; };
    const Case cases[] = {{500, true}, {-900, true}, {1500, false}};
    for (const Case& c : cases) {
        Punto_Ruta_Actual(2);
        Glider& g = flying(2, c.x, 4999.5f, 0, 30);
        g.PuntoTarea = 2;
        g.PuntoTareaGuardado = 1;
        Comprueba_Ruta(2);
        EXPECT_EQ(g.PuntoTarea == 3, c.want) << c.x;
    }
}

TEST_F(RouteEvents, TowPlanesGetTheRouteOnlyInLapTasks) {
    triangle();
    Gliders[2].ClaseMotor = 2;
    Punto_Ruta_Actual(2);
    EXPECT_EQ(Gliders[2].NumPuntos, 0);
    NumVueltas = 1;
    Punto_Ruta_Actual(2);
    EXPECT_EQ(Gliders[2].NumPuntos, 3);
    EXPECT_FLOAT_EQ(Gliders[2].PuntosRuta[3].x, 4000);
}

// The copy holds points 0..10: a route of 11 task points keeps its first 9 and its finish.
TEST_F(RouteEvents, ARouteLongerThanTheCopyKeepsItsFinish) {
    NumPuntosRuta = 11;
    Ruta.redim(12);
    for (int i = 0; i <= 12; ++i) Ruta[i] = {100.0f * i, 0, 0};
    Punto_Ruta_Actual(2);
    EXPECT_EQ(Gliders[2].NumPuntos, 9);
    EXPECT_FLOAT_EQ(Gliders[2].PuntosRuta[9].x, 900);
    EXPECT_FLOAT_EQ(Gliders[2].PuntosRuta[10].x, 1200);
}

}  // namespace
}  // namespace vant::flight::testing
