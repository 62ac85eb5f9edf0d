#pragma once
// Stand-ins for what the desktop notification service talks to: a command runner that records
// every command and answers from a script, and a desktop that records what it is asked to show.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/linux/CommandRunner.h"
#include "platform/backend/linux/DesktopNotifier.h"

namespace notifytest {

inline std::string Join(const std::vector<std::string>& argv) {
  std::string s;
  for (const std::string& a : argv) s += (s.empty() ? "" : " ") + a;
  return s;
}

class RecordingRunner : public platform::CommandRunner {
 public:
  // Answers by the command's first words: "systemctl --user is-system-running" -> its result.
  // Commands without an answer succeed silently.
  std::map<std::string, platform::CommandResult> answers;
  platform::CommandResult Run(const std::vector<std::string>& argv) override {
    std::lock_guard lock(_m);
    _calls.push_back(argv);
    const std::string line = Join(argv);
    for (const auto& [prefix, result] : answers)
      if (line.rfind(prefix, 0) == 0) return result;
    return platform::CommandResult{true, 0, "", ""};
  }
  std::vector<std::vector<std::string>> calls() const {
    std::lock_guard lock(_m);
    return _calls;
  }
  // The calls that start with `prefix`, as lines.
  std::vector<std::string> CallsStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls())
      if (Join(c).rfind(prefix, 0) == 0) out.push_back(Join(c));
    return out;
  }
  static platform::CommandResult Says(const std::string& out, int exitCode = 0) {
    return platform::CommandResult{true, exitCode, out, ""};
  }

 private:
  mutable std::mutex _m;
  std::vector<std::vector<std::string>> _calls;
};

class RecordingNotifier : public platform::DesktopNotifier {
 public:
  bool available = true;
  bool Available() override { return available; }
  std::optional<uint32_t> Show(const platform::DesktopNote& note, std::string*) override {
    std::lock_guard lock(_m);
    _shown.push_back(note);
    return static_cast<uint32_t>(100 + _shown.size());
  }
  void Close(uint32_t id) override {
    std::lock_guard lock(_m);
    _closed.push_back(id);
  }
  std::vector<platform::DesktopNote> shown() const {
    std::lock_guard lock(_m);
    return _shown;
  }
  std::vector<uint32_t> closed() const {
    std::lock_guard lock(_m);
    return _closed;
  }

 private:
  mutable std::mutex _m;
  std::vector<platform::DesktopNote> _shown;
  std::vector<uint32_t> _closed;
};

}  // namespace notifytest
