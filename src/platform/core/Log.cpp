#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace platform {
namespace {
struct LogState {
  std::mutex mutex;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  bool echo = true;
  int errors = 0;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* Log::TypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "log";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Assert: return "assert";
    case LogType::Exception: return "exception";
  }
  return "log";
}

void Log::Write(LogType type, std::string_view message) {
  std::map<int, Listener> listeners;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (type == LogType::Error || type == LogType::Assert || type == LogType::Exception) ++s.errors;
    if (s.echo || type != LogType::Log) {
      std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), static_cast<int>(message.size()), message.data());
    }
    listeners = s.listeners;  // a listener may unsubscribe while being called
  }
  std::string msg(message);
  for (auto& [id, fn] : listeners) fn(msg, std::string(), type);
}

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Assert(std::string_view m) { Write(LogType::Assert, m); }
void Log::Exception(std::string_view m) { Write(LogType::Exception, m); }

int Log::AddListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void Log::SetEcho(bool echo) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

int Log::ErrorCount() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.errors;
}

void Log::ResetErrorCount() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.errors = 0;
}

bool IsDebugBuild() {
#ifdef BALLSPIRE_DEBUG_BUILD
  return true;
#else
  return false;
#endif
}

}  // namespace platform
