/*
 * Turns JSON text into lists of countries with their calling codes, by two routes of different
 * strictness. Parse is all or nothing: the first malformed row rejects the whole text and gives
 * one reason. ParseWorld goes row by row, leaves out the bad ones and collects a message for each.
 * World feeds its file through LoadWorld and ParseWorld, and keeps the result for later calls.
 * DeviceCountry and WithFirst stand apart from the parsing: one reads a country from the
 * environment, the other reorders a copy of a list.
 */
#include "online/CSCountryCodes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

using nlohmann::json;

// Returns false so that a bool reader can fail in one statement. Parse discards that false with a
// comma operator and returns nullopt instead.
bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// An empty string passes here, and `out` is left as it was on failure. `index` counts from zero,
// unlike the row numbers in ParseWorld's messages.
bool ReadText(const json& country, const char* member, size_t index, std::string& out,
              std::string* why) {
  const auto it = country.find(member);
  if (it == country.end() || !it->is_string())
    return Fail(why, "country " + std::to_string(index) + " has no text \"" + member + "\"");
  out = it->get<std::string>();
  return true;
}

}  // namespace

// Has to stay in step with Default(): running this text through Parse gives an equal list.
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
  // With exceptions off, malformed text comes back as a discarded value, which has to be tested
  // before anything else is asked of it.
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return Fail(why, "not valid JSON"), std::nullopt;
  if (!doc.is_object()) return Fail(why, "not a JSON object"), std::nullopt;
  const auto list = doc.find("countries");
  if (list == doc.end() || !list->is_array())
    return Fail(why, "no \"countries\" array"), std::nullopt;
  // Because of this check, a list that Parse returns has at least one row.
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
    // An empty array is accepted, and the text of a trunk is not checked for digits as RowProblem
    // does.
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

namespace {

// The test for empty is needed because all_of is true of an empty range. The lambda takes unsigned
// char because isdigit is undefined for negative values.
bool AllDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// What is wrong with one row of the world's list, or empty.
std::string RowProblem(const json& c, CSCountryCode& code) {
  if (!c.is_object()) return "not an object";
  // Presence and type are settled before the reads below: indexing a const object by a missing key
  // is undefined, and get<std::string>() throws on another type.
  for (const char* member : {"country_name", "country_code", "phone_prefix"})
    if (!c.contains(member) || !c[member].is_string())
      return std::string("no text \"") + member + "\"";
  code.country_name = c["country_name"].get<std::string>();
  code.country_code = c["country_code"].get<std::string>();
  code.phone_prefix = c["phone_prefix"].get<std::string>();
  if (code.country_name.empty()) return "an empty name";
  if (code.country_code.size() != 2 ||
      !std::isupper(static_cast<unsigned char>(code.country_code[0])) ||
      !std::isupper(static_cast<unsigned char>(code.country_code[1])))
    return "country_code \"" + code.country_code + "\" is not two capital letters";
  // substr(1) throws on an empty string, hence the guard. "+44" leaves "44"; a lone "+" leaves "",
  // which AllDigits refuses; "+12345" leaves five digits, one too many.
  const std::string digits = code.phone_prefix.empty() ? "" : code.phone_prefix.substr(1);
  if (code.phone_prefix.empty() || code.phone_prefix[0] != '+' || !AllDigits(digits) ||
      digits.size() > 4)
    return "phone_prefix \"" + code.phone_prefix + "\" is not a \"+\" and one to four digits";
  if (!c.contains("trunks") || !c["trunks"].is_array()) return "no \"trunks\" array";
  for (const json& t : c["trunks"]) {
    if (!t.is_string() || !AllDigits(t.get<std::string>())) return "a trunk that is not digits";
    code.trunks.push_back(t.get<std::string>());
  }
  return {};
}

}  // namespace

CSCountryCodes CSCountryCodes::ParseWorld(std::string_view text, std::vector<std::string>* errors) {
  auto problem = [errors](std::string what) {
    if (errors) errors->push_back(std::move(what));
  };
  CSCountryCodes out;
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("countries") ||
      !doc["countries"].is_array()) {
    problem("not a JSON object with a \"countries\" array");
    return out;
  }
  std::set<std::string> seen;
  const json& rows = doc["countries"];
  for (size_t i = 0; i < rows.size(); ++i) {
    CSCountryCode code;
    std::string why = RowProblem(rows[i], code);
    // The code is recorded only when the row has passed the other checks, so a bad row does not
    // block a later good one with the same code. Among good rows the first wins.
    if (why.empty() && !seen.insert(code.country_code).second)
      why = "country_code " + code.country_code + " is listed already";
    if (!why.empty()) {
      // The name is read from the JSON again because RowProblem may have stopped before it filled
      // `code`, for instance when the phone prefix is missing.
      const std::string name = rows[i].is_object() && rows[i].contains("country_name") &&
                                       rows[i]["country_name"].is_string()
                                   ? " (" + rows[i]["country_name"].get<std::string>() + ")"
                                   : "";
      // Rows are counted from one for the reader: index 11 is reported as row 12.
      problem("row " + std::to_string(i + 1) + name + ": " + why + "; left out");
      continue;
    }
    out.countries.push_back(std::move(code));
  }
  return out;
}

CSCountryCodes CSCountryCodes::LoadWorld(const std::string& path,
                                         std::vector<std::string>* errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errors) errors->push_back("cannot read " + path);
    return {};
  }
  std::ostringstream text;
  // An empty file leaves `text` empty, and ParseWorld then reports it as not being a JSON object.
  text << in.rdbuf();
  return ParseWorld(text.str(), errors);
}

const CSCountryCodes& CSCountryCodes::World() {
  // A function-local static is initialised once, even with several threads calling, so the assets
  // path must be right by the first call. The reference returned stays good until the program
  // ends.
  static const CSCountryCodes world = [] {
    const std::string path = (std::filesystem::path(Application::assetsPath()) / kFile).string();
    std::vector<std::string> errors;
    CSCountryCodes list = LoadWorld(path, &errors);
    for (const std::string& e : errors) Debug::LogError(std::string(kFile) + ": " + e);
    if (list.countries.empty()) {
      Debug::LogError(std::string(kFile) + ": no country to offer; the built-in list");
      list = Default();
    }
    return list;
  }();
  return world;
}

std::string CSCountryCodes::DeviceCountry() {
  // "en_GB.UTF-8" -> "GB"; C, POSIX and a bare language say nothing.
  for (const char* var : {"LC_ALL", "LANG"}) {
    const char* v = std::getenv(var);
    // Only an unset or empty variable passes the search on to the next. LC_ALL=C with
    // LANG=en_GB.UTF-8 therefore gives an empty result, not "GB".
    if (!v || !*v) continue;
    const std::string s(v);
    const size_t us = s.find('_');
    // Two characters must follow the underscore: "en_GB" has it at 2 and is 5 long, just enough,
    // while "en_G" is too short.
    if (us == std::string::npos || s.size() < us + 3) return {};
    std::string country = s.substr(us + 1, 2);
    // Rejects numeric regions: "es_419" yields "41" here.
    if (!std::isalpha(static_cast<unsigned char>(country[0])) ||
        !std::isalpha(static_cast<unsigned char>(country[1])))
      return {};
    // Capitals are needed because WithFirst compares codes exactly.
    for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return country;
  }
  return {};
}

CSCountryCodes CSCountryCodes::WithFirst(const std::string& country) const {
  CSCountryCodes out = *this;
  auto it = std::find_if(out.countries.begin(), out.countries.end(),
                         [&](const CSCountryCode& c) { return c.country_code == country; });
  // Rotating the range that ends just after the match brings that row to the front and keeps the
  // order of the others: A B C D with C chosen becomes C A B D. Without a match the copy is
  // returned unchanged.
  if (it != out.countries.end()) std::rotate(out.countries.begin(), it, it + 1);
  return out;
}

}  // namespace slots
