#pragma once

#include <filesystem>
#include <memory>

#include "components/opener/system_opener.hpp"

namespace capsule::components::opener::testing {

// A stand-in for the system opener that opens nothing and appends one JSON line per call to
// `log`: {"call":"open","target":...,"with":... or null} or {"call":"reveal","paths":[...]}.
std::shared_ptr<SystemOpener> make_recording_opener(std::filesystem::path log);

}  // namespace capsule::components::opener::testing
