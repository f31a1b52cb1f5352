#pragma once
// The small bright square the frame renderer puts on airborne gliders seen from afar.
#include "platform/gfx/device.h"

namespace vant {

// flash.cpp. Four vertices in the plane x = 0 facing +x, a 2-triangle strip: side 0.3 m, or 0.1 m
// in dogfight flights (TipoVuelo 20).
extern VertexBufferHandle VBFlash;

// Builds VBFlash once per session; false when the device refuses the buffer.
bool InitializeGroundSquare();

void release_flash();
void reset_flash_globals();

}  // namespace vant
