/*
 * Checks calendar arithmetic on ticks and the conversion between UTC and local time. The zone
 * tests hold a ScopedTz while they convert, so the expected hours belong to a named zone and not
 * to the machine's own. Results leave the scope as plain numbers and are compared afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/core/DateTime.h"
#include "support/ScopedTz.h"

using namespace platform;


TEST(DateTime, TicksAndComponents) {
  DateTime epoch(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(epoch.Ticks(), DateTime::UNIX_EPOCH_TICKS);
  DateTime d(2024, 2, 29, 13, 45, 7, DateTimeKind::Local);
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.Hour(), 13);
  EXPECT_EQ(d.Minute(), 45);
  EXPECT_EQ(d.Second(), 7);
  EXPECT_EQ(d.DayOfWeek(), 4);  // a Thursday
  // 2025 has no 29 February, so the day drops to 28; four years on, 2028 is a leap year and keeps
  // 29.
  EXPECT_EQ(d.AddYears(1).Day(), 28);
  EXPECT_EQ(d.AddYears(4).Day(), 29);
  // 13:45 plus 11 hours is 00:45 the next day, which after 29 February is 1 March.
  EXPECT_EQ(d.AddHours(11).Day(), 1);
  EXPECT_EQ(d.AddHours(11).Month(), 3);
  EXPECT_EQ((d.AddSeconds(90) - d).TotalSeconds(), 90.0);
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  // A tick count past the end of the range is held at MAX_TICKS.
  EXPECT_EQ(DateTime(INT64_MAX, DateTimeKind::Utc).Ticks(), DateTime::MAX_TICKS);
}

TEST(DateTime, UtcOffsetFollowsDaylightSavingChanges) {
  ScopedTz tz("Europe/Berlin");
  struct Case {
    int y, mo, d, h;
    int offsetHours;
  } cases[] = {
      {2024, 1, 15, 12, 1}, {2024, 7, 15, 12, 2},
      {2024, 3, 31, 0, 1},  {2024, 3, 31, 2, 2},   // spring forward at 01:00 UTC
      {2024, 10, 27, 0, 2}, {2024, 10, 27, 1, 1},  // fall back at 01:00 UTC
  };
  for (auto c : cases) {
    DateTime utc(c.y, c.mo, c.d, c.h, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(DateTime::UtcOffset(utc).TotalHours(), c.offsetHours) << c.mo << "/" << c.d << " " << c.h << "h";
  }
  // Local to UTC and back is exact away from the changes.
  DateTime local(2024, 7, 15, 12, 0, 0, DateTimeKind::Local);
  // Berlin is at UTC+2 in July, so 12:00 local is 10:00 UTC.
  EXPECT_EQ(local.ToUniversalTime().Hour(), 10);
  EXPECT_EQ(local.ToUniversalTime().ToLocalTime().Ticks(), local.Ticks());
}

TEST(DateTime, SameInstantReadsDifferentlyInAnotherZone) {
  DateTime utc(2025, 6, 1, 12, 0, 0, DateTimeKind::Utc);
  int tokyo, newYork;
  {
    ScopedTz tz("Asia/Tokyo");
    tokyo = utc.ToLocalTime().Hour();
  }
  {
    ScopedTz tz("America/New_York");
    newYork = utc.ToLocalTime().Hour();
  }
  // Tokyo is at UTC+9 (12 + 9 = 21); New York in June is at UTC-4 (12 - 4 = 8).
  EXPECT_EQ(tokyo, 21);
  EXPECT_EQ(newYork, 8);
}
