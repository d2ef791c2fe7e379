/*
 * Builds the gamble's object tree and wires its components by hand, without running any of the
 * game itself. BuildGamblePanel makes the closed panel, then hands CSCSGamble a template that
 * produces a deal, which in turn carries a template that produces a card. One list of card faces
 * is shared down that whole chain. The empty slots and the dealt cards are laid out from the same
 * size constants, so the two rows must change together. The collect alert is built last, beside
 * the panel, and linked back to the gamble.
 */
#include "scenes/GamblePanel.h"

#include <string>

#include "lobby/CSAlertRewardAnim.h"
#include "machines/cards/CSCSGamble.h"
#include "machines/cards/CSCard.h"
#include "machines/cards/CSZLGambleAlert.h"
#include "machines/cards/CSZLGambleContent.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "scenes/AlertKit.h"
#include "scenes/MachineScreen.h"
#include "scenes/SceneKit.h"

namespace slots {
namespace {

using namespace kit;

constexpr Vec2 kBoard{1500, 860};
constexpr Vec2 kCard{200, 280};
constexpr float kSpace = 40;
constexpr float kRowY = 10;
constexpr Vec2 kRow{1380, 360};  // inside the panel's frame, room for the winner's rise

// Where card i of the row rests, as the deal places it.
float RowX(int i) {
  // The pitch is 200 + 40 = 240. With five cards, n / 2 is 2, so card 0 rests at -480, card 2 at 0
  // and card 4 at 480. An even count has no middle card, hence the half-pitch shift: four cards
  // would run from -360 to 360.
  const int n = CSZLGambleContent::kCards;
  return ((n % 2 == 1 ? 0.0f : 0.5f) + static_cast<float>(i - n / 2)) * (kCard.x + kSpace);
}

CSZLGambleContent* MakeDeal(GameObject* parent, std::shared_ptr<const CSCardList2D> faces) {
  CSZLGambleContent* deal = nullptr;
  World::Current().Build([&] {
    GameObject* go = Make("Deal", parent, {0, 0}, kRow);
    go->AddComponent<CanvasGroup>();
    deal = go->AddComponent<CSZLGambleContent>();
    // Width and gap must stay the ones RowX uses, or the cards come to rest beside their slots.
    deal->cardWidth = kCard.x;
    deal->space = kSpace;
    // Captured by value, so the template keeps the face list alive for as long as it exists
    // itself.
    deal->cardTemplate = [faces](GameObject* p) { return MakeGambleCard(p, faces); };
  });
  return deal;
}

GameObject* ValuePlate(const std::string& name, GameObject* parent, const std::string& caption,
                       Vec2 at, Vec2 size, Label** text) {
  GameObject* plate = Picture(name, parent, "common/value_plate", at, size);
  Text("Caption", plate, caption, {0, size.y / 2 + 18}, {size.x, 30}, 24, kDim);
  *text = Text("Text", plate, "0", {0, 2}, size - Vec2{24, 8}, 42, kGold);
  return plate;
}

// Laid out as every other alert: Collect centred, or Collect and Double side by side.
CSZLGambleAlert* BuildAlert(GameObject* parent, CSBottomPanel* bottomPanel,
                            CSBankCoinPanel* coins) {
  auto* alert =
      WireAlert<CSZLGambleAlert>(AlertLayout("GambleAlert", parent, "common/title_you_win"), coins);
  alert->hudPanel = Ref<CSBottomPanel>(bottomPanel);
  // The stake has left the machine's pending win by the time it opens: quitting
  // before its collect must still pay it.
  alert->payOnLeaving = true;
  return alert;
}

}  // namespace

CSCard* MakeGambleCard(GameObject* parent, std::shared_ptr<const CSCardList2D> faces) {
  CSCard* card = nullptr;
  World::Current().Build([&] {
    GameObject* go = Make("Card", parent, {0, 0}, kCard);
    AddImage(go, CSCardList2D::kBackSprite, Color::White(), true);
    // A card keeps its colours when the deal stops taking input.
    go->AddComponent<Button>()->transition = Selectable::Transition::None;
    card = go->AddComponent<CSCard>();
    // The move empties only this call's own pointer; a template that passed it in keeps its copy
    // for the next card.
    card->cardDatas = std::move(faces);
  });
  return card;
}

GamblePanel BuildGamblePanel(GameObject* parent, CSBottomPanel* bottomPanel,
                             CSBankCoinPanel* coins) {
  GamblePanel out;
  GameObject* root = Make("Gamble", parent, {0, 0}, {1920, 1080});
  Modal(root);
  auto* group = root->AddComponent<CanvasGroup>();
  // Closed means scaled to nothing, not inactive.
  root->transform().localScale({0, 0, 1});

  // Far larger than the 1920 by 1080 root, so the dimming also reaches past its edges.
  GameObject* back = Picture("Background", root, "", {0, 0}, {4000, 4000}, {0, 0, 0, 0});
  auto* backdrop = back->GetComponent<Image>();
  backdrop->raycastTarget = true;

  GameObject* board = Picture("Board", root, "common/panel", {0, 0}, kBoard);
  Picture("Title", board, "common/title_gamble", {0, 345}, {560, 114});
  Picture("Hint", board, "common/title_higher_wins", {0, 225}, {480, 98});

  // Same centre and size as Cards below, so an x from RowX means the same place in both.
  GameObject* slots = Make("Slots", board, {0, kRowY}, kRow);
  for (int i = 0; i < CSZLGambleContent::kCards; ++i) {
    GameObject* slot =
        Picture("Slot " + std::to_string(i), slots, "common/card_slot", {RowX(i), 0}, kCard);
    // 40 larger than the card each way, leaving a 20-wide rim visible around it.
    if (i == 0) Picture("Glow", slot, "common/card_glow", {0, 0}, {240, 320});
  }
  // A deal slides in from the right: only inside the panel's frame.
  GameObject* cards = Make("Cards", board, {0, kRowY}, kRow);
  // The mask is 360 high and a card 280, which leaves 40 above and below before a moving card is
  // cut.
  cards->AddComponent<RectMask>();

  Label* stake = nullptr;
  ValuePlate("Stake", board, "STAKE", {-300, -300}, {360, 80}, &stake);
  Button* collect = MakeButton("Collect", board, "common/collect", {300, -300}, {300, 110});

  auto* gamble = root->AddComponent<CSCSGamble>();
  gamble->cardParent = Ref<GameObject>(cards);
  auto faces = CSCardList2D::FromArt();
  gamble->contentTemplate = [faces](GameObject* p) { return MakeDeal(p, faces); };
  gamble->background = Ref<Image>(backdrop);
  gamble->canvas = Ref<CanvasGroup>(group);
  gamble->betText = Ref<Label>(stake);
  gamble->collectButton = Ref<Button>(collect);
  const Ref<CSCSGamble> ref(gamble);
  collect->onClick.Add(ref, &CSCSGamble::OnCollect);
  gamble->bottomPanel = Ref<CSBottomPanel>(bottomPanel);

  // A child of the canvas, not of the gamble's root, whose zero scale when closed would shrink the
  // alert away too.
  out.alert = BuildAlert(parent, bottomPanel, coins);
  gamble->alert = Ref<CSAlertRewardAnim>(out.alert);
  out.gamble = gamble;
  return out;
}

}  // namespace slots
