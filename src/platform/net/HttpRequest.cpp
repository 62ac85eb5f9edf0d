#include "platform/net/HttpRequest.h"

#include <atomic>
#include <thread>

namespace platform {
namespace {
std::atomic<int> g_running{0};
const HttpResponse kNoResponse;
}  // namespace

struct HttpRequest::Shared {
  HttpTransfer transfer;
  HttpResponse response;  // written by the worker before `done`, read by the owner after it
  std::atomic<bool> done{false};
};

HttpRequest::HttpRequest(std::string url, const HttpOptions& options, AfterFetch afterFetch)
    : _shared(std::make_shared<Shared>()) {
  g_running.fetch_add(1);
  try {
    std::thread([shared = _shared, url = std::move(url), options, after = std::move(afterFetch)] {
      try {
        shared->response = HttpClient::Get(url, options, &shared->transfer);
        if (after && !shared->transfer.cancelled()) after(shared->response);
      } catch (...) {  // out of memory on a huge answer: a failed request, not a dead process
        shared->response = HttpResponse{};
        shared->response.url = url;
        shared->response.error = HttpError::Transfer;
        shared->response.message = url + ": out of memory while reading the answer";
      }
      shared->done.store(true, std::memory_order_release);
      g_running.fetch_sub(1);
    }).detach();
  } catch (...) {
    // No thread to be had: report it as a failed request rather than hang the caller.
    _shared->response.error = HttpError::Transfer;
    _shared->response.message = "could not start a worker thread";
    _shared->done.store(true);
    g_running.fetch_sub(1);
  }
}

HttpRequest::~HttpRequest() { _shared->transfer.Cancel(); }

bool HttpRequest::isDone() const { return _shared->done.load(std::memory_order_acquire); }

const HttpResponse& HttpRequest::response() const { return isDone() ? _shared->response : kNoResponse; }

float HttpRequest::progress() const { return isDone() ? 1.0f : _shared->transfer.progress(); }

void HttpRequest::Cancel() { _shared->transfer.Cancel(); }

int HttpRequest::RunningWorkers() { return g_running.load(); }

}  // namespace platform
