/*
 * Loads a panel's instruments and their needles from configuration files and checks the two linked
 * tables. Lee_InstrumentCfg reads the panel file into Instrumentos, then takes the needles from
 * the instrument.cfg in each instrument's folder into InstrumentosX. An instrument points to its
 * needles by first index and count, and a needle points back by instrument number.
 * Busca_Instrumento derives the instrument's kind from its folder name.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/paths.h"
#include "testing/temp_program_folder.h"

namespace vant {
namespace {

class InstrumentConfig : public ::testing::Test {
protected:
    void SetUp() override { reset_records_globals(); }
    testing::TempProgramFolder folder;
};

// Letter case does not matter, and 0 means that neither column matched.
TEST_F(InstrumentConfig, KindsByPrefixThenByFolderWord) {
    struct Case { const char* folder; int16_t want; };
    const Case cases[] = {
        {"\\Instruments\\pilot_x", 1}, {"\\Instruments\\SPEED_kmh", 2}, {"\\Instruments\\rpm_1", 3},
        {"\\Instruments\\fuel_l", 4}, {"\\Instruments\\alt_m", 5}, {"\\Instruments\\vsi_5", 6},
        {"\\Instruments\\comp_b", 7}, {"\\Instruments\\clock_d", 8}, {"\\Instruments\\horiz_a", 9},
        {"\\Instruments\\turn_c", 10}, {"\\Instruments\\flaps_3", 11}, {"\\Instruments\\trim_t", 12},
        {"\\Instruments\\gear_g", 13}, {"\\Instruments\\adf_n", 14},
        {"\\Instruments\\Altimeter", 5},            // by folder word only
        {"\\alt\\speed_kmh", 2},                    // the prefix column is searched first
        {"\\Instruments\\vario", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Busca_Instrumento(c.folder), c.want) << c.folder;
}

TEST_F(InstrumentConfig, PanelAndNeedles) {
    // The header holds the panel origin, its scale and the number of instruments, here 3. After it
    // a value stands before its tag, and a [name] line starts the next instrument, to which the
    // following values belong.
    folder.write("xFiles/Panels/p1/panel.cfg",
                 "0.5,1.5,-2,0.8,3\r\n"
                 "9 [xpos]\r\n"                                // before any name: ignored
                 "speed_kmh [name]\r\n1.1 [xpos]\r\n2.2 [YPOS]\r\n3.3 [zpos]\r\n0.9 [scale]\r\n"
                 " /Panels/p1/alt_m\t[name]\r\n4 [xpos]\r\n"
                 "\\Gauges\\vario [name]\r\n"
                 "clock_d [name]\r\n7 [xpos]\r\n");        // a fourth name: not stored
    // The first number is the needle count. In a needle line, values 5 to 8 are the first and last
    // reading and the angles for them: 0 to 300 is shown from -150 to 150.
    folder.write("xFiles/Instruments/speed_kmh/instrument.cfg",
                 "2\r\n0.1,0.2,0.3,1.0,0,300,-150,150\r\n0.4,0.5,0.6,0.5,10,20,30,40\r\n");
    folder.write("xFiles/Panels/p1/alt_m/instrument.cfg", "1\r\n1,2,3,4,5,6,7\r\n");   // one value short
    ASSERT_TRUE(Lee_InstrumentCfg(program_path("\\xFiles\\Panels\\p1\\panel.cfg")));

    EXPECT_EQ(xPanelOrigenX, 0.5f);
    EXPECT_EQ(xPanelOrigenZ, -2.0f);
    EXPECT_EQ(xPanelEscala, 0.8f);
    ASSERT_EQ(NumInstrumentos, 3);
    const Instrument& speed = Instrumentos[1];
    // A bare name is looked for under \Instruments. A name with slashes, as in the next two
    // instruments, is kept as a path, with its slashes turned to backslashes and the blanks around
    // it dropped.
    EXPECT_EQ(speed.Carpeta, "\\Instruments\\speed_kmh");
    EXPECT_EQ(speed.TipoInstrumento, 2);
    EXPECT_EQ(speed.PosX, 1.1f);
    EXPECT_EQ(speed.PosY, 2.2f);
    EXPECT_EQ(speed.PosZ, 3.3f);
    EXPECT_EQ(speed.Escala, 0.9f);
    EXPECT_EQ(speed.PrimeraAguja, 1);
    EXPECT_EQ(speed.NumAgujasInstrumento, 2);

    const Instrument& alt = Instrumentos[2];
    EXPECT_EQ(alt.Carpeta, "\\Panels\\p1\\alt_m");
    EXPECT_EQ(alt.TipoInstrumento, 5);
    EXPECT_EQ(alt.PosX, 4.0f);
    // The needles of all instruments share one table: speed_kmh takes elements 1 and 2, so alt_m
    // starts at 3.
    EXPECT_EQ(alt.PrimeraAguja, 3);

    EXPECT_EQ(Instrumentos[3].Carpeta, "\\Gauges\\vario");
    EXPECT_EQ(Instrumentos[3].TipoInstrumento, 0);   // no instrument.cfg
    EXPECT_EQ(Instrumentos[3].NumAgujasInstrumento, 0);

    ASSERT_EQ(NumAgujas, 3);
    const Needle& n0 = InstrumentosX[1];
    // Model files are numbered from 0 within their instrument, while the table counts from 1.
    EXPECT_EQ(n0.ModeloAguja, "\\Instruments\\speed_kmh\\needle0.x");
    EXPECT_EQ(n0.Instrumento, 1);
    EXPECT_EQ(n0.PosZ, 0.3f);
    EXPECT_EQ(n0.ValorInicial, 0.0f);
    EXPECT_EQ(n0.ValorFinal, 300.0f);
    EXPECT_EQ(n0.AnguloInicial, -150.0f);
    EXPECT_EQ(n0.AnguloFinal, 150.0f);
    const Needle& n1 = InstrumentosX[2];
    EXPECT_EQ(n1.ModeloAguja, "\\Instruments\\speed_kmh\\needle1.x");
    EXPECT_EQ(n1.ValorFinal, 20.0f);
    EXPECT_EQ(n1.AnguloInicial, 30.0f);
    const Needle& short_one = InstrumentosX[3];
    EXPECT_EQ(short_one.Instrumento, 2);
    // The seventh value still lands in its field; the missing eighth reads as 0.
    EXPECT_EQ(short_one.AnguloInicial, 7.0f);
    EXPECT_EQ(short_one.AnguloFinal, 0.0f);
}

// A header without a count, or with a negative one, gives no instruments, and 30000 is cut to the
// table's limit. An empty file still counts as read; only a missing one returns false.
TEST_F(InstrumentConfig, ShortOrHugeHeaders) {
    struct Case { const char* text; int16_t instruments; };
    const Case cases[] = {{"", 0}, {"1,2", 0}, {"0,0,0,1,-4", 0}, {"0,0,0,1,30000", kMaxInstruments}};
    for (const Case& c : cases) {
        folder.write("xFiles/p/panel.cfg", c.text);
        ASSERT_TRUE(Lee_InstrumentCfg(program_path("\\xFiles\\p\\panel.cfg"))) << c.text;
        EXPECT_EQ(NumInstrumentos, c.instruments) << c.text;
        EXPECT_EQ(NumAgujas, 0) << c.text;
    }
    EXPECT_FALSE(Lee_InstrumentCfg(program_path("\\xFiles\\none\\panel.cfg")));
}

}  // namespace
}  // namespace vant
