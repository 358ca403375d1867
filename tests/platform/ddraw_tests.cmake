# Tests of the DirectDraw core.
