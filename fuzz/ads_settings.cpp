// Any text as ads.json and as the no-fill variable: the settings come out with
// durations the countdown can run, and a broken value keeps its default.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/LocalAds.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slots;
  Debug::Echo(false);
  Debug::ClearCaptured();
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The variable's text is what follows the first newline, if there is one.
  const size_t cut = input.find('\n');
  const std::string json = input.substr(0, cut);
  const std::string variable = cut == std::string::npos ? "" : input.substr(cut + 1);
  const LocalAdSettings s =
      LocalAdSettings::Parse(json, cut == std::string::npos ? nullptr : variable.c_str());
  for (float seconds : {s.interstitialSeconds, s.rewardedVideoSeconds, s.loadSeconds})
    if (!std::isfinite(seconds) || seconds < 0) std::abort();
  Debug::ClearCaptured();
  return 0;
}
