/*
 * Turns a Retry-After value into a wait, and a wait into the delay before the next try. A value of
 * digits alone is a count of seconds; anything else goes through three date parsers in turn, each
 * with its own Reader over the whole text. They fill a Parts, whose ranges time_of checks before
 * it becomes a time point. A value that fits no form gives nothing, and unavailable_retry_delay
 * then falls back to the schedule.
 */
#include "host/recovery/retry_after.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "host/recovery/retry_delay.hpp"

namespace capsule::host {

namespace {

using namespace std::chrono;

// In calendar order: one_of gives the index from 0, and the parsers add 1 to get the month.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The day's name has to be a known one but is not compared with the date.
constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Reads the date's text from the front, each step taking what it reads.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Takes the text only when it matches and leaves it whole otherwise, so one_of can try one name
  // after another.
  bool literal(std::string_view expected) {
    if (!text_.starts_with(expected)) return false;
    text_.remove_prefix(expected.size());
    return true;
  }
  template <std::size_t N>
  std::optional<unsigned> one_of(const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
      if (literal(names[i])) return static_cast<unsigned>(i);
    }
    return std::nullopt;
  }
  // Exactly `digits` digits.
  std::optional<unsigned> number(std::size_t digits) {
    // Keeps the range given to from_chars inside the text.
    if (text_.size() < digits) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text_.data(), text_.data() + digits, value);
    // from_chars stops at the first character that is not a digit, so "6:" read as two digits ends
    // one short and is refused.
    if (error != std::errc() || end != text_.data() + digits) return std::nullopt;
    text_.remove_prefix(digits);
    return value;
  }
  bool done() const { return text_.empty(); }

 private:
  std::string_view text_;
};

struct Parts {
  int year;
  unsigned month;  // 1 to 12
  unsigned day;
  unsigned hour, minute, second;
};

// Reads "08:49:37" and returns `parts` with the time filled in. Ranges are left to time_of:
// "99:00:00" passes here.
std::optional<Parts> time_of_day(Reader& in, Parts parts) {
  const auto hour = in.number(2);
  if (!hour || !in.literal(":")) return std::nullopt;
  const auto minute = in.number(2);
  if (!minute || !in.literal(":")) return std::nullopt;
  const auto second = in.number(2);
  if (!second) return std::nullopt;
  parts.hour = *hour;
  parts.minute = *minute;
  parts.second = *second;
  return parts;
}

// "Sun, 06 Nov 1994 08:49:37 GMT", the form senders use.
std::optional<Parts> imf_fixdate(std::string_view text) {
  Reader in(text);
  if (!in.one_of(kDays) || !in.literal(", ")) return std::nullopt;
  const auto day = in.number(2);
  if (!day || !in.literal(" ")) return std::nullopt;
  const auto month = in.one_of(kMonths);
  if (!month || !in.literal(" ")) return std::nullopt;
  const auto year = in.number(4);
  if (!year || !in.literal(" ")) return std::nullopt;
  auto parts = time_of_day(in, {static_cast<int>(*year), *month + 1, *day, 0, 0, 0});
  if (!parts || !in.literal(" GMT") || !in.done()) return std::nullopt;
  return parts;
}

// "Sunday, 06-Nov-94 08:49:37 GMT": a two-digit year is the latest one with those digits
// that is not more than 50 years ahead.
std::optional<Parts> rfc850_date(std::string_view text, int this_year) {
  Reader in(text);
  if (!in.one_of(kLongDays) || !in.literal(", ")) return std::nullopt;
  const auto day = in.number(2);
  if (!day || !in.literal("-")) return std::nullopt;
  const auto month = in.one_of(kMonths);
  if (!month || !in.literal("-")) return std::nullopt;
  const auto short_year = in.number(2);
  if (!short_year || !in.literal(" ")) return std::nullopt;
  int year = this_year - this_year % 100 + static_cast<int>(*short_year);
  if (year > this_year + 50) year -= 100;
  auto parts = time_of_day(in, {year, *month + 1, *day, 0, 0, 0});
  if (!parts || !in.literal(" GMT") || !in.done()) return std::nullopt;
  return parts;
}

// "Sun Nov  6 08:49:37 1994", C's asctime().
std::optional<Parts> asctime_date(std::string_view text) {
  Reader in(text);
  if (!in.one_of(kDays) || !in.literal(" ")) return std::nullopt;
  const auto month = in.one_of(kMonths);
  if (!month || !in.literal(" ")) return std::nullopt;
  // A day below 10 is padded with a second space. In "Nov  6" the first space is taken above and
  // the second here, leaving one digit; in "Nov 16" there is no second space and two digits are
  // read.
  std::optional<unsigned> day = in.literal(" ") ? in.number(1) : in.number(2);
  if (!day || !in.literal(" ")) return std::nullopt;
  // The year comes last in this form, so 0 holds its place until it is read below.
  auto parts = time_of_day(in, {0, *month + 1, *day, 0, 0, 0});
  if (!parts || !in.literal(" ")) return std::nullopt;
  const auto year = in.number(4);
  if (!year || !in.done()) return std::nullopt;
  parts->year = static_cast<int>(*year);
  return parts;
}

// date.ok() refuses days the calendar lacks, such as 31 February. Second 60 is let through for
// leap seconds; system_clock does not count those, so 08:49:60 becomes 08:50:00.
std::optional<system_clock::time_point> time_of(const Parts& parts) {
  const year_month_day date{year{parts.year}, month{parts.month}, day{parts.day}};
  if (!date.ok() || parts.hour > 23 || parts.minute > 59 || parts.second > 60) return std::nullopt;
  return sys_days{date} + hours{parts.hour} + minutes{parts.minute} + seconds{parts.second};
}

}  // namespace

std::optional<seconds> retry_after(std::string_view value, system_clock::time_point now) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  // The test for emptiness matters: find_first_not_of finds nothing in an empty value either,
  // which would pass for digits.
  if (!value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos) {
    // Too many digits to count are a long wait all the same.
    std::uint64_t delay = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), delay);
    if (error == std::errc::result_out_of_range) return seconds::max();
    // Held to the largest count before the cast, as a larger unsigned value could turn negative in
    // the signed type.
    return seconds{
        static_cast<seconds::rep>(std::min<std::uint64_t>(delay, seconds::max().count()))};
  }
  const int this_year = static_cast<int>(year_month_day{floor<days>(now)}.year());
  // The order does not affect the result, since the forms part early: "Sun, ", "Sunday, " and "Sun
  // Nov".
  std::optional<Parts> parts = imf_fixdate(value);
  if (!parts) parts = rfc850_date(value, this_year);
  if (!parts) parts = asctime_date(value);
  const auto when = parts ? time_of(*parts) : std::nullopt;
  if (!when) return std::nullopt;
  // Rounded up so that the wait does not end before the date: 1.2 s left gives 2 s.
  return *when > now ? ceil<seconds>(*when - now) : seconds{0};
}

// With a wait asked for, `failures` plays no part: 0 s becomes 2 s, 30 s stays and 3600 s becomes
// 60 s. The clamp also brings down the seconds::max() that retry_after gives for a huge number.
seconds unavailable_retry_delay(unsigned failures, std::optional<seconds> asked) {
  if (!asked) return retry_delay(failures);
  return std::clamp(*asked, retry_delay(1), kLongestRetryDelay);
}

}  // namespace capsule::host
