#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "messages/catalogue.hpp"

namespace capsule::host {

// Why the window shows the error page instead of the service.
enum class PageProblem { no_network, unreachable, certificate, timed_out, stopped_working };

// The whole page, in the catalogue's language and named after `product`. Its button reloads the
// URL it is shown at, and says that it is connecting meanwhile. A `site` other than the service
// is named instead of it, as what failed. When the host tries again by itself `retry_in` from
// now, the page counts the seconds down to it.
std::string error_page(PageProblem problem, const messages::Catalogue& words,
                       std::string_view product,
                       const std::optional<std::string>& site = std::nullopt,
                       std::optional<std::chrono::seconds> retry_in = std::nullopt);

}  // namespace capsule::host
