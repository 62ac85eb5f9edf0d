#pragma once
// The attribution analytics service: the game reports a few events (a tower unlocked, a rank
// reached, a new skin) by their 6-character tokens. On the desktop nothing leaves the machine:
// each event is one JSON line in events.jsonl beside the save (LocalEventLog). A phone build could
// install an attribution SDK behind the same call.
#include <memory>
#include <string>

#include "platform/core/DateTime.h"

namespace platform {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void TrackEvent(const std::string& token) = 0;
};

class Analytics {
 public:
  // A token is six lower-case letters or digits; anything else is refused with a warning.
  static void TrackEvent(const std::string& token);
  static bool IsToken(const std::string& token);
  // Replaces the service (null: the local event log beside the save).
  static void Install(std::unique_ptr<AnalyticsService> service);
};

// Appends {"token": ..., "time": local ISO 8601 with its UTC offset, "version": the game's} as one
// line to a file: `file`, or events.jsonl in the save's folder at the time of each event.
class LocalEventLog : public AnalyticsService {
 public:
  static constexpr const char* FILE_NAME = "events.jsonl";

  explicit LocalEventLog(std::string file = "") : _file(std::move(file)) {}
  void TrackEvent(const std::string& token) override;
  // The line for an event at `now` (a local time), without its newline.
  static std::string Line(const std::string& token, DateTime now);
  // Where the next event goes ("" when there is no save folder).
  std::string File() const;

 private:
  std::string _file;
  bool _warned = false;
};

}  // namespace platform
