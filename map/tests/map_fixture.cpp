/*
 * Builds the world the map tests run in: scenery and picture files in a temporary program folder,
 * and the globals of records/ and map/ that describe it. Both world builders reset those globals
 * before setting their own values, so a test makes its changes after calling them. The rest
 * supplies a QApplication and a GL device on a hidden window.
 */
#include "map/tests/map_fixture.h"

#include <QApplication>

#include "map/map.h"
#include "records/records.h"
#include "runtime/binary_record.h"
#include "runtime/paths.h"
#include "testing/qt_exit.h"

namespace vant::test {

// BMP rows are padded to a multiple of four bytes: a side of 8 needs 24 bytes and no padding, a
// side of 5 needs 15 and gets 18 / 4 * 4 = 16.
std::string bmp_bytes(int side, uint32_t rgb) {
    const uint32_t row = static_cast<uint32_t>((side * 3 + 3) / 4 * 4);
    const uint32_t data = row * static_cast<uint32_t>(side);
    std::string b;
    const auto u16 = [&b](uint32_t v) { b.push_back(char(v & 0xFF)), b.push_back(char(v >> 8 & 0xFF)); };
    const auto u32 = [&u16](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    b += "BM";
    u32(54 + data), u32(0), u32(54);
    u32(40), u32(static_cast<uint32_t>(side)), u32(static_cast<uint32_t>(side)), u16(1), u16(24), u32(0), u32(data),
        u32(2835), u32(2835), u32(0), u32(0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            b.push_back(char(rgb & 0xFF)), b.push_back(char(rgb >> 8 & 0xFF)), b.push_back(char(rgb >> 16 & 0xFF));
        b.append(row - static_cast<uint32_t>(side * 3), '\0');
    }
    return b;
}

static std::string line_points(std::initializer_list<LinePoint> points) {
    BinaryWriter out;
    out.put(static_cast<int16_t>(points.size()));
    for (const LinePoint& p : points) out.put(p);
    return out.bytes();
}

static void fill_grid() {
    CeldasPorTesela = 8;
    TamCeldaX = TamCeldaZ = 500;
    Celdas_NX = Celdas_NZ = 64;
    AnchoTerrenoKm = LargoTerrenoKm = 32;
    Lon0 = 355;
    Lat0 = 38;
    EscalaX = 0.79f;
    Celdas.redim(0, Celdas_NX + 1, 0, Celdas_NZ + 1);
    for (int32_t i = 0; i <= Celdas_NX + 1; ++i)
        for (int32_t j = 0; j <= Celdas_NZ + 1; ++j) {
            CeldaTerreno& c = Celdas(i, j);
            c.height = 100.0f + 10.0f * i;
            c.land_type = (i >= 40 && i <= 45 && j >= 40 && j <= 45) ? 6 : 2;
            c.cloud_factor = 1;
        }
    AlturaMinCeldas = 100;
    // 65 is the last index the loop fills, so the top is 750 and the range 650; a new slope or
    // grid size must change this too.
    AlturaMaxCeldas = 100 + 10 * 65;
    RangoAlturasCeldas = AlturaMaxCeldas - AlturaMinCeldas;
}

void use_weather_world() {
    reset_records_globals();
    reset_map_globals();
    AnchoTerrenoKm = LargoTerrenoKm = 160;
    Lon0 = 355;
    Lat0 = 38;
}

void make_fixture_scenery(const vant::testing::TempProgramFolder& folder) {
    reset_records_globals();
    reset_map_globals();
    fill_grid();
    CarpetaEscenario = program_folder() + "\\Terrain\\Fix\\";
    // The position repeats kAirfieldX and kAirfieldZ, by which the tests find the airfield, so
    // change them together.
    folder.write("Terrain/Fix/Bases.txt", "\"Fix Field\",8000,16000,90,0,1000,0,150,0,1,false\r\n");
    folder.write("Terrain/Fix/Rivers.dat", line_points({{1, 2, 4000, 300, kRiverZ},
                                                        {1, 3, 16000, 300, kRiverZ},
                                                        {1, 0, 28000, 300, kRiverZ}}));
    folder.write("Terrain/Fix/Roads.dat", line_points({{1, 2, kRoadX, 300, 4000}, {1, 0, kRoadX, 300, 28000}}));
    // White, because the pixel tests look for 0xFFFFFF at the airfield icon and on the scale bar.
    for (const char* name : {"Map.bmp", "Base.bmp", "Scales.bmp", "wp.bmp"})
        folder.write(std::string("textures/") + name, bmp_bytes(8, 0xFFFFFF));
    for (const char* name : {"World.bmp", "ColdFront.bmp", "WarmFront.bmp", "H.bmp", "L.bmp", "WindArrow.bmp",
                             "Manga.bmp", "Misty.bmp"})
        folder.write(std::string("textures/") + name, bmp_bytes(8, 0x808080));
    RamaCarrera = "Clubs";
    NombreClub = "FixClub";
    TipoVuelo = 9;
    MiBase = 0;
}

void make_qt_application() {
    if (QCoreApplication::instance()) return;
    // QApplication refers to argc and argv for its whole life, so they are static rather than
    // locals.
    static int argc = 1;
    static char name[] = "map_tests";
    static char* argv[] = {name, nullptr};
    vant::testing::wait_at_exit_for_qt_dbus_thread();
    new QApplication(argc, argv);
}

RealDevice::RealDevice(int side) {
    window = create_hidden_window(side, side);
    if (!window) return;
    PresentParameters pp;
    pp.back_buffer_width = pp.back_buffer_height = static_cast<uint32_t>(side);
    device = create_gl_device(window, pp);
}

RealDevice::~RealDevice() {
    // The device goes before its window; left to the member's own destructor, it would go after.
    device.reset();
    if (window) destroy_hidden_window(window);
}

}  // namespace vant::test
