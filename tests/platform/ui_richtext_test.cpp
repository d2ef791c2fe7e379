/*
 * Checks how rich-text markup is split into runs of text and sprites, and how a label exposes
 * those runs. Small helpers build the expected runs, which a table compares with the parser's
 * output at a base size of 32. The label test then takes one component through a font size, a new
 * text and a bold setting, reading back its runs or plain text along the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "platform/ui/RichLabel.h"

namespace slots {
namespace {

RichRun Text(std::string t, float size = 32, bool bold = false) {
  RichRun r;
  r.text = std::move(t);
  r.size = size;
  r.bold = bold;
  return r;
}

RichRun Icon(std::string asset, float size = 32) {
  RichRun r;
  r.kind = RichRun::Kind::Sprite;
  r.sprite = std::move(asset);
  r.size = size;
  return r;
}

RichRun Colored(RichRun r, Color c) {
  r.color = c;
  r.hasColor = true;
  return r;
}

TEST(UiRichText, ParsesSpritesColoursSizesAndBold) {
  struct Case {
    const char* markup;
    std::vector<RichRun> runs;
  };
  const Color brown = Color::Rgb(0x60, 0x1D, 0x00);
  // Percentages resolve against the base size, so 150% of 32 gives 48. Closing a tag restores the
  // outer style: after c at 16 in red, d is back at 32 with no colour.
  const std::vector<Case> cases = {
      {"<sprite=0> 1.50K", {Icon("common/coin"), Text(" 1.50K")}},
      {"You already have <sprite=0> 12 coins",
       {Text("You already have "), Icon("common/coin"), Text(" 12 coins")}},
      {"<sprite name=icon_set_4> Logout", {Icon("common/icon_set_4"), Text(" Logout")}},
      {"<sprite name=\"icon_set_1\" color=#601D00> Register With Phone",
       {Colored(Icon("common/icon_set_1"), brown), Text(" Register With Phone")}},
      {"a<color=#ff0000>b<size=16>c</size></color><b>d</b>",
       {Text("a"), Colored(Text("b"), Color::Rgb(255, 0, 0)),
        Colored(Text("c", 16), Color::Rgb(255, 0, 0)), Text("d", 32, true)}},
      {"<size=150%>x</size>", {Text("x", 48)}},
      {"<color=#00ff0080>y", {Colored(Text("y"), Color::Rgb(0, 255, 0, 128.f / 255.f))}},
      // Not markup, or broken markup: shown as written.
      {"1 < 2 > 0", {Text("1 < 2 > 0")}},
      {"<sprite=7><color=#xyz>q<size=big>", {Text("<sprite=7><color=#xyz>q<size=big>")}},
      {"<sprite name=\"open>", {Text("<sprite name=\"open>")}},
      {"<unknown>z</b>", {Text("<unknown>z")}},  // a stray close tag is dropped
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.markup, 32), c.runs) << c.markup;
}

TEST(UiRichText, LabelReparsesWhenItsTextChangesAndGivesThePlainText) {
  HeadlessGame game;
  auto* label = GameObject::Create("Reward")->AddComponent<RichLabel>("<sprite=0> 10");
  label->fontSize = 40;
  ASSERT_EQ(label->runs().size(), 2u);
  EXPECT_EQ(label->runs()[0].size, 40);
  label->text("<b>won</b> <sprite=0> 20");
  // The icon counts as one character: the three bytes are U+FFFC, the object replacement
  // character, in UTF-8.
  EXPECT_EQ(label->plainText(), "won \xEF\xBF\xBC 20");
  EXPECT_TRUE(label->runs()[0].bold);
  // The last run, " 20", lies outside the b tags, so its weight can come only from this field.
  label->bold = true;
  EXPECT_TRUE(label->runs().back().bold) << "the label's own weight applies to every run";
}

}  // namespace
}  // namespace slots
