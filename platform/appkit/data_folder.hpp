#pragma once

#include <filesystem>
#include <string>

namespace capsule::platform::appkit {

// The application's own folder for its data: `identifier` in the user's Application Support
// folder (inside the app's container when it is sandboxed). Main thread only.
std::filesystem::path application_data_folder(const std::string& identifier);

}  // namespace capsule::platform::appkit
