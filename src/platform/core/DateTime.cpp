/*
 * Turns tick counts into calendar fields and back, and moves times between UTC and local. Dividing
 * ticks by TICKS_PER_DAY gives a day number for the two calendar helpers, which undo each other,
 * and the remainder is the time of day. Local conversions ask the system for the offset in force
 * at an instant.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {
namespace {
constexpr int64_t TPS = TimeSpan::TICKS_PER_SECOND;
constexpr int64_t TICKS_PER_DAY = 86400 * TPS;

// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. 2024-02-29 becomes year 2023 with doy 365.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Five months from March always span 153 days, which lets one division give the days before the
  // month.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  const int64_t daysFromUnix = era * 146097 + doe - 719468;
  return daysFromUnix + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(int64_t days0001, int& year, int& month, int& day) {
  int64_t z = days0001 - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days so that dividing by 365 gives the year. The last term matters on the
  // final day of an era: 146096 gives 399, where without it the result would be 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March as 0, so 10 and 11 are January and February, which the next line puts in
  // the following year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int64_t OffsetSecondsAtUnix(int64_t unixSeconds) {
  // localtime_r is not required to read the TZ variable itself, so it is applied here first.
  tzset();
  time_t t = static_cast<time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}
}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(std::clamp(ticks, MIN_TICKS, MAX_TICKS)), _kind(kind) {}

// The fields are summed without a range check: hour 25 gives 01:00 on the next day.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime((DaysFromCivil(year, month, day)) * TICKS_PER_DAY +
                   (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TPS,
               kind) {}

DateTime DateTime::UtcNow() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
  return DateTime(UNIX_EPOCH_TICKS + ticks, DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
  return DateTime(UNIX_EPOCH_TICKS + seconds * TPS, kind);
}

TimeSpan DateTime::UtcOffset(DateTime instant) {
  DateTime utc = instant.ToUniversalTime();
  return TimeSpan(OffsetSecondsAtUnix(utc.ToUnixSeconds()) * TPS);
}

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(_ticks / TICKS_PER_DAY, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(_ticks / TICKS_PER_DAY, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(_ticks / TICKS_PER_DAY, y, m, d);
  return d;
}
int DateTime::Hour() const { return static_cast<int>((_ticks % TICKS_PER_DAY) / (3600 * TPS)); }
int DateTime::Minute() const { return static_cast<int>((_ticks % (3600 * TPS)) / (60 * TPS)); }
int DateTime::Second() const { return static_cast<int>((_ticks % (60 * TPS)) / TPS); }
int DateTime::Millisecond() const { return static_cast<int>((_ticks % TPS) / 10000); }
int DateTime::DayOfWeek() const {
  return static_cast<int>((_ticks / TICKS_PER_DAY + 1) % 7);
}  // 0001-01-01 was a Monday

DateTime DateTime::AddSeconds(double seconds) const {
  double ticks = std::round(seconds * TPS);
  // Clamped before the cast, since converting a double outside the int64_t range is undefined. The
  // sum in AddTicks then cannot overflow either.
  ticks = std::clamp(ticks, -static_cast<double>(MAX_TICKS), static_cast<double>(MAX_TICKS));
  return AddTicks(static_cast<int64_t>(ticks));
}

DateTime DateTime::AddYears(int years) const {
  int y, m, d;
  CivilFromDays(_ticks / TICKS_PER_DAY, y, m, d);
  int ny = std::clamp(y + years, 1, 9999);
  if (m == 2 && d == 29 && !IsLeap(ny)) d = 28;
  return DateTime(DaysFromCivil(ny, m, d) * TICKS_PER_DAY + _ticks % TICKS_PER_DAY, _kind);
}

int64_t DateTime::ToUnixSeconds() const {
  DateTime utc = ToUniversalTime();
  int64_t t = utc._ticks - UNIX_EPOCH_TICKS;
  // Rounds down, also before 1970: half a second before the epoch gives -1, where plain division
  // would give 0.
  return t >= 0 ? t / TPS : -((-t + TPS - 1) / TPS);
}

DateTime DateTime::ToLocalTime() const {
  // An unspecified time is read as UTC here, while ToUniversalTime reads it as local.
  if (_kind == DateTimeKind::Local) return *this;
  int64_t unixS = (_ticks - UNIX_EPOCH_TICKS) / TPS;
  return DateTime(_ticks + OffsetSecondsAtUnix(unixS) * TPS, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (_kind == DateTimeKind::Utc) return *this;
  // Find the offset o with local = utc + o(utc); try the offsets in force around that wall time
  // and keep the one that maps back (the earlier instant when two do; the later offset in a gap).
  int64_t wall = (_ticks - UNIX_EPOCH_TICKS) / TPS;
  int64_t best = 0;
  bool found = false;
  // Probing a day either side catches the offsets before and after a clock change. Where clocks go
  // back from +2 to +1 hours, 02:30 fits both 00:30 and 01:30 UTC, and 00:30 is kept.
  for (int64_t probe : {wall - 86400, wall, wall + 86400}) {
    int64_t o = OffsetSecondsAtUnix(probe);
    if (OffsetSecondsAtUnix(wall - o) == o) {
      if (!found || wall - o < wall - best) best = o;
      found = true;
    }
  }
  // No offset maps back when the clocks skipped this wall time, so a first guess at the offset
  // picks the instant whose offset is used.
  if (!found) best = OffsetSecondsAtUnix(wall - OffsetSecondsAtUnix(wall));
  return DateTime(_ticks - best * TPS, DateTimeKind::Utc);
}

}  // namespace platform
