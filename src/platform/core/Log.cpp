/*
 * Passes each logged message to stderr and to the registered listeners, and counts the severe
 * ones. Write runs on whichever thread logs; a listener bound to the frame thread gets messages
 * from other threads later, through the queue that DeliverQueued empties. The shared data sits in
 * one LogState behind one mutex, and listeners are called with that mutex released.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {
struct Subscriber {
  Log::Listener fn;
  bool frameThreadOnly = false;
};
struct Queued {
  std::string message;
  LogType type;
};
struct LogState {
  std::mutex mutex;
  std::map<int, Subscriber> listeners;
  std::vector<Queued> queued;                                // for the frame-thread listeners, logged on other threads
  std::thread::id frameThread = std::this_thread::get_id();  // static initialisation: the main thread
  int nextId = 1;
  bool echo = true;
  int errors = 0;
};
// Built on first use, so static initialisers elsewhere can already log. The thread making that
// first call counts as the frame thread until DeliverQueued runs.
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
  std::vector<Listener> now;  // a copy: a listener may unsubscribe while being called
  std::string msg(message);
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (type == LogType::Error || type == LogType::Assert || type == LogType::Exception) ++s.errors;
    // Turning echo off silences only plain Log messages; warnings and worse still reach stderr.
    if (s.echo || type != LogType::Log) {
      std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), static_cast<int>(message.size()), message.data());
    }
    const bool onFrameThread = std::this_thread::get_id() == s.frameThread;
    bool queue = false;
    for (auto& [id, sub] : s.listeners) {
      if (sub.frameThreadOnly && !onFrameThread)
        queue = true;
      else
        now.push_back(sub.fn);
    }
    // One entry is enough however many frame-thread listeners there are, because DeliverQueued
    // hands it to each of them.
    if (queue) s.queued.push_back({msg, type});
  }
  // Called without the lock: std::mutex is not recursive, so a listener that logs or unsubscribes
  // would deadlock under it. A listener removed by another thread after the copy can still get
  // this message.
  for (auto& fn : now) fn(msg, std::string(), type);
}

void Log::DeliverQueued() {
  std::vector<Queued> queued;
  std::vector<Listener> listeners;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Set before the empty check, so the frame thread is known even when nothing waits.
    s.frameThread = std::this_thread::get_id();
    if (s.queued.empty()) return;
    // Takes the whole batch at once; what other threads queue during the calls below waits for the
    // next delivery.
    queued.swap(s.queued);
    for (auto& [id, sub] : s.listeners)
      if (sub.frameThreadOnly) listeners.push_back(sub.fn);
  }
  for (const Queued& q : queued)
    for (auto& fn : listeners) fn(q.message, std::string(), q.type);
}

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Assert(std::string_view m) { Write(LogType::Assert, m); }
void Log::Exception(std::string_view m) { Write(LogType::Exception, m); }

int Log::AddListener(Listener listener, bool frameThreadOnly) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids only count up, so the map calls listeners in the order they subscribed.
  int id = s.nextId++;
  s.listeners.emplace(id, Subscriber{std::move(listener), frameThreadOnly});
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
