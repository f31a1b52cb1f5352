// Sessions with the computer gliders of the starter world: a club free flight and a competition
// day flown to the finish.
#include "program_run.h"
