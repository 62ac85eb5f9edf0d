#pragma once
// One GET on a worker thread, for callers on the frame thread that must not block: start it, poll
// isDone(), then read the response. Destroying the request cancels it and returns at once; the
// worker finishes on its own and touches nothing the request's owner still holds.
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace platform {

class HttpRequest {
 public:
  // `afterFetch` (optional) runs on the worker once the response is in, before isDone() turns
  // true: heavy work on the answer (parsing a page) stays off the frame thread. It must only touch
  // what it captures by value.
  using AfterFetch = std::function<void(const HttpResponse&)>;
  explicit HttpRequest(std::string url, const HttpOptions& options = HttpClient::DefaultOptions(),
                       AfterFetch afterFetch = nullptr);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool isDone() const;
  // The answer; only meaningful once isDone() is true (an empty response before).
  const HttpResponse& response() const;
  // Loading progress in [0, 1], or -1 while the size is unknown.
  float progress() const;
  void Cancel();

  // Workers still running, detached ones included (for tests and for a clean shutdown).
  static int RunningWorkers();

 private:
  struct Shared;
  std::shared_ptr<Shared> _shared;
};

}  // namespace platform
