/*
 * Checks how JoinOnLine turns a row of the shared session list into a client's settings, and how
 * address book entries are laid out and stored. JoinTest fills row 1 with a good session and
 * replaces the lobby hooks with counters; its club hook also loads the roster that the test has
 * chosen. A test spoils one value, joins, then reads the globals, the recorded messages and the
 * counters to see how far the join got.
 */
#include "lobby/tests/lobby_fixture.h"
#include "runtime/paths.h"

namespace vant::lobby_testing {
namespace {

class JoinTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        Sesiones.redim(1);
        NumSesiones = 1;
        Tipo_Sesion& s = Sesiones[1];
        // The spaces around the address are deliberate: the join has to trim them.
        s.IPServidor = " 127.0.0.1 ";
        s.Piloto = "Host";
        s.Club = "Valley";
        s.Rama = "Clubs";
        // The club's opening reads the roster the test gives it.
        lobby_hooks.Abre_Club = [this] {
            ++opened;
            ListaPilotos = roster;
            NumGliders = gliders;
            Gliders.redim(gliders);
            for (int16_t i = 1; i <= gliders; ++i) Gliders[i].Planeador = glider;
        };
        lobby_hooks.Abre_Competition = [this] { ++opened_competition; };
        lobby_hooks.Vuelve_Atras = [this] { ++went_back; };
        lobby_hooks.show_club_page = [this] { ++club_page; };
        // The state before a join. A join that succeeds replaces this branch with the session's
        // own.
        RamaCarrera = "Join on-line";
        TipoVuelo = 9;
        NumPuntosRuta = 3;
        // Beyond the four gliders that the hook loads, so a join has to bring it back into the
        // roster.
        MiPiloto = 9;
    }
    // Read by the hook when the club is opened, so a test can change them up to the call of
    // JoinOnLine.
    std::string roster = "Club1", glider = "Trainer";
    int16_t gliders = 4;
    int opened = 0, opened_competition = 0, went_back = 0, club_page = 0;
};

TEST_F(JoinTest, AClubSessionMakesAClientOfItsHost) {
    ASSERT_TRUE(JoinOnLine(1));
    EXPECT_EQ(ServidorSesion, "127.0.0.1");
    EXPECT_EQ(ModoRed, 2);
    EXPECT_EQ(NombreClub, "Valley");
    EXPECT_EQ(RamaCarrera, "Clubs");
    EXPECT_EQ(MiPiloto, 1);          // beyond the roster
    EXPECT_EQ(NumPuntosRuta, 3);     // a free flight keeps its route
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(club_page, 1);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(JoinTest, UnsafeNamesFromTheListAreRefused) {
    // Names that would leave their folder or are not plain names.
    const std::string long_name(100, 'a');
    // Separators, "..", a control character and even two dots inside a plain name are refused. A
    // name of 100 characters is tried after the loop.
    const char* const kClubs[] = {"../Valley", "Val/ley", "Val\\ley", "..", "Val\x01ley", "a..b"};
    for (const char* club : kClubs) {
        Sesiones[1].Club = club;
        RamaCarrera = "Join on-line";
        messages.texts.clear();
        EXPECT_FALSE(JoinOnLine(1)) << club;
        ASSERT_EQ(messages.texts.size(), 1u) << club;
        EXPECT_EQ(messages.texts[0], "session data not found....");
    }
    Sesiones[1].Club = long_name;
    RamaCarrera = "Join on-line";
    EXPECT_FALSE(JoinOnLine(1));
    // The session's club name is checked before the club is opened, so the hook has not run once.
    EXPECT_EQ(opened, 0);
    // Six names from the loop and the long one: each refusal goes back exactly once.
    EXPECT_EQ(went_back, 7);

    // The roster and glider names that the opened club brings are held to the same rule.
    Sesiones[1].Club = "Valley";
    // These names are known only after the club is opened, so this check comes later than the one
    // on the club's name. Each pair spoils one name and leaves the other good.
    for (const auto& [r, g] : std::vector<std::pair<std::string, std::string>>{{"../Club1", "Trainer"}, {"Club1", "../../x"}}) {
        roster = r;
        glider = g;
        messages.texts.clear();
        EXPECT_FALSE(JoinOnLine(1)) << r << " " << g;
        EXPECT_EQ(messages.texts, std::vector<std::string>{"session data not found...."});
    }
}

TEST_F(JoinTest, EmptyFieldsStopWithoutAMessage) {
    Sesiones[1].IPServidor = "no address";
    EXPECT_FALSE(JoinOnLine(1));
    Sesiones[1].IPServidor = "127.0.0.1";
    Sesiones[1].Rama = "  ";
    EXPECT_FALSE(JoinOnLine(1));
    // An address that does not read as one and a blank branch both end the join silently, before
    // the club is opened.
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(opened, 0);
    gliders = 0;
    Sesiones[1].Rama = "Clubs";
    EXPECT_FALSE(JoinOnLine(1));   // no roster: refused, the address kept
    EXPECT_EQ(messages.texts, std::vector<std::string>{"session data not found...."});
    // A refusal after the opening leaves the client's role standing.
    EXPECT_EQ(ModoRed, 2);
}

// An entry gives the address 19 columns and the name 21. In the last case 7 characters and 12
// spaces make 19, and the name is cut after "th", at 40.
TEST_F(LobbyTest, AddressBookEntries) {
    struct Case { const char* typed; const char* entry; const char* address; };
    // Columns counted by hand: the name from column 20, everything cut at 40.
    const Case kCases[] = {
        {"127.0.0.1", "127.0.0.1", "127.0.0.1"},
        {"127.0.0.1 Ann's club", "127.0.0.1          Ann's club", "127.0.0.1"},
        {"host.with.a.long.name Bob", "host.with.a.long.naBob", "host.with.a.long.naBob"},
        {"1.2.3.4 a name much longer than the twenty columns left",
         "1.2.3.4            a name much longer th", "1.2.3.4"},
    };
    std::vector<std::string> book;
    for (const Case& c : kCases) {
        EXPECT_EQ(address_book_entry(c.typed), c.entry) << c.typed;
        EXPECT_EQ(address_of_entry(address_book_entry(c.typed)), c.address) << c.typed;
        book.push_back(address_book_entry(c.typed));
    }
    // The folder is new for each test, so a missing file has to read as an empty book.
    EXPECT_TRUE(read_address_book().empty());
    // The blank entry must be left out on writing: the file holds no empty line, and four entries
    // come back with "Ann's club" still second.
    book.insert(book.begin() + 1, "");
    ASSERT_TRUE(write_address_book(book));
    EXPECT_EQ(folder.read("PlayersIP.txt").find("\r\n\r\n"), std::string::npos);
    EXPECT_EQ(read_address_book().size(), 4u);
    EXPECT_EQ(read_address_book()[1], "127.0.0.1          Ann's club");
}

}  // namespace
}  // namespace vant::lobby_testing
