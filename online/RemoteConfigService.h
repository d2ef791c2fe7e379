#pragma once
// Our own remote configuration service: registered defaults, values fetched as
// one JSON object of key to value from an http(s) address, activation, and the
// record of the last fetch. The download runs on a background thread; Poll(),
// called from the main thread every frame, hands finished fetches back there.
//
// The address: $SLOTS_REMOTE_CONFIG_URL, else "url" in remote_config.json in
// the persistent data folder, which may also set "timeout_seconds" and
// "minimum_fetch_interval_seconds". No address: every fetch fails at once, as
// on a device without network. Fetched values live until the process ends.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/DateTime.h"

namespace slots {

// One configuration value, read as text or as a 64-bit integer.
class ConfigValue {
 public:
  enum class Source { Static, Default, Remote };  // Static: no such key

  ConfigValue() = default;
  ConfigValue(std::string text, Source source) : _text(std::move(text)), _source(source) {}

  const std::string& stringValue() const { return _text; }
  // The whole text as a decimal integer (an optional sign, then digits, in
  // range); anything else reads as 0.
  int64_t longValue() const;
  Source source() const { return _source; }

 private:
  std::string _text;
  Source _source = Source::Static;
};

// A default as start-up registers it: text or a 32-bit integer.
using ConfigDefault = std::variant<std::string, int32_t>;

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

// The handle of an asynchronous operation, shared by whoever holds a copy.
class FetchTask {
 public:
  FetchTask() : _state(std::make_shared<TaskStatus>(TaskStatus::Running)) {}
  TaskStatus status() const { return *_state; }
  bool isDone() const { return status() != TaskStatus::Running; }
  bool isCompleted() const { return status() == TaskStatus::RanToCompletion; }
  bool isFaulted() const { return status() == TaskStatus::Faulted; }
  bool isCanceled() const { return status() == TaskStatus::Canceled; }
  void Finish(TaskStatus s) const { *_state = s; }
  bool operator==(const FetchTask& o) const { return _state == o._state; }

 private:
  std::shared_ptr<TaskStatus> _state;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  DateTime fetchTime;  // of the last successful fetch
  DateTime throttledEndTime;
};

struct RemoteConfigSettings {
  std::string url;
  double timeoutSeconds = 10;
  double minimumFetchIntervalSeconds = 60;
  size_t maxBodyBytes = 1 << 20;

  // From the environment and the data folder, as described above; a broken
  // settings file is logged and ignored.
  static RemoteConfigSettings Load();
  // The settings file's text alone; what is broken is logged and left at its default.
  static RemoteConfigSettings FromText(const std::string& text);
};

class RemoteConfigService {
 public:
  explicit RemoteConfigService(RemoteConfigSettings settings = RemoteConfigSettings::Load());
  ~RemoteConfigService();  // stops a running download and waits for its thread
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  void SetDefaults(const std::map<std::string, ConfigDefault>& defaults);
  ConfigValue GetValue(const std::string& key) const;

  // Starts a fetch; values cached from a successful fetch younger than
  // `cacheExpiration` are served without asking the server. `then` runs on the
  // main thread, inside Poll(), once the fetch has ended.
  FetchTask Fetch(TimeSpan cacheExpiration, std::function<void(const FetchTask&)> then);
  // Makes the last fetched values the active ones; false when there were none.
  bool Activate();
  const ConfigInfo& info() const { return _info; }

  // Main thread: finishes every fetch whose download has ended. Logs the
  // reasons of failures and rejected values here, never on the download thread.
  void Poll();
  // A fetched answer's values: a JSON object's text and number values by key (others
  // are logged and left out); nullopt, logged, when the answer is not such an object.
  static std::optional<std::map<std::string, std::string>> ParseAnswer(const std::string& body);

  // For tests: blocks until no download is running, at most `limit`.
  bool WaitForDownloads(std::chrono::milliseconds limit);

  const RemoteConfigSettings& settings() const { return _settings; }
  RemoteConfigSettings& settings() { return _settings; }

 private:
  struct Job;
  void Deliver(Job& job);

  RemoteConfigSettings _settings;
  std::map<std::string, std::string> _defaults;
  std::map<std::string, std::string> _active;
  std::map<std::string, std::string> _fetched;
  bool _hasFetched = false;
  bool _hasSucceeded = false;
  DateTime _lastSuccess;
  ConfigInfo _info;
  uint64_t _latest = 0;
  std::vector<std::unique_ptr<Job>> _jobs;

  std::mutex _mutex;
  std::condition_variable _done;
  std::atomic<bool> _cancel{false};
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // the page's fetches check it
};

}  // namespace slots
