// The browser build's downloads: the page's own fetch, answered on the main thread.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <optional>

#include "online/HttpGet.h"

namespace slots {
namespace {

struct Pending {
  HttpOptions options;
  std::function<void(HttpResponse)> done;
};

void Finish(emscripten_fetch_t* fetch, bool ok) {
  std::unique_ptr<Pending> p(static_cast<Pending*>(fetch->userData));
  HttpResponse r;
  r.status = fetch->status;
  if (!ok) {
    r.error = fetch->status ? "the server answered " + std::to_string(fetch->status)
                            : std::string("no answer (network, address or time limit)");
  } else if (fetch->numBytes > p->options.maxBodyBytes) {
    r.error = "the answer is larger than allowed";
  } else {
    r.ok = fetch->status >= 200 && fetch->status < 300;
    r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (!r.ok) r.error = "the server answered " + std::to_string(fetch->status);
  }
  emscripten_fetch_close(fetch);
  p->done(std::move(r));
}

}  // namespace

void HttpGlobalInit() {}

void HttpGetAsync(const std::string& url, const HttpOptions& options,
                  std::function<void(HttpResponse)> done) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutSeconds * 1000);
  attr.userData = new Pending{options, std::move(done)};
  attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, true); };
  attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
  emscripten_fetch(&attr, url.c_str());
}

// The callers that wait for their answer (the social network's downloads) wait here;
// the wait hands control back to the browser until the fetch ends.
HttpResponse HttpGet(const std::string& url, const HttpOptions& options,
                     const std::atomic<bool>* cancel) {
  if (!IsHttpUrl(url)) {
    HttpResponse out;
    out.error = "not an http(s) address";
    return out;
  }
  auto answer = std::make_shared<std::optional<HttpResponse>>();
  HttpGetAsync(url, options, [answer](HttpResponse r) { *answer = std::move(r); });
  // The fetch ends by its own time limit at the latest, so this wait ends too.
  while (!answer->has_value()) {
    if (cancel && cancel->load()) {
      HttpResponse out;
      out.error = "cancelled";
      return out;
    }
    emscripten_sleep(5);
  }
  return std::move(**answer);
}

}  // namespace slots
