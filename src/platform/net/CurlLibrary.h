#pragma once
// libcurl, opened the first time the game needs it instead of linked into the binary. Most runs
// make no web request (the packaged pages and the connection probe are file:// reads), and a
// linked libcurl drags in two dozen libraries (TLS, SSH, LDAP, Kerberos, ...) that every start
// would load and relocate before main: about 6 ms, and memory, for nothing.
#include <curl/curl.h>

#include <memory>
#include <string>

namespace platform {

class CurlLibrary {
 public:
  // The library this build was made against (its Debian package is libcurl4).
  static constexpr const char* SONAME = "libcurl.so.4";

  // The library, opened on the first call (from any thread); nullptr when it cannot be opened or
  // lacks a function, which is logged once as a warning (the game goes on without the web).
  static const CurlLibrary* Get();
  // Opens `soname` and looks up every function below; nullptr with the reason in *error when it
  // cannot. Get() uses this; tests open a library that is not there.
  static std::unique_ptr<CurlLibrary> Open(const char* soname, std::string* error);
  // Starts transfers (curl_global_init, which also starts the TLS library: a few MB, so the
  // address parser alone does not). Once per process; false when libcurl refused.
  bool StartTransfers() const;

  ~CurlLibrary();
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  // Transfers (HttpClient).
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_wakeup) multiWakeup = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  // Addresses (UrlParser).
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) urlSet = nullptr;
  decltype(&curl_url_get) urlGet = nullptr;
  decltype(&curl_url_cleanup) urlCleanup = nullptr;
  decltype(&curl_free) free = nullptr;

 private:
  CurlLibrary() = default;
  void* _handle = nullptr;
};

}  // namespace platform
