#pragma once
// A web page (terms of use, privacy policy) shown over every screen inside a frame with a status
// line and an OK button. Each open makes a fresh web view; OK destroys it.
//
// hidden -> (open) shown, "0%", OK off -> (started) progress each frame -> (loaded) "100%", page
// visible, OK on, or (error) "ERROR", OK on -> (OK) web view destroyed, hidden.
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/SingletonBehaviour.h"

namespace platform {
class WebViewWidget;
}

namespace CommonSceneGroup {

class WebViewLayer : public SingletonBehaviour<WebViewLayer> {
 public:
  // Scene data: the status line and the OK button.
  void SetSceneData(platform::Text* textMsg, platform::Button* btnOK);

  // Callers open it only while it is hidden (the layer covers the screen).
  static void Open(const std::string& url);
  void OpenLocal(const std::string& url);

  void OnStarted();
  void OnLoaded();
  void OnError();
  void OnClickButtonOK();

  // Web-view margins in screen pixels (left, top, right, bottom) for a screen size.
  struct Margins {
    int left, top, right, bottom;
  };
  static Margins MarginsFor(int screenWidth, int screenHeight);

  platform::WebViewWidget* webView() const { return _webView.get(); }
  bool nowLoading() const { return _nowLoading; }

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  platform::Ref<platform::WebViewWidget> _webView;
  platform::Ref<platform::Text> _textMsg;
  platform::Ref<platform::Button> _btnOK;
  bool _nowLoading = false;
  int _screenW = 0, _screenH = 0;  // the screen the margins were set for
};

}  // namespace CommonSceneGroup
