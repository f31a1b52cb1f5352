/*
 * Checks the NMEA text made from glider 1's state, from the checksum through whole sentences to
 * the file they are written to. Each test switches sentences on by their number in NMEASentenceOn,
 * and the lines come back in that order.
 */
#include <fstream>
#include <sstream>

#include "netlink/tests/netlink_fixture.h"
#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant::netlink_testing {
namespace {

class NmeaTest : public NetlinkTest {
protected:
    void SetUp() override {
        NetlinkTest::SetUp();
        NMEASentenceOn.redim(6);
        PuertoNMEA = 1;
        IntervaloNMEA = 1000;
        Lat0 = 45.5f;
        // Longitude counts westward here: 350 is sent as 360 - 350 = 10 degrees east.
        Lon0 = 350;
        EscalaX = EscalaZ = 1;
        RefAltitude = 100;
        Gliders[1].Posicion = {0, 500.4f, 0};
    }
};

TEST_F(NmeaTest, ChecksumIsTheXorInTwoHexDigits) {
    EXPECT_EQ(NMEAchecksum("abc"), "60");       // 0x61 ^ 0x62 ^ 0x63
    // A value below 16 keeps its leading zero.
    EXPECT_EQ(NMEAchecksum("\x0A"), "0A");
    EXPECT_EQ(NMEAchecksum(""), "00");
}

TEST_F(NmeaTest, SentencesCarryTheirHandComputedChecksums) {
    // Checksums computed separately with a hand-written XOR over each body (600.4 -> 4A).
    NMEASentenceOn[1] = 1;
    NMEASentenceOn[4] = 1;
    auto lines = nmea_sentences();
    ASSERT_EQ(lines.size(), 2u);
    // The time is FechaVuelo's 12:00, not the clock's 10:00, and the altitude is 500.4 +
    // RefAltitude 100 = 600.4.
    EXPECT_EQ(lines[0], "$GPGGA,120000,4530.0000,N,01000.0000,E,1,08,0.9,600.4,M,46.9,M,,*4A");
    EXPECT_EQ(lines[1], "$PCAID,L,500,000,000*26");
    Gliders[1].VelocidadAire = 0;
    Gliders[1].Posicion.y = -2.5f;
    // The height of -2.5 goes out as -3, where rounding half to even would give -2.
    EXPECT_EQ(nmea_sentences()[1], "$PCAID,N,-3,000,000*0F");
}

TEST_F(NmeaTest, SouthAndRavenWithoutChecksum) {
    NMEASentenceOn[1] = 1;
    NMEASentenceOn[6] = 1;
    Lat0 = -45.5f;
    // 500.25 is exact in a Single, giving 50025 cm without RefAltitude.
    Gliders[1].Posicion.y = 500.25f;
    auto lines = nmea_sentences();
    EXPECT_NE(lines[0].find(",4530.0000,S,"), std::string::npos);
    // Centimetres of the position, position + forward (0,0,1), position + lateral (1,0,0).
    EXPECT_EQ(lines[1], "!RAVEN,1000,0,50025,0,0,50025,100,100,50025,0*");
}

TEST_F(NmeaTest, FileHoldsQuotedLinesAndAllOffStopsOutput) {
    vant::testing::TempProgramFolder folder;
    NMEASentenceOn[4] = 1;
    Send_NMEAData();
    std::ifstream in(program_path("\\NMEA.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "\"$PCAID,L,500,000,000*26\"\r\n");

    NMEASentenceOn[4] = 0;
    // With no sentence on, sending clears PuertoNMEA and leaves the earlier file as it was.
    Send_NMEAData();
    EXPECT_EQ(PuertoNMEA, 0);
    std::ifstream again(program_path("\\NMEA.txt"), std::ios::binary);
    std::stringstream kept;
    kept << again.rdbuf();
    EXPECT_EQ(kept.str(), text.str());
}

}  // namespace
}  // namespace vant::netlink_testing
