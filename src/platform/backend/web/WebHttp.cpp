#include "platform/backend/web/WebHttp.h"

#include <emscripten/fetch.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "platform/net/HttpRequest.h"

namespace platform {

struct HttpTransferAccess {
  static void Received(HttpTransfer* t, int64_t n) { t->_received.store(n); }
  static void Expected(HttpTransfer* t, int64_t n) { t->_expected.store(n); }
};

namespace {

std::atomic<int> g_running{0};
const HttpResponse kNoResponse;

// The body as the caps allow: cut at maxBodyBytes when truncating, else refused above it.
void Cap(HttpResponse& r, const HttpOptions& o) {
  if (static_cast<int64_t>(r.body.size()) <= o.maxBodyBytes) return;
  if (o.truncateLongBody) {
    r.body.resize(static_cast<size_t>(o.maxBodyBytes));
    r.truncated = true;
    return;
  }
  r.body.clear();
  r.error = HttpError::TooLarge;
  r.message = r.url + ": body longer than " + std::to_string(o.maxBodyBytes) + " bytes";
}

}  // namespace

namespace web {

HttpResponse GetWithoutWaiting(const std::string& url, const HttpOptions&, HttpTransfer*, HttpResponse r) {
  r.error = HttpError::Transfer;
  r.message = url + ": the browser cannot wait for the network here (HttpRequest fetches without waiting)";
  return r;
}

}  // namespace web

// The browser's HttpRequest: file:// is read at once; http and https go to the page's fetch and
// come back in a later frame through its callbacks.
struct HttpRequest::Shared {
  HttpTransfer transfer;
  HttpResponse response;
  HttpOptions options;
  AfterFetch afterFetch;
  emscripten_fetch_t* fetch = nullptr;  // while the browser works on it
  std::atomic<bool> done{false};
};

namespace {

template <class Shared>
void Finish(emscripten_fetch_t* fetch, bool success) {
  // The callbacks hold the request's state alive through userData until they are done with it.
  auto* holder = static_cast<std::shared_ptr<Shared>*>(fetch->userData);
  Shared& s = **holder;
  HttpResponse& r = s.response;
  r.status = fetch->status;
  if (s.transfer.cancelled()) {
    r.error = HttpError::Cancelled;
    r.message = r.url + ": cancelled";
  } else if (success || fetch->status != 0) {
    // An HTTP error status still brings its page, as it does on the desktop.
    r.body.assign(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
    Cap(r, s.options);
  } else {
    r.error = HttpError::Connect;
    r.message = r.url + ": the browser could not fetch it (offline, refused, or not allowed from this page)";
  }
  if (!r.ok()) {
    r.status = 0;
    r.body.clear();
  } else if (s.afterFetch) {
    s.afterFetch(r);
  }
  s.fetch = nullptr;
  emscripten_fetch_close(fetch);
  s.done.store(true, std::memory_order_release);
  g_running.fetch_sub(1);
  delete holder;
}

}  // namespace

HttpRequest::HttpRequest(std::string url, const HttpOptions& options, AfterFetch afterFetch)
    : _shared(std::make_shared<Shared>()) {
  g_running.fetch_add(1);
  Shared& s = *_shared;
  s.response.url = url;
  s.options = options;
  const bool network = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!network) {  // files, and addresses the client refuses: answered at once
    s.response = HttpClient::Get(url, options, &s.transfer);
    if (afterFetch && s.response.ok()) afterFetch(s.response);
    s.done.store(true);
    g_running.fetch_sub(1);
    return;
  }
  s.afterFetch = std::move(afterFetch);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1, options.totalTimeoutMs));
  attr.userData = new std::shared_ptr<Shared>(_shared);
  attr.onsuccess = [](emscripten_fetch_t* f) { Finish<Shared>(f, true); };
  attr.onerror = [](emscripten_fetch_t* f) { Finish<Shared>(f, false); };
  attr.onprogress = [](emscripten_fetch_t* f) {
    auto& shared = **static_cast<std::shared_ptr<Shared>*>(f->userData);
    HttpTransferAccess::Received(&shared.transfer, static_cast<int64_t>(f->dataOffset + f->numBytes));
    if (f->totalBytes > 0) HttpTransferAccess::Expected(&shared.transfer, static_cast<int64_t>(f->totalBytes));
  };
  s.fetch = emscripten_fetch(&attr, url.c_str());
}

HttpRequest::~HttpRequest() { Cancel(); }

bool HttpRequest::isDone() const { return _shared->done.load(std::memory_order_acquire); }

const HttpResponse& HttpRequest::response() const { return isDone() ? _shared->response : kNoResponse; }

float HttpRequest::progress() const { return isDone() ? 1.0f : _shared->transfer.progress(); }

void HttpRequest::Cancel() {
  _shared->transfer.Cancel();
  // The browser is not asked to abort: the answer, when it comes, is dropped by Finish.
}

int HttpRequest::RunningWorkers() { return g_running.load(); }

}  // namespace platform
