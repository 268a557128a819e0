/*
 * Maps names to functions that each build one set of start-up parts.
 */
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "src/startup.hpp"

namespace capsule::testing {

struct Scenario {
  std::string_view name;
  std::function<StartupParts()> parts;
};

const std::vector<Scenario>& scenarios();

}  // namespace capsule::testing
