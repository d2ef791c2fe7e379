#pragma once
// One bounded HTTP GET, for the background threads of the online services.
// Only http and https; redirects, time and body size are limited. Never logs:
// the caller hands the outcome to the main thread.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace slots {

struct HttpOptions {
  double timeoutSeconds = 10;  // the whole transfer, connection included
  size_t maxBodyBytes = 1 << 20;
  long maxRedirects = 3;
};

struct HttpResponse {
  bool ok = false;  // a 2xx answer with the whole body
  long status = 0;  // 0 when no answer came
  std::string body;
  std::string error;  // why it is not ok, short and without the address
};

// Blocks until done, timed out, or `cancel` turns true.
HttpResponse HttpGet(const std::string& url, const HttpOptions& options,
                     const std::atomic<bool>* cancel = nullptr);

// Sets up the transfer library once; call it on the main thread before the
// first download thread starts (HttpGet calls it too, for other callers).
void HttpGlobalInit();

// True for an http:// or https:// address (any letter case of the scheme).
bool IsHttpUrl(const std::string& url);

#ifdef __EMSCRIPTEN__
// The page cannot block on a download: it starts one and answers `done` on the
// main thread when it ends.
void HttpGetAsync(const std::string& url, const HttpOptions& options,
                  std::function<void(HttpResponse)> done);
#endif

}  // namespace slots
