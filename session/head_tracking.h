#pragma once
// The view-direction step of a pass: the mouse (padlock by button, outside view turning, zoom),
// the cockpit padlocks, webcam head tracking through the shared block, the cockpit look direction
// with its limits and the mouse-wheel throttle; it ends with the camera placement.
#include <cstdint>

#include "platform/shm/shared_block.h"

namespace vant {

extern SharedBlock* VistaMemoria;   // the block the menu program shares; null or closed: no tracking
extern float CabezaX;               // head offset X read from offset 0 this tracking pass
extern float CabezaXRef;            // reference head offset
extern float DesvioCabeza;          // scaled head offset of the pass
extern float DesvioCabezaPrevio;
extern float RitmoCabeza;           // smoothed change of DesvioCabeza

// Once a pass, after the training messages. Reads the mouse from input_source and the head
// offset from VistaMemoria; changes the view globals and the own glider's throttle; calls
// Pone_Camara and Reinicia_Ejes(1).
void view_direction_step();
// The head offset now becomes the straight-ahead reference (loop start, cockpit front view).
void take_head_reference();
// Copies MarcaSeguimiento to offset 8 of the shared block, when the block is open.
void write_tracking_mark();

void reset_head_tracking_globals();

}  // namespace vant
