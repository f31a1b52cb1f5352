/*
 * Feeds single key codes to Form_KeyPress and checks the chat globals they leave behind. The two
 * chat tests first set TiempoEscritura above 0 to open the line; Enter closes it.
 */
#include "flight/session_controls.h"
#include "flight/training_messages.h"
#include "netlink/tests/netlink_fixture.h"

namespace vant::netlink_testing {
namespace {

class ChatLineTest : public NetlinkTest {
protected:
    void type(const std::string& text) {
        for (char c : text) Form_KeyPress(static_cast<unsigned char>(c));
    }
};

TEST_F(ChatLineTest, AnyKeyBeforeTheStartEndsTheProgram) {
    int ended = 0;
    link_hooks.session_started = [] { return false; };
    link_hooks.end_program = [&] { ++ended; };
    Form_KeyPress('a');
    EXPECT_EQ(ended, 1);
}

TEST_F(ChatLineTest, HostPostsAndShowsItsLineWithThePilot) {
    ModoRed = 1;
    Gliders[1].Piloto = "Ann";
    TiempoEscritura = 4;
    // Code 8 is backspace: it takes the x off "hellx", so the o that follows makes "hello".
    type("hellx");
    Form_KeyPress(8);
    type("o");
    Form_KeyPress(13);
    EXPECT_EQ(LineaChat, "hello (Ann)\r");
    EXPECT_EQ(TiempoChat, 2);
    EXPECT_EQ(MensajeRecibido, "hello (Ann)");
    EXPECT_EQ(TiempoMensaje, 2);
    EXPECT_LE(TiempoEscritura, 0);
}

TEST_F(ChatLineTest, BlankEnterStopsSendingAndClosedLineTakesNothing) {
    ModoRed = 2;
    // Starts above 0 so that the 0 expected below can only come from the blank Enter.
    TiempoChat = 1.5f;
    TiempoEscritura = 4;
    type("   ");
    Form_KeyPress(13);
    EXPECT_EQ(TiempoChat, 0);
    EXPECT_LE(TiempoEscritura, 0);
    type("late");
    Form_KeyPress(13);
    EXPECT_EQ(TiempoChat, 0);
    // The three blanks remain because "late" came after the line had closed.
    EXPECT_EQ(TextoEscrito, "   ");
}

}  // namespace
}  // namespace vant::netlink_testing
