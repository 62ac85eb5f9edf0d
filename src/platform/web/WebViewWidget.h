#pragma once
// The embedded web view drawn inside the game window: a WebView (fetch off the frame thread,
// events on it) whose page is drawn as wrapped, scrollable text (headings, paragraphs, list
// items, links) inside margins given in screen pixels, on a canvas of its own above the layer
// that frames it. It stays invisible until told otherwise.
//
// The text keeps a reader's size and measure in any window: its sizes follow the window's
// shorter side (see TextScaleFor), and its lines are at most about 65 characters long, in one
// column centred in a frame wider than that. The wheel and the scroll keys scroll it (ScrollRect).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class Canvas;
class WebView;
class RectTransform;
class ScrollRect;
class GameObject;

class WebViewWidget : public Component {
 public:
  struct Handlers {
    std::function<void(const std::string& message)> onError;
    std::function<void(const std::string& url)> onLoaded;
    std::function<void(const std::string& url)> onStarted;
  };
  // Sorting order of the page's own canvas: above the layer that frames it.
  static constexpr int SORTING_ORDER = 150;

  WebViewWidget();
  ~WebViewWidget() override;

  void Init(Handlers handlers);
  // Screen pixels from each edge of the window. A page already shown is wrapped again when the
  // frame's width changes.
  void SetMargins(int left, int top, int right, int bottom);
  void LoadURL(const std::string& url);
  // Loading progress 0..100.
  int Progress() const;
  void SetVisibility(bool visible);
  bool GetVisibility() const;

  // Screen pixels per unit of the page's text sizes (body text is 38 units): as a portrait canvas
  // would draw it, from the window's shorter side, so that a landscape window draws the page as
  // large as the same window stood upright; body text never below 12 pixels.
  static float TextScaleFor(int screenWidth, int screenHeight);

  // What the page shows, one line per block (for tests and tools).
  std::string PlainText() const;
  // The page's scroll list (for tests), or nullptr before a page loaded.
  ScrollRect* scrollRect() const;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void Build();
  void Layout();
  void ShowDocument();

  Handlers _handlers;
  std::unique_ptr<WebView> _view;
  bool _documentShown = false;
  float _shownWidth = 0.0f, _shownUnit = 0.0f;  // the frame width and text scale it was laid out for
  Ref<Canvas> _canvas;
  Ref<RectTransform> _frame;
  Ref<ScrollRect> _scroll;
  Ref<RectTransform> _content;
};

}  // namespace platform
