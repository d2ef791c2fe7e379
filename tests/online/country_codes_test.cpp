// The world's calling codes for phone sign-in: the shipped file, what a bad row
// gets, and the device's country first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "online/CSCountryCodes.h"
#include "platform/Application.h"

namespace slots {
namespace {

TEST(WorldCallingCodes, TheShippedFileIsWholeAndEveryRowIsGood) {
  std::vector<std::string> errors;
  const CSCountryCodes world = CSCountryCodes::LoadWorld(
      (std::filesystem::path(Application::assetsPath()) / CSCountryCodes::kFile).string(), &errors);
  // The message is built when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_GE(world.countries.size(), 190u) << "the world's countries";
  // The set drops repeats, so equal sizes below mean that no code is listed twice.
  std::set<std::string> codes;
  for (const CSCountryCode& c : world.countries) codes.insert(c.country_code);
  EXPECT_EQ(codes.size(), world.countries.size()) << "each country once";
  const struct {
    const char* code;
    const char* prefix;
    std::vector<std::string> trunks;
  } known[] = {{"GB", "+44", {"0"}}, {"US", "+1", {"1"}},  {"IT", "+39", {}},
               {"RU", "+7", {"8"}},  {"IN", "+91", {"0"}}, {"BR", "+55", {"0"}}};
  for (const auto& k : known) {
    SCOPED_TRACE(k.code);
    // WithFirst returns a copy with the country moved to the front, which makes it a lookup here.
    // For a missing code the front row would be another country, and the ASSERT stops before its
    // prefix is compared.
    const CSCountryCodes first = world.WithFirst(k.code);
    ASSERT_EQ(first.countries.front().country_code, k.code);
    EXPECT_EQ(first.countries.front().phone_prefix, k.prefix);
    EXPECT_EQ(first.countries.front().trunks, k.trunks);
  }
}

// A bad row is left out with an error that names it; the good rows stay.
TEST(WorldCallingCodes, ABadRowIsLeftOutAndNamed) {
  // Placed first in the list, so the bad row is number 2, counting from 1. It also supplies the ES
  // that the repeated-country case collides with.
  const std::string good =
      R"({"country_name":"Spain","country_code":"ES","phone_prefix":"+34","trunks":[]})";
  // The message gives the row's name in brackets once a name was read; a row without one is known
  // by its number.
  const struct {
    std::string row;
    const char* error;
  } cases[] = {
      {R"({"country_code":"FR","phone_prefix":"+33","trunks":["0"]})",
       "row 2: no text \"country_name\"; left out"},
      {R"({"country_name":"","country_code":"FR","phone_prefix":"+33","trunks":["0"]})",
       "row 2 (): an empty name; left out"},
      {R"({"country_name":"France","country_code":"fra","phone_prefix":"+33","trunks":["0"]})",
       "row 2 (France): country_code \"fra\" is not two capital letters; left out"},
      {R"({"country_name":"France","country_code":"FR","phone_prefix":"33","trunks":["0"]})",
       "row 2 (France): phone_prefix \"33\" is not a \"+\" and one to four digits; left out"},
      {R"({"country_name":"France","country_code":"FR","phone_prefix":"+33333","trunks":[]})",
       "row 2 (France): phone_prefix \"+33333\" is not a \"+\" and one to four digits; left out"},
      {R"({"country_name":"France","country_code":"FR","phone_prefix":"+3a","trunks":[]})",
       "row 2 (France): phone_prefix \"+3a\" is not a \"+\" and one to four digits; left out"},
      {R"({"country_name":"France","country_code":"FR","phone_prefix":"+33","trunks":"0"})",
       "row 2 (France): no \"trunks\" array; left out"},
      {R"({"country_name":"France","country_code":"FR","phone_prefix":"+33","trunks":["zero"]})",
       "row 2 (France): a trunk that is not digits; left out"},
      {R"({"country_name":"Spain again","country_code":"ES","phone_prefix":"+34","trunks":[]})",
       "row 2 (Spain again): country_code ES is listed already; left out"},
      {R"("France")", "row 2: not an object; left out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<std::string> errors;
    const CSCountryCodes list =
        CSCountryCodes::ParseWorld(R"({"countries":[)" + good + "," + c.row + "]}", &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.error);
    ASSERT_EQ(list.countries.size(), 1u) << "the good row is kept";
    EXPECT_EQ(list.countries[0].country_code, "ES");
  }
  // Here the document as a whole is unusable: empty, not an object, `countries` not an array, or
  // not JSON. That gives a single error and no countries.
  for (const char* broken : {"", "[]", R"({"countries":{}})", "{not json"}) {
    std::vector<std::string> errors;
    EXPECT_TRUE(CSCountryCodes::ParseWorld(broken, &errors).countries.empty()) << broken;
    EXPECT_EQ(errors.size(), 1u) << broken;
  }
  std::vector<std::string> errors;
  EXPECT_TRUE(CSCountryCodes::LoadWorld("/nonexistent/countries.json", &errors).countries.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "cannot read /nonexistent/countries.json");
}

TEST(WorldCallingCodes, TheDevicesCountryComesFromItsLanguageSetting) {
  // getenv returns a pointer into the environment, which the setenv calls below may invalidate, so
  // the text is copied to `keep`. Afterwards the pointers serve just to tell unset from empty.
  const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LANG")};
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : ""};
  // LC_ALL wins when it is not empty, otherwise LANG is read. In "pt_br.utf8" the part from the
  // dot is dropped and "br" after the underscore becomes "BR". Without an underscore, or with
  // something like the "1" of "en_1" after it, the answer is empty.
  const struct {
    const char* lcAll;
    const char* lang;
    const char* country;
  } cases[] = {{"", "en_GB.UTF-8", "GB"},
               {"", "de_AT", "AT"},
               {"", "pt_br.utf8", "BR"},
               {"", "C.UTF-8", ""},
               {"", "POSIX", ""},
               {"", "en", ""},
               {"", "", ""},
               {"fr_CA.UTF-8", "en_US", "CA"},
               {"", "en_1", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + " / " + c.lang);
    setenv("LC_ALL", c.lcAll, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(CSCountryCodes::DeviceCountry(), c.country);
  }
  for (int i = 0; i < 2; ++i) {
    const char* var = i == 0 ? "LC_ALL" : "LANG";
    // A variable that was unset is removed again instead of being left empty, so later tests see
    // the environment as it was.
    if (saved[i])
      setenv(var, keep[i].c_str(), 1);
    else
      unsetenv(var);
  }
  // An unknown country leaves the order as it is.
  const CSCountryCodes two{{{"Spain", "ES", "+34", {}}, {"France", "FR", "+33", {"0"}}}};
  EXPECT_EQ(two.WithFirst("FR").countries.front().country_code, "FR");
  EXPECT_EQ(two.WithFirst("FR").countries.back().country_code, "ES");
  // Compares the whole lists, so a row lost or moved for an unknown code would show.
  EXPECT_EQ(two.WithFirst("XX"), two);
  EXPECT_EQ(two.WithFirst(""), two);
}

}  // namespace
}  // namespace slots
