// The names of the traced platform calls, without their arguments.
#pragma once

#include <string>
#include <vector>

#include "headless/call_log.h"

inline std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const std::string& call : headless::trace::Calls())
    names.push_back(call.substr(0, call.find('(')));
  return names;
}
