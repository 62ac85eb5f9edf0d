#pragma once
// The online check run before a race and before an interstitial: fetch a known page and look for
// a marker text near its start. Offline, the connection-error layer is shown instead.
//
// The rule: GET the probe address (redirects followed). Only a final status from 200 to 298
// inclusive counts; the first 80 characters of the body, decoded as UTF-8, are read into an
// 80-character text padded with NUL characters. The device is online when that text is not empty
// and holds the marker wholly within it. Any failure on the way (no network, time-out, refused
// connection, bad answer) means offline.
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

namespace platform {

class ConnectivityProbe {
 public:
  static constexpr int MARKER_WINDOW = 80;  // characters of the page the marker must lie in

  // The 80-character text of the rule (UTF-8, NUL-padded to 80 characters), or "" when the
  // status is outside 200-298 or the request failed. Blocks the calling thread.
  static std::string GetHtmlFromUri(const std::string& url);
  // The same on a response already fetched.
  static std::string FirstCharacters(const HttpResponse& response);
  // GetHtmlFromUri + the marker test. Blocks; off the frame thread use the asynchronous form.
  static bool IsConnection(const std::string& url, const std::string& marker);
  static bool HoldsMarker(const std::string& text, const std::string& marker);
  // HttpClient's defaults with a small body cap: only the start of the page is ever read.
  static HttpOptions Options();

  // Asynchronous form for the frame thread: Start(), then poll isDone() once per frame; when it
  // turns true, isConnection() holds the answer. Start() while one runs begins afresh.
  void Start(const std::string& url, const std::string& marker);
  bool isRunning() const { return _request != nullptr && !_done; }
  bool isDone();
  bool isConnection() const { return _connected; }
  void Cancel();

 private:
  std::unique_ptr<HttpRequest> _request;
  std::string _marker;
  bool _done = false;
  bool _connected = false;
};

}  // namespace platform
