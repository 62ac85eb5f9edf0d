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

  // Returns an id for RemoveListener. Listeners are called on the thread that logged (the frame thread).
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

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
