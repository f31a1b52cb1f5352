/*
 * Compares the overlay's strings, positions and colours with hand-worked values. Input reaches
 * draw_hud_text by two routes: globals such as Gliders and CameraGlider, and the HudValues member
 * that the fixture keeps between draws. The fixture's draw() collects the lines in drawing order,
 * so the tests find a line by its index. State carries on from one draw to the next inside a test,
 * and SetUp resets the globals between tests.
 */
#include "frame/hud_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "flight/flight.h"
#include "flight/session_controls.h"
#include "frame/frame.h"
#include "records/airfields.h"
#include "world/labels.h"
#include "records/flight_order.h"
#include "records/glider_table.h"
#include "records/settings_file.h"
#include "records/terrain_file.h"
#include "records/waits_and_messages.h"

namespace vant {
namespace {

// Rows on an 800 x 600 back buffer, by hand: 0.93 H = 558, 0.9 H = 540, 0.86 H = 516;
// 0.65 W = 520; with P = 10: frame-rate row 35, mode row 50.
class HudTextTest : public ::testing::Test {
protected:
    // The resets come first, or they could wipe the values set below. Five gliders are allocated
    // but NumGliders is 4, which leaves glider 5 outside the count for the bird test. Assistance
    // level 0 keeps the clock, data and name lines away, so other tests see just their own line.
    void SetUp() override {
        reset_records_globals();
        reset_flight_globals();
        reset_frame_globals();
        NumGliders = 4;
        Gliders.redim(5);
        for (int16_t i = 1; i <= 5; ++i) Gliders[i].Slot = i;
        CameraGlider = 1;
        RefAltitude = 0;
        ImperialUnits = false;
        TiempoMensaje = 0;
        v.assistance_level = 0;
    }
    // A new list for each call, so a result holds one draw's lines. Strips get a callback that
    // does nothing and leave no trace in the result.
    std::vector<OverlayText> draw() {
        std::vector<OverlayText> texts;
        OverlayTarget t;
        t.width = 800;
        t.height = 600;
        t.text = [&texts](const OverlayText& line) { texts.push_back(line); };
        t.strip = [](float) {};
        draw_hud_text(t, v);
        return texts;
    }
    HudValues v;
};

TEST_F(HudTextTest, FrameRateAloneAndInANetworkSession) {
    v.show_frame_rate = true;
    v.frame_rate = 57;
    v.avg_ping = 120;
    ModoRed = 0;
    auto texts = draw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, "Frame Rate: 57", 30, 35, 0xFFCCCCFF}));
    ModoRed = 2;
    texts = draw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Fps: 57  120 ms");
}

// Conditions are piled up and then removed, so each expected word also shows its rank: PAUSE beats
// the brakes, and the player list, switched on throughout, appears when no state above it applies.
TEST_F(HudTextTest, StatusWordsTakeTheFirstThatApplies) {
    v.show_players = true;
    v.retractable_gear = true;
    Gliders[1].Aerofrenos = 0.5f;
    Pausa = -1;
    auto texts = draw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, "PAUSE", 30, 20, 0xFFCCCCFF}));
    Pausa = 0;
    texts = draw();
    EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, "Brakes", 30, 20, 0xFFFF5555}));
    Gliders[1].Aerofrenos = 0;
    Gliders[1].VaciaLastre = -1;
    EXPECT_EQ(draw()[0].text, "Dump ballast");
    Gliders[1].VaciaLastre = 0;
    Gliders[1].PosicionTren = 1;
    Gliders[1].VelocidadAire = 0;   // standing still: no gear warning, the player list shows
    EXPECT_EQ(draw()[0].text.substr(0, 8), "Players:");
    Gliders[1].VelocidadAire = 20;
    EXPECT_EQ(draw()[0].text, "Gear");
}

// Glider 4 has no ActualizadoRed, hence its brackets. Glider 5 lies beyond NumGliders and is not
// listed.
TEST_F(HudTextTest, PlayerListMarksUnlinkedAndSkipsComputerFlown) {
    v.show_players = true;
    Gliders[1].ActualizadoRed = -1;
    Gliders[2].PorOrdenador = -1;
    Gliders[3].ActualizadoRed = -1;
    auto texts = draw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Players: 1 3 [4] ");
}

TEST_F(HudTextTest, ModeLine) {
    struct Case { int16_t fast, computer, rudder, speed, keep; const char* text; };
    // Several rows set more than one flag to fix the precedence: x 20 wins over rudder and speed,
    // Automatic over rudder, and Speed over Keep-Speed.
    const Case cases[] = {
        {-1, 0, -1, -1, 0, "x 20"}, {0, -1, -1, 0, 0, "Automatic"}, {0, 0, -1, -1, -1, "Rudder & Speed"},
        {0, 0, -1, 0, -1, "Rudder & Keep-Speed"}, {0, 0, -1, 0, 0, "Rudder"}, {0, 0, 0, -1, -1, "Speed"},
        {0, 0, 0, 0, -1, "Keep-Speed"},
    };
    for (const Case& c : cases) {
        TiempoAcelerado = c.fast;
        Gliders[1].PorOrdenador = c.computer;
        Gliders[1].TimonAutomatico = c.rudder;
        Gliders[1].CabeceoAutomatico = c.speed;
        MantenerVelocidad = c.keep;
        auto texts = draw();
        ASSERT_EQ(texts.size(), 1u) << c.text;
        EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, c.text, 30, 50, 0xFFCCCCFF}));
    }
}

// 25 m/s = 90 km/h; heading pi/2 = 90 degrees; 1000 m + 200 m reference = 1200 m.
TEST_F(HudTextTest, ClockDataAndNameLinesAtAssistanceOne) {
    v.assistance_level = 1;
    v.color_hud = 0xFF112233;
    // The whole part is the day and the fraction the time: 9 h 5 min 7 s is 32707 s, divided by
    // the 86400 s of a day.
    FechaVuelo = 46000.0 + (9 * 3600 + 5 * 60 + 7) / 86400.0;
    RefAltitude = 200;
    ModoRed = 1;
    Gliders[1].VelocidadAire = 25;
    Gliders[1].Variometro = 1.5f;
    Gliders[1].Posicion = {0, 1000, 0};
    Gliders[1].RumboEje = 3.14159265f / 2;
    Gliders[1].Piloto = "Ann";
    Gliders[1].ActualizadoRed = -1;
    auto texts = draw();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, "09:05:07", 30, 558, 0xFF112233}));
    // A hex escape takes in every hex digit that follows it, so no digit or letter from A to F may
    // come straight after \xBA.
    EXPECT_EQ(texts[1], (OverlayText{OverlayFont::Hud, "90 Km/h   1.5 m/s   1200 m   90\xBA", 30, 540, 0xFF112233}));
    EXPECT_EQ(texts[2], (OverlayText{OverlayFont::Hud, "1   Ann (=)", 30, 516, 0xFF112233}));

    TiempoMensaje = 2;   // a message hides the clock only
    texts = draw();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].top, 540);
}

// 25 m/s x 0.6 x 1.9425359 = 29.1 kt; 1.5 m/s = 2.9 kt; 1200 m / 0.3048 = 3937 ft.
TEST_F(HudTextTest, BirdInImperialUnits) {
    v.assistance_level = 1;
    TiempoMensaje = 1;
    ImperialUnits = true;
    RefAltitude = 200;
    CameraGlider = 5;
    Gliders[5].VelocidadAire = 25;
    Gliders[5].Variometro = 1.5f;
    Gliders[5].Posicion = {0, 1000, 0};
    Gliders[5].Piloto = "Eagle";
    auto texts = draw();
    ASSERT_EQ(texts.size(), 2u);
    // The heading comes from the bird's axes, refreshed before the line is made.
    EXPECT_EQ(texts[0].text.substr(0, 21), "29 K   2.9 K  3937 ft");
    // Glider 5 shows its bare name, without the slot number that glider 1 has in the test above.
    EXPECT_EQ(texts[1].text, "Eagle");
}

// Cells 5000 / 100 = 50 and 3000 / 100 = 30; first cells of their 16-cell tiles 48 and 16;
// cell 0 stays in tile 0.
TEST_F(HudTextTest, FreeCameraLineNamesThePhotoTile) {
    v.assistance_level = 1;
    TiempoMensaje = 1;
    v.free_camera = true;
    v.cell_size_x = v.cell_size_z = 100;
    v.cells_per_tile = 16;
    v.camera_position = {5000.7f, 0, 3000.2f};
    v.eye_absolute = {0, 1234.4f, 0};
    v.view_direction = {0, 0, 1};
    auto texts = draw();
    ASSERT_EQ(texts.size(), 1u);
    // 5000.7 shows as 5000, so the position is cut, not rounded. The last word is record_path.
    EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, "MSL 1234 m   TF048016     0\xBA   5000   3000 False", 30, 540, 0xFFCCCCFF}));
    // 50 / 100 is cell 0 and 1700 / 100 is cell 17, whose tile starts at 16. The 21 characters
    // compared below end with the tile name.
    v.camera_position = {50, 0, 1700};
    v.record_path = true;
    EXPECT_EQ(draw()[0].text.substr(0, 21), "MSL 1234 m   TF000016");
    EXPECT_EQ(draw()[0].text.substr(draw()[0].text.size() - 4), "True");
}

TEST_F(HudTextTest, SpriteInstrumentsByAssistanceLevel) {
    std::vector<int> shown;
    v.instrument_sprite = [&shown](int n) { shown.push_back(n); };
    // Indexed by assistance level. Level 1 shows no sprite but has the data and name lines, its
    // clock being hidden by the message time.
    const std::vector<std::vector<int>> expected = {{}, {}, {1, 2}, {1}, {2}};
    for (int16_t level = 0; level <= 4; ++level) {
        shown.clear();
        v.assistance_level = level;
        TiempoMensaje = 1;
        auto texts = draw();
        EXPECT_EQ(shown, expected[level]) << level;
        EXPECT_EQ(texts.size(), level == 1 ? 2u : 0u) << level;
    }
}

TEST_F(HudTextTest, TaskLineCases) {
    ViewMode = 1;
    NumVueltas = 0;
    Glider& g = Gliders[1];
    g.NumPuntos = 3;
    g.DistanciaPunto = 12345;
    g.PuntoTarea = 2;
    g.Puntos = 1;
    auto texts = draw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, "WP_2  12.3 Km", 520, 540, 0xFFFFCCCC}));
    g.PuntoTarea = -1;
    EXPECT_EQ(draw()[0].text, "WP_3  12.3 Km");
    g.PuntoTarea = 2;
    // Puntos has reached NumPuntos, so the landing area replaces the waypoint although PuntoTarea
    // is still 2.
    g.Puntos = 3;
    EXPECT_EQ(draw()[0].text, "Landing Area  12.3 Km");

    // On the ground near home: empty, or only the lap suffix; far away: out-landing (5 km).
    Bases.redim(0);
    Bases[0].position = {0, 0, 0};
    g.Puntos = 0;
    g.PuntoTarea = 0;
    g.EnTierra = -1;
    // 3000 m and 4000 m along the two axes make 5000 m from the base at the origin. Drawing the
    // line also stores this in DistanciaPunto, over the 12345 set earlier.
    g.Posicion = {3000, 0, 4000};
    EXPECT_EQ(draw()[0].text, "Out-Landing 5.0 Km");
    EXPECT_FLOAT_EQ(g.DistanciaPunto, 5000);
    g.Posicion = {100, 0, 0};
    // Near home the line is still sent, with empty text, so index 0 exists.
    EXPECT_EQ(draw()[0].text, "");
    NumVueltas = 3;
    EXPECT_EQ(draw()[0].text, "  Lap 1(3)");
}

// 16093 m = 10.0 miles; 500 m = 1640 ft.
TEST_F(HudTextTest, PadlockLines) {
    v.padlock = true;
    GliderObjetivo = 3;
    Gliders[3].Piloto = "Bob";
    Gliders[3].Planeador = "Swift";
    Gliders[3].DistanciaCamara = 2500;
    Gliders[3].Posicion = {0, 500, 0};
    auto texts = draw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], (OverlayText{OverlayFont::Hud, "3 Bob 2.5 Km 500 m", 520, 540, 0xFFFFCCCC}));
    TipoVuelo = 20;
    ImperialUnits = true;
    Gliders[3].DistanciaCamara = 16093;
    EXPECT_EQ(draw()[0].text, "3 Swift 10.0 M 1640 ft");

    // A point padlock measures from the own glider, not the camera's: point 2 is turnpoint 1.
    ImperialUnits = false;
    GliderObjetivo = 0;
    NumPuntosRuta = 3;
    Ruta.redim(4);
    Ruta[1] = {0, 0, 4000};
    // Marked point 2 reads Ruta[1] and is named WP_1: the marked number is one ahead of the
    // turnpoint's.
    PuntoMostrado = 2;
    CameraGlider = 3;
    EXPECT_EQ(draw()[0].text, "WP_1  4.0 Km");
    PuntoMostrado = 0;
    EXPECT_TRUE(draw().empty());

    // A marked point past the route (an air start holds the take-off alone, or Ctrl+F2 stepped
    // beyond the last turnpoint) draws no line instead of reading past the route.
    for (int16_t marked : {2, 5}) {
        // Point 2 would need Ruta[1] in a route that ends at index 0, and point 5 would need
        // Ruta[4] in one that ends at index 3.
        NumPuntosRuta = marked == 2 ? 0 : 3;
        Ruta.redim(marked == 2 ? 0 : 3);
        PuntoMostrado = marked;
        EXPECT_TRUE(draw().empty()) << "marked point " << marked;
    }
}

TEST_F(HudTextTest, MessageLinesThenLabelsOnlyInTheCockpit) {
    std::vector<std::string> order;
    v.message_lines = [&order] { order.push_back("messages"); };
    v.put_labels = [&order] { order.push_back("labels"); };
    v.labels = true;
    draw();
    // From this view the labels are left out although v.labels is still set; the messages are
    // drawn as before.
    ViewMode = 2;
    draw();
    EXPECT_EQ(order, (std::vector<std::string>{"messages", "labels", "messages"}));
}

}  // namespace
}  // namespace vant
