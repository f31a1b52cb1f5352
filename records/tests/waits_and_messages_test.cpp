// File tests, waits, the key-repeat guard, time spans, the message line, screenshots and the
// capture-window message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/ui/ui.h"
#include "records/records.h"
#include "runtime/dates.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class WaitsAndMessages : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        clock_source = &clock;
    }
    // The hooks capture locals of the test by reference and the clock is a member of the fixture;
    // left in place, they would be used after those are gone.
    void TearDown() override {
        set_event_pump_hook(nullptr);
        set_frame_bitmap_hook(nullptr);
        set_message_box_hook(nullptr);
        reset_records_globals();
        clock_source = nullptr;
    }
    FixedClock clock;
    testing::TempProgramFolder folder;
};

// Folders count as existing, letter case does not matter, and an empty path is no file.
TEST_F(WaitsAndMessages, ExisteFichero) {
    folder.write("Aircrafts/Def/LS4.def", "x");
    EXPECT_TRUE(Existe_Fichero(folder.root().string()));
    EXPECT_TRUE(Existe_Fichero(program_path("\\Aircrafts")));
    EXPECT_TRUE(Existe_Fichero(program_path("\\aircrafts\\DEF\\ls4.def")));
    EXPECT_FALSE(Existe_Fichero(program_path("\\Aircrafts\\Def\\Ka8.def")));
    EXPECT_FALSE(Existe_Fichero(""));
}

TEST_F(WaitsAndMessages, EsperaPumpsEventsUntilTheTimeHasPassed) {
    int pumps = 0;
    // The pump moves the clock; without it no time would pass and the wait would never end. 7
    // turns make 49 ms, still short of 50, so an eighth is needed.
    set_event_pump_hook([&] { ++pumps; clock.ms += 7; });
    Espera(0);
    EXPECT_EQ(pumps, 0);
    Espera(5);   // 50 ms in steps of 7 ms: 8 turns
    EXPECT_EQ(pumps, 8);
}

TEST_F(WaitsAndMessages, EsperaLastsAcrossAWrapOfTheTickCount) {
    int pumps = 0;
    // 8 ms before the wrap. The time passed has to be an unsigned difference: an end time of start
    // + 10 would wrap to 2, and the count, still far above it, would end the wait at once.
    clock.ms = 0xFFFFFFF8u;
    set_event_pump_hook([&] { ++pumps; clock.ms += 3; });
    Espera(1);   // 10 ms in steps of 3 ms: 4 turns, the count wrapping on the third
    EXPECT_EQ(pumps, 4);
}

TEST_F(WaitsAndMessages, TeclaRepetidaActsOnceUntilCleared) {
    clock.ms = 1234;
    EXPECT_FALSE(Tecla_Repetida(30));
    EXPECT_EQ(UltimaTecla, 30);
    EXPECT_EQ(TiempoUltimaTecla, 1234);
    clock.ms = 1300;
    EXPECT_TRUE(Tecla_Repetida(30));
    // A repeat leaves the time of the first press as it was, so that time tells how long ago the
    // key acted.
    EXPECT_EQ(TiempoUltimaTecla, 1234);
    UltimaTecla = -1;   // the session loop clears it after 300 ms
    EXPECT_FALSE(Tecla_Repetida(30));
    EXPECT_FALSE(Tecla_Repetida(31));
}

TEST_F(WaitsAndMessages, HorasEntreCountsTimesOfDayOnly) {
    EXPECT_NEAR(Horas_Entre(date_serial(2026, 12, 12) + time_serial(10, 15, 0),
                            date_serial(2026, 12, 12) + time_serial(12, 45, 30)), 2.508333, 1e-5);
    // The dates are dropped before subtracting: 1 - 23 = -22, not 2, so a span over midnight comes
    // out negative.
    EXPECT_NEAR(Horas_Entre(date_serial(2026, 12, 12) + time_serial(23, 0, 0),
                            date_serial(2026, 12, 13) + time_serial(1, 0, 0)), -22, 1e-5);
    EXPECT_NEAR(Horas_Entre(date_serial(2020, 1, 1) + time_serial(8, 0, 0),
                            date_serial(2026, 6, 1) + time_serial(9, 30, 0)), 1.5, 1e-5);
}

TEST_F(WaitsAndMessages, PoneMensaje) {
    Pone_Mensaje("Bob is ready");
    EXPECT_TRUE(MensajeNuevo);
    EXPECT_EQ(MensajeRecibido, "Bob is ready");
    EXPECT_EQ(TiempoMensaje, 5);
    EXPECT_EQ(TiempoChat, 2);
    EXPECT_EQ(LineaChat, "Bob is ready\r");
}

TEST_F(WaitsAndMessages, CapturaPantallaNamesByDateTimeAndCounter) {
    folder.write("Results/keep", "");
    std::vector<std::string> saved;
    int pumps = 0;
    set_event_pump_hook([&] { ++pumps; });
    set_frame_bitmap_hook([&](const std::string& path) { saved.push_back(path); return true; });
    // The 59 seconds are cut, not rounded up: the name says 0907. Shots within one minute differ
    // only by the counter.
    clock.days = date_serial(2026, 12, 5) + time_serial(9, 7, 59);
    Captura_Pantalla(7);
    Captura_Pantalla(8);
    const std::string results = (folder.root() / "Results").string();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], results + "/screen_05DEC26-0907_07.bmp");
    EXPECT_EQ(saved[1], results + "/screen_05DEC26-0907_08.bmp");
    // Two turns of events for each shot.
    EXPECT_EQ(pumps, 4);
}

TEST_F(WaitsAndMessages, CapturaPantallaFailsSilently) {
    RecordedMessages messages;
    messages.install();
    // No hook is set yet, and the one set next reports a failure: both ways end without a message
    // box.
    Captura_Pantalla(1);   // no frame to save
    set_frame_bitmap_hook([](const std::string&) { return false; });
    Captura_Pantalla(2);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(WaitsAndMessages, EnviaMensajeControlIsHarmlessWithoutACaptureWindow) {
    EXPECT_FALSE(Envia_Mensaje_Control(42));
}

}  // namespace
}  // namespace vant
