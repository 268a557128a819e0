#include "platform/appkit/date_text.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace capsule::platform::appkit {

namespace {

// A JavaScript date lies within 10^8 days of 1970, years beyond the reach of std::chrono::year.
constexpr double kRangeSeconds = 8.64e12;
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

struct CivilDate {
  std::int64_t year;
  unsigned month;  // 1 to 12
  unsigned day;    // 1 to 31
};

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

// The proleptic Gregorian date of a day counted from 1970-01-01, in 400-year eras of 146097
// days that start on 1 March (Howard Hinnant's civil_from_days).
CivilDate civil_from_days(std::int64_t days) {
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = floor_div(shifted, 146097);
  const std::int64_t day_of_era = shifted - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t march_month = (5 * day_of_year + 2) / 153;
  const auto day = static_cast<unsigned>(day_of_year - (153 * march_month + 2) / 5 + 1);
  const auto month = static_cast<unsigned>(march_month < 10 ? march_month + 3 : march_month - 9);
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

std::optional<std::string> date_text(double seconds) {
  // NaN fails the comparison too.
  if (!(std::fabs(seconds) <= kRangeSeconds)) return std::nullopt;
  const std::int64_t time = std::llround(seconds * 1000.0);
  const std::int64_t days = floor_div(time, kMillisecondsPerDay);
  const std::int64_t in_day = time - days * kMillisecondsPerDay;
  const CivilDate date = civil_from_days(days);
  const std::string year =
      date.year >= 0 && date.year <= 9999
          ? fmt::format("{:04}", date.year)
          : fmt::format("{}{:06}", date.year < 0 ? '-' : '+', std::abs(date.year));
  return fmt::format("{}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", year, date.month, date.day,
                     in_day / 3'600'000, in_day / 60'000 % 60, in_day / 1000 % 60, in_day % 1000);
}

}  // namespace capsule::platform::appkit
