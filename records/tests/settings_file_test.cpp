#include "records/records.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "testing/temp_program_folder.h"

namespace vant {
namespace {

// A settings file as the writer forms it (Write #: quoted texts, #TRUE#/#FALSE#, CR LF), written
// by hand, one entry per field. Fields 5, 6, 16, 22 and 31 are the ones the cases below vary.
std::vector<std::string> sample_fields() {
    return {
        "#FALSE#", "1024", "768", "22", "28000", "350", "#TRUE#", "#FALSE#", "#TRUE#", "#TRUE#",
        "#TRUE#", "#FALSE#", "\"10.0.0.7\"", "\"sched.example\"", "#TRUE#", "2,0,2,5", "1,3,2,4",
        "1.5,0.75,2", "#TRUE#", "#FALSE#", "3", "\"4800,N,8,1\"", "#TRUE#", "#FALSE#", "8",
        "-2.5", "3.25", "#FALSE#", "#TRUE#", "1500", "1,1,0,0,1,0", "#FALSE#", "-1200", "2",
        "120", "-40", "#TRUE#", "512", "#FALSE#", "#TRUE#", "#TRUE#", "#FALSE#", "1", "0.125"};
}

std::string join_lines(const std::vector<std::string>& fields, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < fields.size(); ++i) text += fields[i] + "\r\n";
    return text;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { reset_records_globals(); }
    void write_settings(const std::vector<std::string>& fields, size_t count = 44) {
        folder.write("Vant.ini", join_lines(fields, count));
    }
    testing::TempProgramFolder folder;
};

TEST_F(SettingsFile, ReadsEveryFieldAndWritesTheSameBytesBack) {
    std::vector<std::string> fields = sample_fields();
    fields[16] = "1,0,2,4";   // the unassigned second axis has no option, as the reader leaves it
    write_settings(fields);
    const std::string original = folder.read("Vant.ini");
    ASSERT_TRUE(Lee_Ini());

    EXPECT_FALSE(Windowed);
    EXPECT_EQ(AnchoPantalla, 1024);
    EXPECT_EQ(DistanciaVision, 28000.0f);
    EXPECT_EQ(DistanciaArboles, 350.0f);
    EXPECT_EQ(ServidorSesion, "10.0.0.7");
    EXPECT_EQ(OpcionesEjes[4], 4);
    EXPECT_EQ(Sensibilidad[2], 0.75f);
    EXPECT_EQ(AjustesSerie, "4800,N,8,1");
    EXPECT_EQ(UmbralVarioBajada, -2.5f);
    EXPECT_EQ(NMEASentenceOn[5], 1);
    EXPECT_EQ(VolumenVario, -1200);
    EXPECT_EQ(MenuArriba, -40);
    EXPECT_EQ(TamTextura, 512);
    EXPECT_TRUE(RuedaGas);
    EXPECT_EQ(DriverCaptura, 1);
    EXPECT_EQ(ZonaMuerta, 0.125f);
    EXPECT_EQ(SensibilidadInicial[3], 2.0f);
    EXPECT_TRUE(SinJugadoresInicial);

    ASSERT_TRUE(Escribe_Ini());
    EXPECT_EQ(folder.read("Vant.ini"), original);
}

// Hand-worked: samples 32 only strictly above 20000; DistanciaVision2 = (v / 14000)² × 8e7,
// floored at 8e7; AlcanceActivo = v, floored at 16000.
TEST_F(SettingsFile, VisibilityGivesTheDerivedValues) {
    struct Case { const char* visibility; int16_t samples; int16_t lattice; float vision2; float active; };
    const Case cases[] = {
        {"10000", 16, 144, 80000000.0f, 16000.0f},
        {"20000", 16, 144, 163265306.1f, 20000.0f},
        {"20001", 32, 288, 163281632.7f, 20001.0f},
        {"28000", 32, 288, 320000000.0f, 28000.0f},
    };
    for (const Case& c : cases) {
        reset_records_globals();
        std::vector<std::string> fields = sample_fields();
        fields[4] = c.visibility;
        write_settings(fields);
        ASSERT_TRUE(Lee_Ini()) << c.visibility;
        EXPECT_EQ(MuestrasTesela, c.samples) << c.visibility;
        EXPECT_EQ(MuestrasTesela2, c.samples) << c.visibility;
        EXPECT_EQ(PuntosMalla, c.lattice) << c.visibility;
        EXPECT_NEAR(DistanciaVision2, c.vision2, c.vision2 * 1e-6) << c.visibility;
        EXPECT_EQ(AlcanceActivo, c.active) << c.visibility;
    }
}

// A visibility past 100 km (the settings offer 10 to 30 km) is held there, and its derived values
// with it: (100000 / 14000)² × 8e7 = 4,081,632,653. The file is written back with the value held.
TEST_F(SettingsFile, VisibilityFarBeyondTheDrawnGroundIsHeldTo100Km) {
    for (const char* visibility : {"100000", "100001", "1E+08", "1E+30"}) {
        reset_records_globals();
        std::vector<std::string> fields = sample_fields();
        fields[4] = visibility;
        write_settings(fields);
        ASSERT_TRUE(Lee_Ini()) << visibility;
        EXPECT_EQ(DistanciaVision, 100000.0f) << visibility;
        EXPECT_EQ(MuestrasTesela, 32) << visibility;
        EXPECT_NEAR(DistanciaVision2, 4081632653.0f, 4081632653.0f * 1e-6) << visibility;
        EXPECT_EQ(AlcanceActivo, 100000.0f) << visibility;
        ASSERT_TRUE(Escribe_Ini());
        EXPECT_NE(folder.read("Vant.ini").find("\r\n100000\r\n"), std::string::npos) << visibility;
    }
}

TEST_F(SettingsFile, TreeGapSerialSettingsAndAxes) {
    std::vector<std::string> fields = sample_fields();
    fields[5] = "1000";
    fields[21] = "\"\"";
    write_settings(fields);
    ASSERT_TRUE(Lee_Ini());
    EXPECT_EQ(DistanciaArboles, 0.0f);
    EXPECT_EQ(AjustesSerie, "9600,N,8,1");
    // Axes 2, 0, 2, 5: the unassigned control loses its option, the used list has no repeats.
    EXPECT_EQ(OpcionesEjes[1], 1);
    EXPECT_EQ(OpcionesEjes[2], 0);
    EXPECT_EQ(OpcionesEjes[3], 2);
    ASSERT_EQ(EjesUsados.size(), 2);
    EXPECT_EQ(EjesUsados[1], 2);
    EXPECT_EQ(EjesUsados[2], 5);

    reset_records_globals();
    fields[5] = "999";
    write_settings(fields);
    ASSERT_TRUE(Lee_Ini());
    EXPECT_EQ(DistanciaArboles, 999.0f);
}

TEST_F(SettingsFile, NetworkEveryPassOnlyWithTheSixthSentenceAndNoSerialOutput) {
    struct Case { const char* sentences; const char* output; const char* port; bool every_pass; };
    const Case cases[] = {
        {"0,0,0,0,0,1", "#FALSE#", "0", true},
        {"0,0,0,0,0,1", "#TRUE#", "0", false},
        {"0,0,0,0,0,1", "#FALSE#", "2", false},
        {"1,1,1,1,1,0", "#FALSE#", "0", false},
    };
    for (const Case& c : cases) {
        reset_records_globals();
        std::vector<std::string> fields = sample_fields();
        fields[30] = c.sentences;
        fields[22] = c.output;
        fields[20] = c.port;
        write_settings(fields);
        ASSERT_TRUE(Lee_Ini());
        EXPECT_EQ(RedCadaPaso, c.every_pass) << c.sentences << " " << c.output << " " << c.port;
    }
}

TEST_F(SettingsFile, MissingFileGivesTheDefaultsAndKeepsUnsetFields) {
    ImperialUnits = true;
    Dificultad = 2;
    EXPECT_FALSE(Lee_Ini());
    EXPECT_TRUE(Windowed);
    EXPECT_EQ(AnchoPantalla, 640);
    EXPECT_EQ(AltoPantalla, 480);
    EXPECT_EQ(FormatoPantalla, 23);
    EXPECT_EQ(DistanciaVision, 10000.0f);
    EXPECT_EQ(DistanciaArboles, 200.0f);
    EXPECT_EQ(Sensibilidad[1], 1.0f);
    EXPECT_EQ(AjustesSerie, "9600,N,8,1");
    EXPECT_EQ(MaxCompetidores, 5);
    EXPECT_EQ(UmbralVarioBajada, -3.5f);
    EXPECT_EQ(UmbralVarioSubida, 4.0f);
    EXPECT_EQ(IntervaloNMEA, 2000);
    EXPECT_EQ(VolumenVario, -500);
    EXPECT_EQ(TamTextura, -1);
    EXPECT_TRUE(UsarMeteo);
    EXPECT_TRUE(ImperialUnits);
    EXPECT_EQ(Dificultad, 2);
    // Never reached field 5: the derived values are the start values of a 10000 m visibility.
    EXPECT_EQ(PuntosMalla, 144);
    EXPECT_EQ(AlcanceActivo, 16000.0f);
}

TEST_F(SettingsFile, FileEndingAfterField40) {
    InvertirWebcam = true;
    DriverCaptura = 7;
    write_settings(sample_fields(), 40);
    EXPECT_FALSE(Lee_Ini());
    // Defaults overwrite what was read for them.
    EXPECT_TRUE(Windowed);
    EXPECT_EQ(DistanciaVision, 10000.0f);
    EXPECT_EQ(AjustesSerie, "9600,N,8,1");
    EXPECT_EQ(VolumenVario, -500);
    EXPECT_EQ(TamTextura, -1);
    EXPECT_EQ(Sensibilidad[1], 1.0f);
    // Fields without a default keep what was read.
    EXPECT_EQ(ServidorSesion, "10.0.0.7");
    EXPECT_EQ(ServidorAgenda, "sched.example");
    EXPECT_EQ(EjesJoystick[4], 5);
    EXPECT_EQ(OpcionesEjes[2], 3);   // step 11 did not run
    EXPECT_TRUE(IntercambiaTrimPalanca);
    EXPECT_EQ(NMEASentenceOn[1], 1);
    EXPECT_EQ(Dificultad, 2);
    EXPECT_EQ(MenuIzquierda, 120);
    EXPECT_TRUE(SinIntro);
    EXPECT_TRUE(RuedaGas);
    // 41 to 43 were never reached.
    EXPECT_FALSE(UsarWebcam);
    EXPECT_TRUE(InvertirWebcam);
    EXPECT_EQ(DriverCaptura, 7);
    EXPECT_TRUE(EjesUsados.empty());
    // Start values were taken as their fields passed.
    EXPECT_EQ(SensibilidadInicial[1], 1.5f);
    EXPECT_TRUE(RuedaGasInicial);
}

TEST_F(SettingsFile, ValueThatCannotBeConvertedStopsTheRead) {
    std::vector<std::string> fields = sample_fields();
    fields[1] = "wide";
    write_settings(fields);
    EXPECT_FALSE(Lee_Ini());
    EXPECT_EQ(AnchoPantalla, 640);
    EXPECT_TRUE(Windowed);   // the value read before the failure gives way to the default
}

TEST_F(SettingsFile, SessionEndRestoresStartValuesButKeepsOtherChanges) {
    write_settings(sample_fields());
    ASSERT_TRUE(Lee_Ini());
    // What a session does to the live values.
    UsarWebcam = false;
    SinJugadores = false;
    Sensibilidad[1] *= 2;
    ImperialUnits = true;
    VolumenVario = -1700;
    ProcedimientoSalida = false;   // a lap task

    restore_settings_start_values();
    ASSERT_TRUE(Escribe_Ini());
    reset_records_globals();
    ASSERT_TRUE(Lee_Ini());
    EXPECT_TRUE(UsarWebcam);
    EXPECT_TRUE(SinJugadores);
    EXPECT_EQ(Sensibilidad[1], 1.5f);
    EXPECT_TRUE(ImperialUnits);
    EXPECT_EQ(VolumenVario, -1700);
    EXPECT_FALSE(ProcedimientoSalida);
}

// A first run has no settings file: the session end must write the defaults back, not the
// zero start values of fields the read never reached (clouds off, controls without travel).
TEST_F(SettingsFile, SessionEndAfterAMissingFileWritesTheDefaults) {
    RuedaGas = true;   // a field without a default keeps its value, and so does its start value
    EXPECT_FALSE(Lee_Ini());
    restore_settings_start_values();
    ASSERT_TRUE(Escribe_Ini());
    reset_records_globals();
    ASSERT_TRUE(Lee_Ini());
    EXPECT_TRUE(VerNubes);
    EXPECT_TRUE(SombraNubes);
    EXPECT_FALSE(SinJugadores);
    EXPECT_FALSE(SalidaNMEA);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Sensibilidad[k], 1.0f) << k;
    EXPECT_TRUE(RuedaGas);
    EXPECT_FALSE(UsarWebcam);
}

// A file cut inside field 18: the start values passed keep what was read, the later ones follow
// their fields' defaults.
TEST_F(SettingsFile, FileEndingEarlyGivesStartValuesOnlyForFieldsReached) {
    std::vector<std::string> fields = sample_fields();
    fields[17] = "1.5";
    write_settings(fields, 18);
    EXPECT_FALSE(Lee_Ini());
    EXPECT_TRUE(VerNubesInicial);
    EXPECT_FALSE(SombraNubesInicial);
    EXPECT_TRUE(SinJugadoresInicial);
    EXPECT_EQ(SensibilidadInicial[1], 1.5f);
    EXPECT_EQ(SensibilidadInicial[2], 1.0f);
    EXPECT_EQ(SensibilidadInicial[3], 1.0f);
}

TEST_F(SettingsFile, WriterSizesNeverReadSentenceFlags) {
    EXPECT_FALSE(Lee_Ini());   // no file: the flags are never sized
    ASSERT_TRUE(Escribe_Ini());
    const std::string text = folder.read("Vant.ini");
    EXPECT_NE(text.find("\r\n0,0,0,0,0,0\r\n"), std::string::npos);
    reset_records_globals();
    EXPECT_TRUE(Lee_Ini());
    EXPECT_EQ(AnchoPantalla, 640);
}

TEST_F(SettingsFile, FailedWriteKeepsThePreviousFile) {
    write_settings(sample_fields());
    const std::string original = folder.read("Vant.ini");
    ASSERT_TRUE(Lee_Ini());
    AnchoPantalla = 1;
    // A file-size limit makes the write fail part-way, even for a privileged user.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = Escribe_Ini();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    EXPECT_FALSE(written);
    EXPECT_EQ(folder.read("Vant.ini"), original);
}

}  // namespace
}  // namespace vant
