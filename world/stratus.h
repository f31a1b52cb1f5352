#pragma once
// The stratus deck that goes with the nearest weather front: a slightly curved textured layer
// 72 km across at 5000 m, slid toward the front point and down over the horizon with its distance.
// The front point seen from the camera is CentroStratus (x 1E+20 or more: no front), with its
// distance DistanciaStratus (0 between two fronts) and the heading from it toward the camera
// RumboStratus, which the sky and the horizon pictures read. The thermals under the clouds take
// their own front point, seen from the own glider (flight's stratus_point).
#include "platform/gfx/device.h"

namespace vant {

// stratus.cpp
extern VertexBufferHandle StratusBuffer;   // 84 lit vertices, six strips of 12 triangles
extern float RadioStratus;                 // m, apex height above the mesh's pivot
extern float CentroStratus[2];             // front point x, z seen from the camera; x >= 1e20 none

bool InitializeStratus();
// Finds the point of the nearest cold or warm front line closest to the camera, or none.
void Pos_Stratus();
// Draws the layer while the weather is in force and a front lies within 3000 km.
void Render_Stratus();

void release_stratus();
void reset_stratus_globals();

}  // namespace vant
