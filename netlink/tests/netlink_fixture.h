/*
 * Gives each test the same starting session by resetting the records, flight and link globals and
 * then setting known values on them. Those globals outlive a test, so the link's are reset again
 * afterwards. Derived fixtures run this SetUp first and then change what they need.
 */
#pragma once
// A small session for the link's tests: n gliders in flight at known places, a fixed clock.
#include <gtest/gtest.h>

#include "flight/flight.h"
#include "netlink/netlink.h"
#include "platform/clock/clock.h"
#include "records/records.h"
#include "runtime/dates.h"

namespace vant::netlink_testing {

class NetlinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_netlink_globals();
        clock.ms = 1000;
        clock.days = date_serial(2026, 12, 12) + time_serial(10, 0, 0);
        clock_source = &clock;
        set_gliders(4);
        // The flight's date and hour differ from the clock's, so a result that takes one for the
        // other shows.
        FechaVuelo = date_serial(2026, 6, 1) + time_serial(12, 0, 0);
        NowMs = 1000;
        DeltaT = 0.02f;
        MaxCompetidores = 8;
    }
    void TearDown() override { reset_netlink_globals(); }

    void set_gliders(int16_t n) {
        Gliders.redim(n);
        NumGliders = n;
        for (int16_t i = 1; i <= n; ++i) {
            Glider& g = Gliders[i];
            g.Slot = i;
            g.Posicion = {100.0f * i, 500, 200.0f * i};
            g.EjeFrontal = {0, 0, 1};
            g.EjeVertical = {0, 1, 0};
            g.EjeLateral = {1, 0, 0};
            g.Velocidad = {0, -1, 30};
            g.VelocidadAire = 30;
            g.Piloto = "Pilot " + std::to_string(i);
            g.Planeador = "Type";
            // 0 marks a glider flown by a person, -1 one flown by the computer.
            g.PorOrdenador = i == 1 ? 0 : -1;
        }
        CameraGlider = 1;
    }

    FixedClock clock;
};

}  // namespace vant::netlink_testing
