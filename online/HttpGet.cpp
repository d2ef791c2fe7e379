/*
 * Runs one blocking libcurl download on the calling thread and turns its outcome into an
 * HttpResponse. HttpGet checks the address, sets curl up and hands it a Transfer on its own stack;
 * OnData fills that with the body while OnProgress polls the caller's cancel flag. Either callback
 * can stop the transfer, and HttpGet then turns curl's result code into a short error text.
 */
#include "online/HttpGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace slots {
namespace {

struct Transfer {
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Checked before appending, so the body never outgrows cap: with a cap of 10 and 8 bytes held, a
  // chunk of 3 is refused whole.
  if (t->body.size() + n > t->cap) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A non-zero result makes curl end with CURLE_ABORTED_BY_CALLBACK; with a null flag the transfer
  // cannot be cancelled.
  return t->cancel && t->cancel->load() ? 1 : 0;
}

}  // namespace

void HttpGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse HttpGet(const std::string& url, const HttpOptions& options,
                     const std::atomic<bool>* cancel) {
  HttpResponse out;
  if (!IsHttpUrl(url)) {
    out.error = "not an http(s) address";
    return out;
  }
  HttpGlobalInit();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    out.error = "cannot start a transfer";
    return out;
  }
  Transfer t;
  t.cap = options.maxBodyBytes;
  t.cancel = cancel;
  // curl takes a timeout of 0 as no limit, so 0.0004 seconds, which truncates to 0, becomes 1 ms.
  const long timeoutMs = std::max(1L, static_cast<long>(options.timeoutSeconds * 1000));
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, options.maxRedirects);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we run on a thread
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  // curl calls the progress function only while this option is 0; without it, cancel would go
  // unnoticed.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "slots-remote-config/1");

  const CURLcode rc = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &out.status);
  if (rc != CURLE_OK) {
    // tooLarge is tested first because a chunk refused by OnData reaches us as a plain write
    // error.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
      out.error = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    else if (rc == CURLE_ABORTED_BY_CALLBACK)
      out.error = "cancelled";
    else
      out.error = curl_easy_strerror(rc);
    return out;
  }
  if (out.status < 200 || out.status > 299) {
    out.error = "HTTP status " + std::to_string(out.status);
    return out;
  }
  out.body = std::move(t.body);
  out.ok = true;
  return out;
}

}  // namespace slots
