/*
 * Compares the lobby's datagrams with bytes worked out by hand, then feeds them to the readers to
 * see the same values come back. The text datagrams here are one kind byte, a text and usually a
 * closing 13; datagram_text takes off both ends before a reader such as read_join_request sees the
 * text. Registrations are read from the raw bytes instead, because their header holds text
 * lengths. The tests call free functions without a fixture, so none depends on another having run.
 */
#include "lobby/tests/lobby_fixture.h"

namespace vant::lobby_testing {
namespace {

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

TEST(LobbyDatagrams, JoinRequestIsByteExact) {
    // The 136-byte example, column by column by hand: 1 + 130 + "Alps" + 13.
    const std::string want = std::string("\x9F") + "5   " + "Ann" + std::string(22, ' ') + "Club1" +
                             std::string(25, ' ') + "Trainer" + std::string(23, ' ') + "0040.0" + "    " +
                             "000000525" + " " + "015.0" + "     " + "000000000" + "  " + "Alps" + "\r";
    const JoinRequest r{5, "Ann", "Club1", "Trainer", "Alps", {40, 525, 15, 0}};
    const std::vector<uint8_t> got = join_request_datagram(r);
    ASSERT_EQ(got.size(), 136u);
    EXPECT_EQ(got, bytes_of(want));

    // The reader gets the record without its kind byte and closing 13, so its columns count from
    // 0: number at 0, pilot at 4, roster at 29, glider at 59, figures from 89 and scenery from
    // 130.
    const JoinRequest back = read_join_request(*datagram_text(got));
    EXPECT_EQ(back.player, 5);
    EXPECT_EQ(back.pilot, "Ann");
    EXPECT_EQ(back.roster, "Club1");
    EXPECT_EQ(back.glider, "Trainer");
    EXPECT_EQ(back.scenery, "Alps");
    EXPECT_EQ(back.figures, (GliderFigures{40, 525, 15, 0}));
}

TEST(LobbyDatagrams, LongTextsAreCutToTheirFields) {
    // Each text is longer than its field: 40 against 25 for the pilot, 45 and 33 against 30 for
    // the roster and the glider. An uncut text would push every later column to the right.
    const std::string long_pilot(40, 'P'), long_roster(45, 'R'), long_glider(33, 'G');
    const JoinRequest r{12, long_pilot, long_roster, long_glider, "Alps", {}};
    const std::string record = join_record(r);
    // The fixed part stays at 130 whatever the texts hold. The scenery comes last and has no
    // padding, so "Alps" adds just its 4 characters.
    EXPECT_EQ(record.size(), 130u + 4u);
    const JoinRequest back = read_join_request(record);
    EXPECT_EQ(back.player, 12);
    EXPECT_EQ(back.pilot, std::string(25, 'P'));
    EXPECT_EQ(back.roster, std::string(30, 'R'));   // not spoilt by the pilot's tail
    EXPECT_EQ(back.glider, std::string(30, 'G'));
    EXPECT_EQ(back.scenery, "Alps");
}

TEST(LobbyDatagrams, ShortTextsCarryTheNumberOnly) {
    const JoinRequest c = read_join_request(*datagram_text(client_cancel_datagram(5)));
    EXPECT_EQ(c.player, 5);
    EXPECT_TRUE(c.pilot.empty());
    EXPECT_EQ(c.figures, (GliderFigures{}));
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // "\x9B5" and "\x9BC" would be read as one longer escape.
    EXPECT_EQ(client_cancel_datagram(5), bytes_of("\x9B" "5 CANCEL\r"));
    EXPECT_EQ(host_cancel_datagram(), bytes_of("\x9B" "CANCEL\r"));
    // A text that does not begin with a number reads as player 0.
    EXPECT_EQ(read_join_request("ERROR wrong pilot list").player, 0);
}

TEST(LobbyDatagrams, ReadyCancelAndGameFullAreRecognisedOnlyExactly) {
    EXPECT_EQ(ready_datagram(), bytes_of("\x9C" "READY\r"));
    EXPECT_TRUE(is_ready_datagram(bytes_of("\x9C" "READY\r")));
    EXPECT_TRUE(is_ready_datagram(bytes_of("\x9C" "READY")));   // as a flying host sends it
    // A list line of a pilot named READY, and other texts holding the word.
    const std::string line = player_list_line({2, "READY", "Trainer", "Client", "127.0.0.1", {40, 525, 15, 0}});
    // The list line holds the word READY in its pilot column but goes out under another kind byte
    // and with more text around it, so it must not count as the signal.
    EXPECT_FALSE(is_ready_datagram(list_line_datagram(line)));
    EXPECT_FALSE(is_ready_datagram(bytes_of("\x9C" "READY now")));
    // The right word under the kind byte 0x99 is refused: both the byte and the whole text have to
    // match.
    EXPECT_FALSE(is_ready_datagram(bytes_of("\x99" "READY")));

    struct Case { const char* text; bool cancel; };
    // A client's cancel is a number, one space and CANCEL, with nothing before or after. The bare
    // "CANCEL" is the host's form and must not be taken for a client's.
    constexpr Case kCancels[] = {{"5 CANCEL", true}, {"12 CANCEL", true}, {"CANCEL", false},
                                 {"5 CANCEL me", false}, {"5 Ann CANCEL", false}, {" 5 CANCEL", false}};
    for (const Case& c : kCancels) EXPECT_EQ(is_client_cancel_text(c.text), c.cancel) << c.text;
    EXPECT_TRUE(is_game_full_text("ERROR Game full"));
    EXPECT_FALSE(is_game_full_text("1  ERROR Game full by pilot"));
}

TEST(LobbyDatagrams, TextOfADatagram) {
    // Both calls stop at the 13 (0x0D), so the trailing 0x42 is lost. Bytes_A_Texto keeps the
    // first byte, while datagram_text drops it.
    EXPECT_EQ(Bytes_A_Texto({0x99, 0x41, 0x0D, 0x42}), "\x99" "A");
    EXPECT_EQ(datagram_text({0x99, 0x41, 0x0D, 0x42}), "A");
    // With no text between the kind byte and the 13, or nothing after the kind byte, the result is
    // an empty optional and not an empty string. Callers must test it before reading the value.
    EXPECT_FALSE(datagram_text({0x99}));
    EXPECT_FALSE(datagram_text({0x99, 0x0D, 0x41}));
    std::vector<uint8_t> b;
    Texto_A_Bytes("\xE9t\xE9", b);   // Windows-1252 stays one byte a character
    EXPECT_EQ(b, (std::vector<uint8_t>{0xE9, 't', 0xE9}));
}

TEST(LobbyDatagrams, LeadingNumber) {
    // Hand-worked from the scan rules: skip to a sign or digit, a separator marks the decimals.
    struct Case { const char* text; float want; };
    // A separator counts only after a digit, so ".5" gives 5. With several, the last one marks the
    // decimals: "1.2.3" gives 12.3. The first other character ends the number, so "7x9" gives 7.
    constexpr Case kCases[] = {{"", 0},       {"   ", 0},      {"kg", 0},   {"  12.50", 12.5f}, {"1,5 kg", 1.5f},
                               {"-3", -3},    {"+5", 5},       {".5", 5},   {"1.2.3", 12.3f},   {"040.0", 40},
                               {"00525", 525}, {"  7x9", 7}};
    for (const Case& c : kCases) EXPECT_FLOAT_EQ(Valor_Inicial(c.text), c.want) << '"' << c.text << '"';
}

TEST(LobbyDatagrams, PlayerListLineColumns) {
    const std::string line =
        player_list_line({3, "Bea", "Trainer", "WARNING plane is not in the host list", "127.0.0.1", {40, 525, 15, 0}});
    ASSERT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 6), "3  Bea");
    EXPECT_EQ(line.substr(23, 7), "Trainer");
    // The state starts at column 37 and the address at 44, which leaves 7 characters of the state:
    // just "WARNING".
    EXPECT_EQ(line.substr(37, 7), "WARNING");          // the address overwrites the rest
    EXPECT_EQ(line.substr(44, 9), "127.0.0.1");
    EXPECT_EQ(line.substr(59, 5), " 40.0");
    EXPECT_EQ(line.substr(64, 8), "    35.0");          // 525 / 15
    EXPECT_EQ(line.substr(74, 6), "     0");
    // The kind byte and the closing 13 make 82 of the line's 80 characters.
    EXPECT_EQ(list_line_datagram(line).size(), 82u);

    const ListLine back = read_list_line(line);
    EXPECT_EQ(back.player, 3);
    EXPECT_EQ(back.pilot, "Bea");
    EXPECT_EQ(back.state, "WARNING");
    EXPECT_FLOAT_EQ(back.figures[0], 40);
    // The line carries the wing loading and not the mass and the area, so only the quotient of the
    // two can be compared after reading it back.
    EXPECT_FLOAT_EQ(back.figures[1] / back.figures[2], 35);
    // No wing area: no loading written.
    EXPECT_EQ(player_list_line({1, "A", "B", "Host", "", {40, 300, 0, 50}}).substr(64, 8), std::string(8, ' '));
}

// Builds a registration: 0xA0, 0, the player, four length bytes, then the texts one after another.
// The figures have no length byte, as their size is fixed at 20 characters. For "Cid", "Club1",
// "Alps" and "Trainer" that is 7 + 19 + 20 = 46 bytes. Lengths are single bytes, so a text must
// stay within 255 characters.
std::vector<uint8_t> registration(uint8_t player, const std::string& pilot, const std::string& roster,
                                  const std::string& scenery, const std::string& type, const std::string& figures) {
    std::vector<uint8_t> b{0xA0, 0, player, static_cast<uint8_t>(pilot.size()), static_cast<uint8_t>(roster.size()),
                           static_cast<uint8_t>(scenery.size()), static_cast<uint8_t>(type.size())};
    for (const std::string* s : {&pilot, &roster, &scenery, &type, &figures}) b.insert(b.end(), s->begin(), s->end());
    return b;
}

TEST(LobbyDatagrams, RegistrationOffsetsAreCheckedAgainstTheSize) {
    const std::vector<uint8_t> good = registration(4, "Cid", "Club1", "Alps", "Trainer", "040.000525015.000000");
    const std::optional<Registration> r = read_registration(good);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->player, 4);
    EXPECT_EQ(r->pilot, "Cid");
    EXPECT_EQ(r->glider_type, "Trainer");
    EXPECT_EQ(r->figures, (GliderFigures{40, 525, 15, 0}));

    // A name of 13 characters puts a 13 into the header: only the text form is shortened by it.
    const std::vector<uint8_t> thirteen = registration(2, "Thirteen char", "R", "S", "T", "040.000525015.000000");
    ASSERT_TRUE(read_registration(thirteen));
    EXPECT_EQ(read_registration(thirteen)->pilot, "Thirteen char");

    // One byte less leaves 19 of the 20 characters of the figures.
    const std::vector<uint8_t> short_figures(good.begin(), good.end() - 1);
    std::vector<uint8_t> lying = good;
    lying[6] = 200;   // a type name longer than the datagram
    // The first two end inside the 7-byte header, at 3 and 6 bytes, so a reader that took the
    // lengths before checking the size would read past the end.
    const std::vector<std::vector<uint8_t>> bad = {{0xA0, 0, 4}, {0xA0, 0, 4, 1, 1, 1}, short_figures, lying};
    for (const auto& b : bad) EXPECT_FALSE(read_registration(b)) << "size " << b.size();
}

}  // namespace
}  // namespace vant::lobby_testing
