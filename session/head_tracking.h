#pragma once
// The view-direction step of a pass: the mouse (padlock by button, outside view turning, zoom),
// the cockpit padlocks, webcam head tracking through the shared block, the cockpit look direction
// with its limits and the mouse-wheel throttle; it ends with the camera placement.
#include <cstdint>

#include "platform/shm/shared_block.h"

namespace vant {

extern SharedBlock* VistaMemoria;   // the block the menu program shares; null or closed: no tracking
// The head offsets themselves (CabezaX, CabezaXRef, DesvioCabeza, DesvioCabezaPrevio, RitmoCabeza)
// are kept with the camera and the loop, which re-centre them.

// Once a pass, after the training messages. Reads the mouse from input_source and the head
// offset from VistaMemoria; changes the view globals and the own glider's throttle; calls
// Pone_Camara and Reinicia_Ejes(1).
void view_direction_step();
// Copies MarcaSeguimiento to offset 8 of the shared block, when the block is open.
void write_tracking_mark();

void reset_head_tracking_globals();

}  // namespace vant
