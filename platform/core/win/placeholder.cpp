/*
 * Defines a ResetWindowSystem that changes no state; a program can link only one definition of it.
 */
#include "common/reset.h"

void platform::ResetWindowSystem() {}
