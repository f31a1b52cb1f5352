// The NMEA relay to a pseudo-terminal standing in for the instrument's serial line.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "front/tests/menu_window_fixture.h"
#include "runtime/atomic_file.h"
#include "runtime/paths.h"
#include "testing/pty_pair.h"

namespace vant::test {

namespace {

// As the simulator writes it: one quoted sentence a line, the sentence's own commas inside.
const char* const kFlightFile = "\"$GPRMC,101500,A,4530.00,N,00612.00,E,45.0,90.0,010626,,*1C\"\r\n"
                                "\"$PGRMZ,1250,f,3*2A\"\r\n";
// The quotes around each sentence are gone, while the commas, the checksum and the closing CR LF
// stay as they were.
const char* const kSentOnTheLine = "$GPRMC,101500,A,4530.00,N,00612.00,E,45.0,90.0,010626,,*1C\r\n"
                                   "$PGRMZ,1250,f,3*2A\r\n";

}  // namespace

// Each test starts with port 1, output on and one sentence on, so a start can succeed unless the
// test changes one of them.
class NmeaRelay : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        ASSERT_FALSE(pty.follower.empty());
        PuertoNMEA = 1;
        SalidaNMEA = true;
        AjustesSerie = "9600,N,8,1";
        // The array is sized before element 3 is switched on.
        NMEASentenceOn.redim(6);
        NMEASentenceOn[3] = 1;
    }
    void TearDown() override {
        // Runs even after a failed assertion, so the relay lets go of the line before the base
        // fixture is torn down and before pty is destroyed.
        stop_nmea_relay();
        MenuWindowFixture::TearDown();
    }
    void simulator_writes(const std::string& bytes) { ASSERT_TRUE(replace_file(program_path("\\NMEA.txt"), bytes)); }
    PtyPair pty;
};

TEST_F(NmeaRelay, NoPortIsOpenedUnlessOutputAndASentenceAreOn) {
    struct Case { const char* name; int16_t port; bool output; int16_t sentence; };
    // Each row takes away one of the three conditions and keeps the other two, so a refused start
    // can be put down to that one.
    const Case cases[] = {{"no port", 0, true, 1}, {"output off", 1, false, 1}, {"no sentence on", 1, true, 0}};
    for (const Case& c : cases) {
        PuertoNMEA = c.port;
        SalidaNMEA = c.output;
        NMEASentenceOn[3] = c.sentence;
        EXPECT_FALSE(start_nmea_relay(pty.follower)) << c.name;
        EXPECT_FALSE(MSComm1.is_open()) << c.name;
    }
}

TEST_F(NmeaRelay, SendsTheFlightsOwnSentencesWithCrLfAtEveryTick) {
    // The start comes before the write: a file already there at the start counts as an earlier
    // flight's and yields 0.
    ASSERT_TRUE(start_nmea_relay(pty.follower));
    simulator_writes(kFlightFile);
    // A tick returns the number of sentences sent, here one for each of the file's two lines.
    EXPECT_EQ(nmea_relay_tick(), 2);
    EXPECT_EQ(pty.read_available(), kSentOnTheLine);
    // Nothing is deduplicated: the same file goes out again.
    EXPECT_EQ(nmea_relay_tick(), 2);
    EXPECT_EQ(pty.read_available(), kSentOnTheLine);
}

TEST_F(NmeaRelay, SkipsMissingHalfWrittenAndEarlierFlightsFilesAndKeepsRelaying) {
    simulator_writes("\"$GPRMC,old flight*00\"\r\n");
    ASSERT_TRUE(start_nmea_relay(pty.follower));
    EXPECT_EQ(nmea_relay_tick(), 0) << "the earlier flight's file";
    std::filesystem::remove(folder.root() / "NMEA.txt");
    EXPECT_EQ(nmea_relay_tick(), 0) << "no file yet";
    // Neither a closing quote nor a line end follows.
    simulator_writes("\"$GPRMC,101500,A,4530.00,N,00612.00,E,45.0,90.0,01");
    EXPECT_EQ(nmea_relay_tick(), 0) << "cut short";
    // One read after three ticks covers them all.
    EXPECT_EQ(pty.read_available(), "");
    EXPECT_TRUE(MSComm1.is_open());
    simulator_writes(kFlightFile);
    EXPECT_EQ(nmea_relay_tick(), 2);
    EXPECT_EQ(pty.read_available(), kSentOnTheLine);
}

TEST_F(NmeaRelay, GoingBackOneLevelClosesThePort) {
    ASSERT_TRUE(Inicia_Menu());
    // The start-up read the fixture's settings, which have no port.
    PuertoNMEA = 1;
    SalidaNMEA = true;
    NMEASentenceOn.redim(6);
    NMEASentenceOn[3] = 1;
    ASSERT_TRUE(start_nmea_relay(pty.follower));
    // Set running here so that finding it inactive below shows that going back stopped it.
    vant_menu->Timer2->start(1000);
    vant_menu->Vuelve_Atras();
    EXPECT_FALSE(MSComm1.is_open());
    EXPECT_FALSE(vant_menu->Timer2->isActive());
    // A closed port gives -1, unlike the 0 of a tick with nothing to send.
    EXPECT_EQ(nmea_relay_tick(), -1);
}

}  // namespace vant::test
