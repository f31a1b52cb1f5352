#pragma once
// The airfield windsock: a 9 m pole with a fabric sock at its top that turns into the wind and
// droops and sways in light wind. Every near windsock re-bends the one shared sock mesh.
#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"
#include "terrain/vertices.h"

namespace vant {

// windsock.cpp
extern VertexBufferHandle MangaPoleBuffer;           // 8 lit vertices, one 6-triangle strip
extern VertexBufferHandle MangaBuffer;               // the sock as last bent; 0 without a sock mesh
extern std::vector<VerticeLuz> VerticesManga;        // the sock as read
extern std::vector<VerticeLuz> VerticesMangaMovidos; // the bent copy
extern int32_t NumVerticesManga;

bool InitializeMangaPole();
// Reads "\Aircrafts\MODEL\manga.mod"; a missing or malformed file (or one too short for the
// bending and the four strips) shows "wrong manga definition" and leaves no sock mesh.
bool InitializeManga();
// One windsock with its foot at (x, y, z) relative to the render origin.
void Render_Manga(const float& x, const float& y, const float& z);

void release_windsock();
void reset_windsock_globals();

}  // namespace vant
