/*
 * Turns the JSON text of the country list into CSCountryCodes and supplies the built-in list in
 * both forms. Parse is all or nothing: it stops at the first defect and returns no list, never a
 * partial one. DefaultText and Default spell out the same country separately, so a change to one
 * needs the same change in the other.
 */
#include "online/CSCountryCodes.h"

#include <nlohmann/json.hpp>

namespace slots {
namespace {

using nlohmann::json;

// The constant false lets a failed check report and return in one statement; a null `why` drops
// the text.
bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

bool ReadText(const json& country, const char* member, size_t index, std::string& out,
              std::string* why) {
  const auto it = country.find(member);
  // The index counts from 0: a second entry without its prefix gives: country 1 has no text
  // "phone_prefix". An empty string passes.
  if (it == country.end() || !it->is_string())
    return Fail(why, "country " + std::to_string(index) + " has no text \"" + member + "\"");
  out = it->get<std::string>();
  return true;
}

}  // namespace

const std::string& CSCountryCodes::DefaultText() {
  static const std::string text =
      R"({"countries":[{"country_name":"United Kingdom","country_code":"GB",)"
      R"("phone_prefix":"+44","trunks":["0"]}]})";
  return text;
}

CSCountryCodes CSCountryCodes::Default() {
  return {{{"United Kingdom", "GB", "+44", {"0"}}}};
}

std::optional<CSCountryCodes> CSCountryCodes::Parse(std::string_view text, std::string* why) {
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // The comma operator discards Fail's false, and nullopt is what gets returned.
  if (doc.is_discarded()) return Fail(why, "not valid JSON"), std::nullopt;
  if (!doc.is_object()) return Fail(why, "not a JSON object"), std::nullopt;
  const auto list = doc.find("countries");
  if (list == doc.end() || !list->is_array())
    return Fail(why, "no \"countries\" array"), std::nullopt;
  if (list->empty()) return Fail(why, "the \"countries\" array is empty"), std::nullopt;

  CSCountryCodes out;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& c = (*list)[i];
    if (!c.is_object())
      return Fail(why, "country " + std::to_string(i) + " is not an object"), std::nullopt;
    CSCountryCode code;
    if (!ReadText(c, "country_name", i, code.country_name, why) ||
        !ReadText(c, "country_code", i, code.country_code, why) ||
        !ReadText(c, "phone_prefix", i, code.phone_prefix, why))
      return std::nullopt;
    const auto trunks = c.find("trunks");
    if (trunks == c.end() || !trunks->is_array())
      return Fail(why, "country " + std::to_string(i) + " has no \"trunks\" array"), std::nullopt;
    // An empty array is accepted and leaves the country with no trunks.
    for (const json& t : *trunks) {
      if (!t.is_string())
        return Fail(why, "country " + std::to_string(i) + " has a trunk that is not text"),
               std::nullopt;
      code.trunks.push_back(t.get<std::string>());
    }
    out.countries.push_back(std::move(code));
  }
  return out;
}

}  // namespace slots
