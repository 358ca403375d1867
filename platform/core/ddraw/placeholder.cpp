#include "common/reset.h"

void platform::ResetDirectDraw() {}
