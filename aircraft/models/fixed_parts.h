#pragma once
// The parts every aircraft shares, each from one fixed model file under "\Aircrafts\MODEL\":
// wheel, gear door, engine, the pilot figures, the legs seen from the seat and the propeller
// blade. Loaded once at start-up; the drawers address them by fixed start vertices.
#include <cstdint>

#include "platform/gfx/device.h"

namespace vant {

extern VertexBufferHandle VB_Rueda, VB_Compuerta, VB_Motor, VB_Piloto1, VB_Piloto2, VB_Piloto3, VB_Piloto4,
    VB_Pala, VB_Piernas;
extern int16_t SeccionesPierna1, SeccionesPierna2;   // section counts of the two legs

// Each fills its member(s); a missing or empty file leaves them empty. The loaders without their
// own error handling return false at the first error, leaving the rest of their work undone (the
// start-up goes on); InitializeEngine and InitializePILOT4 handle theirs and return true.
bool InitializeWheels();
bool InitializeEngine();
bool InitializePilots();   // then Pilot2, Pilot3, Legs90 and the pylon, stopping at an error
bool InitializePilot2();
bool InitializePilot3();
bool InitializeLegs90();
bool InitializePropBlade();
bool InitializePILOT4();

void reset_fixed_parts_globals();

}  // namespace vant
