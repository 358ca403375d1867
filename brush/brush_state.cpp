/*
 * Starts at column 320, row 240, ramp 0, in field order.
 */
#include "brush_state.h"

BrushState Brush = {320, 240, 0};
