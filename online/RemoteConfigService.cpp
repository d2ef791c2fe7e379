/*
 * Downloads a JSON object of key to value and holds it back until the game activates it. Fetch
 * queues a job, either a real download or an outcome settled on the spot; Poll later collects the
 * finished jobs, and Deliver ends their tasks and runs their callbacks. A good answer lands in
 * _fetched, Activate copies it to _active, and GetValue looks there before the defaults. The mutex
 * guards the job list and what download threads write into jobs; the other state has no lock, so
 * Fetch, Poll, Activate and GetValue belong on one thread.
 */
#include "online/RemoteConfigService.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "online/HttpGet.h"
#include "platform/Application.h"
#include "platform/DeviceClock.h"
#include "platform/Log.h"

namespace slots {
namespace {

using nlohmann::json;

constexpr const char* kPrefix = "remote configuration: ";

// Keys come from the server: show them short and without control characters.
std::string Printable(const std::string& text) {
  std::string out;
  // The cast matters where char is signed: bytes of non-ASCII letters would count as negative and
  // turn into question marks.
  for (char c : text.substr(0, 64)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return text.size() > 64 ? out + "..." : out;
}

}  // namespace

// Accepts the text only if all of it is a decimal integer: "+12" gives 12, while "", "12a", "1.5"
// and a number beyond 64 bits give 0.
int64_t ConfigValue::longValue() const {
  const char* first = _text.data();
  const char* last = first + _text.size();
  if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return 0;
  return value;
}

RemoteConfigSettings RemoteConfigSettings::Load() {
  RemoteConfigSettings s;
  const std::filesystem::path file =
      std::filesystem::path(Application::persistentDataPath()) / "remote_config.json";
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    s = FromText(text.str());
  }
  // The variable replaces only the address, after the file was read; an empty one counts as unset.
  if (const char* env = std::getenv("SLOTS_REMOTE_CONFIG_URL"); env && *env) s.url = env;
  return s;
}

RemoteConfigSettings RemoteConfigSettings::FromText(const std::string& text) {
  RemoteConfigSettings s;
  const json doc = json::parse(text, nullptr, false);
  // Takes a number within the inclusive bounds; any other value is logged and the default stays,
  // and a missing key passes silently. For timeout_seconds, 300 is taken and 301 is not.
  const auto number = [&](const char* key, double& out, double lo, double hi) {
    const auto it = doc.find(key);
    if (it == doc.end()) return;
    if (it->is_number() && it->get<double>() >= lo && it->get<double>() <= hi) {
      out = it->get<double>();
    } else {
      Debug::LogWarning(std::string(kPrefix) + "ignored \"" + key + "\" in remote_config.json");
    }
  };
  if (!doc.is_object()) {
    Debug::LogWarning(std::string(kPrefix) + "remote_config.json is not a JSON object; ignored");
  } else {
    if (auto it = doc.find("url"); it != doc.end() && it->is_string()) s.url = *it;
    number("timeout_seconds", s.timeoutSeconds, 0.001, 300);
    number("minimum_fetch_interval_seconds", s.minimumFetchIntervalSeconds, 0, 7 * 86400);
  }
  return s;
}

// Gives nullopt only when the answer as a whole is unusable. An entry of another type is dropped
// and the rest kept, and an empty object is a valid answer with no values. Numbers are stored as
// their JSON text, so 5 becomes "5".
std::optional<std::map<std::string, std::string>> RemoteConfigService::ParseAnswer(
    const std::string& body) {
  const json doc = json::parse(body, nullptr, false);
  if (!doc.is_object()) {
    Debug::Log(std::string(kPrefix) + "the answer is not a JSON object of key to value");
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_number()) {
      values[key] = value.dump();
    } else {
      Debug::LogWarning(std::string(kPrefix) + "value of \"" + Printable(key) +
                        "\" is not text or a number; ignored");
    }
  }
  return values;
}

// One fetch from request to delivery. Jobs are held by unique_ptr so that their address stays the
// same while _jobs grows or shrinks, because the download writes through a raw pointer.
struct RemoteConfigService::Job {
  enum class Kind { Download, Cached, Throttled, Refused };
  uint64_t seq = 0;
  Kind kind = Kind::Download;
  std::string why;  // for Refused
  FetchTask task;
  std::function<void(const FetchTask&)> then;
  std::thread thread;
  bool finished = false;  // under the service's mutex
  HttpResponse response;  // written by the thread before `finished`
};

RemoteConfigService::RemoteConfigService(RemoteConfigSettings settings)
    : _settings(std::move(settings)) {}

// Download threads use this object, so they must end before its members go. Raising _cancel first
// makes running transfers stop early instead of using up their time limit. The joins do not hold
// _mutex, which the threads still need to store their answers; callbacks not yet delivered are
// dropped.
RemoteConfigService::~RemoteConfigService() {
  _cancel = true;
  for (auto& job : _jobs)
    if (job->thread.joinable()) job->thread.join();
}

void RemoteConfigService::SetDefaults(const std::map<std::string, ConfigDefault>& defaults) {
  _defaults.clear();
  for (const auto& [key, value] : defaults) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      _defaults[key] = *text;
    } else {
      // Kept as decimal text, the form longValue reads back.
      _defaults[key] = std::to_string(std::get<int32_t>(value));
    }
  }
}

ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
  if (auto it = _active.find(key); it != _active.end())
    return {it->second, ConfigValue::Source::Remote};
  if (auto it = _defaults.find(key); it != _defaults.end())
    return {it->second, ConfigValue::Source::Default};
  return {};
}

FetchTask RemoteConfigService::Fetch(TimeSpan cacheExpiration,
                                     std::function<void(const FetchTask&)> then) {
  auto job = std::make_unique<Job>();
  // Deliver compares this number with _latest, so only the newest fetch may change the service's
  // state.
  job->seq = ++_latest;
  job->then = std::move(then);
  _info.lastFetchStatus = LastFetchStatus::Pending;
  const DateTime now = DeviceClock::Now();
  const TimeSpan interval = TimeSpan::FromSeconds(_settings.minimumFetchIntervalSeconds);
  // The first case that fits wins. With a success 100 seconds ago and an interval of 300, an
  // expiration of 200 gives Cached and one of 0 gives Throttled. Before the first success neither
  // applies, so failed fetches can be repeated at once.
  if (_hasSucceeded && now - _lastSuccess < cacheExpiration) {
    job->kind = Job::Kind::Cached;
  } else if (_hasSucceeded && now - _lastSuccess < interval) {
    job->kind = Job::Kind::Throttled;
  } else if (_settings.url.empty()) {
    job->kind = Job::Kind::Refused;
    job->why = "no address is set";
  } else if (!IsHttpUrl(_settings.url)) {
    job->kind = Job::Kind::Refused;
    job->why = "only http and https addresses are fetched";
  }
  if (job->kind != Job::Kind::Download) {
    job->finished = true;  // ends at the next frame, like any fetch
  } else {
    HttpGlobalInit();
    const HttpOptions options{_settings.timeoutSeconds, _settings.maxBodyBytes, 3};
    Job* raw = job.get();
#ifdef __EMSCRIPTEN__
    // No threads in the page: the browser's fetch answers on the main thread.
    HttpGetAsync(_settings.url, options,
                 [alive = std::weak_ptr<bool>(_alive), raw](HttpResponse r) {
                   // If the service is gone, its jobs are too, and raw would point to freed
                   // memory.
                   if (alive.expired()) return;
                   raw->response = std::move(r);
                   raw->finished = true;
                 });
#else
    job->thread = std::thread([this, raw, url = _settings.url, options] {
      // The download runs without the lock, so Poll is not held up by it; only the handover below
      // is guarded.
      HttpResponse response = HttpGet(url, options, &_cancel);
      std::lock_guard lock(_mutex);
      raw->response = std::move(response);
      raw->finished = true;
      _done.notify_all();
    });
#endif
  }
  // Copied now, because job is empty once it has been moved into the list.
  FetchTask task = job->task;
  std::lock_guard lock(_mutex);
  _jobs.push_back(std::move(job));
  return task;
}

// Makes the last fetched values current, once per answer: a second call gives false until another
// download succeeds. The map is replaced whole, so a key missing from the new answer falls back to
// its default.
bool RemoteConfigService::Activate() {
  if (!_hasFetched) return false;
  _active = _fetched;
  _hasFetched = false;
  return true;
}

// Waits for the answers only; tasks end and callbacks run in a later Poll. True at once when no
// job is queued, false when the limit passes first.
bool RemoteConfigService::WaitForDownloads(std::chrono::milliseconds limit) {
  std::unique_lock lock(_mutex);
  return _done.wait_for(lock, limit, [this] {
    for (const auto& job : _jobs)
      if (!job->finished) return false;
    return true;
  });
}

// Finished jobs are moved out under the lock and delivered after it is released, since a callback
// may call Fetch, which takes the same mutex. The join is short, as a thread sets finished at its
// very end.
void RemoteConfigService::Poll() {
  std::vector<std::unique_ptr<Job>> ready;
  {
    std::lock_guard lock(_mutex);
    for (auto it = _jobs.begin(); it != _jobs.end();) {
      if ((*it)->finished) {
        ready.push_back(std::move(*it));
        it = _jobs.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& job : ready) {
    if (job->thread.joinable()) job->thread.join();
    Deliver(*job);
  }
}

// Ends the job's task and then runs its callback, whichever fetch it was. If fetch 2 was requested
// before fetch 1 is delivered, fetch 1 still completes for its caller, but its values and status
// are discarded.
void RemoteConfigService::Deliver(Job& job) {
  const bool latest = job.seq == _latest;
  const auto fail = [&](FetchFailureReason reason) {
    job.task.Finish(TaskStatus::Faulted);
    if (latest) {
      _info.lastFetchStatus = LastFetchStatus::Failure;
      _info.lastFetchFailureReason = reason;
    }
  };
  switch (job.kind) {
    case Job::Kind::Cached:
      job.task.Finish(TaskStatus::RanToCompletion);
      if (latest) _info.lastFetchStatus = LastFetchStatus::Success;
      break;
    case Job::Kind::Throttled:
      if (latest)
        _info.throttledEndTime =
            _lastSuccess + TimeSpan::FromSeconds(_settings.minimumFetchIntervalSeconds);
      fail(FetchFailureReason::Throttled);
      break;
    case Job::Kind::Refused:
      Debug::Log(kPrefix + job.why);
      fail(FetchFailureReason::Error);
      break;
    case Job::Kind::Download: {
      if (!job.response.ok) {
        Debug::Log(kPrefix + job.response.error);
        fail(FetchFailureReason::Error);
        break;
      }
      std::optional<std::map<std::string, std::string>> values = ParseAnswer(job.response.body);
      if (!values) {
        fail(FetchFailureReason::Error);
        break;
      }
      job.task.Finish(TaskStatus::RanToCompletion);
      // Replaces an earlier answer that was never activated. The time is taken at delivery, and
      // Fetch measures both the cache and the throttle interval from it.
      if (latest) {
        _fetched = std::move(*values);
        _hasFetched = true;
        _hasSucceeded = true;
        _lastSuccess = DeviceClock::Now();
        _info.lastFetchStatus = LastFetchStatus::Success;
        _info.fetchTime = _lastSuccess;
      }
      break;
    }
  }
  // Comes last, so the callback sees the final status and can call Activate on the new values
  // right away.
  if (job.then) job.then(job.task);
}

}  // namespace slots
