#pragma once
// The web view in the browser: the page shown by the browser itself, in a frame laid over the
// game's canvas inside the web view's margins, instead of the desktop's text drawn by the game.
// A packaged page (file://, in the page's file system) is handed to the frame as a blob of its
// own; http and https pages are opened by address. One overlay per owner (a WebViewWidget).
#include <string>

namespace platform::web {

class PageOverlay {
 public:
  // Shows `url` for `owner`, replacing what that owner showed (the same address again: nothing).
  static void Show(const void* owner, const std::string& url);
  // Margins in drawable pixels from each edge; hidden overlays keep their place.
  static void Place(const void* owner, int left, int top, int right, int bottom, bool visible);
  static void Remove(const void* owner);
};

}  // namespace platform::web
