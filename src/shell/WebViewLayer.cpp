/*
 * Shows one web page at a time in a layer that stays alive across scenes and is hidden between
 * uses. OpenLocal resets the status line and OK button, builds a new web view and starts the load.
 * The view's callbacks then move the layer to loaded or failed, while OnTick writes the progress
 * and follows window resizes. OK becomes usable on either ending, so the user can always leave a
 * page whose load has ended.
 */
#include "shell/WebViewLayer.h"

#include "platform/web/WebViewWidget.h"
#include "shell/CommonScene.h"

namespace CommonSceneGroup {

using namespace platform;
using platform::WebViewWidget;

void WebViewLayer::SetSceneData(Text* textMsg, Button* btnOK) {
  _textMsg = textMsg;
  _btnOK = btnOK;
}

// On 720 x 1280 the first three come to 53.33 and are cut to 53, and the bottom is 320.
WebViewLayer::Margins WebViewLayer::MarginsFor(int w, int h) {
  // Truncated toward zero: 80, 80, 80, 480 on 1080 x 1920.
  return {static_cast<int>(w / 13.5), static_cast<int>(h / 24.0), static_cast<int>(w / 13.5),
          static_cast<int>(h * 0.25)};
}

void WebViewLayer::OnCreate() {
  if (!KeepUnique()) return;
  transform().SetPosition(CommonScene::basePos());
  if (Button* ok = _btnOK.get()) ok->SetInteractable(false);
  gameObject().SetActive(false);
}

void WebViewLayer::Open(const std::string& url) {
  // Without a cached layer the call does nothing, rather than letting Instance search and log an
  // error.
  if (IsExist())
    if (WebViewLayer* layer = Instance()) layer->OpenLocal(url);
}

void WebViewLayer::OpenLocal(const std::string& url) {
  _nowLoading = false;
  if (Text* msg = _textMsg.get()) msg->SetText("0%");
  if (Button* ok = _btnOK.get()) ok->SetInteractable(false);
  gameObject().SetActive(true);

  // A view left from an earlier open would stay on screen with nothing to close it.
  if (WebViewWidget* old = _webView.get()) Destroy(&old->gameObject());
  GameObject* obj = GameObject::Create("WebViewObject");
  WebViewWidget* view = obj->AddComponent<WebViewWidget>();
  _webView = view;
  // The callbacks hold a Ref instead of a bare `this`, so one that arrives after the layer is
  // destroyed finds null and does nothing.
  Ref<WebViewLayer> self(this);
  WebViewWidget::Handlers handlers;
  handlers.onError = [self](const std::string&) {
    if (WebViewLayer* l = self.get()) l->OnError();
  };
  handlers.onLoaded = [self](const std::string&) {
    if (WebViewLayer* l = self.get()) l->OnLoaded();
  };
  handlers.onStarted = [self](const std::string&) {
    if (WebViewLayer* l = self.get()) l->OnStarted();
  };
  // Handlers and margins are set before LoadURL, so the load's first events already have a
  // receiver.
  view->Init(std::move(handlers));
  _screenW = Input::screenWidth();
  _screenH = Input::screenHeight();
  Margins m = MarginsFor(_screenW, _screenH);
  view->SetMargins(m.left, m.top, m.right, m.bottom);
  view->LoadURL(url);
}

void WebViewLayer::OnTick() {
  WebViewWidget* view = _webView.get();
  // Written only while loading, so a late progress value cannot replace "100%" or "ERROR".
  if (view && _nowLoading)
    if (Text* msg = _textMsg.get()) msg->SetText(std::to_string(view->Progress()) + "%");
  // A resized window: the margins follow the screen, as they were set for it at the open.
  if (view && (Input::screenWidth() != _screenW || Input::screenHeight() != _screenH)) {
    _screenW = Input::screenWidth();
    _screenH = Input::screenHeight();
    Margins m = MarginsFor(_screenW, _screenH);
    view->SetMargins(m.left, m.top, m.right, m.bottom);
  }
}

void WebViewLayer::OnStarted() { _nowLoading = true; }

void WebViewLayer::OnLoaded() {
  _nowLoading = false;
  if (Text* msg = _textMsg.get()) msg->SetText("100%");
  if (Button* ok = _btnOK.get()) ok->SetInteractable(true);
  if (WebViewWidget* view = _webView.get()) view->SetVisibility(true);
}

// The view is not made visible here, which leaves the "ERROR" line as the result. ReadPage relies
// on this to tell a failed page from a loaded one.
void WebViewLayer::OnError() {
  _nowLoading = false;
  if (Text* msg = _textMsg.get()) msg->SetText("ERROR");
  if (Button* ok = _btnOK.get()) ok->SetInteractable(true);
}

void WebViewLayer::OnClickButtonOK() {
  if (WebViewWidget* view = _webView.get()) {
    view->SetVisibility(false);
    Destroy(&view->gameObject());
  }
  // webView() answers null from here on, whenever the destroy takes effect.
  _webView.reset();
  gameObject().SetActive(false);
}

}  // namespace CommonSceneGroup
