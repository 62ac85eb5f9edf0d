#pragma once
// Sets the TZ variable for one scope and restores it, so tests can play in any time zone.
#include <stdlib.h>
#include <time.h>

#include <string>

class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    if (const char* old = getenv("TZ")) _old = old, _had = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (_had)
      setenv("TZ", _old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;

 private:
  std::string _old;
  bool _had = false;
};
