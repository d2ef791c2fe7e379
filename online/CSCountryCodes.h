#pragma once
// The countries offered for phone-number sign-in, as the remote configuration
// carries them: {"countries":[{"country_name":..,"country_code":..,
// "phone_prefix":..,"trunks":[..]}]}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slots {

struct CSCountryCode {
  std::string country_name;         // shown in the dropdown
  std::string country_code;         // two letters, carried but unused
  std::string phone_prefix;         // "+44", put before the entered number
  std::vector<std::string> trunks;  // "0", taken off the start of the entered number

  bool operator==(const CSCountryCode&) const = default;
};

struct CSCountryCodes {
  std::vector<CSCountryCode> countries;

  bool operator==(const CSCountryCodes&) const = default;

  // The built-in list (the United Kingdom alone) and its compact JSON text,
  // members in the order above: the default of "config_country_codes".
  static const std::string& DefaultText();
  static CSCountryCodes Default();

  // Reads the list; nothing, and `why` says what is wrong, when the text is not
  // valid JSON of this shape or lists no country.
  static std::optional<CSCountryCodes> Parse(std::string_view text, std::string* why = nullptr);
};

}  // namespace slots
