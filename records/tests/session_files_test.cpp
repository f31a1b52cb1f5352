/*
 * Checks the files a session leaves behind: the binary peer table, the text peer list and the
 * viewer's path. Tests fill the global tables, write them, then usually reset the globals before
 * reading, so that matching values can only have come from the file. Damaged, short and missing
 * files show what each reader keeps: the peer table is saved up to the damage, while a path too
 * short for its count is refused whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "records/records.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class SessionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        std::filesystem::create_directories(folder.root() / "Results");
    }
    testing::TempProgramFolder folder;
};

Tipo_Cliente peer(int16_t slot, std::string pilot, std::string glider) {
    Tipo_Cliente c;
    c.slot = slot;
    c.pilot = std::move(pilot);
    c.address = "192.168.1.20";
    c.state = "Ready";
    c.ping_ms = 45;
    c.relay_countdown_ms = -3;
    c.glider = std::move(glider);
    c.figures = {48.5f, 1000, 20, 120};
    c.alternative_glider = 7;
    return c;
}

// One long pilot name and one empty glider name cover both ends of the text lengths.
void set_peers() {
    NumClientes = 2;
    Clientes.redim(2);
    Clientes[1] = peer(3, "Anna Lindqvist-Bergstrom", "LS8-18");
    Clientes[2] = peer(4, "Bo", "");
}

TEST_F(SessionFiles, PeerTableRoundTrips) {
    set_peers();
    ASSERT_TRUE(Escribe_Clientes());
    // 2 for the count; per peer 28 bytes of numbers and four texts of 2 + length.
    const size_t first = 28 + (2 + 24) + (2 + 12) + (2 + 5) + (2 + 6);
    const size_t second = 28 + (2 + 2) + (2 + 12) + (2 + 5) + (2 + 0);
    // The sum is 2 + 83 + 55 = 140 bytes.
    EXPECT_EQ(folder.read("Results/IPs.dat").size(), 2 + first + second);
    const auto written = Clientes;
    reset_session_files_globals();
    ASSERT_TRUE(Lee_IPs());
    ASSERT_EQ(NumClientes, 2);
    EXPECT_EQ(Clientes[1], written[1]);
    EXPECT_EQ(Clientes[2], written[2]);
}

TEST_F(SessionFiles, ADamagedPeerTableKeepsTheWholePeersBeforeTheDamage) {
    set_peers();
    ASSERT_TRUE(Escribe_Clientes());
    std::string bytes = folder.read("Results/IPs.dat");
    // Three bytes less leave the second peer incomplete, so it is dropped and the table shrinks to
    // the one whole peer.
    bytes.resize(bytes.size() - 3);
    folder.write("Results/IPs.dat", bytes);
    reset_session_files_globals();
    EXPECT_FALSE(Lee_IPs());
    EXPECT_EQ(NumClientes, 1);
    EXPECT_EQ(Clientes[1].pilot, "Anna Lindqvist-Bergstrom");
    EXPECT_EQ(Clientes.size(), 1);
}

TEST_F(SessionFiles, NoPeerFileLeavesTheTable) {
    set_peers();
    // A missing file is reported as failure, but the peers already in memory stay.
    EXPECT_FALSE(Lee_IPs());
    EXPECT_EQ(NumClientes, 2);
}

TEST_F(SessionFiles, PeerListLinesFillTheirColumns) {
    // Built by hand column by column: the pilot's 21st character on is overwritten by the glider
    // name at column 24; 1000 / 20 = 50 at column 65.
    const std::string want = std::string("3  ") + "Anna Lindqvist-Bergs" + "LS8-18" + "        " + "Ready" + "  " +
                             "192.168.1.20" + "   " + " 48.5" + "    50.0" + "  " + "   120";
    ASSERT_EQ(want.size(), 80u);
    EXPECT_EQ(peer_list_line(peer(3, "Anna Lindqvist-Bergstrom", "LS8-18")), want);

    Tipo_Cliente no_ratio = peer(12, "Bo", "ASW");
    no_ratio.figures = {0, 5, 0, -3};
    const std::string line = peer_list_line(no_ratio);
    EXPECT_EQ(line.substr(0, 5), "12 Bo");
    // With a third figure of 0 there is no quotient to print: its eight columns stay blank, and
    // with the two separating spaces they make the ten here. The last figure keeps its place.
    EXPECT_EQ(line.substr(59, 21), std::string("  0.0") + std::string(10, ' ') + "    -3");
}

TEST_F(SessionFiles, PeerListIsWrittenInNetworkSessionsOnly) {
    set_peers();
    ModoRed = 0;
    // Outside a network session the call still succeeds, but writes nothing.
    ASSERT_TRUE(Escribe_Ips());
    EXPECT_FALSE(folder.exists("Vant.ips"));
    ModoRed = 1;
    ASSERT_TRUE(Escribe_Ips());
    const std::string text = folder.read("Vant.ips");
    // Each line is 80 characters plus CR LF, and the empty glider name of the second peer does not
    // shorten its line.
    ASSERT_EQ(text.size(), 2 * 82u);
    EXPECT_EQ(text.substr(0, 82), peer_list_line(Clientes[1]) + "\r\n");
}

TEST_F(SessionFiles, ViewerPathRoundTripsThroughTheResultsFolder) {
    NumTerrainWay = 3;
    TerrainWay.redim(3);
    TerrainWay[1] = {10, 20};
    TerrainWay[2] = {-30.5f, 40};
    TerrainWay[3] = {50, 6e5f};
    ASSERT_TRUE(Escribe_Traza_Terreno());
    // A 4-byte count, then two 4-byte floats per point: 4 + 3 x 8 = 28 bytes.
    EXPECT_EQ(folder.read("Results/TerrainWay.tmp").size(), 4u + 3 * 8);
    const auto written = TerrainWay;

    // A longer path in memory keeps its tail; the stored points replace its head.
    TerrainWay.redim(5);
    TerrainWay[5] = {1, 2};
    NumTerrainWay = 5;
    ASSERT_TRUE(Lee_Traza_Terreno());
    EXPECT_EQ(NumTerrainWay, 3);
    ASSERT_EQ(TerrainWay.size(), 5);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(TerrainWay[i], written[i]) << i;
    EXPECT_EQ(TerrainWay[5], (TerrainWayPoint{1, 2}));

    // With no path in memory, the table is sized from the file's count.
    reset_session_files_globals();
    ASSERT_TRUE(Lee_Traza_Terreno());
    EXPECT_EQ(TerrainWay.size(), 3);
}

TEST_F(SessionFiles, AViewerPathLongerThanItsFileIsRefused) {
    // The count asks for 5 points, or 40 bytes, but only 16 follow. The two points that would fit
    // are not taken either.
    folder.write("Results/TerrainWay.tmp", std::string("\x05\x00\x00\x00", 4) + std::string(16, '\0'));
    EXPECT_FALSE(Lee_Traza_Terreno());
    EXPECT_EQ(NumTerrainWay, 0);
}

}  // namespace
}  // namespace vant
