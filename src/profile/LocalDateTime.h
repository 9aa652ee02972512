#pragma once
#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

// A date and time on the player's own clock, to the second, without a time zone: the daily
// gift compares calendar days as the player sees them. Years 1 to 9999.
class LocalDateTime final {
 public:
  // 0001-01-01T00:00:00, the value of a date the profile file does not hold.
  LocalDateTime();

  // None when a part is out of range (month 13, 30 February, hour 24, year 0, ...).
  [[nodiscard]] static std::optional<LocalDateTime> FromCivil(int year, int month, int day, int hour = 0,
                                                              int minute = 0, int second = 0);
  // The current local date and time.
  [[nodiscard]] static LocalDateTime Now();
  // ISO 8601: "YYYY-MM-DD", optionally followed by "T" (or a space) and "hh:mm" or "hh:mm:ss", a
  // fraction of a second (dropped) and a zone ("Z", "+hh:mm", "-hhmm"). The zone is ignored: the
  // clock time as written is kept. None for anything else.
  [[nodiscard]] static std::optional<LocalDateTime> Parse(std::string_view text);
  // "YYYY-MM-DDThh:mm:ss".
  [[nodiscard]] std::string ToIso8601() const;

  [[nodiscard]] int Year() const;
  [[nodiscard]] int Month() const;
  [[nodiscard]] int Day() const;
  // 1 for the first of January.
  [[nodiscard]] int DayOfYear() const;
  [[nodiscard]] int Hour() const;
  [[nodiscard]] int Minute() const;
  [[nodiscard]] int Second() const;
  [[nodiscard]] std::chrono::local_seconds time() const { return time_; }

  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

 private:
  explicit LocalDateTime(std::chrono::local_seconds time) : time_(time) {}
  [[nodiscard]] std::chrono::year_month_day Date() const;

  std::chrono::local_seconds time_;
};
