/*
 * Checks event tokens and passes valid ones to one process-wide service, which is created as a
 * LocalEventLog if none is installed by then. That log formats the token as a JSON line and
 * appends it to a file, opening and closing the file for each event.
 */
#include "platform/analytics/Analytics.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

namespace platform {
namespace {

std::unique_ptr<AnalyticsService>& Slot() {
  static auto* slot = new std::unique_ptr<AnalyticsService>();
  return *slot;
}

}  // namespace

bool Analytics::IsToken(const std::string& token) {
  if (token.size() != 6) return false;
  for (char c : token)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

void Analytics::TrackEvent(const std::string& token) {
  if (!IsToken(token)) {
    Log::Warning("analytics: \"" + token + "\" is not an event token (six lower-case letters or digits); not recorded");
    return;
  }
  auto& s = Slot();
  if (!s) s = std::make_unique<LocalEventLog>();
  s->TrackEvent(token);
}

// The previous service is destroyed here; after null, the next valid event creates a new local
// log.
void Analytics::Install(std::unique_ptr<AnalyticsService> service) { Slot() = std::move(service); }

std::string LocalEventLog::Line(const std::string& token, DateTime now) {
  const TimeSpan offset = DateTime::UtcOffset(now.ToUniversalTime());
  const long long minutes = static_cast<long long>(offset.TotalMinutes());
  char time[48];
  // The sign is written apart from the digits because whole hours can lose it: -30 minutes gives 0
  // hours, yet must read -00:30. An offset of -210 minutes gives '-', 3 and 30, so -03:30.
  std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02lld:%02lld", now.Year(), now.Month(),
                now.Day(), now.Hour(), now.Minute(), now.Second(), now.Millisecond(), minutes < 0 ? '-' : '+',
                std::llabs(minutes) / 60, std::llabs(minutes) % 60);
  // The ordered type keeps the keys as added; plain json would sort them.
  nlohmann::ordered_json line;
  line["token"] = token;
  line["time"] = time;
  line["version"] = BALLSPIRE_VERSION;
  return line.dump();
}

std::string LocalEventLog::File() const {
  if (!_file.empty()) return _file;
  const std::string save = Prefs::path();
  if (save.empty()) return {};
  return (std::filesystem::path(save).parent_path() / FILE_NAME).string();
}

void LocalEventLog::TrackEvent(const std::string& token) {
  const std::string file = File();
  // A run without a save (a headless race, a tool) keeps no events either: nothing to warn of.
  if (file.empty()) return;
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) {
    // Only this object's first failure is logged, but each later event still tries the file again.
    if (!_warned) Log::Warning("analytics: cannot write " + file + "; events are not recorded");
    _warned = true;
    return;
  }
  const std::string line = Line(token, DateTime::Now()) + "\n";
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

}  // namespace platform
