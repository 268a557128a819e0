#pragma once

#include <optional>
#include <string>

namespace capsule::platform::appkit {

// A JavaScript date, given in seconds since 1970 as NSDate gives it, as Date.prototype.toJSON
// writes it: ISO 8601 in UTC to the millisecond, with a signed six-digit year beyond 0 to 9999.
// Nothing for an invalid date or one beyond JavaScript's range, whose JSON is null.
std::optional<std::string> date_text(double seconds);

}  // namespace capsule::platform::appkit
