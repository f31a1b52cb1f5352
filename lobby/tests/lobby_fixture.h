#pragma once
// The lobby's tests: a fresh program folder, a fixed clock that each yield to events moves on by
// 10 ms (so waits end), a seeded random source, recorded message boxes, and a prepared flight:
// roster "Club1" of four pilots flying "Trainer", scenery "Alps".
#include <gtest/gtest.h>

#include <unistd.h>

#include "lobby/lobby.h"
#include "menu/menu.h"
#include "netlink/flight_link.h"
#include "netlink/peer_table.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"
#include "testing/installed_random.h"
#include "testing/temp_program_folder.h"

namespace vant::lobby_testing {

class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_peer_table();
        reset_lobby_globals();
        ServidorHora.clear();   // nothing outside this machine is asked
        reset_menu_globals();
        lobby_hooks = LobbyHooks{};
        clock.ms = 1000;
        clock.days = date_serial(2026, 12, 12) + time_serial(10, 30, 0);
        clock_source = &clock;
        set_event_pump_hook([this] { clock.ms += 10; });
        messages.answer = MessageAnswer::Cancel;
        messages.install();
        prepare_flight(1);
        // Ports of our own, off the well-known pair and the link tests' range.
        PuertoCliente = static_cast<uint16_t>(40000 + (getpid() % 10000) * 2);
        PuertoHost = static_cast<uint16_t>(PuertoCliente + 1);
    }
    void TearDown() override {
        set_event_pump_hook(nullptr);
        set_message_box_hook(nullptr);
        lobby_hooks = LobbyHooks{};
        reset_peer_table();
        reset_lobby_globals();
    }

    // Four roster pilots flying the one type; own player number own.
    static void prepare_flight(int16_t own) {
        GliderTypes.redim(1);
        NumTipos = 1;
        GliderTypes[1].Nombre = "Trainer";
        GliderTypes[1].FinezaMaxima = 40;
        GliderTypes[1].Masa = 525;
        GliderTypes[1].Superficie = 15;
        GliderTypes[1].Potencia = 0;
        Gliders.redim(4);
        NumGliders = 4;
        for (int16_t i = 1; i <= 4; ++i) {
            Gliders[i].Slot = i;   // the roster line, as the list's reader numbers it
            Gliders[i].Tipo = 1;
            Gliders[i].Planeador = "Trainer";
            Gliders[i].Piloto = "Roster " + std::to_string(i);
            Gliders[i].PorOrdenador = -1;
        }
        MiPiloto = own;
        NombrePiloto = "Pilot" + std::to_string(own);
        ListaPilotos = "Club1";
        NombreEscenario = "Alps";
        MaxCompetidores = 8;
    }

    FixedClock clock;
    testing::InstalledRandom random;
    testing::TempProgramFolder folder;
    RecordedMessages messages;
};

}  // namespace vant::lobby_testing
