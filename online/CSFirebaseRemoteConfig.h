#pragma once
// The game's one reader of the remote configuration: switches and amounts the
// operator can change without a release. Readers ask by key when they need a
// value; nothing is cached on their side.
#include <map>
#include <memory>
#include <string>

#include "core/CSAuthType.h"
#include "online/CSCountryCodes.h"
#include "online/RemoteConfigService.h"
#include "platform/Event.h"
#include "platform/Singleton.h"

namespace slots {

class CSFirebaseRemoteConfig : public Singleton<CSFirebaseRemoteConfig> {
 public:
  // Raised once per fetch, whatever its outcome, before fetched values are
  // activated: a listener reading values inside it still sees the old ones.
  inline static Event<const FetchTask&> FetchConfigCompleted;

  // The keys the game reads and their built-in defaults, in registration order.
  static const std::vector<std::pair<std::string, ConfigDefault>>& Defaults();

  void Loaded(const std::map<std::string, ConfigDefault>& defaults);
  // The active value: the registered default until a fetch is activated. When
  // start-up never registered the defaults, a known key still reads as its
  // built-in default; an unknown key reads as empty text and 0.
  ConfigValue GetValue(const std::string& key) const;
  // GetValue of the running service, or the built-in default when there is none.
  static ConfigValue Read(const std::string& key);
  // Starts the fetch; the returned handle ends once FetchComplete has run,
  // on the main thread, in a later frame.
  FetchTask FetchDataAsync(TimeSpan cacheExpiration);
  CSAuthType GetAuthType() const;
  // The phone sign-in countries; text that is not the list falls back to the
  // built-in list, and the log says why.
  CSCountryCodes GetCountryCodes() const;

  RemoteConfigService& service() { return *_service; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static ConfigValue BuiltIn(const std::string& key);
  void FetchComplete(const FetchTask& fetchTask);
  std::unique_ptr<RemoteConfigService> _service;
};

}  // namespace slots
