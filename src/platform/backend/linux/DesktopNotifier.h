#pragma once
// Puts a notification on the desktop and takes it off again.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct DesktopNote {
  std::string title;
  std::string body;
  std::string iconPath;   // the small icon, a file
  std::string imagePath;  // the large picture, a file
  int urgency = 1;        // 0 low, 1 normal, 2 critical
};

class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  // Whether notifications can be shown at all (the session bus can be reached).
  virtual bool Available() = 0;
  // The desktop's identifier of the shown notification, or none when it could not be shown
  // (the reason goes to `error`).
  virtual std::optional<uint32_t> Show(const DesktopNote& note, std::string* error) = 0;
  virtual void Close(uint32_t id) = 0;
};

}  // namespace platform
