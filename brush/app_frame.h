// One frame of the spray brush.
#pragma once

// Polls Escape, Right, Left, Up, Down and C (once each, in that order, each acting at once),
// sprays 32 pixels into FrameBuffer in the 8 x 8 box around the brush point, and pauses 14 ms.
// Escape posts a close request to MainWindow; C steps the ramp and pauses 100 ms before the
// spray. FrameBuffer must be 640 x 480 writable bytes for the whole call.
void AppFrame();
