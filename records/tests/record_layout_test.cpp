// Glider and AircraftDef through the binary writer and reader, against byte files built by hand
// from the member tables, and against the original's in-memory record lengths (800 and 496).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <type_traits>

#include "records/records.h"
#include "runtime/binary_record.h"

namespace vant {
namespace {

// Little-endian bytes written one value at a time, as a file would be built by hand.
struct HandBytes {
    std::string b;
    HandBytes& i16(int16_t v) { return raw(static_cast<uint16_t>(v), 2); }
    HandBytes& i32(int32_t v) { return raw(static_cast<uint32_t>(v), 4); }
    HandBytes& f32(float v) { uint32_t u; std::memcpy(&u, &v, 4); return raw(u, 4); }
    HandBytes& f64(double v) { uint64_t u; std::memcpy(&u, &v, 8); return raw(u, 8); }
    HandBytes& text(const std::string& s) { i16(static_cast<int16_t>(s.size())); b += s; return *this; }
    HandBytes& zeros(size_t n) { b.append(n, '\0'); return *this; }
    HandBytes& raw(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
};

// The record length the original runtime gave a record in memory: members aligned to their own
// size up to 4 bytes, each text a 4-byte reference, the whole rounded up to 4.
struct OriginalLength {
    size_t offset = 0;
    void add(size_t size, size_t align) { offset = (offset + align - 1) / align * align + size; }
    template <class T> void visit(const T& v) {
        if constexpr (std::is_same_v<T, std::string>) add(4, 4);
        else if constexpr (std::is_same_v<T, double>) add(8, 4);
        else if constexpr (std::is_arithmetic_v<T>) add(sizeof(T), sizeof(T));
        else if constexpr (HasMembers<T>) T::members(v, [this](const auto& m) { visit(m); });
        else for (const auto& e : v) visit(e);
    }
    template <class R> static size_t of(const R& record) {
        OriginalLength length;
        length.visit(record);
        return (length.offset + 3) / 4 * 4;
    }
};

Glider sample_glider() {
    Glider g;
    g.Slot = 3;
    g.Tipo = 2;
    g.Planeador = "ASK21";
    g.Piloto = "Ann";
    g.Pais = "NZ";
    g.Nivel = 1;
    g.Matricula = "D-1";
    g.IdCompeticion = "K";
    g.Color = 0x606060;
    g.PenalizacionEntrenamiento = 1000;
    g.HoraLanzamiento = 46368.5;
    g.PorOrdenador = -1;
    g.Posicion = {100, 500, -250};
    g.MatrizMundo.m[0] = g.MatrizMundo.m[5] = g.MatrizMundo.m[10] = g.MatrizMundo.m[15] = 1;
    g.PuntosRuta[10] = {1, 2, 3};
    g.NumPuntos = 9;
    g.Danos = 5;
    g.extra_bytes = -1;
    g.Maniobra = 2;
    g.TiempoDano = 2.5f;
    return g;
}

// Offsets counted by hand over the numbers of the glider table (texts left out): PorOrdenador at
// 110, Posicion 190, MatrizMundo 414, PuntosRuta 568 (element 10 at 688), NumPuntos 700, Danos
// 738, the 4 spare bytes 742, Maniobra 746, TiempoDano 748, end 752.
std::string hand_built_glider() {
    HandBytes h;
    h.i16(3).i16(0).i16(2).i16(0);
    h.text("ASK21").text("Ann").text("NZ").i16(1).text("D-1").text("K").i32(0x606060).text("");
    h.f32(1000).f64(46368.5);
    h.zeros(110 - 26).i16(-1);
    h.zeros(190 - 112).f32(100).f32(500).f32(-250);
    h.zeros(414 - 202).f32(1).zeros(16).f32(1).zeros(16).f32(1).zeros(16).f32(1);
    h.zeros(688 - 478).f32(1).f32(2).f32(3);
    h.i16(9);
    h.zeros(738 - 702).i16(5).zeros(2).i32(-1).i16(2).f32(2.5f);
    return h.b;
}

AircraftDef sample_type() {
    AircraftDef t;
    t.ModeloX = 1;
    t.TipoPiloto = 2;
    t.Nombre = "LS4";
    t.Clase = "Standard Class";
    t.Modelo = "ls4.x";
    t.TexturaPanel1 = "a.bmp";
    t.Incidencia = 1.5f;
    t.PendienteSust[4] = 0.1f;
    t.NumPuntosPolar = 3;
    t.PolarResistencia[0] = 0.02f;
    t.PolarAngulo[9] = 15;
    t.Masa = 340;
    t.PasoVariable = -1;
    t.PuntosModelo1[1] = {1, 2, 3};
    t.DisposicionTren = 0.006f;
    t.Canones[6] = {7, 8, 9};
    t.TipoCanon[6] = 2;
    t.Especular = 0.5f;
    return t;
}

// Offsets counted by hand over the numbers of the type table: PendienteSust(4) at 28,
// NumPuntosPolar 32, PolarResistencia 34, PolarAngulo(9) 110, Masa 142, PasoVariable 212,
// PuntosModelo1(1) 214, DisposicionTren 338, Canones(6) 428, TipoCanon(6) 450, Especular 456.
std::string hand_built_type() {
    HandBytes h;
    h.i16(1).i16(2);
    h.text("LS4").text("Standard Class").text("ls4.x").text("").text("a.bmp").text("").text("");
    h.f32(1.5f).zeros(28 - 8).f32(0.1f).i16(3).f32(0.02f);
    h.zeros(110 - 38).f32(15).zeros(142 - 114).f32(340);
    h.zeros(212 - 146).i16(-1).f32(1).f32(2).f32(3);
    h.zeros(338 - 226).f32(0.006f).zeros(428 - 342).f32(7).f32(8).f32(9);
    h.zeros(10).i16(2).zeros(4).f32(0.5f);
    return h.b;
}

template <class R>
void expect_round_trip(const R& record, const std::string& expected) {
    BinaryWriter writer;
    writer.put(record);
    ASSERT_EQ(writer.bytes().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(writer.bytes()[i], expected[i]) << "first difference at byte " << i;
    }
    BinaryReader reader(writer.bytes());
    R back;
    reader.get(back);
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_TRUE(back == record);
}

TEST(RecordLayout, OriginalRecordLengths) {
    EXPECT_EQ(OriginalLength::of(Glider{}), 800u);
    EXPECT_EQ(OriginalLength::of(AircraftDef{}), 496u);
    EXPECT_EQ(OriginalLength::of(Point4{}), 16u);
    EXPECT_EQ(OriginalLength::of(Tipo_Punto{}), 12u);
}

TEST(RecordLayout, NumbersOnFileWithoutTexts) {
    // Six texts of the glider and seven of the type, each an empty length field.
    EXPECT_EQ(record_size(Glider{}), 752u + 6 * 2);
    EXPECT_EQ(record_size(AircraftDef{}), 460u + 7 * 2);
}

TEST(RecordLayout, GliderMatchesHandBuiltBytesAndReadsBack) {
    expect_round_trip(sample_glider(), hand_built_glider());
}

TEST(RecordLayout, AircraftDefMatchesHandBuiltBytesAndReadsBack) {
    expect_round_trip(sample_type(), hand_built_type());
}

TEST(RecordLayout, TruncatedGliderFailsWithoutReadingPastTheEnd) {
    const std::string bytes = hand_built_glider();
    for (size_t cut : {size_t{0}, size_t{9}, bytes.size() / 2, bytes.size() - 1}) {
        BinaryReader reader(std::string_view(bytes).substr(0, cut));
        Glider back;
        reader.get(back);
        EXPECT_FALSE(reader.ok()) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace vant
