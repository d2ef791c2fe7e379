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

  // The world's calling codes, from the design data file (assets/countries.json, in
  // the shape above). Each row is checked: a name, a two-letter code, a "+" and one
  // to four digits, trunks of digits, no code twice; a bad row is left out and named
  // in `errors` ("row 12 (Spain): ..."). A file that cannot be read gives no rows.
  static constexpr const char* kFile = "countries.json";
  static CSCountryCodes LoadWorld(const std::string& path, std::vector<std::string>* errors);
  static CSCountryCodes ParseWorld(std::string_view text, std::vector<std::string>* errors);
  // The world's list as the phone panel offers it: the file once per run (its
  // errors logged), the built-in list when it gives none.
  static const CSCountryCodes& World();
  // The device's country ("GB" from LANG=en_GB.UTF-8), or empty when unknown.
  static std::string DeviceCountry();
  // The same list with `country`'s row moved to the front, when it has one.
  CSCountryCodes WithFirst(const std::string& country) const;
};

}  // namespace slots
