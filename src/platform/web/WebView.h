#pragma once
// The embedded web view, below the drawing: it loads a page off the frame thread (http, https or
// file://), parses it into an HtmlDocument, and reports started, progress, loaded and error on
// the frame thread, from the frame's web-view slot. Visibility and margins are plain state for the
// layer that draws the document inside the game window.
//
// An HTTP error status (404...) still counts as loaded, with whatever page came with it; only a
// page that could not be fetched at all, or one the parser refuses (HtmlGuard), is an error.
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/web/HtmlDocument.h"

namespace platform {

class HttpRequest;

struct WebViewMargins {
  int left = 0, top = 0, right = 0, bottom = 0;  // screen pixels
};

class WebView {
 public:
  static constexpr int64_t MAX_PAGE_BYTES = 2 * 1024 * 1024;

  struct Handlers {
    std::function<void(const std::string& url)> onStarted;
    std::function<void(int percent)> onProgress;  // 0-100, each time the value changes
    std::function<void(const std::string& url)> onLoaded;
    std::function<void(const std::string& message)> onError;
  };

  // On the frame thread, with the engine running. A load puts the views in the frame's web-view
  // slot (Engine::Reset empties it; the next load fills it again).
  WebView();
  // Abandons a running fetch without waiting for it; no handler is called afterwards.
  ~WebView();
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  void Init(Handlers handlers) { _handlers = std::move(handlers); }
  // Starts loading `url`, dropping any load still running. The events follow in later frames:
  // always started first, then progress, then loaded or error. Options default to the HTTP
  // client's, with the body capped at MAX_PAGE_BYTES.
  void LoadURL(const std::string& url);
  void LoadURL(const std::string& url, const HttpOptions& options);

  bool isLoading() const { return _request != nullptr; }
  int progress() const { return _progress; }  // percent of the current load
  // The page last loaded; empty before the first load and after an error.
  const HtmlDocument& document() const { return *_document; }
  const std::string& url() const { return _url; }  // after redirects once loaded
  int status() const { return _status; }           // HTTP status of the page last loaded

  // Hidden until the owner shows it (the layer shows the page once it has loaded).
  void SetVisibility(bool visible) { _visible = visible; }
  bool visibility() const { return _visible; }
  // Negative values count as 0.
  void SetMargins(int left, int top, int right, int bottom);
  const WebViewMargins& margins() const { return _margins; }

 private:
  // The frame's web-view slot: every live view turns its worker's state into events.
  static void PumpAll();
  void Pump();

  Handlers _handlers;
  std::unique_ptr<HttpRequest> _request;
  std::shared_ptr<HtmlDocument> _parsed;  // filled by the worker, read after the request is done
  std::shared_ptr<const HtmlDocument> _document;
  std::shared_ptr<bool> _alive;  // lets Pump notice that a handler destroyed the view
  std::string _url;
  int _status = 0;
  int _progress = 0;
  bool _startedSent = false;
  unsigned _generation = 0;
  bool _visible = false;
  WebViewMargins _margins;
};

}  // namespace platform
