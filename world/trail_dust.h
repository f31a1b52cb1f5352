#pragma once
// The contrail strip and the propeller-dust puff square, built once at start-up; the frame
// renderer places and animates them.
#include "platform/gfx/device.h"
#include "runtime/table.h"

namespace vant {

// trail_dust.cpp
// 100 m across x, 10000 m along z, lying 10000 m above its origin and facing up.
extern VertexBufferHandle TrailBuffer;
// 1 x 1 in the local YZ plane standing on its lower edge (y 0 .. 1), centred in z.
extern VertexBufferHandle PolvoBuffer;
// Phase 0..1 of each of the ten dust puffs, shared by every dusty glider.
extern OneBasedTable<float> FasePolvo;

// Each leaves its buffer 0 when the device refuses it; the start-up goes on.
void InitializeTrail();
void InitializePolvo();   // also spreads FasePolvo evenly: k / 10

void release_trail_dust();
void reset_trail_dust_globals();

}  // namespace vant
