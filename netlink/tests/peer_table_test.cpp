#include "netlink/tests/netlink_fixture.h"

namespace vant::netlink_testing {
namespace {

class PeerTableTest : public NetlinkTest {};

TEST_F(PeerTableTest, AddsUpToTheLimitUnlessForced) {
    MaxCompetidores = 4;
    int16_t slot = 0;
    std::string a = "10.0.0.1";
    EXPECT_EQ(Busca_Cliente(slot, a, 0), 0);   // no slot asked: nothing added
    EXPECT_EQ(NumClientes, 0);
    for (int k = 1; k <= 3; ++k) {
        slot = 2;
        std::string address = "10.0.0." + std::to_string(k);
        EXPECT_EQ(Busca_Cliente(slot, address, 0), k);
    }
    // MaxCompetidores - 1 = 3 clients: the fourth is refused, unless forced.
    slot = 2;
    std::string fourth = "10.0.0.9";
    EXPECT_EQ(Busca_Cliente(slot, fourth, 0), 0);
    EXPECT_EQ(Busca_Cliente(slot, fourth, 1), 4);

    // Every slot held by a player: a newcomer asking for a taken one ends with slot 0.
    Clientes[1].slot = 2; Clientes[2].slot = 3; Clientes[3].slot = 4;
    Gliders[2].PorOrdenador = 0; Gliders[3].PorOrdenador = 0; Gliders[4].PorOrdenador = 0;
    EXPECT_EQ(Busca_Slot_Libre(0), 0);
    slot = 3;
    std::string late = "10.0.0.10";
    EXPECT_EQ(Busca_Cliente(slot, late, 1), 0);
    EXPECT_EQ(slot, 0);
}

TEST_F(PeerTableTest, KnownClientsKeepTheirIndexAndFreeTheirOldGlider) {
    MaxCompetidores = 8;
    int16_t slot = 2;
    std::string a = "peer 10.0.0.5:9231";
    ASSERT_EQ(Busca_Cliente(slot, a, 0), 1);
    EXPECT_EQ(a, "10.0.0.5");
    Clientes[1].slot = 2;
    Gliders[2].PorOrdenador = 0;

    slot = 2;
    EXPECT_EQ(Busca_Cliente(slot, a, 0), 1);
    EXPECT_EQ(slot, 2);

    slot = 3;   // a free glider
    EXPECT_EQ(Busca_Cliente(slot, a, 0), 1);
    EXPECT_EQ(slot, 3);
    EXPECT_NE(Gliders[2].PorOrdenador, 0);
    EXPECT_EQ(NumClientes, 1);
}

TEST_F(PeerTableTest, ExtractsTheAddress) {
    // Expected values read off the extraction rule by hand.
    const std::pair<std::string, std::string> cases[] = {
        {"192.168.1.20", "192.168.1.20"}, {"host 10.1.2.3:9231", "10.1.2.3"},
        {"10.1.2.3 x", "10.1.2.3 "}, {"nothing", ""}, {"...", "..."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Extrae_IP(in), out) << in;
}

TEST_F(PeerTableTest, FreeSlotSkipsTheExcludedOne) {
    Gliders[1].PorOrdenador = -1;
    EXPECT_EQ(Busca_Slot_Libre(1), 2);
    EXPECT_EQ(Busca_Slot_Libre(0), 1);
}

}  // namespace
}  // namespace vant::netlink_testing
