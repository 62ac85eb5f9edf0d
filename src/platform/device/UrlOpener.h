#pragma once
// Opening an address outside the game, as the phone's "open URL" does: on the desktop the
// desktop's own handler for it (the default browser). Tests and bots put a RecordingUrlOpener in
// its place, so that nothing they do opens a real browser.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands `url` (http, https or file) to whoever opens it; false when that could not be done.
  virtual bool OpenURL(const std::string& url) = 0;
};

// The desktop's opener (SDL's, which asks the desktop's handler: xdg-open on Linux).
std::unique_ptr<UrlOpener> CreateDesktopUrlOpener();

// Remembers what it was asked to open, and opens nothing.
class RecordingUrlOpener : public UrlOpener {
 public:
  std::vector<std::string> urls;
  bool OpenURL(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
};

}  // namespace platform
