/*
 * Checks Titulo_Vuelo, which returns the title of a flight and also writes the training verdict
 * into the own glider's penalty. A table of flight kinds and end states is run through one glider,
 * one airfield and a two-point track, and both results are compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/records.h"

namespace vant {
namespace {

// The title rules, case by case; gains are heights above the home airfield's ground (100 m).
struct TitleCase {
    int16_t kind;
    float gain;
    float penalty_before;
    bool crashed, on_ground, finished;
    float distance_from_home;
    int16_t laps;
    const char* title;
    float penalty_after;
};

// Pairs of rows sit on either side of a limit: a gain of 350 passes kind 2 and 349 fails, 1481
// passes kind 5 and 1480 fails, 50001 m passes kind 6 and 50000 fails. A failure sets the penalty
// to 1000 and a pass clears it, while the contest, dogfight and lap race rows keep their 7.
const TitleCase kTitleCases[] = {
    {1, 200, 0, false, true, false, 0, 0, "Training", 0},
    {1, 200, 0, true, true, false, 0, 0, "Failed training", 1000},
    {2, 350, 3, false, true, false, 0, 0, "Training", 0},
    {2, 349, 0, false, true, false, 0, 0, "Failed training", 1000},
    {3, 10, 2, false, true, false, 0, 0, "Failed training", 1000},
    {4, 400, 0, false, true, false, 0, 0, "First solo flight.", 0},
    {4, 400, 0, false, false, false, 0, 0, "Failed training", 1000},
    {5, 1480, 0, false, true, false, 0, 0, "Failed Silver 'C' Height", 1000},
    {5, 1481, 0, true, true, false, 0, 0, "Silver 'C' Height", 0},
    {6, 0.5f, 0, false, true, false, 60000, 0, "", 1000},
    {6, 100, 0, false, true, false, 50001, 0, "Silver 'C' Dist", 0},
    {6, 100, 0, false, true, false, 50000, 0, "Failed Silver 'C' Dist", 1000},
    {7, 100, 0, true, true, true, 0, 0, "FAI Triangle training", 0},
    {8, 100, 0, false, true, false, 0, 0, "Teacher Qualification", 0},
    {8, 100, 2, false, true, false, 0, 0, "Failed Teacher Qualification", 1000},
    {9, 100, 0, false, true, false, 0, 0, "Failed FAI Triangle", 1000},
    {10, 100, 7, false, false, false, 0, 0, "FAI Triangle Competition", 7},
    {20, 100, 7, false, false, false, 0, 0, "WW1 Dogfighting", 7},
    {3, 100, 7, false, false, false, 0, 2, "Pylon Air Race", 7},
    {11, 100, 7, false, false, false, 0, 0, "", 7},
};

class DayReport : public ::testing::Test {
protected:
    void SetUp() override {
        reset_records_globals();
        NumBases = 1;
        Bases.redim(0);
        Bases[0].position = {1000, 100, 2000};
        NumGliders = 1;
        Gliders.redim(1);
    }
};

TEST_F(DayReport, TitlesAndTrainingVerdicts) {
    for (const TitleCase& c : kTitleCases) {
        Glider& own = Gliders[1];
        // The call changes the penalty in this record, so a new one is needed for each row.
        own = Glider{};
        own.PenalizacionEntrenamiento = c.penalty_before;
        own.Estrellado = c.crashed ? -1 : 0;
        own.EnTierra = c.on_ground ? -1 : 0;
        own.TareaTerminada = c.finished ? -1 : 0;
        own.Posicion = {1000 + c.distance_from_home, 0, 2000};
        NumVueltas = c.laps;
        NumTraza = 2;
        Traza.redim(2);
        // The highest point comes first and the last lies below the airfield's 100 m, so the gain
        // has to come from the track's maximum: 350 is stored as 450.
        Traza[1].y = 100 + c.gain;
        Traza[2].y = 90;
        EXPECT_EQ(Titulo_Vuelo(c.kind), c.title) << "kind " << c.kind << ", gain " << c.gain;
        EXPECT_FLOAT_EQ(own.PenalizacionEntrenamiento, c.penalty_after) << "kind " << c.kind << ", gain " << c.gain;
    }
}

// Kind 10 leaves the penalty alone when there is a track; without one it gets an empty title and
// 1000.
TEST_F(DayReport, NoTrackNoTitleAndAFailedTask) {
    NumTraza = 0;
    EXPECT_EQ(Titulo_Vuelo(10), "");
    EXPECT_FLOAT_EQ(Gliders[1].PenalizacionEntrenamiento, 1000);
}

}  // namespace
}  // namespace vant
