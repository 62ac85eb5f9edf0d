#pragma once
// HTTP in the browser: the page's own fetch (emscripten's Fetch API) instead of libcurl. The
// frame thread is the only thread there, so nothing may wait on the network: HttpRequest runs its
// request in the background of the page and HttpClient::Get answers only what needs no waiting.
#include <string>

#include "platform/net/HttpClient.h"

namespace platform::web {

// HttpClient::Get in the browser for an http or https address (file:// ones it reads itself from
// the page's file system, the packaged pages): fails at once with a message saying to use
// HttpRequest, as blocking the page's one thread would freeze the game.
HttpResponse GetWithoutWaiting(const std::string& url, const HttpOptions& options, HttpTransfer* transfer,
                               HttpResponse response);

}  // namespace platform::web
