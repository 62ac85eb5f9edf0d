/*
 * Loads libcurl at run time and fills a table of function pointers from it. Get opens the library
 * once per process and hands the same object to each caller, or null on failure. Open does the
 * work: it finds every function or returns null, so a caller that gets an object may use any
 * pointer in it. StartTransfers must succeed before the transfer functions are used.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Fills one pointer and, on failure, notes the name only if no earlier one was noted.
template <class Function>
bool Find(void* handle, const char* name, Function& out, std::string* missing) {
  out = reinterpret_cast<Function>(dlsym(handle, name));
  if (!out && missing->empty()) *missing = name;
  return out != nullptr;
}

}  // namespace

std::unique_ptr<CurlLibrary> CurlLibrary::Open(const char* soname, std::string* error) {
  // RTLD_NOW makes unresolved symbols fail here and not in a later call; RTLD_LOCAL keeps the
  // library's names out of other lookups.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    *error = std::string("cannot open ") + soname + ": " + (why ? why : "not found");
    return nullptr;
  }
  std::unique_ptr<CurlLibrary> lib(new CurlLibrary());
  // From here the object owns the handle, so the early return for a missing function also closes
  // the library.
  lib->_handle = handle;
  std::string missing;
  // Every one is looked up (no short cut), so that the first missing name is the one reported.
  bool found = Find(handle, "curl_global_init", lib->globalInit, &missing);
  found &= Find(handle, "curl_easy_init", lib->easyInit, &missing);
  found &= Find(handle, "curl_easy_setopt", lib->easySetopt, &missing);
  found &= Find(handle, "curl_easy_getinfo", lib->easyGetinfo, &missing);
  found &= Find(handle, "curl_easy_strerror", lib->easyStrerror, &missing);
  found &= Find(handle, "curl_easy_cleanup", lib->easyCleanup, &missing);
  found &= Find(handle, "curl_multi_init", lib->multiInit, &missing);
  found &= Find(handle, "curl_multi_add_handle", lib->multiAddHandle, &missing);
  found &= Find(handle, "curl_multi_perform", lib->multiPerform, &missing);
  found &= Find(handle, "curl_multi_poll", lib->multiPoll, &missing);
  found &= Find(handle, "curl_multi_wakeup", lib->multiWakeup, &missing);
  found &= Find(handle, "curl_multi_info_read", lib->multiInfoRead, &missing);
  found &= Find(handle, "curl_multi_remove_handle", lib->multiRemoveHandle, &missing);
  found &= Find(handle, "curl_multi_cleanup", lib->multiCleanup, &missing);
  found &= Find(handle, "curl_url", lib->url, &missing);
  found &= Find(handle, "curl_url_set", lib->urlSet, &missing);
  found &= Find(handle, "curl_url_get", lib->urlGet, &missing);
  found &= Find(handle, "curl_url_cleanup", lib->urlCleanup, &missing);
  found &= Find(handle, "curl_free", lib->free, &missing);
  if (!found) {
    *error = std::string(soname) + " has no " + missing + " (a libcurl older than 7.85?)";
    return nullptr;
  }
  return lib;
}

CurlLibrary::~CurlLibrary() {
  if (_handle) dlclose(_handle);
}

const CurlLibrary* CurlLibrary::Get() {
  // Opened once and kept to the end of the process: transfers on worker threads may use it late.
  static std::once_flag once;
  static CurlLibrary* library = nullptr;
  std::call_once(once, [] {
    std::string error;
    // release() gives up ownership, so no destructor unloads the library at exit. A failed opening
    // is not tried again.
    library = Open(SONAME, &error).release();
    if (!library) Log::Warning("web: " + error + "; no http or https address can be reached");
  });
  return library;
}

bool CurlLibrary::StartTransfers() const {
  // Shared by all CurlLibrary objects: the first call's result is the answer for every later one.
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [this] { started = globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return started;
}

}  // namespace platform
