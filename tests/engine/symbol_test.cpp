// The symbol object on a reel: showing kinds, the rule it pays by, and the service
// that evaluates the reels' symbols.
#include <gtest/gtest.h>

#include <map>

#include "ExampleMachine.h"
#include "HeadlessGame.h"
#include "engine/CSFindMatchManager.h"
#include "engine/CSMachineData.h"
#include "engine/CSSymbol.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace slots {
namespace {

using T = CSSymbolType;

// Adds nothing but the inherited constructors, through which `AddComponent` hands over the design,
// so the behaviour under test is that of `CSSymbol` itself.
class TestSymbol final : public CSSymbol {
 public:
  using CSSymbol::CSSymbol;
};

// The reward list is indexed by run length less one: {0, 0, 9} pays nothing for one or two symbols
// and 9 for three.
CSSymbolData Kind(T type, const char* sprite, std::vector<float> reward = {}) {
  CSSymbolData d;
  d.type = type;
  d.sprite = sprite;
  d.rule.reward = std::move(reward);
  return d;
}

// The three sprites have different sizes, so a test can tell from a symbol's size that it took
// over the picture now shown. Each kind also pays a different amount for three, which tells whose
// rule is in force.
CSSymbolDesign Design() {
  Assets::RegisterSprite("test/wild", 240, 240);
  Assets::RegisterSprite("test/seven", 200, 180);
  Assets::RegisterSprite("test/bell", 220, 210);
  CSSymbolDesign d;
  d.data = {Kind(T::SymbolWild, "test/wild", {0, 0, 50}),
            Kind(T::Symbol_7, "test/seven", {0, 0, 9}), Kind(T::Symbol_8, "test/bell", {0, 0, 4})};
  return d;
}

class Symbols : public testing::Test {
 protected:
  HeadlessGame game;
  TestSymbol* Make(const char* name, CSSymbolDesign design = Design()) {
    return GameObject::Create(name)->AddComponent<TestSymbol>(std::move(design));
  }
};

TEST_F(Symbols, StartWithPlacesTheSymbolAndShowsTheKind) {
  TestSymbol* s = Make("Symbol");
  s->StartWith(T::Symbol_7, {2, 1}, {0, 150, 0});
  EXPECT_EQ(s->cell, (CSCell{2, 1}));
  EXPECT_EQ(s->transform().localPosition(), (Vec3{0, 150, 0}));
  EXPECT_EQ(s->type, T::Symbol_7);
  ASSERT_NE(s->curr, nullptr);
  EXPECT_EQ(s->curr->type, T::Symbol_7);
  ASSERT_NE(s->picture()->sprite(), nullptr);
  EXPECT_EQ(s->picture()->sprite()->name, "test/seven");
  EXPECT_EQ(s->transform().size(), (Vec2{200, 180}));  // the sprite's own size
  EXPECT_EQ(s->Rule().Win(3), 9.0f);
}

// Blanking touches only the picture and the size. The type and its data stay, so a blanked symbol
// still counts as the kind it last showed.
TEST_F(Symbols, NoneBlanksThePictureButKeepsTheKind) {
  TestSymbol* s = Make("Symbol");
  s->SetType(T::Symbol_7);
  s->SetType(T::SymbolNone);
  EXPECT_EQ(s->picture()->sprite(), nullptr);
  EXPECT_EQ(s->transform().size(), (Vec2{0, 0}));
  EXPECT_EQ(s->type, T::Symbol_7);
  EXPECT_EQ(s->curr->type, T::Symbol_7);
  s->SetType(T::Symbol_8);  // shows again after a blank
  EXPECT_EQ(s->picture()->sprite()->name, "test/bell");
  EXPECT_EQ(s->transform().size(), (Vec2{220, 210}));
}

TEST_F(Symbols, SetTypeUndoesTheExpandingWild) {
  TestSymbol* wild = Make("Wild");
  TestSymbol* other = Make("Other");
  wild->SetType(T::SymbolWild);
  other->SetType(T::Symbol_8);
  // What the expanding wild leaves: a hanging pivot, and cells that count as wilds.
  wild->transform().pivot({0.5f, 0.8333333f});
  wild->replacement = wild;
  // Written directly, past `SetType`, so `curr` still describes the bell. `Rule` follows `curr`
  // and not `type`, hence 4 for three symbols and not the wild's 50.
  other->type = T::SymbolWild;
  other->replacement = wild;
  EXPECT_EQ(other->Rule().Win(3), 4.0f);  // still the bell's data
  // The kind is the one it already has, yet the pivot and the replacement must still be reset. A
  // shortcut in `SetType` for an unchanged kind would break this.
  wild->SetType(T::SymbolWild);
  other->SetType(T::Symbol_7);
  EXPECT_EQ(wild->transform().pivot(), (Vec2{0.5f, 0.5f}));
  EXPECT_FALSE(wild->replacement);
  EXPECT_FALSE(other->replacement);
  EXPECT_EQ(other->type, T::Symbol_7);
}

TEST_F(Symbols, KindNamedTwiceStopsTheSetUpAndIsLogged) {
  // The kinds now come in the order wild, 7, 8, 7, 9. Set-up stops at the second 7, so the entries
  // before it work and the 9 behind it is never reached.
  CSSymbolDesign design = Design();
  design.data.push_back(Kind(T::Symbol_7, "test/bell"));
  design.data.push_back(Kind(T::Symbol_9, "test/bell"));
  // Cleared before the symbol is made, because the repeated kind is logged while the component is
  // being added.
  Debug::ClearCaptured();
  TestSymbol* s = Make("Broken", design);
  EXPECT_TRUE(Debug::Contains("Broken: Symbol_7 named twice in the symbol data"));
  s->SetType(T::Symbol_7);
  EXPECT_EQ(s->curr->sprite, "test/seven");  // the first description holds
  s->SetType(T::Symbol_9);                   // never set up: shows and pays nothing
  EXPECT_EQ(s->curr, nullptr);
  EXPECT_EQ(s->picture()->sprite(), nullptr);
  EXPECT_EQ(s->Rule().Win(5), 0.0f);
  EXPECT_TRUE(Debug::Contains("Broken: Symbol_9 is not described in the symbol data"));
}

TEST_F(Symbols, DesignFromMachineDataAndCopies) {
  const CSMachineLoad load = ExampleMachine();
  ASSERT_TRUE(load) << load.error();
  TestSymbol* templ = Make("Template", CSSymbolDesign::Of(*load));
  // Built from the design the first symbol gives back, so whatever `Design` left out would be
  // missing in the copy.
  TestSymbol* copy = Make("Copy", templ->Design());
  EXPECT_EQ(copy->data.size(), load->data.size());
  EXPECT_EQ(copy->percents.size(), load->percents.size());
  EXPECT_EQ(copy->wildExpand.animationData.frames, load->wildExpand.animationData.frames);
  copy->SetType(T::Symbol_13);
  EXPECT_EQ(copy->curr, copy->dictionaryData[13]);
  EXPECT_NE(copy->curr, templ->dictionaryData[13]);  // each copy holds its own data
  EXPECT_EQ(copy->Rule().Win(5), 2000.0f);
}

// The reels' symbols go through the same evaluation as the tools' grid.
TEST_F(Symbols, ServiceEvaluatesTheReelsSymbols) {
  std::map<std::pair<int, int>, TestSymbol*> grid;
  const char* rows[3] = {"8 8 8 7 7", "W W 7 7 8", "7 8 7 8 7"};  // top row first
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) {
      TestSymbol* s = Make("Cell");
      // Tokens are one character wide with a space between, so column c stands at index 2c. Kinds
      // above 9 can't be written this way.
      const char token = rows[r][c * 2];
      // The text has the top row first while cells count rows from the bottom, so text row 0
      // becomes cell row 2.
      s->StartWith(token == 'W' ? T::SymbolWild : static_cast<T>(token - '0'), {c, 2 - r},
                   {0, 0, 0});
      grid[{c, 2 - r}] = s;
    }
  GameObject* service = GameObject::Create("FindMatch");
  service->AddComponent<CSFindMatchManager>();
  ASSERT_NE(CSFindMatchManager::instance, nullptr);
  const std::vector<CSLine> lines = {CSLine{1, "", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
                                     CSLine{2, "", {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}}};
  const auto lookup = [&](CSCell c) -> CSSymbol* {
    const auto it = grid.find({c.column, c.row});
    return it == grid.end() ? nullptr : it->second;
  };
  const CSPaylineList result = CSFindMatchManager::instance->GetPayLines(lines, lookup, false);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0]->type, T::Symbol_7);  // W W 7 7: four sevens
  EXPECT_EQ(result[0]->count(), 4);
  // The rewards for the seven end at three symbols, so a run of four is paid by the last entry, 9.
  EXPECT_EQ(result[0]->win, 9.0f);
  EXPECT_EQ(result[0]->symbols[0], (grid[{0, 1}]));
  EXPECT_EQ(result[1]->type, T::Symbol_8);
  EXPECT_EQ(result[1]->win, 4.0f);
  // The wins of the lines are added and multiplied by the line bet: (9 + 4) * 11 = 143.
  EXPECT_EQ(CSFindMatchManager::instance->WinAmountForPaylines(result, 11.0f), 143.0f);

  // A second service destroys its own object at once.
  GameObject* second = GameObject::Create("FindMatch2");
  second->AddComponent<CSFindMatchManager>();
  EXPECT_TRUE(second->destroyed());
  EXPECT_EQ(CSFindMatchManager::instance, service->GetComponent<CSFindMatchManager>());
  // Destroying the owner has to clear the static pointer, or later tests would find a service that
  // no longer exists.
  GameObject::DestroyImmediate(service);
  EXPECT_EQ(CSFindMatchManager::instance, nullptr);
}

TEST(CSCell, VectorTimesCell) {
  // Column scales x and row scales y, while z is dropped: 10 * 3 = 30, 20 * -2 = -40, and the 5
  // becomes 0.
  EXPECT_EQ((Vec3{10, 20, 5} * CSCell{3, -2}), (Vec3{30, -40, 0}));
}

}  // namespace
}  // namespace slots
