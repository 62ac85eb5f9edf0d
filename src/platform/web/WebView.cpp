#include "platform/web/WebView.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"

namespace platform {

namespace {
std::vector<WebView*>& Views() {
  static auto* views = new std::vector<WebView*>();
  return *views;
}
}  // namespace

WebView::WebView() : _document(std::make_shared<HtmlDocument>()), _alive(std::make_shared<bool>(true)) {
  Views().push_back(this);
}

WebView::~WebView() {
  *_alive = false;
  auto& views = Views();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  _request.reset();  // cancels; the worker ends on its own with what it holds
}

void WebView::PumpAll() {
  // A handler may destroy views or make new ones: walk a copy, pumping those still alive.
  const std::vector<WebView*> views = Views();
  for (WebView* v : views)
    if (std::find(Views().begin(), Views().end(), v) != Views().end()) v->Pump();
}

void WebView::SetMargins(int left, int top, int right, int bottom) {
  _margins = {std::max(left, 0), std::max(top, 0), std::max(right, 0), std::max(bottom, 0)};
}

void WebView::LoadURL(const std::string& url) {
  HttpOptions o = HttpClient::DefaultOptions();
  o.maxBodyBytes = MAX_PAGE_BYTES;
  o.truncateLongBody = false;
  LoadURL(url, o);
}

void WebView::LoadURL(const std::string& url, const HttpOptions& options) {
  Engine::Get().SetFrameSlot(FrameSlot::WebViews, PumpAll);  // (again after an engine reset)
  _request.reset();
  ++_generation;
  _url = url;
  _status = 0;
  _progress = 0;
  _startedSent = false;
  auto parsed = std::make_shared<HtmlDocument>();
  _parsed = parsed;
  _request = std::make_unique<HttpRequest>(url, options, [parsed](const HttpResponse& r) {
    if (r.ok()) *parsed = HtmlDocument::Parse(r.body, r.url);
  });
}

void WebView::Pump() {
  if (!_request) return;
  const auto alive = _alive;
  const unsigned generation = _generation;
  // A handler may destroy the view or start another load; stop as soon as one did.
  auto stale = [&] { return !*alive || _generation != generation; };

  if (!_startedSent) {
    _startedSent = true;
    if (_handlers.onStarted) _handlers.onStarted(_url);
    if (stale()) return;
  }
  const bool done = _request->isDone();
  const float p = _request->progress();
  int percent = p < 0.0f ? _progress : std::min(99, static_cast<int>(p * 100.0f));
  // A page the parser refused is an error like one that could not be fetched: no "100%".
  if (done) percent = _request->response().ok() && _parsed->error.empty() ? 100 : _progress;
  if (percent != _progress) {
    _progress = percent;
    if (_handlers.onProgress) _handlers.onProgress(percent);
    if (stale()) return;
  }
  if (!done) return;

  const HttpResponse& response = _request->response();
  bool ok = response.ok();
  std::string message = response.message;
  if (ok && !_parsed->error.empty()) {  // fetched, but not a page we can show
    ok = false;
    message = response.url + ": " + _parsed->error;
  }
  if (ok) {
    _url = response.url;
    _status = response.status;
  }
  _request.reset();  // the body goes with it; the page is in the document
  if (ok) {
    _document = std::move(_parsed);
    if (_handlers.onLoaded) _handlers.onLoaded(_url);
  } else {
    _parsed.reset();
    _document = std::make_shared<HtmlDocument>();
    Log::Warning("web view: " + message);
    if (_handlers.onError) _handlers.onError(message);
  }
}

}  // namespace platform
