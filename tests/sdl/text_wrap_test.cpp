/*
 * Runs a table of texts through WrapText with a made-up measure of ten units a character, so each
 * expected break can be checked by counting characters.
 */
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlSceneRenderer.h"

namespace slots {
namespace {

// Ten units a character, so widths are easy to read.
float Measure(const std::string& s) {
  return static_cast<float>(s.size()) * 10.f;
}

TEST(WrapText, BreaksAtSpacesWithinTheWidthAndKeepsNewlines) {
  struct Case {
    const char* text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
  };
  // "one two" is seven characters and measures 70, so it fits at widths 80 and 70, the limit
  // itself included, and splits at 60. With wrap false the width has no effect.
  const Case cases[] = {
      {"short", 100, true, {"short"}},
      {"one two three", 80, true, {"one two", "three"}},
      {"one two three", 70, true, {"one two", "three"}},
      {"one two three", 60, true, {"one", "two", "three"}},
      {"unbreakable", 30, true, {"unbreakable"}},  // a long word stays whole
      {"a\nb c", 10, true, {"a", "b", "c"}},
      {"first\n\nthird", 100, true, {"first", "", "third"}},
      {"no wrap at all here", 10, false, {"no wrap at all here"}},
      {"line\nbreaks stay", 10, false, {"line", "breaks stay"}},
      {"", 100, true, {""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapText(c.text, c.width, c.wrap, Measure), c.lines) << c.text << " @" << c.width;
}

}  // namespace
}  // namespace slots
