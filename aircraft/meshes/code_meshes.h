#pragma once
// Small meshes whose vertices are fixed in the program, each in one static managed buffer:
// tail-skid wedge, unit bar, scarf, outside panel wedge, propeller disc, ground-shadow square,
// cable segment, wing-shadow square, small cap, and the built-in panel's needle, tape, slip ball,
// dial face and compass drum.
#include <vector>

#include "aircraft/models/model_file.h"
#include "platform/gfx/device.h"

namespace vant {

extern VertexBufferHandle VB_Patin, VB_Barra, VB_Bufanda, VB_Panel3D, VB_Helice, VB_Sombra, VB_Needle, VB_Cable,
    VB_SlipBall, VB_Tape, VB_WingShadow, VB_SmallDisc, VB_DialFace, VB_CompassDrum;

// Each builds its buffer; false when the device refuses it (the buffer stays empty).
bool InitializeSkate();
bool InitializeBar();
bool InitializeBufanda();
bool InitializePanel3DMesh();
bool InitializeSmallQuad();
bool InitializeShadowQuad();
bool InitializeNeedle();
bool InitializeCableSegment();
bool InitializeBall();
bool InitializeTape();
bool InitializeWingShadow();
bool InitializeSmallDisc();
bool InitializeDialFace();
bool InitializeCompassDrum();

// The vertex lists the builders upload, for the drawers' tests and the designer.
std::vector<ModelVertex> skate_vertices();
std::vector<ModelVertex> bar_vertices();
std::vector<ModelVertex> bufanda_vertices();
std::vector<ModelVertex> panel3d_vertices();
std::vector<ModelVertex> small_quad_vertices();
std::vector<ModelVertex> shadow_quad_vertices();
std::vector<ModelVertex> needle_vertices();
std::vector<ModelVertex> cable_segment_vertices();
std::vector<ModelVertex> ball_vertices();
std::vector<ModelVertex> tape_vertices();
std::vector<ModelVertex> wing_shadow_vertices();
std::vector<ModelVertex> small_disc_vertices();
std::vector<ModelVertex> dial_face_vertices();
std::vector<ModelVertex> compass_drum_vertices();

void reset_code_meshes_globals();

}  // namespace vant
