#pragma once
// The engine's log. Every message goes to stderr and to the subscribers of the message event;
// the error layer of the game subscribes to see errors, assertions and exceptions.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogType { Log, Warning, Error, Assert, Exception };

class Log {
 public:
  using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Assert(std::string_view message);
  static void Exception(std::string_view message);
  static void Write(LogType type, std::string_view message);

  // Returns an id for RemoveListener. A listener is called at once, on the thread that logged;
  // with frameThreadOnly, messages logged on other threads (an HTTP worker's) reach it on the
  // frame thread instead, at the start of the next frame (DeliverQueued).
  static int AddListener(Listener listener, bool frameThreadOnly = false);
  static void RemoveListener(int id);
  // Hands the messages logged on other threads to the frame-thread listeners; the thread that
  // calls it is the frame thread from then on. Engine::Frame calls it.
  static void DeliverQueued();

  // Whether messages are echoed to stderr (tools turn it off for quiet output; tests keep it).
  static void SetEcho(bool echo);
  // Messages of at least Error severity logged since the last reset (for tests and bots).
  static int ErrorCount();
  static void ResetErrorCount();

  static const char* TypeName(LogType type);
};

// True in debug builds (CMake's Debug configuration).
bool IsDebugBuild();

}  // namespace platform
