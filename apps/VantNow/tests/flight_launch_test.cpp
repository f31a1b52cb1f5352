// Launches of the real program on the starter world: an aerotow from "Vantia Field" and a winch
// launch.
#include "program_run.h"
