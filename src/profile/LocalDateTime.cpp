/*
 * Holds a date and clock time as one count of whole seconds without a zone, and converts it to and
 * from calendar parts and ISO text. Now and Parse both pass their parts through FromCivil, which
 * does the range checks. The getters work each part out from the count on demand, so there are no
 * stored parts to keep in step.
 */
#include "profile/LocalDateTime.h"

#include <fmt/format.h>
#include <time.h>

#include <cctype>

#include "engine/time/Recording.h"

namespace {

using namespace std::chrono;

// Reads exactly `width` digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, size_t width, int& out) {
  // On failure neither pos nor out changes; on success pos stands just behind the digits, which
  // lets Parse chain these helpers with ||.
  if (pos + width > text.size()) return false;
  int value = 0;
  for (size_t i = 0; i < width; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += width;
  out = value;
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

// This is the earliest value FromCivil accepts, so it sorts before every later date.
LocalDateTime::LocalDateTime() : time_(local_days{year{1} / January / 1}) {}

std::optional<LocalDateTime> LocalDateTime::FromCivil(int y, int mo, int d, int h, int mi, int s) {
  // The plain ints are checked before the casts because the chrono types hold narrower ranges and
  // would not keep a wild value intact.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Catches days the month lacks, such as 30 February, or 29 February outside a leap year.
  if (!date.ok()) return std::nullopt;
  return LocalDateTime(local_days{date} + hours{h} + minutes{mi} + seconds{s});
}

LocalDateTime LocalDateTime::Now() {
  const auto wall = engine::Recording::WallNow();  // recorded, so a replay sees the same day
  const time_t now = system_clock::to_time_t(wall);
  struct tm local {};
  if (!localtime_r(&now, &local)) {
    // No local zone to be had: the UTC clock is the best remaining answer.
    return LocalDateTime(local_seconds{duration_cast<seconds>(wall.time_since_epoch())});
  }
  auto made = FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec > 59 ? 59 : local.tm_sec);  // a leap second reads as :59
  // A clock year outside 1 to 9999 gives the default value.
  return made.value_or(LocalDateTime());
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d))
    return std::nullopt;
  // A date alone is complete, and its time stays at midnight.
  if (pos < text.size()) {
    if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
    ++pos;
    if (!ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi))
      return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!ReadDigits(text, pos, 2, s)) return std::nullopt;
      // The fraction needs at least one digit and is cut, not rounded: 59.9 reads as 59.
      if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        ++pos;
        const size_t start = pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos == start) return std::nullopt;
      }
    }
    if (pos < text.size()) {
      if (text[pos] == 'Z') {
        ++pos;
      } else if (text[pos] == '+' || text[pos] == '-') {
        ++pos;
        // The zone is checked for form but never applied: "12:30+02:00" stays 12:30, while "+02"
        // without minutes is refused.
        int zh = 0, zm = 0;
        if (!ReadDigits(text, pos, 2, zh)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') ++pos;
        if (!ReadDigits(text, pos, 2, zm) || zh > 23 || zm > 59) return std::nullopt;
      } else {
        return std::nullopt;
      }
    }
    if (pos != text.size()) return std::nullopt;
  }
  return FromCivil(y, mo, d, h, mi, s);
}

std::string LocalDateTime::ToIso8601() const {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(),
                     Second());
}

// floor, unlike a truncating cast, keeps times before 1970 on the right day: -3600 seconds belongs
// to day -1, not day 0.
year_month_day LocalDateTime::Date() const { return year_month_day{floor<days>(time_)}; }

int LocalDateTime::Year() const { return static_cast<int>(Date().year()); }
int LocalDateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Date().month())); }
int LocalDateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Date().day())); }

int LocalDateTime::DayOfYear() const {
  const local_days today = floor<days>(time_);
  const local_days newYear{Date().year() / January / 1};
  // For 1 February the difference is 31 days, giving 32.
  return static_cast<int>((today - newYear).count()) + 1;
}

int LocalDateTime::Hour() const {
  return static_cast<int>(duration_cast<hours>(time_ - floor<days>(time_)).count());
}
// Subtracting the time floored to the next larger unit leaves just this part: 13:45:07 less
// 13:00:00 gives 45 whole minutes. The remainder cannot be negative, even before 1970.
int LocalDateTime::Minute() const {
  return static_cast<int>(duration_cast<minutes>(time_ - floor<hours>(time_)).count());
}
int LocalDateTime::Second() const { return static_cast<int>((time_ - floor<minutes>(time_)).count()); }
