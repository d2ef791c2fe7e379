// The coin store panel: what a tap on each kind of pack does, and the balance
// it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Coins.h"
#include "StoreScene.h"
#include "lobby/ICSAuthButton.h"
#include "online/CSGameLimitVideoAd.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Toggle.h"
#include "store/CSIAPProduct.h"
#include "store/CSStoreCoinPack.h"

namespace slots {
namespace {

// What the store told the player (the message box, or the log without one).
bool Told(const std::string& part) {
  // Matches part of a line and searches everything captured since the last ClearCaptured. A test
  // therefore clears just before the tap it judges, or an older message could satisfy it.
  for (const LogLine& line : Debug::Captured())
    if (line.text.find(part) != std::string::npos) return true;
  return false;
}

// Ends with a slash so a card's name can follow directly. It is a plain pointer, so one side of
// each join has to be a std::string.
constexpr const char* kPacks = "Canvas/Store/Board/Packs/";

// Stands for the settings sign-in button.
class RegisterOffer : public Component, public ICSAuthButton {
 public:
  // Counts requests, so a test can tell one offer from two.
  int opened = 0;
  CSAppear* LunchRegisterPanel() override {
    ++opened;
    return nullptr;
  }
};

// Each test starts with a player who is not signed in, 1000 coins and the store open. SetUp has
// already run half a second of frames, so the waits inside the tests come on top of that.
class StorePanel : public testing::Test {
 protected:
  void SetUp() override {
    ForgetEverything();
    scene.Launch({}, {}, true, 1000);
    scene.Started();
    scene.store->Appear();
    scene.game->RunFor(0.5);
  }
  void TearDown() override {
    // Closed before the wipe, so whatever the scene may write while closing is wiped too and
    // cannot reach the next test.
    scene.Close();
    ForgetEverything();
  }
  Toggle* PackToggle(int i) {
    return scene.game->Find(kPacks + std::string("Pack ") + std::to_string(i))
        ->GetComponent<Toggle>();
  }
  // True means only that the card exists, not that it took the tap. Tap runs one frame between
  // press and release and none after it, so the tests step once more before they look at the
  // result.
  bool TapPack(int i) { return scene.game->Tap(kPacks + std::string("Pack ") + std::to_string(i)); }
  std::string CoinsShown() {
    return scene.game->Find("Canvas/Store/Board/Coins")->GetComponent<RichLabel>()->text();
  }
  // Null while no video is on screen, so the tests use it as a yes or no.
  GameObject* Ad() { return scene.game->Find("Advertisement"); }
  // The settings sign-in button, as the store finds it by its tag.
  RegisterOffer* AddRegisterOffer() {
    // Filled in by the lambda, which Build has run by the time the pointer is returned.
    RegisterOffer* offer = nullptr;
    scene.game->world().Build([&] {
      GameObject* button = GameObject::Create("AuthButton");
      button->tag(ICSAuthButton::kTag);
      offer = button->AddComponent<RegisterOffer>();
    });
    return offer;
  }

  StoreScene scene;
};

TEST_F(StorePanel, EveryPackTheCatalogOffersHasACardInItsOrder) {
  const auto catalog = CSIAPCatalog::Load();
  ASSERT_TRUE(catalog) << catalog.error();
  std::vector<std::string> offered, shown;
  // Packs the catalog holds back are skipped. Comparing whole vectors then catches a missing card,
  // an extra one and a wrong order alike.
  for (const CSIAPPack& p : catalog->packs)
    if (p.offered) offered.push_back(p.product.productId);
  for (const auto& pack : scene.store->packs) shown.push_back(pack->product.productId);
  EXPECT_EQ(shown, offered);
}

TEST_F(StorePanel, APaidPackForAPlayerNotSignedInOffersTheSignInInstead) {
  RegisterOffer* offer = AddRegisterOffer();
  // The rest of the test means nothing for a signed-in player, so this stops it early.
  ASSERT_FALSE(CSGameStore::UserSignedIn());
  ASSERT_TRUE(TapPack(1));
  scene.game->Step();
  EXPECT_FALSE(PackToggle(1)->isOn()) << "deselected";
  EXPECT_EQ(offer->opened, 1);
  EXPECT_FALSE(scene.Sheet()) << "no purchase starts";
  EXPECT_EQ(scene.bank->bank(), 1000);

  // Without a sign-in button the offer does nothing, and the pack is still deselected.
  GameObject::DestroyImmediate(offer->gameObject());
  ASSERT_TRUE(TapPack(2));
  scene.game->Step();
  EXPECT_FALSE(PackToggle(2)->isOn());
  EXPECT_FALSE(scene.Sheet());
}

TEST_F(StorePanel, APaidPackForASignedInPlayerIsBoughtThroughTheSheet) {
  // A failed ASSERT inside a helper returns only from that helper. The wrapper ends this test as
  // well, so it does not go on with a player who never signed in.
  ASSERT_NO_FATAL_FAILURE(scene.SignIn());
  ASSERT_TRUE(TapPack(3));
  scene.game->Step();
  EXPECT_TRUE(PackToggle(3)->isOn()) << "the pack stays selected";
  ASSERT_TRUE(scene.Sheet());
  EXPECT_EQ(scene.game->Find("PurchaseSheet/Board/Price")->GetComponent<Label>()->text(), "$6.99");
  scene.game->Tap("PurchaseSheet/Board/Buy");
  scene.game->Step();
  // 1000 at the start plus 400 000 from the pack gives 401 000, shown shortened as 401K.
  EXPECT_EQ(scene.bank->bank(), 401000);
  EXPECT_EQ(CoinsShown(), "You already have <sprite=0> 401K coins");
  EXPECT_EQ(scene.service->Charged().size(), 1u);
}

// What the player sees of a purchase: its name and coins, the coins flying in and
// counting up, and no pack left selected for the next tap to switch off.
TEST_F(StorePanel, APurchaseEndsWithAConfirmationAndNoPackSelected) {
  ASSERT_NO_FATAL_FAILURE(scene.SignIn());
  ASSERT_TRUE(TapPack(3));
  scene.game->Step();
  ASSERT_TRUE(scene.Sheet());
  // Cleared once the sheet is up, so the thanks found below can only come from the tap on Buy.
  Debug::ClearCaptured();
  scene.game->Tap("PurchaseSheet/Board/Buy");
  scene.game->Step();
  EXPECT_TRUE(Told("THANK YOU!: Bag of coins: 400 000 coins were added to your balance."));
  EXPECT_FALSE(PackToggle(3)->isOn());
  EXPECT_EQ(scene.bank->bank(), 401000);
  // Read one frame after Buy: the balance already holds the full 401 000 while the label is still
  // on its way there.
  const std::string midway = scene.bank->text->text();
  EXPECT_NE(midway, "401K") << "counts up rather than jumps";
  scene.game->RunFor(2);
  EXPECT_EQ(scene.bank->text->text(), "401K");
  // The next tap on the same pack buys again rather than deselecting it.
  ASSERT_TRUE(TapPack(3));
  scene.game->Step();
  // Had the toggle stayed on, this tap would have switched it off and no sheet would have opened.
  EXPECT_TRUE(scene.Sheet());
}

TEST_F(StorePanel, ACancelledPurchaseLeavesNoPackSelectedAndPaysNothing) {
  ASSERT_NO_FATAL_FAILURE(scene.SignIn());
  ASSERT_TRUE(TapPack(2));
  scene.game->Step();
  ASSERT_TRUE(scene.Sheet());
  scene.game->Tap("PurchaseSheet/Board/Cancel");
  scene.game->Step();
  // Cancelling has to clear the selection just as buying does, or the next tap on this pack would
  // only deselect it.
  EXPECT_FALSE(PackToggle(2)->isOn());
  EXPECT_EQ(scene.bank->bank(), 1000);
  EXPECT_TRUE(scene.service->Charged().empty());
}

// A paid pack tapped before signing in is bought once the player has signed in and
// the store is on top again: once, not lost, not twice.
TEST_F(StorePanel, APaidPackTappedBeforeSigningInIsBoughtOnceAfterTheSignIn) {
  RegisterOffer* offer = AddRegisterOffer();
  ASSERT_TRUE(TapPack(4));
  scene.game->Step();
  ASSERT_EQ(offer->opened, 1);
  EXPECT_FALSE(scene.Sheet());
  // The store remembers the chosen pack while the player signs in. It is empty again once the
  // purchase has resumed, which is what keeps the pack from being bought twice.
  EXPECT_FALSE(scene.store->resuming().empty());
  ASSERT_NO_FATAL_FAILURE(scene.SignIn());
  // No second tap on the pack: one frame after the sign-in the store opens the sheet by itself.
  scene.game->Step();
  ASSERT_TRUE(scene.Sheet()) << "the purchase goes on";
  EXPECT_TRUE(PackToggle(4)->isOn()) << "on the pack the player chose";
  EXPECT_TRUE(scene.store->resuming().empty());
  scene.game->Tap("PurchaseSheet/Board/Buy");
  // Two seconds leave time for a repeated purchase to show itself before the checks below. The
  // balance is 1000 plus 1 000 000.
  scene.game->RunFor(2);
  EXPECT_EQ(scene.bank->bank(), 1001000);
  EXPECT_EQ(scene.service->Charged().size(), 1u);
  EXPECT_FALSE(scene.Sheet()) << "no second purchase";
  EXPECT_EQ(offer->opened, 1);
}

TEST_F(StorePanel, ASignInAfterLeavingTheStoreBuysNothing) {
  RegisterOffer* offer = AddRegisterOffer();
  ASSERT_TRUE(TapPack(1));
  scene.game->Step();
  ASSERT_EQ(offer->opened, 1);
  scene.store->OnClose();
  // Longer than the closing fade, so the panel is really gone before the player signs in.
  scene.game->RunFor(0.6);
  ASSERT_NO_FATAL_FAILURE(scene.SignIn());
  // Opening the store again while signed in is the moment a leftover choice would be bought, so
  // closing must have dropped it.
  scene.store->Appear();
  scene.game->RunFor(0.6);
  EXPECT_FALSE(scene.Sheet());
  EXPECT_EQ(scene.bank->bank(), 1000);
}

TEST_F(StorePanel, TheFreePackPaysAfterTheVideoCountingUpAndThenWaits) {
  scene.game->RunFor(1.1);  // the video has loaded
  ASSERT_TRUE(TapPack(0));
  scene.game->Step();
  EXPECT_FALSE(PackToggle(0)->isOn()) << "ready for the next tap";
  ASSERT_TRUE(Ad()) << "the video plays for a player who is not signed in";
  EXPECT_EQ(scene.bank->bank(), 1000) << "nothing until it has run";
  // Long enough for the video to run to its end and go away by itself. Its reward is 10 000, so
  // 1000 becomes 11 000.
  scene.game->RunFor(15.1);
  EXPECT_FALSE(Ad());
  EXPECT_EQ(scene.bank->bank(), 11000);
  // The reward is on disk before the label has finished counting, so a game stopped during the
  // animation keeps it.
  EXPECT_EQ(scene.Saved(), 11000);
  EXPECT_EQ(CoinsShown(), "You already have <sprite=0> 11K coins");
  // The bank's label counts up over a second.
  const std::string midway = scene.bank->text->text();
  scene.game->RunFor(1.1);
  EXPECT_NE(midway, scene.bank->text->text());
  EXPECT_EQ(scene.bank->text->text(), "11K");
  // Then the pack waits for its lock.
  scene.game->Step();
  EXPECT_FALSE(PackToggle(0)->interactable());
  EXPECT_NE(scene.game->Find(std::string(kPacks) + "Pack 0/PricePlate/Price")
                ->GetComponent<Label>()
                ->text(),
            CSGameLimitVideoAd::kFree);
  EXPECT_FALSE(PackToggle(0)->isOn());
  // A tap on it now says when it is free again.
  Debug::ClearCaptured();
  // The tap goes to the lock drawn over the card, since the toggle itself no longer takes input.
  ASSERT_TRUE(scene.game->Tap(std::string(kPacks) + "Pack 0/Locked"));
  // Less than a minute of a four-hour wait has passed, so hours and minutes are fixed at 03:59.
  // The seconds are left out of the match because they depend on the frames run since the reward.
  EXPECT_TRUE(Told("The next one is free in 03:59:"));
}

TEST_F(StorePanel, WithoutAVideoTheFreePackSaysSoAtEveryTap) {
  // Set only around Launch, so this scene starts without videos and later tests in the same
  // process still get theirs.
  setenv(LocalAdSettings::kNoFillVariable, "all", 1);
  scene.Launch({}, {}, true, 1000);
  unsetenv(LocalAdSettings::kNoFillVariable);
  scene.Started(2);
  scene.store->Appear();
  scene.game->RunFor(0.5);
  // Two rounds, because a toggle left on by the first tap would make the second one a silent
  // deselection.
  for (int tap = 0; tap < 2; ++tap) {
    Debug::ClearCaptured();
    ASSERT_TRUE(TapPack(0));
    scene.game->Step();
    EXPECT_TRUE(Told("No video is ready yet. Try again in a minute.")) << tap;
    EXPECT_FALSE(PackToggle(0)->isOn()) << "the next tap asks again, not deselects";
  }
  // Longer than a whole video, so neither a late start nor a late payment could slip past.
  scene.game->RunFor(20);
  EXPECT_FALSE(Ad());
  EXPECT_EQ(scene.bank->bank(), 1000);
}

TEST_F(StorePanel, AVideoClosedEarlyPaysNothingSaysSoAndTheNextTapPlaysAgain) {
  scene.game->RunFor(1.1);
  ASSERT_TRUE(TapPack(0));
  scene.game->Step();
  ASSERT_TRUE(Ad());
  Debug::ClearCaptured();
  scene.game->Tap("Advertisement/Board/Close");  // closed early: no reward
  scene.game->Step();
  EXPECT_TRUE(Told("The video was closed before its end, so no coins were paid"));
  EXPECT_FALSE(PackToggle(0)->isOn());
  EXPECT_EQ(scene.bank->bank(), 1000);
  scene.game->RunFor(1.1);  // the next video loads
  ASSERT_TRUE(TapPack(0));
  scene.game->Step();
  // After an early close the pack is neither locked nor selected, so the same tap starts a new
  // video.
  EXPECT_TRUE(Ad()) << "a tap, not a deselection";
  EXPECT_FALSE(scene.Sheet());
}

TEST_F(StorePanel, DeselectingAPaidPackDoesNothing) {
  ASSERT_TRUE(TapPack(1));
  scene.game->Step();
  EXPECT_FALSE(PackToggle(1)->isOn()) << "a player not signed in is offered the sign-in";
  ASSERT_TRUE(TapPack(1));
  scene.game->Step();
  EXPECT_FALSE(Ad());
  EXPECT_FALSE(scene.Sheet());
  EXPECT_EQ(scene.bank->bank(), 1000);
}

TEST_F(StorePanel, TheCoinsLabelFollowsTheBalanceWhileOpen) {
  EXPECT_EQ(CoinsShown(), "You already have <sprite=0> 1K coins");
  scene.bank->Add(Coins(500), false);
  EXPECT_EQ(CoinsShown(), "You already have <sprite=0> 1.50K coins");
  // The bank's own label takes a second to count up, but the store's label shows the new total at
  // once: 1500 + 10 000 is 11.50K.
  scene.bank->AddWithAnimation(Coins(10000), 1);
  EXPECT_EQ(CoinsShown(), "You already have <sprite=0> 11.50K coins");
  scene.store->OnClose();
  scene.game->RunFor(0.5);
  EXPECT_FALSE(scene.store->active());
  scene.bank->Add(Coins(500), false);
  // The bank now holds 12 000 while the closed panel keeps its old text. Appear has to read the
  // balance afresh, as the next check shows.
  EXPECT_EQ(CoinsShown(), "You already have <sprite=0> 11.50K coins") << "closed: not followed";
  scene.store->Appear();
  EXPECT_EQ(CoinsShown(), "You already have <sprite=0> 12K coins");
}

TEST_F(StorePanel, ThePanelTakesInputOnlyWhileOpen) {
  auto* group = scene.game->Find("Canvas/Store")->GetComponent<CanvasGroup>();
  EXPECT_TRUE(group->blocksRaycasts);
  scene.store->OnClose();
  // Closing is not immediate: the panel is still active after 0.2 s and gone by 0.5 s, so code
  // that closes it must not expect it inactive at once.
  scene.game->RunFor(0.2);
  EXPECT_TRUE(scene.store->active()) << "until the backdrop has faded";
  scene.game->RunFor(0.3);
  EXPECT_FALSE(scene.store->active());
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);
}

// TotalText groups digits in threes with blanks, and Total turns such a label back into a number.
// The pack is built in a bare world, with no store scene around it.
TEST(StoreCoinPack, TotalReadsTheLabelWithoutItsBlanks) {
  const std::pair<float, const char*> shown[] = {
      {0, "0"}, {999, "999"}, {50000, "50 000"}, {3000000, "3 000 000"}};
  for (const auto& [coins, text] : shown) EXPECT_EQ(CSStoreCoinPack::TotalText(coins), text);
  HeadlessGame game;
  CSStoreCoinPack* pack = nullptr;
  game.world().Build([&] {
    GameObject* go = GameObject::Create("Pack");
    pack = go->AddComponent<CSStoreCoinPack>();
    pack->total = Ref<Label>(GameObject::Create("Total", go)->AddComponent<Label>());
  });
  // Blanks are dropped wherever they stand, so " 1 2 3 " reads as 123. A stray letter, an empty
  // label or a number too large for int32_t gives 0 rather than a partial value.
  const std::pair<const char*, int32_t> read[] = {
      {"50 000", 50000}, {" 1 2 3 ", 123}, {"12a", 0}, {"", 0}, {"99999999999", 0}};
  for (const auto& [text, value] : read) {
    pack->total->text(text);
    EXPECT_EQ(pack->Total(), value) << text;
  }
}

}  // namespace
}  // namespace slots
