/*
 * These tests drive Mensajes_Entrenamiento, which runs once a pass and puts training advice,
 * launch status and task verdicts on the message line. Each test picks the task through TipoVuelo,
 * sets the state of the own glider (Gliders[1]), runs a pass and reads MensajeHUD,
 * VeredictoEntrenamiento and the recorded sounds. The message, its timer and the verdict flag are
 * globals that carry over from pass to pass. A test that wants a fresh check after a line has
 * appeared therefore sets TiempoMensaje to 0 first, except where the line is meant to be replaced
 * at once.
 */
#include "flight/training_messages.h"

#include "flight/tests/flight_fixture.h"

namespace vant::flight::testing {
namespace {

class TrainingMessages : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        one_airfield(1000, 1000, 100);
        // The landing test measures from this point: its glider at (1030, 200, 1770) is 1000 m
        // away along z and 100 m above it.
        Bases[0].circuit3 = {1030, 100, 770};
        FechaVuelo = 45000.5;
        Gliders[1].Base = 0;
        // The flight starts with no time elapsed, so the one-minute limit of steady flight is not
        // reached unless a test moves the start back.
        Gliders[1].HoraSalida = FechaVuelo;
    }
    Glider& own() { return Gliders[1]; }
    // Flight dates count in days, hence the division by 86400: for s = 61 the start moves back
    // 61/86400 of a day.
    void seconds_since_start(int s) { own().HoraSalida = FechaVuelo - s / 86400.0; }
    void pass() { Mensajes_Entrenamiento(); }
};

// One pass takes 0.02 s off every timer checked here, past zero if need be. TiempoMensaje goes
// from 0.01 to -0.01 and the HUD line is wiped; the received chat line goes in the same pass
// although TiempoChat still has 0.98 s left.
TEST_F(TrainingMessages, OutsideTrainingOnlyTheTimersRun) {
    TipoVuelo = 9;
    MensajeHUD = "old line";
    MensajeRecibido = "chat";
    TiempoMensaje = 0.01f;
    TiempoChat = 1;
    TiempoEscritura = 2;
    TiempoPalanca = 0;
    TiempoVolumenVario = 3;
    EsperaTraqueteo = 0.5f;
    pass();
    EXPECT_FLOAT_EQ(TiempoMensaje, -0.01f);
    EXPECT_FLOAT_EQ(TiempoChat, 0.98f);
    EXPECT_FLOAT_EQ(TiempoEscritura, 1.98f);
    EXPECT_FLOAT_EQ(TiempoPalanca, -0.02f);   // not held at 0
    EXPECT_FLOAT_EQ(TiempoVolumenVario, 2.98f);
    EXPECT_FLOAT_EQ(EsperaTraqueteo, 0.48f);
    EXPECT_EQ(MensajeHUD, "");
    EXPECT_EQ(MensajeRecibido, "");
    EXPECT_TRUE(recorded.sounds.empty());
}

TEST_F(TrainingMessages, ALineOnScreenHoldsTheChecksOff) {
    TipoVuelo = 5;
    // 2900 m above the airfield is more than enough for the height task's verdict, so only the
    // second left on the line's timer keeps it back.
    own().Posicion.y = 3000;
    MensajeHUD = "# # #  Ana(3) starts";
    TiempoMensaje = 1;
    pass();
    EXPECT_EQ(MensajeHUD, "# # #  Ana(3) starts");
    EXPECT_FALSE(VeredictoEntrenamiento);
}

TEST_F(TrainingMessages, ANegativeFlightKindSelectsNoTask) {
    TipoVuelo = -5;
    // The same height would bring a verdict in task 5; with -5 it must not, so the sign of the
    // kind counts.
    own().Posicion.y = 3000;
    pass();
    EXPECT_EQ(MensajeHUD, "");
    EXPECT_FALSE(VeredictoEntrenamiento);
}

// Steady flight, best glide 42: nose down above -0.4 / 42 = -0.0095, nose up below -3 / 42 =
// -0.0714; sideslip advice beyond 3 degrees.
TEST_F(TrainingMessages, SteadyFlightAdvisesPitchOrSideslipByTheDraw) {
    TipoVuelo = 1;
    struct Case { float draw, pitch, slip; const char* text; int16_t sound; };
    const Case cases[] = {
        {0.7f, 0.0f, 0, "Nose down", kSoundNoseDown}, {0.7f, -0.1f, 0, "Nose up", kSoundNoseUp},
        {0.7f, -0.03f, 9, "", -1},                    {0.3f, 0, 5, "Push right", kSoundPushRight},
        {0.3f, 0, -5, "Push left", kSoundPushLeft},   {0.5f, 0.0f, 2, "", -1},
    };
    for (const Case& c : cases) {
        // An expired timer lets the checks run and also wipes the previous case's text, which the
        // cases expecting an empty line depend on.
        TiempoMensaje = 0;
        recorded.sounds.clear();
        seconds_since_start(60);   // 60 s or less: still advice
        // The draw picks one check per pass: 0.7 looks at pitch alone, so a 9 degree sideslip goes
        // unmentioned. 0.5 still belongs to sideslip: its pitch of 0 would otherwise bring "Nose
        // down".
        AzarPaso = c.draw;
        own().EjeFrontal = {0, c.pitch, 1};
        own().AnguloDerrape = c.slip;
        pass();
        EXPECT_EQ(MensajeHUD, c.text) << c.draw << " " << c.pitch << " " << c.slip;
        // A sound of -1 marks a case that must stay silent.
        EXPECT_EQ(recorded.played(c.sound), c.sound >= 0);
        if (*c.text) {
            EXPECT_FLOAT_EQ(TiempoMensaje, 8);
        }
        EXPECT_FALSE(VeredictoEntrenamiento);
    }
}

TEST_F(TrainingMessages, SteadyFlightIsJudgedAfterAMinute) {
    TipoVuelo = 1;
    seconds_since_start(61);
    // A fault score this high gives the failing verdict; the take-off test passes with 4.
    own().PenalizacionEntrenamiento = 1000;
    pass();
    EXPECT_EQ(MensajeHUD, "Timeout, Try tomorrow");
    EXPECT_TRUE(VeredictoEntrenamiento);
    EXPECT_TRUE(recorded.sounds.empty());
    // From then on only the reminder, and the task's progress ends.
    own().PuntoTarea = 1;
    TiempoMensaje = 0;
    pass();
    EXPECT_EQ(MensajeHUD, "Press Escape to leave the task");
    EXPECT_EQ(own().PuntoTarea, -2);
}

TEST_F(TrainingMessages, TakeOffWaitsUntilReleasedAndAirborne) {
    TipoVuelo = 2;
    // Being on the rope and being on the ground each hold the verdict back, so they are lifted one
    // at a time.
    own().Remolcador = 3;
    pass();
    EXPECT_FALSE(VeredictoEntrenamiento);
    own().Remolcador = 0;
    own().EnTierra = -1;
    pass();
    EXPECT_FALSE(VeredictoEntrenamiento);
    own().EnTierra = 0;
    own().PenalizacionEntrenamiento = 4;
    pass();
    EXPECT_EQ(MensajeHUD, "Good, you got it!");
    EXPECT_TRUE(recorded.played(kSoundGoodGotIt));
    EXPECT_TRUE(VeredictoEntrenamiento);
}

// On the ground before the launch the message line says what the pilot waits for, its place in
// the queue included, and says each change at once (the 8 s of the line before are not waited
// out); once off the ground the line is free again.
TEST_F(TrainingMessages, ATrainingTakeOffSaysWhatItWaitsFor) {
    // The queue lists gliders from its head: {2, 1, 0} puts glider 1 at place 2, while at the head
    // no place is named. A tow of 3 is the tow plane's index, -1 the winch cable.
    struct Step { int16_t winch; std::vector<int16_t> queue; int16_t called, tow, on_ground; const char* said; };
    const Step steps[] = {
        {0, {2, 1, 0}, 0, 0, -1, "Waiting for the tow plane: place 2 in the launch queue"},
        {0, {2, 1, 0}, 0, 0, -1, "Waiting for the tow plane: place 2 in the launch queue"},
        {0, {1, 0, 0}, 0, 0, -1, "Waiting for the tow plane"},
        {0, {1, 0, 0}, 3, 0, -1, "The tow plane is coming"},
        {0, {1, 0, 0}, 3, 3, -1, "The tow plane is hooked on: take-off"},
        {0, {1, 0, 0}, 3, 3, 0, ""},
        {-1, {3, 2, 1}, 0, 0, -1, "Waiting for the winch: place 3 in the launch queue"},
        {-1, {1, 0, 0}, 0, -1, -1, "The winch cable is hooked on: take-off"},
    };
    for (const int16_t kind : {2, 4}) {
        // Starts the second kind from a fresh fixture, so no line or glider state is left from the
        // first.
        SetUp();
        TipoVuelo = kind;
        for (const Step& s : steps) {
            Bases[0].winch_flag = s.winch;
            Bases[0].launch_queue.items = s.queue;
            Bases[0].called_tow_plane = s.called;
            own().Remolcador = s.tow;
            own().EnTierra = s.on_ground;
            pass();
            EXPECT_EQ(MensajeHUD, s.said) << "kind " << kind;
        }
        EXPECT_FALSE(VeredictoEntrenamiento);
        EXPECT_TRUE(recorded.sounds.empty());
    }
}

// Landing: 1000 m from the landing point and 100 m above it; d x pitch against h.
TEST_F(TrainingMessages, LandingAdvisesAndJudgesOnTheGround) {
    TipoVuelo = 3;
    struct Case { float pitch; const char* text; };
    const Case cases[] = {{-0.05f, "Nose down"}, {0.2f, "Nose up"}};
    for (const Case& c : cases) {
        TiempoMensaje = 0;
        own().Posicion = {1030, 200, 1770};
        own().EjeFrontal = {0, c.pitch, 1};
        pass();
        EXPECT_EQ(MensajeHUD, c.text) << c.pitch;
    }
    TiempoMensaje = 0;
    // The position is unchanged; touching the ground is what turns advice into a verdict.
    own().EnTierra = -1;
    own().PenalizacionEntrenamiento = 1000;
    pass();
    EXPECT_EQ(MensajeHUD, "Bad, Try tomorrow");
    EXPECT_TRUE(VeredictoEntrenamiento);
}

TEST_F(TrainingMessages, TakeOffAndLandingRemindsOnlyOnTheGround) {
    TipoVuelo = 4;
    pass();
    EXPECT_EQ(MensajeHUD, "Good, go for landing");
    EXPECT_TRUE(recorded.played(kSoundGoForLanding));
    TiempoMensaje = 0;
    pass();
    EXPECT_EQ(MensajeHUD, "");
    // No timer reset is needed here, because the silent pass before put no line up.
    own().EnTierra = -1;
    pass();
    EXPECT_EQ(MensajeHUD, "Press Escape to leave the task");
}

TEST_F(TrainingMessages, HeightDistanceAndTriangleVerdicts) {
    struct Case { int16_t kind; float altitude; int16_t next; float distance; int16_t done; int16_t crashed;
                  // fault_after is the score left from the 1000 set before each pass: success
                  // clears it, no verdict leaves it, and a crashed glider keeps it even though it
                  // gets the same text.
                  const char* text; float fault_after; };
    // Airfield ground 100 m: 1601 m is 1501 m above it.
    const Case cases[] = {
        {5, 1601, 0, 0, 0, 0, "Good, you got it!", 0},
        {5, 1600, 0, 0, 0, 0, "", 1000},
        {6, 1000, 2, 1500, 0, 0, "Look for a landing place!", 0},
        {6, 1000, 2, 1500, 0, -1, "Look for a landing place!", 1000},
        {6, 1000, 1, 1500, 0, 0, "", 1000},
        {6, 1000, 3, 2000, 0, 0, "", 1000},
        {7, 1000, 4, 0, -1, 0, "Good, you got it!", 0},
        {7, 1000, 4, 0, 0, 0, "", 1000},
    };
    for (const Case& c : cases) {
        // A verdict left from the case before would allow only the reminder to leave the task.
        VeredictoEntrenamiento = false;
        TiempoMensaje = 0;
        TipoVuelo = c.kind;
        own().Posicion.y = c.altitude;
        own().PuntoTarea = c.next;
        own().DistanciaPunto = c.distance;
        own().TareaTerminada = c.done;
        own().Estrellado = c.crashed;
        own().PenalizacionEntrenamiento = 1000;
        pass();
        EXPECT_EQ(MensajeHUD, c.text) << c.kind << " " << c.next;
        // An expected text doubles as the expected verdict: each line in this table is a final
        // one.
        EXPECT_EQ(VeredictoEntrenamiento, *c.text != 0);
        EXPECT_FLOAT_EQ(own().PenalizacionEntrenamiento, c.fault_after) << c.kind;
    }
}

// Airfield at z = 1000, take-off north: a glider stopped at z = 925 stands 75 m before it.
TEST_F(TrainingMessages, LandingBetweenTheMarksCanBeRetried) {
    TipoVuelo = 8;
    own().EnTierra = -1;
    own().VelocidadAire = 0;
    own().Posicion = {1000, 100, 880};   // 120 m before: outside the marks
    pass();
    EXPECT_EQ(MensajeHUD, "Bad, Try tomorrow");
    // A miss records a fault of 1 but gives no verdict, so the next stop is judged afresh and can
    // clear it.
    EXPECT_FLOAT_EQ(own().PenalizacionEntrenamiento, 1);
    EXPECT_FALSE(VeredictoEntrenamiento);
    TiempoMensaje = 0;
    own().Posicion.z = 925;
    pass();
    EXPECT_EQ(MensajeHUD, "Good, you got it!");
    EXPECT_FLOAT_EQ(own().PenalizacionEntrenamiento, 0);
    EXPECT_TRUE(VeredictoEntrenamiento);
}

TEST_F(TrainingMessages, LandingBetweenTheMarksWaitsForAFullStop) {
    TipoVuelo = 8;
    own().EnTierra = -1;
    // The place is the one that succeeds in the test above; 0.01 m/s is enough to withhold the
    // judgement.
    own().VelocidadAire = 0.01f;
    own().Posicion = {1000, 100, 925};
    pass();
    EXPECT_EQ(MensajeHUD, "");
}

}  // namespace
}  // namespace vant::flight::testing
