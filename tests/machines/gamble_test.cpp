/*
 * Checks the card values, a card's turn and the gamble in which a picked card must outrank the
 * first card to double the stake. The gamble tests script their deals, so they know which card
 * wins, and then tap through the real scene while game time runs. The stake starts as the bottom
 * panel's pending win, grows as the gamble's bet, becomes the alert's reward on Collect and
 * reaches the coins when the alert is collected. Most cases check several of these places, because
 * a stake left in two of them would be paid twice.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Coins.h"
#include "GambleScene.h"
#include "online/CSAdMobManager.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"

namespace slots::testing {
namespace {

constexpr CSCardValue C(CSSuit s, CSRank r) {
  return {s, r};
}
using S = CSSuit;
using Rank = CSRank;

TEST(CardValue, TextEqualityAndArt) {
  const CSCardValue queenOfHearts(S::Heart, Rank::Queen);
  EXPECT_EQ(queenOfHearts.ToString(), "Heart, Queen");
  EXPECT_EQ(C(S::Club, Rank::Two).ToString(), "Club, Two");
  EXPECT_EQ(C(S::Spade, Rank::Ace).ToString(), "Spade, Ace");
  EXPECT_EQ(queenOfHearts, C(S::Heart, Rank::Queen));
  EXPECT_NE(queenOfHearts, C(S::Spade, Rank::Queen));
  EXPECT_NE(queenOfHearts, C(S::Heart, Rank::King));
  // These two cards are unequal and still hash alike, which std::hash permits: a hashed container
  // has to separate them by equality.
  EXPECT_EQ(std::hash<CSCardValue>{}(queenOfHearts),
            std::hash<CSCardValue>{}(C(S::Club, Rank::Two)));

  // Every card has its own face in the art, and the table finds it by value.
  const auto faces = CSCardList2D::FromArt();
  // Holds sprite addresses, so two cards sharing one picture would leave fewer than 52 entries.
  std::set<const SpriteAsset*> seen;
  for (const CSCardValue& v : CSZLGambleContent::FullDeck()) {
    const CSCardData* d = faces->Find(v);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->value, v);
    ASSERT_TRUE(d->sprite) << CSCardList2D::SpriteName(v);
    seen.insert(d->sprite.get());
  }
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(CSCardList2D::SpriteName(C(S::Heart, Rank::Queen)), "cards/q_hearts");
  EXPECT_EQ(CSCardList2D::SpriteName(C(S::Diamond, Rank::Ten)), "cards/10_diamonds");
  // A suit value of 4 is outside the deck; the lookup answers null instead of some other card's
  // face.
  EXPECT_EQ(faces->Find(CSCardValue(static_cast<CSSuit>(4), Rank::Two)), nullptr);
}

// 20800 draws give each card 400 on average with a standard deviation of about 20, so the limits
// of 300 and 500 lie five deviations away. The fixed seed keeps the outcome the same on each run.
TEST(CardValue, RandomCoversTheDeckUniformly) {
  SeededRandom random(77);
  std::map<std::pair<int, int>, int> counts;
  const int draws = 52 * 400;
  for (int i = 0; i < draws; ++i) {
    const CSCardValue v = CSCardValue::random(random);
    ++counts[{v.suitIndex(), v.rankIndex()}];
  }
  // Checked before the counts, since a card that was never drawn has no entry and the loop would
  // pass over it.
  ASSERT_EQ(counts.size(), 52u);
  for (const auto& [card, n] : counts) {
    EXPECT_GT(n, 300) << card.first << "," << card.second;
    EXPECT_LT(n, 500) << card.first << "," << card.second;
  }
}

// Only a strictly higher rank wins, and the ace counts high: it beats a queen as well as a three.
TEST(Gamble, RankComparison) {
  struct Case {
    CSCardValue first, picked;
    bool wins;
  };
  const Case cases[] = {
      {C(S::Heart, Rank::Queen), C(S::Club, Rank::King), true},
      {C(S::Heart, Rank::Queen), C(S::Heart, Rank::Ace), true},
      {C(S::Heart, Rank::Queen), C(S::Spade, Rank::Queen), false},  // equal rank loses
      {C(S::Heart, Rank::Queen), C(S::Heart, Rank::Queen), false},  // even the same card
      {C(S::Heart, Rank::Queen), C(S::Diamond, Rank::Jack), false},
      {C(S::Heart, Rank::Queen), C(S::Club, Rank::Two), false},
      {C(S::Club, Rank::Three), C(S::Spade, Rank::Two), false},
      {C(S::Club, Rank::Three), C(S::Diamond, Rank::Three), false},
      {C(S::Club, Rank::Three), C(S::Club, Rank::Four), true},
      {C(S::Club, Rank::Three), C(S::Heart, Rank::Ace), true},
      {C(S::Spade, Rank::Ten), C(S::Club, Rank::Jack), true},  // suits never count
      {C(S::Club, Rank::Ten), C(S::Spade, Rank::Nine), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CSZLGambleContent::Wins(c.first, c.picked), c.wins)
        << c.first.ToString() << " against " << c.picked.ToString();
}

// The range leaves both outcomes open for any first card: a two loses even to a three, and a king
// or an ace still beats a queen.
TEST(Gamble, FirstCardIsThreeToQueenOfAnySuit) {
  // The ends of the draw.
  ScriptedRandom low({0, 0});
  EXPECT_EQ(CSZLGambleContent::FirstCard(low), C(S::Club, Rank::Three));
  // The largest 32-bit values must map to the last suit and rank, not one past them.
  ScriptedRandom high({UINT32_MAX, UINT32_MAX});
  EXPECT_EQ(CSZLGambleContent::FirstCard(high), C(S::Spade, Rank::Queen));

  SeededRandom random(5);
  std::set<int> ranks, suits;
  for (int i = 0; i < 5000; ++i) {
    const CSCardValue v = CSZLGambleContent::FirstCard(random);
    ranks.insert(v.rankIndex());
    suits.insert(v.suitIndex());
  }
  // Ten different ranks with Three lowest and Queen highest mean that no rank between them is left
  // out.
  EXPECT_EQ(ranks.size(), 10u);
  EXPECT_EQ(*ranks.begin(), static_cast<int>(Rank::Three));
  EXPECT_EQ(*ranks.rbegin(), static_cast<int>(Rank::Queen));
  EXPECT_EQ(suits.size(), 4u);
}

class CardTest : public PanelTest {
 protected:
  CSCard* MakeCard() {
    CSCard* card = nullptr;
    Build([&] { card = MakeGambleCard(Make("Table"), CSCardList2D::FromArt()); });
    return card;
  }
  // Reads the picture from the card's own Image. A card without a sprite gives an empty name, so
  // the comparison fails instead of following a null pointer.
  static std::string Shown(CSCard* c) {
    const Sprite& s = c->gameObject()->GetComponent<Image>()->sprite();
    return s ? s->name : "";
  }
};

// The turn narrows the card, swaps the picture and widens it again. At 0.1 seconds the back is
// still on show, at 0.25 the face is there on a narrow card, and by 0.45 the card has its full
// width.
TEST_F(CardTest, TurnsOverInTwoHalves) {
  CSCard* card = MakeCard();
  int taps = 0;
  card->LoadWitValue(C(S::Heart, Rank::Queen), false, [&](CSCard* c) {
    EXPECT_EQ(c, card);
    ++taps;
  });
  EXPECT_EQ(Shown(card), "cards/back") << "face down: the back it was made with";
  EXPECT_FALSE(card->flip());

  // Turning to the side on show does nothing, not even stop a tween.
  const int move = Tween::MoveLocal(card->gameObject(), {50, 0, 0}, 1.0f).Id();
  card->SetFlip(false, true);
  EXPECT_TRUE(Tween::IsActive(move));

  card->flip(true);
  EXPECT_FALSE(Tween::IsActive(move)) << "a turn stops the card's tweens";
  game.RunFor(0.1);
  EXPECT_EQ(Shown(card), "cards/back");
  EXPECT_GT(card->transform().localScale().x, 0.2f);
  EXPECT_LT(card->transform().localScale().x, 0.8f);
  game.RunFor(0.15);
  EXPECT_EQ(Shown(card), "cards/q_hearts") << "the face shows at the narrowest point";
  EXPECT_LT(card->transform().localScale().x, 0.5f);
  game.RunFor(0.2);
  EXPECT_FLOAT_EQ(card->transform().localScale().x, 1.0f);

  // The value changes the picture only at the next turn; at once without animation.
  card->cardValue(C(S::Club, Rank::Two));
  EXPECT_EQ(Shown(card), "cards/q_hearts");
  // The card has to go face down and up again, because SetFlip to the side already on show does
  // nothing and the queen would stay.
  card->SetFlip(false, false);
  card->SetFlip(true, false);
  EXPECT_EQ(Shown(card), "cards/2_clubs");

  // Every tap is reported, face up too.
  ASSERT_TRUE(game.Tap("Table/Card"));
  ASSERT_TRUE(game.Tap("Table/Card"));
  EXPECT_EQ(taps, 2);
}

// Dealing face up is no turn, so no tween may be left running. The card is also loaded without a
// tap callback here.
TEST_F(CardTest, DealtFaceUpShowsTheFaceAtOnce) {
  CSCard* card = MakeCard();
  card->LoadWitValue(C(S::Spade, Rank::Ace), true, nullptr);
  EXPECT_EQ(Shown(card), "cards/a_spades");
  EXPECT_FALSE(Tween::IsTweening(card->gameObject()));
}

// --- the gamble panel

const ScriptedDeal kThreeAgainstAces{C(S::Club, Rank::Three),
                                     {C(S::Heart, Rank::Ace), C(S::Spade, Rank::Ace),
                                      C(S::Club, Rank::Two), C(S::Diamond, Rank::Three)}};

// Card 0 of this deal is the three of clubs, shown face up. Cards 1 and 2 are aces and win, card 3
// is a two and card 4 another three, and both of those lose. The other tests pick by these
// positions.
TEST_F(GambleTest, DealIsFiveCardsSlidingIn) {
  Script({kThreeAgainstAces});
  bottomPanel->win(150);
  panel.gamble->Appear(150, nullptr);
  EXPECT_EQ(panel.gamble->betText->text(), "150");
  // Opening takes about 0.6 seconds: there is no deal just before that, and one must exist within
  // the next 0.1.
  game.RunFor(0.59);
  EXPECT_EQ(panel.gamble->content(), nullptr) << "no deal before the panel has opened";
  ASSERT_TRUE(game.RunUntil([&] { return panel.gamble->content() != nullptr; }, 0.1));
  EXPECT_NEAR(panel.gamble->transform().localScale().x, CSZLGamble::kOpenScale, 1e-4);
  EXPECT_TRUE(panel.gamble->enable());

  CSZLGambleContent* deal = panel.gamble->content();
  ASSERT_EQ(deal->cardCount(), 5u);
  EXPECT_EQ(deal->card(0)->cardValue(), kThreeAgainstAces.first);
  EXPECT_TRUE(deal->card(0)->flip());
  // Card 0 is the first card, so the face-down card i is entry i - 1 of the script.
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(deal->card(i)->cardValue(), kThreeAgainstAces.down[i - 1]);
    EXPECT_FALSE(deal->card(i)->flip());
  }
  // 52 less the four face-down cards. As the first card stays in the deck, a face-down card may be
  // the very same one.
  EXPECT_EQ(deal->cardDeck.size(), 48u) << "the first card is not taken from the deck";
  // Its final place is (0 - 2) * 240 = -480, and the slide starts one deal width to the right of
  // that.
  EXPECT_FLOAT_EQ(deal->card(0)->transform().localPosition().x, -480 + deal->transform().size().x)
      << "starts off to the right by the deal's width";
  EXPECT_FALSE(deal->enable());

  ASSERT_TRUE(WaitForDeal());
  EXPECT_EQ(rec->count("card_place"), 5);
  // The row is centred on the middle card: card + gap apart.
  for (size_t i = 0; i < 5; ++i)
    EXPECT_FLOAT_EQ(deal->card(i)->transform().localPosition().x,
                    (static_cast<float>(i) - 2) * 240.0f);
  EXPECT_FALSE(panel.gamble->interactable()) << "nothing to collect before a win";
  EXPECT_FALSE(panel.gamble->collectButton->interactable());
}

TEST_F(GambleTest, StakeWonThreeTimesAndCollectedPaysEightfold) {
  // Four deals for three wins: the opening one and a new one after each win.
  Script({kThreeAgainstAces, kThreeAgainstAces, kThreeAgainstAces, kThreeAgainstAces});
  Balance(1000);
  Balance(1000);
  Open(150);

  // Collect does nothing before the first win.
  ASSERT_TRUE(game.Tap("Canvas/Gamble/Board/Collect"));
  EXPECT_EQ(settings->coins(), 1000);
  EXPECT_NE(panel.gamble->content(), nullptr);

  for (float expected : {300.f, 600.f, 1200.f}) {
    // Remembered so that the wait below can tell the next deal from this one.
    CSZLGambleContent* deal = panel.gamble->content();
    ASSERT_TRUE(TapCard(1));  // an ace
    EXPECT_TRUE(panel.gamble->interactable()) << "collect is pressable from the winning pick";
    EXPECT_TRUE(game.RunUntil([&] { return panel.gamble->content() != deal; }, 3));
    EXPECT_EQ(panel.gamble->bet(), expected);
    EXPECT_EQ(panel.gamble->betText->text(), CSZLGamble::AmountText(expected));
    ASSERT_TRUE(WaitForDeal());
  }
  EXPECT_EQ(bottomPanel->win(), 150) << "the stake stays pending while the gamble runs";

  // Collect clears the pending win and hands the whole bet to the alert. The coins change only
  // when the alert's own button is tapped: 1000 + 1200 = 2200.
  ASSERT_TRUE(game.Tap("Canvas/Gamble/Board/Collect"));
  EXPECT_EQ(bottomPanel->win(), 0);
  EXPECT_EQ(panel.gamble->content(), nullptr);
  EXPECT_EQ(panel.alert->reward(), 1200);
  game.RunFor(2);
  EXPECT_NEAR(panel.gamble->transform().localScale().x, 0, 1e-4);
  ASSERT_TRUE(game.Tap("Canvas/GambleAlert/Board/Panel/Layout/Collect"));
  EXPECT_EQ(settings->coins(), 2200);
  EXPECT_EQ(Saved().coins, 2200);
  EXPECT_EQ(bottomPanel->win(), 0);
  game.RunFor(2);
  EXPECT_FALSE(panel.alert->active());

  // Leaving the screen pays no pending win: there is none left.
  GameObject::DestroyImmediate(bottomPanel->gameObject());
  EXPECT_EQ(settings->coins(), 2200);
}

// A loss clears the bet and the pending win together. If the pending win stayed, destroying the
// bottom panel at the end would pay out the lost 150.
TEST_F(GambleTest, LostDealTakesTheStakeAndCloses) {
  Script({kThreeAgainstAces});
  Balance(1000);
  Balance(1000);
  Open(150);
  ASSERT_TRUE(TapCard(4));  // three against three: lost
  EXPECT_FALSE(panel.gamble->interactable());
  EXPECT_TRUE(game.RunUntil([&] { return panel.gamble->content() == nullptr; }, 3));
  EXPECT_EQ(panel.gamble->bet(), 0);
  EXPECT_EQ(bottomPanel->win(), 0);
  EXPECT_FALSE(panel.gamble->enable());
  game.RunFor(1);
  EXPECT_NEAR(panel.gamble->transform().localScale().x, 0, 1e-4);
  EXPECT_FALSE(panel.alert->active());
  EXPECT_EQ(settings->coins(), 1000);
  GameObject::DestroyImmediate(bottomPanel->gameObject());
  EXPECT_EQ(settings->coins(), 1000) << "the lost stake is not paid on leaving either";
}

// The stake doubles when the won deal finishes, not at the pick. Collecting half a second after
// the pick therefore pays 150 and must also cancel the doubling and the next deal still to come.
TEST_F(GambleTest, CollectBeforeTheNextDealPaysTheStakeUndoubled) {
  Script({kThreeAgainstAces, kThreeAgainstAces});
  Balance(0);
  Open(150);
  ASSERT_TRUE(TapCard(2));  // an ace
  game.RunFor(0.5);
  ASSERT_TRUE(game.Tap("Canvas/Gamble/Board/Collect"));
  EXPECT_EQ(panel.alert->reward(), 150);
  game.RunFor(5);  // past the time the won deal would have doubled the stake
  EXPECT_EQ(panel.gamble->bet(), 150);
  EXPECT_EQ(panel.gamble->content(), nullptr) << "no new deal";
  EXPECT_EQ(panel.gamble->cardParent->childCount(), 0u) << "the pending deal is gone";
  ASSERT_TRUE(game.Tap("Canvas/GambleAlert/Board/Panel/Layout/Collect"));
  EXPECT_EQ(settings->coins(), 150);
}

TEST_F(GambleTest, TapsOnTheFirstCardOrAfterThePickDoNothing) {
  Script({kThreeAgainstAces});
  Open(150);
  CSZLGambleContent* deal = panel.gamble->content();
  int picks = 0;
  // Counts picks at the event, so a tap that is ignored can be told from one that selects a card.
  deal->CardSelectedEvent.Add([&](bool, CSCard*, CSCard*) { ++picks; });
  ASSERT_TRUE(TapCard(0));
  EXPECT_EQ(picks, 0);
  EXPECT_TRUE(deal->enable());

  ASSERT_TRUE(TapCard(3));  // a two: lost
  EXPECT_EQ(picks, 1);
  EXPECT_FALSE(deal->enable());
  ASSERT_TRUE(TapCard(1));
  // Calls the card directly, so the deal itself has to refuse a second pick, not just the routing
  // of taps.
  deal->card(2)->OnClick();  // even past the input routing
  EXPECT_EQ(picks, 1);
  // Longer than a card's turn, so a card turned by mistake would be face up by now.
  game.RunFor(0.5);
  EXPECT_FALSE(deal->card(1)->flip());
  EXPECT_FALSE(deal->card(2)->flip());
  EXPECT_TRUE(deal->card(3)->flip());
}

// After the pick the ace stays in the row for 0.95 seconds and has risen by 1.35, while the first
// card does not move. The result comes later still, and just once.
TEST_F(GambleTest, WinnerRisesBeforeTheResult) {
  Script({kThreeAgainstAces, kThreeAgainstAces});
  Open(150);
  CSZLGambleContent* deal = panel.gamble->content();
  CSCard* first = deal->card(0);
  CSCard* ace = deal->card(1);
  int results = 0;
  deal->ResultEvent.Add([&](bool won, CSZLGambleContent* c) {
    EXPECT_TRUE(won);
    EXPECT_EQ(c, deal);
    ++results;
  });
  ASSERT_TRUE(TapCard(1));
  game.RunFor(0.95);
  EXPECT_EQ(ace->transform().localPosition().y, 0);
  game.RunFor(0.4);
  EXPECT_NEAR(ace->transform().localPosition().y, CSZLGambleContent::kRise, 1e-3);
  EXPECT_EQ(first->transform().localPosition().y, 0);
  EXPECT_EQ(results, 0);
  game.RunFor(1.0);
  EXPECT_EQ(results, 1);
}

TEST_F(GambleTest, NothingBeneathCanBePressedOnceTheStakeIsTaken) {
  Script({kThreeAgainstAces});
  int spins = 0;
  spin->onClick.Add([&] { ++spins; });
  // Pressed once uncovered, to prove that the button works before its silence is taken as a sign
  // that it is covered.
  ASSERT_TRUE(game.Tap("Canvas/BottomPanel/Spin"));
  EXPECT_EQ(spins, 1);
  bottomPanel->win(150);
  panel.gamble->Appear(150, nullptr);
  // A single step, long before the panel has finished opening: the cover has to work from the
  // start.
  game.Step();
  ASSERT_TRUE(game.Tap("Canvas/BottomPanel/Spin"));
  EXPECT_EQ(spins, 1) << "the opening panel already covers the machine";
  ASSERT_TRUE(WaitForDeal());
  ASSERT_TRUE(game.Tap("Canvas/BottomPanel/Spin"));
  EXPECT_EQ(spins, 1);
}

// The callback fires between 0.55 and 0.65 seconds, when the panel is open but not yet enabled.
TEST_F(GambleTest, OpeningCallbackRunsWhenOpen) {
  Script({kThreeAgainstAces});
  bottomPanel->win(40);
  bool opened = false;
  panel.gamble->Appear(40, [&] {
    opened = true;
    EXPECT_FALSE(panel.gamble->enable()) << "before the panel takes input";
  });
  game.RunFor(0.55);
  EXPECT_FALSE(opened);
  game.RunFor(0.1);
  EXPECT_TRUE(opened);
}

TEST_F(GambleTest, TheCollectedStakeCanBeDoubledByAVideo) {
  Script({kThreeAgainstAces, kThreeAgainstAces});
  settings->doubleFrequency = 1;  // every reward alert offers the double
  CSAdMobManager* ads = nullptr;
  Build([&] { ads = Make<CSAdMobManager>("Ads"); });
  // The video must be loaded before the alert can offer the double, so the test first waits out
  // the local loading time.
  game.RunFor(LocalAdSettings().loadSeconds + 0.05);
  ASSERT_TRUE(ads->rewardBasedVideo()->IsLoaded());
  Balance(0);

  Open(150);
  ASSERT_TRUE(TapCard(1));
  ASSERT_TRUE(game.RunUntil([&] { return panel.gamble->bet() == 300; }, 3));
  ASSERT_TRUE(game.Tap("Canvas/Gamble/Board/Collect"));
  game.RunFor(2);
  GameObject* twice = game.Find("Canvas/GambleAlert/Board/Panel/Layout/Double");
  ASSERT_TRUE(twice->activeSelf());
  ASSERT_TRUE(game.Tap("Canvas/GambleAlert/Board/Panel/Layout/Double"));
  game.RunFor(LocalAdSettings().rewardedVideoSeconds + 0.05);
  // The video doubles what was collected, not the original stake: 150 won once is 300, and twice
  // that is 600. The offer then disappears, so it can be used once only.
  EXPECT_EQ(panel.alert->reward(), 600);
  EXPECT_FALSE(twice->activeSelf());
  game.RunFor(1.1);
  ASSERT_TRUE(game.Tap("Canvas/GambleAlert/Board/Panel/Layout/Collect"));
  EXPECT_EQ(settings->coins(), 600);
  EXPECT_EQ(bottomPanel->win(), 0);
}

// Appear is repeated halfway through the opening and again when open. Each deal is one child of
// cardParent, so a count of 1 means that no second deal was left beside the first.
TEST_F(GambleTest, OpenedTwiceItStillDealsOnce) {
  Script({kThreeAgainstAces, kThreeAgainstAces, kThreeAgainstAces});
  bottomPanel->win(150);
  panel.gamble->Appear(150, nullptr);
  game.RunFor(0.3);
  panel.gamble->Appear(150, nullptr);
  ASSERT_TRUE(WaitForDeal());
  game.RunFor(0.5);
  EXPECT_EQ(panel.gamble->cardParent->childCount(), 1u);
  panel.gamble->Appear(150, nullptr);  // and once open
  game.RunFor(0.7);
  ASSERT_TRUE(WaitForDeal());
  game.RunFor(0.5);
  EXPECT_EQ(panel.gamble->cardParent->childCount(), 1u);
  // The surviving deal still has to work: one winning pick takes the bet from 150 to 300.
  ASSERT_TRUE(TapCard(1));
  ASSERT_TRUE(game.RunUntil([&] { return panel.gamble->bet() == 300; }, 3));
}

// Quitting tears the whole screen down at once; what the gamble holds at that
// moment is paid exactly when it was won.
enum class Moment { AfterALosingPick, WhileThePayingAlertIsOpen, AsThePayingAlertFades };
// The coins are the balance expected right after quitting, both in the settings and in the save.
struct QuitMoment {
  const char* name;
  Moment moment;
  float coins;
};
// GoogleTest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const QuitMoment& m, std::ostream* os) {
  *os << m.name;
}

class GambleQuit : public GambleTest, public ::testing::WithParamInterface<QuitMoment> {};

TEST_P(GambleQuit, PaysOnlyWhatWasWon) {
  Script({kThreeAgainstAces, kThreeAgainstAces});
  Balance(1000);
  Balance(1000);
  Open(150);
  if (GetParam().moment == Moment::AfterALosingPick) {
    ASSERT_TRUE(TapCard(4));  // three against three: lost
    game.RunFor(0.5);
    // Makes sure that the quit falls between the losing pick and the closing of the panel, when
    // the stake has not yet been cleared away.
    ASSERT_NE(panel.gamble->content(), nullptr) << "the deal is still on show";
  } else {
    ASSERT_TRUE(TapCard(1));  // an ace: 300
    ASSERT_TRUE(WaitForDeal());
    ASSERT_TRUE(game.Tap("Canvas/Gamble/Board/Collect"));
    game.RunFor(2);
    if (GetParam().moment == Moment::AsThePayingAlertFades) {
      // The reward is collected here and the alert is still fading, so the teardown must not pay
      // it a second time.
      ASSERT_TRUE(game.Tap("Canvas/GambleAlert/Board/Panel/Layout/Collect"));
      game.RunFor(0.1);
    }
    // If the alert had already gone, the quit would no longer hit the moment this case is about.
    ASSERT_TRUE(panel.alert->active());
  }
  // Takes the gamble, the alert and the bottom panel down in one call. No game time runs
  // afterwards, so whatever is owed must be paid and saved during the destruction itself.
  GameObject::DestroyImmediate(game.world().FindPath("Canvas"));
  EXPECT_EQ(settings->coins(), GetParam().coins);
  EXPECT_EQ(Saved().coins, GetParam().coins);
}

// Starting from 1000, a lost stake adds nothing and one win of 300 gives 1300 at either alert
// moment. The names become part of the test names, where GoogleTest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Moments, GambleQuit,
    ::testing::Values(QuitMoment{"AfterALosingPick", Moment::AfterALosingPick, 1000},
                      QuitMoment{"WhileThePayingAlertIsOpen", Moment::WhileThePayingAlertIsOpen,
                                 1300},
                      QuitMoment{"AsThePayingAlertFades", Moment::AsThePayingAlertFades, 1300}),
    [](const ::testing::TestParamInfo<QuitMoment>& info) { return info.param.name; });

// Whole amounts carry no decimal point, a fraction keeps its digits, and large stakes are written
// out in full instead of with an exponent.
TEST(GambleText, StakeAmounts) {
  EXPECT_EQ(CSZLGamble::AmountText(150), "150");
  EXPECT_EQ(CSZLGamble::AmountText(0), "0");
  EXPECT_EQ(CSZLGamble::AmountText(1.5f), "1.5");
  EXPECT_EQ(CSZLGamble::AmountText(19200000), "19200000");
}

}  // namespace
}  // namespace slots::testing
