#pragma once
// Calendar date and time as a count of 100-ns ticks since 0001-01-01 00:00, marked local or UTC.
// Local times follow the operating system's time-zone database (the TZ variable is honoured).
#include <compare>
#include <cstdint>

namespace platform {

class TimeSpan {
 public:
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
  static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(static_cast<int64_t>(s * TICKS_PER_SECOND)); }
  static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  constexpr int64_t Ticks() const { return _ticks; }
  constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TICKS_PER_SECOND; }
  constexpr double TotalMinutes() const { return TotalSeconds() / 60.0; }
  constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
  // Whole components of the span, truncated toward zero like a stopwatch shows them.
  constexpr int64_t Hours() const { return (_ticks / (3600 * TICKS_PER_SECOND)) % 24; }
  constexpr int64_t Minutes() const { return (_ticks / (60 * TICKS_PER_SECOND)) % 60; }
  constexpr int64_t Seconds() const { return (_ticks / TICKS_PER_SECOND) % 60; }
  constexpr int64_t Days() const { return _ticks / (86400 * TICKS_PER_SECOND); }
  constexpr auto operator<=>(const TimeSpan&) const = default;
  constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }

 private:
  int64_t _ticks = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr int64_t MIN_TICKS = 0;
  static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999LL;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000LL;

  constexpr DateTime() = default;
  // Ticks are clamped into the valid range.
  DateTime(int64_t ticks, DateTimeKind kind);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Local);

  static DateTime Now();     // local
  static DateTime UtcNow();  // UTC
  static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);

  // Offset of local time from UTC in force at the given instant (a UTC time; a local or
  // unspecified one is first converted as ToUniversalTime does).
  static TimeSpan UtcOffset(DateTime instant);

  int64_t Ticks() const { return _ticks; }
  DateTimeKind Kind() const { return _kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfWeek() const;  // 0 = Sunday

  DateTime AddTicks(int64_t ticks) const { return DateTime(_ticks + ticks, _kind); }
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
  DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
  // Same month and day in another year; 29 February becomes 28 in a common year.
  DateTime AddYears(int years) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

  // Local -> UTC uses the offset in force at that local time (the earlier one in a fall-back hour);
  // a UTC time stays as it is. Unspecified counts as local.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  int64_t ToUnixSeconds() const;  // of the instant (local times are converted first)

  // Differences compare the tick counts, whatever the kinds (convert first to compare instants).
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(_ticks - other._ticks); }
  DateTime operator+(TimeSpan s) const { return Add(s); }
  DateTime operator-(TimeSpan s) const { return AddTicks(-s.Ticks()); }
  bool operator<(const DateTime& o) const { return _ticks < o._ticks; }
  bool operator>(const DateTime& o) const { return _ticks > o._ticks; }
  bool operator<=(const DateTime& o) const { return _ticks <= o._ticks; }
  bool operator>=(const DateTime& o) const { return _ticks >= o._ticks; }
  bool operator==(const DateTime& o) const { return _ticks == o._ticks; }

 private:
  int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace platform
