#pragma once
// The launch cables: the aerotow rope from a tow plane to its glider (or hanging free after the
// release) and the winch cable from an airfield's winch to its glider (or to its free end under
// a small parachute), drawn as chains of thin strips, sagging when the ends are close. Drawing
// also moves a free winch cable's end with the wind; whether a rope holds is the flight's alone.
#include <cstdint>

#include "platform/gfx/device.h"
#include "records/aircraft_types.h"

namespace vant {

// Where cables meet a glider type, in body metres (heights along the second body axis,
// distances back along the first).
struct CableGeometry {
    float hook_height = 0, hook_distance = 0;   // launch hook of a glider
    float rope_height = 0, rope_distance = 0;   // rope attachment of a tow plane
    float tail_wheel_mark = 0.006f;             // negative when a second wheel sits behind the main one
    Point4 extended_gear, retracted_gear;       // main gear points (w = size)
};

// A type's cable geometry, from its wheel tables: the hook at the main wheel's height, the tail
// mark negative when the model has a nose wheel. The strip (VB_Cable) and its
// texture (TexCable) are the aircraft models'; the frame renderer binds them before the calls.
CableGeometry cable_geometry(int16_t type);
// Where the winch cable meets glider `glider` (world m), as the winch cable is drawn to it.
Vector3 winch_hook_point(int16_t glider);

// cables.cpp
extern VertexBufferHandle VBTorno;   // the parachute funnel, 84 lit vertices, one 82-triangle strip

bool InitializeTorno();
// Airfield k's winch cable, when cable is out and the winch lies within 1500 m of the camera.
void Render_Cable_Torno(int16_t k);
// Tow plane i's rope.
void Render_Cable(int16_t i);

void release_cables();
void reset_cables_globals();

}  // namespace vant
