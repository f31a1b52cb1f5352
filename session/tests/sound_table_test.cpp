/*
 * Checks the sound table: how loading fills it, which requests it passes on to the device, and the
 * start-up loops and crash bursts built on it. The fixture points the global sound output at a
 * recording double, so each test loads entries, calls the table's functions and compares the calls
 * or values that reached the device. Loading comes first, because the slot numbers used afterwards
 * follow from the load order. Tests that compare whole call lists clear the record after loading,
 * so that only the requests under test remain in it.
 */
#include <gtest/gtest.h>

#include "platform/gfx/recording_device.h"
#include "platform/random/random.h"
#include "platform/sound/recording_sound.h"
#include "records/records.h"
#include "session/session.h"
#include "session/tests/session_test_support.h"

namespace vant {
namespace {

using SC = RecordingSound::Call;

// Both doubles are members reached through global pointers, so TearDown clears the pointers before
// the members are destroyed. The sound files are written before the test body because the loaders
// read them from the program folder.
class SoundTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        reset_session_globals();
        sound_output = &sound;
        random_source = &random;
        testing::write_session_sounds(folder);
    }
    void TearDown() override {
        sound_output = nullptr;
        random_source = nullptr;
    }
    testing::TempProgramFolder folder;
    RecordingSound sound;
    SeededRandom random;
};

TEST_F(SoundTableTest, FirstLoadTakesTheFreeEntryThenEntriesAreAppended) {
    // The reset leaves one free entry at index 0. The first load reuses it and later loads append
    // 1, 2 and 3.
    reset_sound_table();
    EXPECT_EQ(Carga_Sonido("Wind.wav", true, true, false, true, false, true, true), 0);
    EXPECT_EQ(Carga_Sonido("brake.wav", true, true, false, false, false, false, false), 1);
    // A missing file still takes its entry, so later slots keep their numbers.
    EXPECT_EQ(Carga_Sonido("nothing.wav", true, true, false, false, false, true, false), 2);
    EXPECT_EQ(Carga_Sonido("gasp.wav", true, true, false, false, false, true, true), 3);
    EXPECT_FALSE(Sonidos[2].Libre);
    EXPECT_FALSE(Sonidos[2].Buffer);
    EXPECT_EQ(Sonidos[2].Estado, "Stopped");
    sound.calls.clear();
    // Entry 2 is in use but has no buffer, so neither request may reach the device or change its
    // state.
    Reproduce_Sonido(2);
    Volumen_Sonido(2, -100);
    EXPECT_TRUE(sound.calls.empty());
    EXPECT_EQ(Sonidos[2].Estado, "Stopped");
}

TEST_F(SoundTableTest, ControlsAndFreeEntriesGateEveryOperation) {
    reset_sound_table();
    Reproduce_Sonido(0);   // the free entry
    EXPECT_TRUE(sound.calls.empty());
    // This load takes the free slot 0 and the next one slot 1, which has both controls.
    Carga_Sonido("brake.wav", true, true, false, false, false, false, false);   // no controls
    Carga_Sonido("Wind.wav", true, true, false, true, false, true, true);
    sound.calls.clear();
    Volumen_Sonido(0, -500);
    Frecuencia_Sonido(0, 5000);
    Volumen_Sonido(1, -500);
    Frecuencia_Sonido(1, 5000);
    Reproduce_Sonido(1);
    Reproduce_Sonido(1);   // a looping sound that plays already starts again
    Para_Sonido(1);
    // Slot 0 is absent because both of its requests were dropped for want of a control.
    const std::vector<SC> want = {{SC::Volume, 1, -500}, {SC::Frequency, 1, 5000}, {SC::Play, 1, 1},
                                  {SC::Play, 1, 1}, {SC::Stop, 1, 0}};
    EXPECT_EQ(sound.calls, want);
    EXPECT_EQ(Sonidos[1].Estado, "stopped");
}

// Volumes by hand: a = d k / 2 hundredths of a decibel, silent past 10000.
TEST_F(SoundTableTest, CrashBangFallsWithDistanceAndFillsTenBurstsAtMost) {
    Carga_Sonidos_Sesion();
    struct Case { float k, d; int32_t want; };
    // With k = 2, a distance of 5000 gives 5000 x 2 / 2 = 5000, so -5000; 12000 passes the limit
    // and is held at -10000. With k = 0 distance has no effect and the volume stays at 0.
    const Case cases[] = {{2, 5000, -5000}, {2, 12000, -10000}, {1, 5000, -2500}, {0, 50000, 0}};
    for (const Case& c : cases) {
        // With the camera at the origin and x and y zero, d alone is the distance.
        PosicionCamara = {0, 0, 0};
        Sonido_Distancia(c.k, 0, 0, c.d);
        EXPECT_EQ(sound.volume(SonidoBomba), c.want) << c.k << " " << c.d;
        EXPECT_TRUE(sound.playing(SonidoBomba));
    }
    // The k = 0 call left no burst; three are active.
    int active = 0;
    for (int e = 1; e <= kExplosiones; ++e) active += Explosiones[e].Intensidad != 0;
    EXPECT_EQ(active, 3);
    // Three bursts are active, so seven of these eight calls fill the ten entries and the last
    // finds none free.
    for (int n = 0; n < 8; ++n) Sonido_Distancia(2, 10, 20, 30);
    for (int e = 1; e <= kExplosiones; ++e) EXPECT_NE(Explosiones[e].Intensidad, 0) << e;
    const Tipo_Explosion& last = Explosiones[kExplosiones];
    EXPECT_EQ(last.Posicion, (Vector3{10, 20, 30}));
    // Particle positions and speeds are random, so only their ranges are checked: heights start
    // less than 15 above the burst's y of 20, and no particle starts downwards.
    for (int j = 0; j < 20; ++j) {
        EXPECT_GE(last.Particulas[j].y, 20);
        EXPECT_LT(last.Particulas[j].y, 35);
        EXPECT_GE(last.Velocidades[j].y, 0);
        EXPECT_LT(last.Velocidades[j].y, 80);
        EXPECT_GE(last.Velocidades[j].x, -30);
        EXPECT_LT(last.Velocidades[j].x, 30);
    }
}

// The frame ages and frees the bursts, so a crash after ten others still gets one.
TEST_F(SoundTableTest, TheEleventhBurstIsRecordedOnceTheFrameFreedOne) {
    RecordingDevice device;
    gfx_device = &device;
    Carga_Sonidos_Sesion();
    for (int n = 0; n < kExplosiones; ++n) Sonido_Distancia(2, 0, 0, 100);
    DeltaT = 0.7f;   // past the two-thirds of a second a burst lives
    // One frame of 0.7 s ages all ten bursts past their life, so the next crash takes entry 1
    // again.
    Render_Explosions();
    Sonido_Distancia(2, 5, 6, 7);
    EXPECT_EQ(Explosiones[1].Posicion, (Vector3{5, 6, 7}));
    EXPECT_NE(Explosiones[1].Intensidad, 0);
    // The device is local to this test and TearDown does not clear this pointer.
    gfx_device = nullptr;
}

TEST_F(SoundTableTest, SessionListLoadsInOrderAndStartsTheLoopsSilently) {
    Carga_Sonidos_Sesion();
    ASSERT_EQ(Sonidos.upper(), 42);
    EXPECT_EQ(Sonidos[12].NombreFichero, "Loose.wav");
    EXPECT_EQ(Sonidos[13].NombreFichero, "Hook.wav");
    EXPECT_EQ(Sonidos[14].NombreFichero, "Radio.wav");
    EXPECT_EQ(SonidoSuelta, 12);
    EXPECT_EQ(SonidoGancho, 13);
    EXPECT_EQ(SonidoRadio, 14);
    EXPECT_EQ(Sonidos[35].NombreFichero, "Prop.wav");
    EXPECT_EQ(SonidoHeliceB, 35);
    // These are 43 entries from 42 files: Prop.wav is loaded twice, to give the propeller two
    // buffers.
    for (int i = 0; i <= 42; ++i) EXPECT_TRUE(Sonidos[i].Buffer) << i;

    sound.calls.clear();
    Arranca_Sonidos_Continuos();
    // The start-up playback, in order, written from the list of the sounds' start.
    const std::vector<SC> want = {
        {SC::Play, 2, 1}, {SC::Volume, 2, -10000}, {SC::Play, 8, 1}, {SC::Volume, 8, -10000},
        {SC::Play, 42, 1}, {SC::Volume, 42, -10000}, {SC::Play, 41, 1}, {SC::Volume, 41, -10000},
        {SC::Play, 36, 1}, {SC::Volume, 36, -10000}, {SC::Play, 37, 1}, {SC::Volume, 37, -10000},
        {SC::Play, 35, 1}, {SC::Volume, 35, -10000}, {SC::Play, 0, 1}, {SC::Play, 7, 1},
        {SC::Frequency, 7, 5000}, {SC::Volume, 7, -10000}, {SC::Play, 3, 1}, {SC::Volume, 3, -10000},
        {SC::Play, 31, 1}, {SC::Play, 32, 1}, {SC::Frequency, 32, 100}, {SC::Frequency, 31, 100},
        {SC::Volume, 31, -200}, {SC::Volume, 32, -200}, {SC::Play, 4, 1}, {SC::Volume, 4, -10000}};
    // The comparison is element by element, so a changed order fails as well as a changed value.
    EXPECT_EQ(sound.calls, want);
    // Slot 0 is started without a volume request, so it keeps 0 while most of the other loops are
    // set to -10000.
    EXPECT_EQ(sound.volume(0), 0);

    // Crash.wav has no volume control: the request changes nothing.
    sound.calls.clear();
    Volumen_Sonido(SonidoChoque, -3000);
    EXPECT_TRUE(sound.calls.empty());
    // The two propeller buffers are independent.
    Volumen_Sonido(SonidoHelice, -100);
    Volumen_Sonido(SonidoHeliceB, -900);
    Frecuencia_Sonido(SonidoHelice, 20000);
    EXPECT_EQ(sound.volume(8), -100);
    EXPECT_EQ(sound.volume(35), -900);
    EXPECT_EQ(sound.frequency(8), 20000);
    // Only slot 8 was given 20000; a shared buffer would show it here too.
    EXPECT_NE(sound.frequency(35), 20000);
}

}  // namespace
}  // namespace vant
