// Any text as the remote configuration's JSON: the settings file, a fetched answer
// and the country list. Each gives values or a logged refusal, never a crash, and
// what it gives is within what the game can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/CSCountryCodes.h"
#include "online/RemoteConfigService.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slots;
  Debug::Echo(false);
  Debug::ClearCaptured();
  const std::string text(reinterpret_cast<const char*>(data), size);

  const RemoteConfigSettings s = RemoteConfigSettings::FromText(text);
  if (!(s.timeoutSeconds >= 0.001 && s.timeoutSeconds <= 300)) std::abort();
  if (!(s.minimumFetchIntervalSeconds >= 0 && s.minimumFetchIntervalSeconds <= 7 * 86400))
    std::abort();

  if (const auto values = RemoteConfigService::ParseAnswer(text)) {
    for (const auto& [key, value] : *values) {
      // Numbers read back as text the way the game reads them: no crash on any.
      (void)ConfigValue(value, ConfigValue::Source::Remote).longValue();
      (void)key;
    }
  }

  std::string why;
  const auto codes = CSCountryCodes::Parse(text, &why);
  if (!codes && why.empty()) std::abort();
  if (codes && codes->countries.empty()) std::abort();
  Debug::ClearCaptured();
  return 0;
}
