// The page's client of the account server: the browser's fetch. The service's
// callers wait for each answer, as on the desktop; in the page the wait hands
// control back to the browser (asyncify) until the answer comes.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "online/AccountTransport.h"

namespace slots {
namespace {

// Send turns this into the 20000 milliseconds that the fetch attribute takes.
constexpr double kTimeoutSeconds = 20;

// Percent-encodes a query name or value byte by byte, so "a b" becomes "a%20b". The loop variable
// is unsigned because std::isalnum must not get a negative char, and %02X would print a
// sign-extended one with more digits than buf holds.
std::string Escape(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// Names and file names are ours (field names, "screenshot.png"): no quotes to escape.
std::string Multipart(const std::map<std::string, accounts::Request::Part>& form,
                      const std::string& boundary) {
  std::string body;
  for (const auto& [name, part] : form) {
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
    if (!part.filename.empty()) body += "; filename=\"" + part.filename + "\"";
    body += "\r\n";
    if (!part.contentType.empty()) body += "Content-Type: " + part.contentType + "\r\n";
    body += "\r\n" + part.content + "\r\n";
  }
  // The last boundary carries two extra dashes, which tell the reader that no part follows.
  return body + "--" + boundary + "--\r\n";
}

// Links Send to its callback through the fetch's userData. It lives on Send's stack, so Send must
// not return before `done` is set.
struct Answer {
  bool done = false;
  accounts::Reply reply;
};

// Serves as both the success and the error callback, because an HTTP error such as 401 still
// brings a body that the caller wants. The status decides: 0 means no answer came at all.
void Finish(emscripten_fetch_t* fetch) {
  auto* answer = static_cast<Answer*>(fetch->userData);
  if (fetch->status == 0) {
    answer->reply = accounts::ErrorReply({"NetworkRequestFailed",
                                          "A network error (such as timeout, interrupted "
                                          "connection or unreachable host) has occurred.",
                                          "", 0});
  } else {
    answer->reply.status = fetch->status;
    answer->reply.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    answer->reply.contentType = "application/json";
  }
  answer->done = true;
  // Closing frees the fetch and its data, so the body has to be copied into the reply before this.
  emscripten_fetch_close(fetch);
}

class Fetch : public AccountTransport {
 public:
  explicit Fetch(std::string url) : _base(std::move(url)) {
    while (!_base.empty() && _base.back() == '/') _base.pop_back();
  }

  accounts::Reply Send(const accounts::Request& r) override {
    std::string url = _base + r.path;
    // The first pair follows "?" and later ones "&", as in "?a=1&b=2".
    char sep = '?';
    for (const auto& [k, v] : r.query) {
      url += sep + Escape(k) + "=" + Escape(v);
      sep = '&';
    }
    // A flat list in which each name is followed by its value, the layout the fetch attribute
    // expects.
    std::vector<std::string> headers;
    if (!r.bearer.empty()) headers.insert(headers.end(), {"Authorization", "Bearer " + r.bearer});
    std::string body = r.body;
    if (r.method != "GET") {
      if (!r.form.empty()) {
        const std::string boundary = "slots-" + std::to_string(std::random_device{}());
        body = Multipart(r.form, boundary);
        headers.insert(headers.end(),
                       {"Content-Type", "multipart/form-data; boundary=" + boundary});
      } else {
        headers.insert(headers.end(), {"Content-Type", "application/json"});
      }
    }
    // The pointers are taken only once the list is complete, since a growing vector can move its
    // strings. The null marks the end.
    std::vector<const char*> headerPtrs;
    for (const auto& h : headers) headerPtrs.push_back(h.c_str());
    headerPtrs.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // attr_init has zeroed the array, so leaving out its last byte keeps the name terminated.
    std::strncpy(attr.requestMethod, r.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(kTimeoutSeconds * 1000);
    attr.requestHeaders = headerPtrs.data();
    if (r.method != "GET") {
      // This points into the local `body`, which stays alive because Send waits below until the
      // fetch has ended.
      attr.requestData = body.data();
      attr.requestDataSize = body.size();
    }
    Answer answer;
    attr.userData = &answer;
    attr.onsuccess = Finish;
    attr.onerror = Finish;
    emscripten_fetch(&attr, url.c_str());
    // The fetch ends by its own time limit at the latest, so this wait ends too.
    while (!answer.done) emscripten_sleep(5);
    return answer.reply;
  }

 private:
  std::string _base;
};

}  // namespace

std::unique_ptr<AccountTransport> FetchAccountTransport(const std::string& url) {
  return std::make_unique<Fetch>(url);
}

}  // namespace slots
