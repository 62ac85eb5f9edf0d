// The desktop's URL opener: SDL hands the address to the desktop's handler for its scheme.
#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/device/UrlOpener.h"

namespace platform {
namespace {

class DesktopUrlOpener final : public UrlOpener {
 public:
  bool OpenURL(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("Could not open " + url + ": " + SDL_GetError());
    return false;
  }
};

}  // namespace

std::unique_ptr<UrlOpener> CreateDesktopUrlOpener() { return std::make_unique<DesktopUrlOpener>(); }

}  // namespace platform
