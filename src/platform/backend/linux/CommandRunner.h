#pragma once
// Runs a program and collects what it prints. Arguments go to the program as they are, never
// through a shell. The desktop notification service runs systemd's tools through one; tests put a
// recording runner in its place.
#include <chrono>
#include <string>
#include <vector>

namespace platform {

struct CommandResult {
  bool started = false;  // false: the program could not be run at all
  int exitCode = -1;     // -1 when it was killed or did not start
  std::string out;       // standard output
  std::string err;       // standard error
};

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  virtual CommandResult Run(const std::vector<std::string>& argv) = 0;
};

// A child process (found on PATH), killed when it runs longer than `timeout`.
class ProcessCommandRunner : public CommandRunner {
 public:
  explicit ProcessCommandRunner(std::chrono::milliseconds timeout = std::chrono::seconds(10)) : _timeout(timeout) {}
  CommandResult Run(const std::vector<std::string>& argv) override;

 private:
  std::chrono::milliseconds _timeout;
};

}  // namespace platform
