// The browser build's downloads: the page's own fetch, answered on the main thread.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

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

}  // namespace slots
