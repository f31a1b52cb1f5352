/*
 * Draws the fixture scenery on a real GL device and checks the pixels read back. Each test loads
 * the map with Carga_Mapa, and the drawing tests then call Timer1_Timer for a frame before reading
 * the picture. World points are turned into pixels by repeating the view's scale, so the checks
 * depend on the camera globals the map has set by then. Without a display the tests are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "map/map.h"
#include "map/map_load.h"
#include "map/tests/map_fixture.h"
#include "platform/gfx/font.h"
#include "platform/ui/ui.h"
#include "records/records.h"

namespace vant {
namespace {

using vant::testing::TempProgramFolder;

constexpr int kSide = 128;

class MapPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::make_fixture_scenery(folder);
        gl = std::make_unique<test::RealDevice>(kSide);
        if (!gl->device) GTEST_SKIP() << "no display for a GL window";
        // Set after make_fixture_scenery, which resets the map globals. The fixture keeps
        // ownership of the device; MapDevice only points to it.
        MapDevice = gl->device.get();
        P3DWidth = P3DHeight = AnchoVentana3D = AltoVentana3D = kSide;
        messages.install();
    }
    void TearDown() override {
        // The map globals point to the device and to things made on it, such as FuenteMapa, so
        // they are reset while gl still holds it. This also runs after a skipped SetUp.
        reset_map_globals();
        set_message_box_hook(nullptr);
        gl.reset();
    }
    // Where the 2D view shows a world point: the camera frames about 0.1 plane units each side.
    void to_pixel(float x, float z, int& px, int& py) const {
        // Half the picture spans 0.24 * tan(22.5 degrees) = 0.0994 plane units, and CeldasVista
        // cells from the centre make 0.1, about the edge. A point half that far east and north
        // lies at 0.05 / 0.0994 * 64 = 32 pixels, so px = 96 and py = 32: rows count downwards
        // while z grows north.
        const double half = 0.24 * std::tan(3.1415 / 8);
        const double y = 0.1 + 0.1 * (z - CentroVistaZ) / (TamCeldaZ * CeldasVista);
        const double zz = 0.1 * (x - CentroVistaX) / (TamCeldaX * CeldasVista);
        px = static_cast<int>(std::lround(kSide / 2.0 + zz / half * kSide / 2));
        py = static_cast<int>(std::lround(kSide / 2.0 - (y - 0.1) / half * kSide / 2));
    }
    // True when a pixel within two of (px, py) has the colour.
    bool colour_near(int px, int py, uint32_t rgb) {
        const Image img = MapDevice->read_pixels(0, 0, kSide, kSide);
        for (int y = py - 2; y <= py + 2; ++y)
            for (int x = px - 2; x <= px + 2; ++x) {
                if (x < 0 || y < 0 || x >= kSide || y >= kSide) continue;
                const uint32_t p = img.pixels[static_cast<size_t>(y * kSide + x)];
                bool near = true;
                // Each channel may differ by up to 6, checked on its own so that an error in one
                // cannot hide in another.
                for (int s = 0; s < 24; s += 8) near &= std::abs(int(p >> s & 0xFF) - int(rgb >> s & 0xFF)) <= 6;
                if (near) return true;
            }
        return false;
    }
    void set_triangle() {
        NumPuntosRuta = 3;
        Ruta.redim(4);
        // The route starts and ends at the airfield, with points 2 and 3 as the turns between. The
        // globals must be filled before the two Initialize calls, which take no arguments.
        Ruta[0] = Ruta[1] = Ruta[4] = {test::kAirfieldX, 0, test::kAirfieldZ};
        Ruta[2] = {16000, 0, 24000};
        Ruta[3] = {22000, 0, 16000};
        TipoSalida = "Line", TipoViraje = "FAI_Sector", TipoLlegada = "Line";
        RadioSalida = 1000, RadioSector = 3000, RadioCilindro = 500, RadioLlegada = 1000;
        InitializeRuta();
        InitializeWP();
    }
    TempProgramFolder folder;
    std::unique_ptr<test::RealDevice> gl;
    RecordedMessages messages;
};

TEST_F(MapPixelsTest, DrawsTheHeightMeshRiverAirfieldTaskAndScaleBar) {
    ASSERT_TRUE(Carga_Mapa());
    set_triangle();
    Timer1_Timer();
    int px = 0, py = 0;
    // Device colours: the map's R + 256 G + 65536 B values show with red and blue exchanged.
    to_pixel(test::kAirfieldX, test::kAirfieldZ, px, py);
    EXPECT_TRUE(colour_near(px, py, 0xFFFFFF)) << "airfield icon";
    to_pixel(12000, test::kRiverZ, px, py);
    EXPECT_TRUE(colour_near(px, py, 0xB4D2FF)) << "river";
    // Halfway along the leg from (16000, 24000) to (22000, 16000), away from both turns.
    to_pixel(19000, 20000, px, py);
    EXPECT_TRUE(colour_near(px, py, 0xB464FF)) << "task leg";
    // Bare ground, 4 km from both the river at z = 8000 and the last leg at z = 16000.
    to_pixel(10000, 12000, px, py);
    EXPECT_TRUE(colour_near(px, py, 0xCEB66B)) << "height band 1";
    // The scale bar stands on the bottom edge, right of the centre: the white of Scales.bmp.
    EXPECT_TRUE(colour_near(kSide / 2 + kSide / 4, kSide - 2, 0xFFFFFF)) << "scale bar";
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MapPixelsTest, PanAndZoomChangeThePicture) {
    ASSERT_TRUE(Carga_Mapa());
    set_triangle();
    Timer1_Timer();
    const Image before = MapDevice->read_pixels(0, 0, kSide, kSide);
    CZoomPlus_Click();
    Timer1_Timer();
    const Image zoomed = MapDevice->read_pixels(0, 0, kSide, kSide);
    EXPECT_NE(before.pixels, zoomed.pixels);
    const float x = PosicionCamara.x;
    CRight_Click();
    Timer1_Timer();
    EXPECT_GT(PosicionCamara.x, x);
    EXPECT_NE(zoomed.pixels, MapDevice->read_pixels(0, 0, kSide, kSide).pixels);
}

// A town at the view's right edge, and one in the middle: each name shows whole inside the view,
// ringed with dark pixels where pale text would not stand out on light fields.
TEST_F(MapPixelsTest, TownNamesShowWholeInsideTheViewWithAnOutline) {
    ASSERT_TRUE(Carga_Mapa());
    FuenteMapa = Font::create(*MapDevice, 8, true);
    if (!FuenteMapa) GTEST_SKIP() << "no font face on this machine";
    Timer1_Timer();
    const Image without = MapDevice->read_pixels(0, 0, kSide, kSide);
    const std::string name = "Eastholm";
    const int width = FuenteMapa->text_width(name);
    ASSERT_LT(width, kSide / 2);
    // Where a name would start, by the view's scale: half of it past the right edge, or in the middle.
    for (const int start : {kSide - width / 2, kSide / 2 - width / 2}) {
        SCOPED_TRACE(start > kSide / 2 ? "by the right edge" : "in the middle");
        // The reverse of to_pixel in round figures. A name 40 pixels wide starts at 128 - 20 =
        // 108, so the town lies 44 / 64 of the half view east of the centre and an unmoved name
        // would lose 20 pixels.
        const float x = CentroVistaX + (start - kSide / 2.0f) * 2 * TamCeldaX * CeldasVista / kSide;
        ASSERT_LE(x, VistaXMax);
        Ciudades.redim(1);
        NumCiudades = 1;
        Ciudades[1] = City{static_cast<int16_t>(std::floor(x / TamCeldaX)), static_cast<int16_t>(CentroVistaZ / TamCeldaZ), name};
        Timer1_Timer();
        const Image with = MapDevice->read_pixels(0, 0, kSide, kSide);
        // Only pixels that differ from the picture without towns count as the name. If nothing was
        // drawn, the width below comes to -1 - 128 + 1 = -128 and the check fails.
        int first = kSide, last = -1, dark = 0;
        for (int y = 0; y < kSide; ++y)
            for (int px = 0; px < kSide; ++px) {
                const size_t i = static_cast<size_t>(y * kSide + px);
                if (with.pixels[i] == without.pixels[i]) continue;
                first = std::min(first, px);
                last = std::max(last, px);
                const uint32_t p = with.pixels[i];
                if (((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3 < 70) ++dark;
            }
        EXPECT_GE(last - first + 1, width - 2) << "the name from " << first << " to " << last << " of " << width << " pixels";
        EXPECT_GT(dark, width) << "an outline round the pale letters";
    }
    NumCiudades = 0;
    Ciudades.redim(0);
}

TEST_F(MapPixelsTest, AMissingTextureIsNamedAndTheMapDoesNotOpen) {
    // SetUp has already written every texture, so this leaves just one missing when the map loads.
    std::remove((folder.root() / "textures" / "Misty.bmp").c_str());
    EXPECT_FALSE(Carga_Mapa());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Misty.bmp"), std::string::npos);
}

}  // namespace
}  // namespace vant
