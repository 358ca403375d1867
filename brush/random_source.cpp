/*
 * From state 1 the first draw is 2745024 >> 16 = 41.
 */
#include "random_source.h"

std::uint32_t RandomState = 1;
