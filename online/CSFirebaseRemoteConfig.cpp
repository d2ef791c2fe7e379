/*
 * Serves configuration values from a RemoteConfigService owned by the one claimed instance, with a
 * built-in table behind it. Awake makes the service, and it must have run before Loaded, GetValue
 * or FetchDataAsync, which use the service unchecked. Update polls it. A fetch ends in
 * FetchComplete, which raises the event, activates the values on success and logs the outcome;
 * only then does the caller's handle finish. The typed getters go through GetValue and so share
 * its fallback.
 */
#include "online/CSFirebaseRemoteConfig.h"

#include "platform/Log.h"

namespace slots {

const std::vector<std::pair<std::string, ConfigDefault>>& CSFirebaseRemoteConfig::Defaults() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid and
  // BuiltIn works with no instance at all.
  static const std::vector<std::pair<std::string, ConfigDefault>> defaults = {
      {"config_auth_type", std::string("email")},
      {"config_auth_text",
       std::string("Register your email and get <sprite name=font_sprites_2>  2000 coins")},
      {"config_auth_reward", int32_t{2000}},
      {"config_double_effect", int32_t{1}},
      {"config_welcome_bonus", int32_t{0}},
      {"config_country_codes", CSCountryCodes::DefaultText()},
  };
  return defaults;
}

void CSFirebaseRemoteConfig::Awake() {
  // A second copy of the component stops here without a service, which is why Update tests the
  // pointer.
  if (!ClaimInstance()) return;
  _service = std::make_unique<RemoteConfigService>();
}

void CSFirebaseRemoteConfig::OnDestroy() {
  // Only the instance made a service; stopping it waits for its download.
  _service.reset();
  ReleaseInstance();
}

void CSFirebaseRemoteConfig::Update() {
  if (_service) _service->Poll();
}

void CSFirebaseRemoteConfig::Loaded(const std::map<std::string, ConfigDefault>& defaults) {
  _service->SetDefaults(defaults);
}

ConfigValue CSFirebaseRemoteConfig::BuiltIn(const std::string& key) {
  for (const auto& [name, fallback] : Defaults()) {
    if (name != key) continue;
    // Text is returned as it is and a number as decimal text, so config_auth_reward gives "2000".
    if (const auto* text = std::get_if<std::string>(&fallback))
      return {*text, ConfigValue::Source::Static};
    return {std::to_string(std::get<int32_t>(fallback)), ConfigValue::Source::Static};
  }
  return {};
}

ConfigValue CSFirebaseRemoteConfig::GetValue(const std::string& key) const {
  ConfigValue value = _service->GetValue(key);
  // A Static source means the service holds neither a fetched value nor a registered default for
  // the key, so the built-in table is tried next.
  if (value.source() != ConfigValue::Source::Static) return value;
  ConfigValue fallback = BuiltIn(key);
  return fallback.stringValue().empty() ? value : fallback;
}

ConfigValue CSFirebaseRemoteConfig::Read(const std::string& key) {
  return instance ? instance->GetValue(key) : BuiltIn(key);
}

FetchTask CSFirebaseRemoteConfig::FetchDataAsync(TimeSpan cacheExpiration) {
  FetchTask continuation;
  // The handle finishes as RanToCompletion even when the fetch failed; the real outcome is in the
  // task passed to FetchConfigCompleted.
  _service->Fetch(cacheExpiration, [this, continuation](const FetchTask& fetchTask) {
    FetchComplete(fetchTask);
    continuation.Finish(TaskStatus::RanToCompletion);
  });
  return continuation;
}

void CSFirebaseRemoteConfig::FetchComplete(const FetchTask& fetchTask) {
  if (!FetchConfigCompleted.empty()) FetchConfigCompleted.Invoke(fetchTask);

  if (fetchTask.isCanceled() || fetchTask.isFaulted()) {
    Debug::Log("Fetch canceled.");
  } else if (fetchTask.isCompleted()) {
    Debug::Log("Fetch completed successfully!");
  }

  // Activation depends on the status the service recorded, not on the task's state tested above.
  const ConfigInfo& info = _service->info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      _service->Activate();
      Debug::Log("Remote data loaded and ready (last fetch time " + info.fetchTime.ToString() +
                 ").");
      break;
    case LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case FetchFailureReason::Throttled:
          Debug::Log("Fetch throttled until " + info.throttledEndTime.ToString());
          break;
        case FetchFailureReason::Error:
          Debug::Log("Fetch failed for unknown reason");
          break;
        case FetchFailureReason::Invalid:
          break;
      }
      break;
    case LastFetchStatus::Pending:
      Debug::Log("Latest Fetch call still pending.");
      break;
  }
}

// The match is exact and case-sensitive; other text, including empty text, means Email.
CSAuthType CSFirebaseRemoteConfig::GetAuthType() const {
  const std::string type = GetValue("config_auth_type").stringValue();
  if (type == "facebook") return CSAuthType::Facebook;
  if (type == "phone_number") return CSAuthType::PhoneNumber;
  return CSAuthType::Email;
}

CSCountryCodes CSFirebaseRemoteConfig::GetCountryCodes() const {
  std::string why;
  if (auto codes = CSCountryCodes::Parse(GetValue("config_country_codes").stringValue(), &why))
    return *codes;
  Debug::LogWarning("config_country_codes: " + why + "; using the built-in list");
  return CSCountryCodes::Default();
}

}  // namespace slots
