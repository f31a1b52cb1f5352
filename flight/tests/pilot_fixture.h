#pragma once
// The flight fixture with what the computer pilots' tests add: a cloud grid of 2000 m cells with
// its cell (i, k) at (2000 i, 2000 k), thermal floor 300 m over flat ground, no thermal until a
// test lights one.
#include <vector>

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {

class PilotTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        CeldaNubeX = CeldaNubeZ = 2000;
        RadioNubes = 4;
        Nubes.redim(0, 8, 0, 8);
        for (int i = 0; i <= 8; ++i)
            for (int k = 0; k <= 8; ++k) {
                Tipo_Nube& n = Nubes(i, k);
                n.x = 2000.0f * i;
                n.z = 2000.0f * k;
                n.ground_plus_300 = 300;
            }
        AlcanceActivo = 16000;
    }
    // An active thermal (strength state above 1) under cloud cell (i, k).
    void light_thermal(int i, int k) { Nubes(i, k).state = 2; }
};

}  // namespace vant::flight::testing
