/*
 * Builds the coin store, the settings overlay and the drop-down menu as trees of objects, and
 * gives the services object its purchase manager. Each panel's pictures and controls are laid out
 * first; a controller component then goes on the tree and gets references to the parts it drives,
 * and the controls' events are connected to it. The shipped catalog feeds both sides of the store:
 * its products go to the purchase manager, its offered packs become the cards. In the settings,
 * the menu button opens the drop-down, and the drop-down leads on to the full overlay.
 */
#include "scenes/StorePanel.h"

#include <cstdlib>
#include <regex>
#include <string>

#include "core/CSGameManager.h"
#include "online/CSGameLimitVideoAd.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "scenes/AlertKit.h"
#include "scenes/SceneKit.h"
#include "store/CSGameStore.h"
#include "store/CSIAPManager.h"
#include "store/CSOutOfCoins.h"
#include "store/CSStoreCoinPack.h"
#include "ui/CSFPSDisplay.h"
#include "ui/CSSettingsPanel.h"
#include "ui/CSSettingsPanelSmall.h"

namespace slots {
namespace {

using namespace kit;

// A plain address only: anything that could add fields to the mail link is refused.
void ReadSupportAddress(CSGameManager* manager) {
  const char* value = std::getenv("SLOTS_SUPPORT_EMAIL");
  // Unset and empty both keep the manager's own address, without a warning. The null test has to
  // come before `*value`.
  if (!manager || !value || !*value) return;
  // Static, so the pattern is compiled once. `regex_match` must consume the whole value: an
  // address followed by "?subject=hi" fails because "?" fits none of the character sets, where a
  // search would have accepted the part before it.
  static const std::regex plain(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})");
  if (std::regex_match(value, plain)) {
    manager->supportEmail = value;
  } else {
    Debug::LogWarning("SLOTS_SUPPORT_EMAIL is not a plain e-mail address; kept " +
                      manager->supportEmail);
  }
}

// The off picture sits on the switch itself and takes the taps; the on picture, of the same size,
// lies over it as the toggle's graphic.
Toggle* Switch(const std::string& name, GameObject* parent, Vec2 at) {
  GameObject* t = Make(name, parent, at, {120, 60});
  AddImage(t, "common/toggle_off")->raycastTarget = true;
  auto* toggle = t->AddComponent<Toggle>();
  toggle->graphic = AddImage(Make("On", t, {0, 0}, {120, 60}), "common/toggle_on");
  return toggle;
}

}  // namespace

// Call it once the game manager is on `services`: without one the support address is skipped
// silently, though the purchase manager is still added.
void AddStoreServices(GameObject* services) {
  ReadSupportAddress(services->GetComponent<CSGameManager>());
  auto* iap = services->AddComponent<CSIAPManager>();
  iap->products = CSIAPCatalog::Shipped().products();
  // The tag set below is what this test finds on a later call, so a second display is not made.
  if (!GameObject::FindWithTag("FPSDisplay")) {
    CSFPSDisplay* fps = CSFPSDisplay::Create();
    fps->gameObject()->tag("FPSDisplay");
  }
}

CSGameStore* BuildStorePanel(GameObject* canvas, CSBankCoinPanel* coins) {
  const Vec2 size{1560, 900};
  GameObject* overlay = Overlay("Store", canvas, size, "common/panel");
  // The board comes from `Overlay` and is found by name; ScreenFit also knows a dialog by its
  // "Board" child.
  GameObject* b = overlay->Find("Board");
  Picture("Title", b, "common/title_store", {0, 400}, {600, 122});
  auto* coinsLabel = Text<RichLabel>("Coins", b, "", {0, 300}, {1200, 60}, 38, kText);
  // 60 in from the board's top right corner: {720, 390} on 1560x900, which leaves 16 between the
  // 88 wide button and the edge.
  Button* close =
      MakeButton("Close", b, "common/close", {size.x / 2 - 60, size.y / 2 - 60}, {88, 88});

  auto* store = overlay->AddComponent<CSGameStore>();
  store->board = Ref<GameObject>(b);
  store->coinsLabel = Ref<RichLabel>(coinsLabel);
  store->coinPanel = Ref<CSBankCoinPanel>(coins);
  store->duration = 0.35f;

  GameObject* packs = Make("Packs", b, {0, -70}, {1440, 660});
  auto* group = packs->AddComponent<ToggleGroup>();
  group->allowSwitchOff = true;
  const CSIAPCatalog catalog = CSIAPCatalog::Shipped();
  const std::string free = CSIAPManager::FreePackId();
  // Counts the cards made, not the catalog entries read, so a pack that is not offered leaves no
  // hole in the grid or in the "Pack N" names.
  int shown = 0;
  const Ref<CSGameStore> ref(store);
  for (const CSIAPPack& p : catalog.packs) {
    if (!p.offered) continue;  // the catalog offers no more than the grid holds
    const int column = shown % CSIAPCatalog::kGridColumns, row = shown / CSIAPCatalog::kGridColumns;
    // Centred for three columns: x is -470, 0 or 470, which leaves 30 between cards 440 wide. The
    // two rows are 330 apart for cards 310 high; any row after the first gets the second one's
    // height, so the grid has room for two.
    const Vec2 at{(column - 1) * 470.0f, row == 0 ? 160.0f : -170.0f};
    GameObject* card = Make("Pack " + std::to_string(shown), packs, at, {440, 310});
    AddImage(card, "common/board", Color::White(), true);
    auto* toggle = card->AddComponent<Toggle>();
    // 16 larger than the card in both directions, so the glow stands out by 8 on each side.
    toggle->graphic = AddImage(Make("Selected", card, {0, 0}, {456, 326}), "common/card_glow",
                               Color::Rgb(255, 230, 120, 0.9f));
    toggle->group(group);
    Picture("Art", card, p.art.empty() ? "common/coin_pack_1" : p.art, {0, 45}, {200, 175});
    Label* total = Text("Total", card, CSStoreCoinPack::TotalText(p.product.coins), {0, -65},
                        {400, 50}, 42, kGold);
    GameObject* plate = Picture("PricePlate", card, "common/value_plate", {0, -122}, {260, 56});
    Label* price = Text("Price", plate, "...", {0, 2}, {240, 48}, 32, kText);
    auto* pack = card->AddComponent<CSStoreCoinPack>();
    pack->product = p.product;
    pack->price = Ref<Label>(price);
    pack->total = Ref<Label>(total);
    // The free pack is known by its product id, not by its place in the catalog. If it is not
    // offered, `freeLock` is never set here.
    if (p.product.productId == free) {
      card->tag("FreeCoinsForAds");
      // On a plate of its own: gold on the card's light blue is hard to read.
      Picture("CaptionPlate", card, "common/value_plate", {0, 106}, {300, 56});
      Text("Caption", card, "WATCH A VIDEO", {0, 108}, {270, 44}, 28, kGold);
      auto* lock = card->AddComponent<CSGameLimitVideoAd>();
      // The same label the pack holds as its price, so the lock and the pack share one text.
      lock->label = Ref<Label>(price);
      lock->hours = 4;
      // While locked the pack takes no tap: this cover answers it with the time left.
      GameObject* cover = Make("Locked", card, {0, 0}, {440, 310});
      AddImage(cover, "", Color::Clear(), true);
      cover->AddComponent<Button>()->onClick.Add(ref, &CSGameStore::OnFreeLocked);
      cover->SetActive(false);
      store->freeLock = Ref<GameObject>(cover);
    }
    // Captured by value, so each card's handler keeps its own pack, and tested before use in case
    // that pack is gone.
    const Ref<CSStoreCoinPack> packRef(pack);
    toggle->onValueChanged.Add(ref, [packRef](CSGameStore& s) {
      if (packRef) s.OnPack(packRef.get());
    });
    store->packs.push_back(packRef);
    ++shown;
  }
  close->onClick.Add(ref, &CSGameStore::OnClose);

  // A spin that could not be paid: why under the title, a lower bet in one tap, and
  // the free coins under the packs, which make room for both.
  GameObject* broke = Make("OutOfCoins", b, {0, 0}, size);
  GameObject* whyPlate = Picture("TitlePlate", broke, "common/value_plate", {0, 300}, {520, 64});
  auto* why = Text("Title", whyPlate, CSOutOfCoins::kTitle, {0, 2}, {500, 56}, 38,
                   Color::Rgb(255, 128, 96));
  Button* lower = PlateButton<RichLabel>("Bet", broke, {290, 300}, {300, 64}, "", 30);
  auto* strip = Text("FreeCoins", broke, "", {0, -366}, {1400, 76}, 24, kText);
  strip->bold = false;
  auto* section = broke->AddComponent<CSOutOfCoins>();
  section->title = Ref<Label>(why);
  section->bet = Ref<Button>(lower);
  section->betLabel = Ref<RichLabel>(lower->gameObject()->GetComponentInChildren<RichLabel>());
  section->strip = Ref<Label>(strip);
  section->chosen = [ref] {
    if (ref) ref->OnClose();
  };
  // `shown` here is the section's state, not the card counter above. With a bet the title plate
  // moves to -160 and ends at 100, 40 short of the bet button's left edge at 140; without one it
  // is centred.
  section->layout = [coins = Ref<GameObject>(coinsLabel->gameObject()),
                     grid = Ref<GameObject>(packs),
                     plate = Ref<GameObject>(whyPlate)](bool shown, bool withBet) {
    // One row: the words, and beside them the bet that can be paid.
    if (plate) plate->transform().localPosition({withBet ? -160.0f : 0.0f, 300, 0});
    // The plate takes the coins' usual place at 300 and reaches down to 268, so the coins drop to
    // 236, where their top edge is at 266.
    if (coins) coins->transform().localPosition({0, shown ? 236.0f : 300.0f, 0});
    if (!grid) return;
    grid->transform().localPosition({0, shown ? -60.0f : -70.0f, 0});
    // At full size the lower cards would end at -395, over the free coins strip, whose top is at
    // -328. Scaled by 0.82 around -60 they end at about -326, and the upper cards stay below the
    // coins.
    const float s = shown ? 0.82f : 1.0f;
    grid->transform().localScale({s, s, 1});
  };
  lower->onClick.Add(section, &CSOutOfCoins::OnBet);
  store->outOfCoins = Ref<CSOutOfCoins>(section);
  return store;
}

// Returns the full overlay's controller only; the drop-down is reached through the menu button.
CSSettingsPanel* BuildSettingsPanels(GameObject* canvas, GameObject* bar, Vec2 toggleAt) {
  // Shared by the menu button and the drop-down, each with a collider, so one physics query on
  // this layer can find either.
  const int menuLayer = CSMenuToggle::MenuLayer();

  // The full overlay.
  const Vec2 size{1000, 800};
  GameObject* overlay = Overlay("Settings", canvas, size, "common/panel");
  GameObject* b = overlay->Find("Board");
  Picture("Title", b, "common/title_settings", {0, 360}, {560, 114});
  Button* close =
      MakeButton("Close", b, "common/close", {size.x / 2 - 60, size.y / 2 - 60}, {88, 88});
  GameObject* content = Make("Content", b, {0, 40}, {900, 520});
  // The sign-in button's place (scenes/AuthPanels.h fills it).
  Make("Auth", b, {0, -300}, {640, 96});
  GameObject* effects = Make("Effects", content, {0, 140}, {900, 200});
  GameObject* sound = Make("Sound", effects, {0, 50}, {800, 90});
  Picture("Icon", sound, "common/icon_sound_on", {-330, 0}, {80, 80});
  Text("Label", sound, "SOUND", {-110, 0}, {300, 60}, 40, kText, TextAnchor::MiddleLeft);
  Toggle* soundToggle = Switch("Toggle", sound, {300, 0});
  GameObject* music = Make("Music", effects, {0, -60}, {800, 90});
  Picture("Icon", music, "common/icon_music_on", {-330, 0}, {80, 80});
  Text("Label", music, "MUSIC", {-110, 0}, {300, 60}, 40, kText, TextAnchor::MiddleLeft);
  Toggle* musicToggle = Switch("Toggle", music, {300, 0});
  GameObject* volume = Make("Volume", content, {0, -50}, {800, 90});
  Text("Label", volume, "VOLUME", {-250, 0}, {300, 60}, 40, kText, TextAnchor::MiddleLeft);
  GameObject* track = Make("Slider", volume, {140, 0}, {420, 34});
  AddImage(track, "common/slider_track")->raycastTarget = true;
  auto* slider = track->AddComponent<Slider>();
  auto* fill = AddImage(Make("Fill", track, {0, 0}, {420, 34}), "common/slider_fill");
  // Filled uncovers the picture along its width as the value grows, instead of stretching it.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  slider->fillImage = fill;
  GameObject* handle = Make("Handle", track, {0, 0}, {60, 60});
  AddImage(handle, "common/slider_handle");
  slider->handle = Ref<GameObject>(handle);
  Button* restore = PlateButton("Restore", content, {0, -190}, {600, 90}, "RESTORE PURCHASES", 32);
  // Moved right to make room for the icon, which covers -285 to -215 of a button starting at -300.
  restore->gameObject()->Find("Text")->transform().localPosition({30, 2, 0});
  Picture("Icon", restore->gameObject(), "common/icon_restore", {-250, 0}, {70, 70});

  auto* panel = overlay->AddComponent<CSSettingsPanel>();
  panel->board = Ref<GameObject>(b);
  panel->duration = 0.35f;
  const Ref<CSSettingsPanel> pref(panel);
  soundToggle->onValueChanged.Add(pref, &CSSettingsPanel::OnSound);
  musicToggle->onValueChanged.Add(pref, &CSSettingsPanel::OnMusic);
  slider->onValueChanged.Add(pref, &CSSettingsPanel::OnVolume);
  restore->onClick.Add(pref, &CSSettingsPanel::OnRestore);
  close->onClick.Add(pref, &CSSettingsPanel::OnClose);

  // The toggle and its drop-down, which opens below it.
  GameObject* menuButton = Make("Menu", bar, toggleAt, {84, 84});
  AddImage(menuButton, "common/icon_menu", Color::White(), true)->preserveAspect = true;
  auto* toggle = menuButton->AddComponent<Toggle>();
  toggle->transition = Selectable::Transition::ColorTint;
  menuButton->layer(menuLayer);
  menuButton->AddComponent<BoxCollider2D>();

  const Vec2 menuSize{380, 330};
  GameObject* menu = Make("MenuPanel", bar, toggleAt + Vec2{-120, -70}, menuSize);
  // With the pivot on the top edge the panel hangs down from its position, 28 below the 84 high
  // button, and its rows are measured from that edge: -60, -160, -260 within a height of 330.
  menu->transform().pivot({0.5f, 1});
  // Over the whole screen it hangs into (the lobby's tiles, a machine's reels).
  auto* menuCanvas = menu->AddComponent<Canvas>();
  menuCanvas->overrideSorting = true;
  menuCanvas->sortingOrder = 10;
  AddImage(menu, "common/board", Color::White(), true);
  menu->AddComponent<CanvasGroup>();
  menu->layer(menuLayer);
  menu->AddComponent<BoxCollider2D>();
  GameObject* quick = Make("SoundRow", menu, {0, -60}, {340, 80});
  Picture("Icon", quick, "common/icon_sound_on", {-135, 0}, {66, 66});
  Text("Label", quick, "SOUND", {0, 0}, {150, 50}, 30, kText, TextAnchor::MiddleLeft);
  // A child of the menu rather than of its row, at the row's height, so its path is
  // MenuPanel/Sound.
  Toggle* quickSound = Switch("Sound", menu, {110, -60});
  Button* full = PlateButton("Settings", menu, {0, -160}, {320, 76}, "SETTINGS", 30);
  Button* contact = PlateButton("Contact", menu, {0, -260}, {320, 76}, "CONTACT US", 30);

  auto* small = menu->AddComponent<CSSettingsPanelSmall>();
  small->settings = Ref<CSSettingsPanel>(panel);
  small->duration = 0.25f;
  auto* menuToggle = menuButton->AddComponent<CSMenuToggle>();
  menuToggle->miniSettings = Ref<CSSettingsPanelSmall>(small);
  const Ref<CSSettingsPanelSmall> sref(small);
  const Ref<Toggle> quickRef(quickSound);
  quickSound->onValueChanged.Add(
      sref, [quickRef](CSSettingsPanelSmall& s) { s.OnSound(quickRef.get()); });
  // Closing goes through the toggle and not the panel, so the button's state and the drop-down
  // stay in step; it comes before the overlay opens.
  full->onClick.Add(sref, [toggle = Ref<Toggle>(toggle)](CSSettingsPanelSmall& s) {
    if (toggle) toggle->isOn(false);  // the overlay takes over from the menu
    s.OnSettings();
  });
  contact->onClick.Add(sref, [toggle = Ref<Toggle>(toggle)](CSSettingsPanelSmall& s) {
    if (toggle) toggle->isOn(false);  // the answer shows in a box of its own
    s.OnContactUs();
  });
  const Ref<CSMenuToggle> tref(menuToggle);
  toggle->onValueChanged.Add(tref, &CSMenuToggle::OnMiniSettings);
  return panel;
}

}  // namespace slots
