# Tests of the window-system core.
