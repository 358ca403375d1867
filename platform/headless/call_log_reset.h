// Between the headless device's reset and its call log (call_log.cpp).
#pragma once

namespace headless {

// Trace off and empty, no refusals, no lost surface left on a failed create; hook removed.
void ResetCallLog();

}  // namespace headless
