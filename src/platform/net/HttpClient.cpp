/*
 * Fetches one http, https or file address and returns its body, status or error in a single
 * response. Get clamps the options, checks the scheme, and then either reads the file itself or
 * runs a transfer: the web backend under Emscripten, libcurl elsewhere. The libcurl path drives a
 * multi handle in a loop on the calling thread, where OnWrite collects the body up to the cap and
 * OnProgress watches for cancelling. An HttpTransfer links that thread to others: it carries
 * progress out and Cancel in, and its mutex guards the multi handle pointer.
 */
#include "platform/net/HttpClient.h"

#ifdef __EMSCRIPTEN__
#include "platform/backend/web/WebHttp.h"
#else
#include "platform/net/CurlLibrary.h"
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace platform {

struct HttpTransferAccess {
  static void Received(HttpTransfer* t, int64_t n) { t->_received.store(n); }
  static void Expected(HttpTransfer* t, int64_t n) { t->_expected.store(n); }
};

namespace {

std::mutex g_defaultsMutex;
// Read and written only under g_defaultsMutex; DefaultOptions hands out a copy, so later changes
// do not reach it.
HttpOptions g_defaults;

HttpOptions Clamped(HttpOptions o) {
  // curl reads 0 as "no time-out"; we never want that.
  o.connectTimeoutMs = std::clamp(o.connectTimeoutMs, 1, 60'000);
  o.totalTimeoutMs = std::clamp(o.totalTimeoutMs, 1, 300'000);
  o.maxRedirects = std::clamp(o.maxRedirects, 0, 50);
  o.maxBodyBytes = std::clamp<int64_t>(o.maxBodyBytes, 0, int64_t{1} << 30);
  return o;
}

// A file:// address read straight from the disk, as the web library reads one (a %-encoded path
// on this machine, with no host or "localhost"; no query or fragment), with the same caps and
// answers. Packaged pages and the connection probe are such files: reading them through the web
// library would start it and its TLS library for nothing (a few MB of memory, every race).
HttpResponse GetFile(const std::string& url, const HttpOptions& o, HttpTransfer* transfer, HttpResponse r) {
  // Wipes what was gathered so far, so a failed read carries no status or partial body.
  auto fail = [&](HttpError error, const std::string& why) {
    r.error = error;
    r.message = url + ": " + why;
    r.status = 0;
    r.body.clear();
    return r;
  };
  // After the scheme, localhost/a%20b?x splits into the host localhost and the encoded path
  // /a%20b, which decodes to "/a b".
  const std::string rest = url.substr(url.find("://") + 3);
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return fail(HttpError::BadUrl, "no path");
  std::string host = rest.substr(0, slash);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!host.empty() && host != "localhost") return fail(HttpError::BadUrl, "names a file on another host");
  // With no query or fragment find_first_of gives npos, and the count is still large enough to
  // reach the end.
  const std::string encoded = rest.substr(slash, rest.find_first_of("?#", slash) - slash);
  std::string path;
  for (size_t i = 0; i < encoded.size(); ++i) {
    const auto hex = [&](size_t at) {
      return at < encoded.size() && std::isxdigit(static_cast<unsigned char>(encoded[at]));
    };
    if (encoded[i] != '%' || !hex(i + 1) || !hex(i + 2)) {  // a stray '%' stands for itself
      path += encoded[i];
      continue;
    }
    // The digit checks above keep stoi from throwing; "%41" gives 65, the letter A.
    const char c = static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
    // The system would take a NUL as the end of the path and look at another file.
    if (c == '\0') return fail(HttpError::BadUrl, "a NUL in the path");
    path += c;
    i += 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail(HttpError::FileRead, "no readable file there");
  const uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) return fail(HttpError::FileRead, "no readable file there");
  const bool tooLong = size > static_cast<uintmax_t>(o.maxBodyBytes);
  if (tooLong && !o.truncateLongBody)
    return fail(HttpError::TooLarge, "body longer than " + std::to_string(o.maxBodyBytes) + " bytes");
  // The whole file's size, even when the body is cut, so progress then ends below 1.
  if (transfer) HttpTransferAccess::Expected(transfer, static_cast<int64_t>(size));
  r.body.resize(static_cast<size_t>(tooLong ? static_cast<uintmax_t>(o.maxBodyBytes) : size));
  in.read(r.body.data(), static_cast<std::streamsize>(r.body.size()));
  // Catches a file that shrank between the size query and the read.
  if (in.gcount() != static_cast<std::streamsize>(r.body.size()))
    return fail(HttpError::FileRead, "the file could not be read whole");
  if (transfer) HttpTransferAccess::Received(transfer, static_cast<int64_t>(r.body.size()));
  r.truncated = tooLong;
  // A file has no status of its own; 200 lets callers judge it like a web page.
  r.status = 200;
  return r;
}

std::string SchemeOf(const std::string& url) {
  auto colon = url.find("://");
  if (colon == std::string::npos) return {};
  std::string s = url.substr(0, colon);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

#ifndef __EMSCRIPTEN__
struct Sink {
  std::string* body;
  HttpTransfer* transfer;
  int64_t limit;
  // Set when the cap stopped the transfer, since libcurl's code alone would only show a write
  // error.
  bool overflow = false;
};

// libcurl calls this for each piece of body. With a cap of 4096 and 4000 bytes held, a piece of
// 200 finds room for 96: those are kept, and the transfer ends.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  const int64_t room = sink->limit - static_cast<int64_t>(sink->body->size());
  if (static_cast<int64_t>(n) > room) {
    sink->body->append(data, static_cast<size_t>(std::max<int64_t>(room, 0)));
    sink->overflow = true;
    return 0;  // stops the transfer; told apart from a real write error by `overflow`
  }
  sink->body->append(data, n);
  if (sink->transfer) HttpTransferAccess::Received(sink->transfer, static_cast<int64_t>(sink->body->size()));
  return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  // libcurl passes 0 while the length is unknown; the expected size then keeps its earlier value.
  if (dlTotal > 0) HttpTransferAccess::Expected(transfer, static_cast<int64_t>(dlTotal));
  // A non-zero result makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which Get reports as
  // cancelled.
  return transfer->cancelled() ? 1 : 0;
}

HttpError ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_URL_MALFORMAT: return HttpError::BadUrl;
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::UnsupportedScheme;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Resolve;
    case CURLE_COULDNT_CONNECT: return HttpError::Connect;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_TOO_MANY_REDIRECTS: return HttpError::TooManyRedirects;
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_READ_ERROR: return HttpError::FileRead;
    case CURLE_ABORTED_BY_CALLBACK: return HttpError::Cancelled;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    // A write error from a full Sink does not get here, as Get looks at overflow first.
    default: return HttpError::Transfer;
  }
}

#endif
}  // namespace

const char* HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "none";
    case HttpError::BadUrl: return "bad address";
    case HttpError::UnsupportedScheme: return "unsupported scheme";
    case HttpError::Resolve: return "host not found";
    case HttpError::Connect: return "could not connect";
    case HttpError::Timeout: return "timed out";
    case HttpError::TooManyRedirects: return "too many redirects";
    case HttpError::FileRead: return "file not readable";
    case HttpError::TooLarge: return "body too large";
    case HttpError::Cancelled: return "cancelled";
    case HttpError::Transfer: return "transfer failed";
  }
  return "unknown";
}

void HttpTransfer::Cancel() {
  // Set before the wake-up, so that the loop finds the flag when it wakes.
  _cancelled.store(true);
#ifndef __EMSCRIPTEN__
  // Get clears _multi under this lock before it destroys the handle, so the wake-up cannot hit a
  // dead one.
  std::lock_guard lock(_mutex);
  // A request in flight has the library open.
  if (_multi) CurlLibrary::Get()->multiWakeup(static_cast<CURLM*>(_multi));
#endif
}

float HttpTransfer::progress() const {
  const int64_t total = expected();
  if (total <= 0) return -1.0f;
  const float p = static_cast<float>(received()) / static_cast<float>(total);
  // Received counts unpacked bytes and the announced length packed ones, so the ratio can pass 1:
  // 300 of 200 gives 1.
  return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

HttpOptions HttpClient::DefaultOptions() {
  std::lock_guard lock(g_defaultsMutex);
  return g_defaults;
}

void HttpClient::SetDefaultOptions(const HttpOptions& options) {
  std::lock_guard lock(g_defaultsMutex);
  g_defaults = Clamped(options);
}

HttpResponse HttpClient::Get(const std::string& url, const HttpOptions& requested, HttpTransfer* transfer) {
  HttpResponse r;
  r.url = url;
  const HttpOptions o = Clamped(requested);
  const std::string scheme = SchemeOf(url);
  if (scheme.empty()) {
    r.error = HttpError::BadUrl;
    r.message = "not an address: \"" + url + "\"";
    return r;
  }
  if (scheme != "http" && scheme != "https" && scheme != "file") {
    r.error = HttpError::UnsupportedScheme;
    r.message = "scheme \"" + scheme + "\" is not supported (http, https, file)";
    return r;
  }
  // Covers a Cancel that came before the request ran, so that nothing is opened for it.
  if (transfer && transfer->cancelled()) {
    r.error = HttpError::Cancelled;
    r.message = "cancelled before it started";
    return r;
  }
  if (scheme == "file") return GetFile(url, o, transfer, std::move(r));
#ifdef __EMSCRIPTEN__
  return web::GetWithoutWaiting(url, o, transfer, std::move(r));
#else

  const CurlLibrary* curl = CurlLibrary::Get();
  if (!curl || !curl->StartTransfers()) {
    r.error = HttpError::Transfer;
    r.message =
        url + ": " + (curl ? "libcurl did not start" : std::string("no web library (") + CurlLibrary::SONAME + ")");
    return r;
  }
  CURL* easy = curl->easyInit();
  CURLM* multi = easy ? curl->multiInit() : nullptr;
  if (!easy || !multi) {
    // easy may exist when multi failed, so it alone needs freeing.
    if (easy) curl->easyCleanup(easy);
    r.error = HttpError::Transfer;
    r.message = "could not set up a request";
    return r;
  }

  // Used when the caller passed no transfer, so the code below need not test for null.
  HttpTransfer local;
  HttpTransfer* t = transfer ? transfer : &local;
  Sink sink{&r.body, t, o.maxBodyBytes};
  char errorText[CURL_ERROR_SIZE] = {};
  curl->easySetopt(easy, CURLOPT_URL, url.c_str());
  curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A web answer must never make us read a local file.
  curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easySetopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
  curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeoutMs));
  curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeoutMs));
  curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);  // we run on worker threads
  curl->easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl->easySetopt(easy, CURLOPT_USERAGENT, "Ballspire/" BALLSPIRE_VERSION);
  // An announced length over the cap fails before the body comes; the write guard catches the rest.
  if (!o.truncateLongBody) curl->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
  curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, OnWrite);
  curl->easySetopt(easy, CURLOPT_WRITEDATA, &sink);
  // libcurl calls OnProgress only when this is 0.
  curl->easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl->easySetopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl->easySetopt(easy, CURLOPT_XFERINFODATA, t);
  // errorText must live until the easy handle is cleaned up.
  curl->easySetopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl->multiAddHandle(multi, easy);
  {
    // From here Cancel can wake the loop; one that came earlier is caught by the flag test inside
    // it.
    std::lock_guard lock(t->_mutex);
    t->_multi = multi;
  }

  // The multi loop instead of curl_easy_perform, so that Cancel() can wake the wait.
  CURLcode code = CURLE_OK;
  bool cancelled = false;
  for (;;) {
    int running = 0;
    if (curl->multiPerform(multi, &running) != CURLM_OK) {
      code = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) {
      int left = 0;
      // Stays an error unless a finished message brings the real result.
      code = CURLE_RECV_ERROR;
      while (CURLMsg* msg = curl->multiInfoRead(multi, &left))
        if (msg->msg == CURLMSG_DONE) code = msg->data.result;
      break;
    }
    if (t->cancelled()) {
      cancelled = true;
      break;
    }
    // Sleeps until there is network activity, a wake-up or one second has passed; a wake-up sent
    // just before the call also ends it at once.
    curl->multiPoll(multi, nullptr, 0, 1000, nullptr);
  }
  {
    std::lock_guard lock(t->_mutex);
    t->_multi = nullptr;
  }

  long status = 0;
  long redirects = 0;
  char* finalUrl = nullptr;
  curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl->easyGetinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
  // The text belongs to the easy handle, so it is copied before the clean-up below.
  if (curl->easyGetinfo(easy, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl) r.url = finalUrl;
  r.redirects = static_cast<int>(redirects);
  // A 404 sets no error: an answer came, and the caller judges the status.
  r.status = static_cast<int>(status);

  if (cancelled || (code == CURLE_ABORTED_BY_CALLBACK)) {
    r.error = HttpError::Cancelled;
    r.message = "cancelled";
  } else if (sink.overflow) {
    // Tested before the code is, because stopping at the cap is a write error to libcurl yet a
    // success when truncating.
    if (o.truncateLongBody) {
      r.truncated = true;
    } else {
      r.error = HttpError::TooLarge;
      r.message = "body longer than " + std::to_string(o.maxBodyBytes) + " bytes";
    }
  } else if (code != CURLE_OK) {
    r.error = ErrorOf(code);
    r.message = errorText[0] ? errorText : curl->easyStrerror(code);
  }
  // As in GetFile, a failure leaves no status or half body, even if a 200 had arrived.
  if (!r.ok()) {
    r.status = 0;
    r.body.clear();
    r.message = url + ": " + r.message;
  }

  // The order matters to libcurl: detach the easy handle, free it, then free the multi handle.
  curl->multiRemoveHandle(multi, easy);
  curl->easyCleanup(easy);
  curl->multiCleanup(multi);
  return r;
#endif
}

}  // namespace platform
