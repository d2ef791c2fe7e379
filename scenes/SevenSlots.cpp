// The Classic Seven machine screen, "SevenSlots", built as a scene designer would
// lay it out on a 1920x1080 canvas, with its design data from
// assets/machines/classic_seven.json.
//
// Object paths (stable: tests and scripts tap them):
//   Services                          kept across scenes: settings (the save file), sound, timers
//   Canvas                            Canvas, CanvasScaler (1920x1080, width and height matched
//   evenly)
//     Background                      the machine's backdrop
//     PagedView                       page 0: Content/Game (the logo); page 1: Content/FreeGame
//       Content/FreeGame              the free-spin panel: FreeSpins/Text, Multiplier/Text,
//                                     Win/Text, TotalBet/Text
//     ReelsFrame                      the golden frame
//       Reels                         the five reels (Reel 0 .. Reel 4 once laid out)
//         Line                        the pay-line picture
//     TopPanel
//       Lobby                         back to "GameLobby"
//       Coins                         the coin bank: Plate, Icon, Text
//       BuyCoins                      opens Store
//       Experience                    Icon, Level, Progress/Bar, Percent
//       Info                          opens Paytable
//     BottomPanel
//       Win/Text                      the pending win
//       BetMinus, BetPlus, BetMax     the bet steps
//       TotalBet/Text                 the total bet
//       Spin                          tap: one spin; hold 1.1 s: autospin
//     Paytable                        Background, Board (pages, see scenes/Paytable.h), Board/Close
//     LevelUpAlert, RewardAlert, BonusAlert, Store
#include "scenes/Scenes.h"

#include <string>

#include "engine/CSMachineData.h"
#include "machines/CSLinePicture.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RectMask.h"
#include "scenes/ArtManifest.h"
#include "scenes/Paytable.h"
#include "scenes/SceneKit.h"

namespace slots {
namespace {

using namespace kit;

// The reel window at the art's own size (5 tiles of 240), scaled into the frame.
constexpr Vec2 kReels{1200, 720};
constexpr float kReelScale = 0.84f;
constexpr float kReelsY = -58;
constexpr float kTopY = 490;
constexpr float kBottomY = -470;

struct Screen {
  GameObject* canvas = nullptr;
  GameObject* reels = nullptr;
  GameObject* line = nullptr;
  GameObject* paged = nullptr;
  GameObject* freeGame = nullptr;
  GameObject* top = nullptr;
  GameObject* bottom = nullptr;
  GameObject* paytable = nullptr;
};

GameObject* BuildCanvas() {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight(0.5f);
  canvas->transform().size({1920, 1080});
  return canvas;
}

// A dark plate with a value on it and a caption above.
Label* ValuePlate(const std::string& name, GameObject* parent, const std::string& caption, Vec2 at,
                  Vec2 size) {
  GameObject* plate = Picture(name, parent, "common/value_plate", at, size);
  Text("Caption", plate, caption, {0, size.y / 2 + 16}, {size.x, 30}, 22, kDim);
  return Text("Text", plate, "0", {0, 2}, size - Vec2{24, 8}, 40, kGold);
}

void BuildReels(Screen& s, const CSMachineData& m) {
  GameObject* frame = Make("ReelsFrame", s.canvas, {0, kReelsY}, Vec2{1280, 800} * kReelScale);
  AddImage(frame, "common/reel_frame");
  Picture("ReelsBack", frame, "common/reel_background", {0, 0}, kReels * kReelScale);

  // Bottom-left pivot: reel c stands at x = tile * (c + 0.5), its rows from y = 0 up.
  GameObject* reels =
      Make("Reels", frame, {-kReels.x * kReelScale / 2, -kReels.y * kReelScale / 2}, kReels);
  reels->transform().pivot({0, 0});
  reels->transform().localScale({kReelScale, kReelScale, 1});
  reels->AddComponent<RectMask>();
  s.reels = reels;

  GameObject* line = Make("Line", reels, {0, 0}, kReels);
  line->transform().pivot({0, 0});
  AddImage(line, "", Color::Clear());
  auto* picture = line->AddComponent<CSLinePicture>();
  std::vector<CSLinePicture::Drawn> drawn;
  for (const CSLine& l : m.lines)
    drawn.push_back({l, ArtManifest::LineColor(l.sprite).value_or(kGold)});
  picture->Setup(std::move(drawn), {kReels.x / kGridColumns, kReels.y / kGridRows});
  s.line = line;
}

void BuildPagedView(Screen& s) {
  const Vec2 size{1240, 170};
  GameObject* view = Make("PagedView", s.canvas, {0, 350}, size);
  view->AddComponent<RectMask>();
  GameObject* content = Make("Content", view, {0, 0}, size);
  GameObject* game = Make("Game", content, {0, 0}, size);
  Picture("Logo", game, "classic_seven/logo", {0, 0}, {464, 170});

  GameObject* free = Make("FreeGame", content, {0, 0}, size);
  Picture("Title", free, "common/title_free_spins", {0, 30}, {448, 91});
  GameObject* spins = Picture("FreeSpins", free, "common/free_spins_badge", {-470, 0}, {150, 150});
  Text("Text", spins, "0", {0, -4}, {120, 70}, 56);
  GameObject* mult = Picture("Multiplier", free, "common/multiplier_badge", {470, 0}, {150, 150});
  Text("Text", mult, "X1", {0, -4}, {120, 70}, 50);
  ValuePlate("Win", free, "FREE SPINS WIN", {-130, -50}, {260, 60});
  ValuePlate("TotalBet", free, "BET", {170, -50}, {220, 60});
  s.freeGame = free;

  auto* pages = view->AddComponent<PagedScrollView>();
  pages->content = Ref<GameObject>(content);
  pages->draggable = false;  // the reels turn the pages
  pages->Layout();
  s.paged = view;
}

void BuildTopPanel(Screen& s) {
  GameObject* top = Make("TopPanel", s.canvas, {0, kTopY}, {1920, 100});
  AddImage(top, "common/top_bar");
  MakeButton("Lobby", top, "common/lobby", {-890, 2}, {84, 84});

  GameObject* coins = Make("Coins", top, {-520, 2}, {360, 76});
  Picture("Plate", coins, "common/value_plate", {20, 0}, {320, 70});
  Picture("Icon", coins, "common/coin", {-150, 0}, {84, 84});
  Text("Text", coins, "0", {30, 2}, {260, 60}, 42, kGold);
  MakeButton("BuyCoins", top, "common/buy_coins", {-200, 2}, {220, 82});

  GameObject* xp = Make("Experience", top, {330, 2}, {560, 80});
  GameObject* progress = Picture("Progress", xp, "common/progress_bar_back", {40, 0}, {460, 40});
  GameObject* bar = Picture("Bar", progress, "common/progress_bar_fill", {-230, 0}, {460, 40});
  bar->transform().pivot({0, 0.5f});
  Picture("Icon", xp, "common/xp_star", {-230, 0}, {92, 92});
  Text("Level", xp, "1", {-230, -3}, {80, 50}, 34, Color::Rgb(90, 40, 0));
  Text("Percent", xp, "0.0%", {40, 1}, {300, 36}, 26);

  MakeButton("Info", top, "common/info", {890, 2}, {84, 84});
  s.top = top;
}

void BuildBottomPanel(Screen& s) {
  GameObject* bottom = Make("BottomPanel", s.canvas, {0, kBottomY}, {1920, 140});
  AddImage(bottom, "common/bottom_bar");
  ValuePlate("Win", bottom, "WIN", {-640, -8}, {340, 74});
  MakeButton("BetMinus", bottom, "common/bet_minus", {-340, -8}, {90, 90});
  ValuePlate("TotalBet", bottom, "TOTAL BET", {-150, -8}, {260, 74});
  MakeButton("BetPlus", bottom, "common/bet_plus", {40, -8}, {90, 90});
  MakeButton("BetMax", bottom, "common/bet_max", {250, -8}, {200, 96});
  MakeButton("Spin", bottom, "common/spin", {760, 40}, {210, 210});
  s.bottom = bottom;
}

// The full-screen overlay: a dimmed backdrop that takes every tap, and the board.
GameObject* Overlay(const std::string& name, GameObject* parent, Vec2 board, std::string_view art) {
  GameObject* overlay = Make(name, parent, {0, 0}, {1920, 1080});
  overlay->AddComponent<CanvasGroup>();
  GameObject* back = Picture("Background", overlay, "", {0, 0}, {4000, 4000}, kShade);
  back->GetComponent<Image>()->raycastTarget = true;
  GameObject* b = Picture("Board", overlay, art, {0, 0}, board);
  b->AddComponent<CanvasGroup>();
  return overlay;
}

void BuildPaytable(Screen& s, const CSMachineData& m) {
  const Vec2 board{1560, 940};
  GameObject* overlay = Overlay("Paytable", s.canvas, board, "common/panel");
  GameObject* b = overlay->Find("Board");
  BuildPaytablePages(b, board - Vec2{60, 60}, m);
  MakeButton("Close", b, "common/close", {board.x / 2 - 50, board.y / 2 - 50}, {88, 88});
  s.paytable = overlay;
}

void BuildSevenSlots() {
  const CSMachineLoad load = CSMachineData::LoadMachine("classic_seven");
  if (!load) {
    Debug::LogError(load.error);
    return;
  }
  const CSMachineData& m = *load.data;
  Screen s;
  s.canvas = BuildCanvas();
  Picture("Background", s.canvas, "classic_seven/background", {0, 0}, {1920, 1080});
  BuildPagedView(s);
  BuildReels(s, m);
  BuildTopPanel(s);
  BuildBottomPanel(s);
  BuildPaytable(s, m);
  s.paytable->SetActive(false);
}

void BuildGameLobby() {
  GameObject* canvas = BuildCanvas();
  Picture("Background", canvas, "classic_seven/background", {0, 0}, {1920, 1080});
  GameObject* board = Picture("Board", canvas, "common/panel", {0, 0}, {1000, 620});
  Text("Title", board, "LOBBY", {0, 200}, {900, 90}, 70, kGold);
  Text("Text", board, "The lobby comes in a later update.", {0, 60}, {900, 60}, 40);
  Button* back = MakeButton("SevenSlots", board, "common/play", {0, -140}, {320, 124});
  back->onClick.Add([] { World::Current().LoadScene("SevenSlots"); });
}

}  // namespace

void RegisterSevenSlots(World& world) {
  world.RegisterScene("SevenSlots", {[] { BuildSevenSlots(); }, {}});
  world.RegisterScene("GameLobby", {[] { BuildGameLobby(); }, {}});
}

}  // namespace slots
