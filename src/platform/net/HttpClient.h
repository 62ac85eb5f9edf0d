#pragma once
// The engine's HTTP client: one blocking GET of an http, https or file:// address, with redirects,
// the final status and the body as text. It never throws and never waits without bound: every
// request has a connect time-out and a total time-out, and a failure comes back as an error value.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace platform {

struct HttpOptions {
  int connectTimeoutMs = 3000;  // from start to an open connection
  int totalTimeoutMs = 6000;    // the whole request, redirects included
  int maxRedirects = 5;         // more than this is an error
  int64_t maxBodyBytes = 4 * 1024 * 1024;
  // When the body is longer than maxBodyBytes: false fails the request (TooLarge), true keeps the
  // first maxBodyBytes and marks the response truncated (for callers that only read the start).
  bool truncateLongBody = false;
};

enum class HttpError {
  None,
  BadUrl,             // not an address we can parse
  UnsupportedScheme,  // not http, https or file (also a redirect to anything but http/https)
  Resolve,            // host name not found
  Connect,            // refused or unreachable
  Timeout,            // connect or total time-out
  TooManyRedirects,
  FileRead,   // file:// that names no readable file
  TooLarge,   // body over maxBodyBytes
  Cancelled,  // HttpTransfer::Cancel
  Transfer,   // any other protocol, TLS or I/O failure
};

const char* HttpErrorName(HttpError error);

struct HttpResponse {
  HttpError error = HttpError::None;
  std::string message;  // what went wrong, for the log; empty on success
  int status = 0;       // final status; 200 for a file:// read; 0 when no response came
  std::string body;     // as received (UTF-8 expected, not checked)
  std::string url;      // the final address after redirects
  int redirects = 0;
  bool truncated = false;
  bool ok() const { return error == HttpError::None; }
};

// The live side of one request, shared with other threads: cancel it, read its progress.
// Cancel() wakes a request that is waiting on the network at once.
class HttpTransfer {
 public:
  void Cancel();
  bool cancelled() const { return _cancelled.load(); }
  int64_t received() const { return _received.load(); }  // body bytes so far
  int64_t expected() const { return _expected.load(); }  // -1 while unknown
  // received() over expected() in [0, 1]; -1 while the size is unknown.
  float progress() const;

 private:
  friend class HttpClient;
  friend struct HttpTransferAccess;
  std::atomic<bool> _cancelled{false};
  std::atomic<int64_t> _received{0};
  std::atomic<int64_t> _expected{-1};
  std::mutex _mutex;
  void* _multi = nullptr;  // the request's multi handle while it runs, to wake it
};

class HttpClient {
 public:
  // Blocks the calling thread until the request ends (at most about totalTimeoutMs). Safe to call
  // from several threads at once.
  static HttpResponse Get(const std::string& url, const HttpOptions& options, HttpTransfer* transfer = nullptr);
  static HttpResponse Get(const std::string& url) { return Get(url, DefaultOptions()); }

  // The options used when a caller passes none (the probe, the web view). Tests shorten the
  // time-outs here. Values out of range are clamped: a time-out is never zero or unbounded.
  static HttpOptions DefaultOptions();
  static void SetDefaultOptions(const HttpOptions& options);
};

}  // namespace platform
