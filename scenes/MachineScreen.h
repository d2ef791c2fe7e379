#pragma once
// The machine screen every machine shares, laid out on a 1920x1080 canvas
// from a machine's catalog row (machines/MachineCatalog.h: its design data, art
// folder, loading scene, music and saved bet step). The builder makes everything
// the machines have in common and asks the machine, through hooks, for its own
// components; a machine's scene file then holds only what is its own.
//
// A machine's screen:
//
//   MachineScreenDesign d;
//   d.machine = "lucky_farm";            // its catalog row
//   d.reels = [](MachineScreen&, GameObject* go) { return go->AddComponent<CSLFReels>(); };
//   d.symbol = [](GameObject* go, const CSSymbolDesign& design) {
//     go->AddComponent<CSLFSymbol>(design);
//   };
//   d.topPanel = [](MachineScreen&, GameObject* go) { return go->AddComponent<CSLFTopPanel>(); };
//   d.bottomPanel = [](MachineScreen&, GameObject* go) {
//     return go->AddComponent<CSLFBottomPanel>();
//   };
//   d.freeGamePanel = [](MachineScreen&, GameObject* go) {
//     return go->AddComponent<CSLFFreeGamePanel>();
//   };
//   d.own = [](MachineScreen& s) { /* bonus game, its alerts, extra buttons; wiring */ };
//   BuildMachineScreen(d);
//
// The hooks run in this order, each when its object exists and before the
// builder wires the shared references of the component it returns:
//   reels        on Canvas/ReelsFrame/Reels; the builder then sets the reel and
//                symbol templates, lines, animation, expanding wild and autospin
//   symbol       on every Symbol object a reel makes
//   topPanel     on Canvas/TopPanel, after its buttons; add extra buttons here
//                (a settings button); the builder binds Lobby and BuyCoins.
//                The Info button is the machine's to bind (BindInfo below).
//   bottomPanel  on Canvas/BottomPanel, after its buttons; add extra buttons here
//                (a gamble button); the builder sets coins, xp, labels, bets and
//                binds BetMinus, BetPlus, BetMax and Spin
//   freeGamePanel on Canvas/PagedView/Content/FreeGame; when it is a
//                CSLFFreeGamePanel its TotalBet plate is made and wired too
//   own          after the shared panels, paytable, store and alerts: the
//                machine's bonus alerts, bonus game, decorations and wiring.
//                What it adds is drawn over the shared parts and under Effects.
// Afterwards the reels controller gets basePanel, topPanel, freeGamePanel,
// pageView, and its free game's total goes to rewardAlert.
//
// Object paths (stable: tests and scripts tap them):
//   Services                  kept across scenes: settings (the save file), sound, timers,
//                             remote configuration, advertisements
//   Canvas                    Canvas, CanvasScaler (1920x1080), ScreenFit (any window shape)
//     Background              the machine's backdrop
//     PagedView               page 0: Content/Game (the logo); page 1: Content/FreeGame
//       Content/FreeGame      the free-spin panel: FreeSpins/Text, Multiplier/Text ("X4"),
//                             Win/Text, TotalBet/Text
//     ReelsFrame              the frame
//       Reels                 the reels controller; Reel 0 .. Reel 4 once laid out, each
//                             with four Symbol children (rows 0..2 visible, 3 hidden)
//         Line                the pay-line picture
//     TopPanel
//       Lobby                 back to the lobby through the loading scene
//       Coins                 the coin bank: Plate, Icon, Text
//       BuyCoins              opens Store
//       Experience            Icon, Level, Progress/Bar, Percent
//       Info                  the paytable (bound by the machine)
//     BottomPanel
//       Win/Text              the pending win
//       BetMinus, BetPlus     one bet step down, up
//       BetMax                the highest step
//       TotalBet/Text         the total bet
//       Spin                  tap: one spin; hold 1.1 s: autospin; tap again: stop
//     Paytable                the dimmed overlay; Board (pages: scenes/Paytable.h), Board/Close
//     Store                   the coin store (scenes/StorePanel.h)
//     Settings, TopPanel/Menu, TopPanel/MenuPanel: the settings (scenes/StorePanel.h)
//     LevelUpAlert            Ribbon, Title/Title, Title/Stars, Board/Panel: Level, Reward,
//                             Layout/Collect, Layout/Double
//     RewardAlert             the total of a run of free spins, laid out as LevelUpAlert
//     ...                     what the machine's `own` hook adds
//     Effects                 particle templates; their copies fly here, over everything
#include <functional>
#include <string>
#include <string_view>

#include "engine/CSMachineData.h"
#include "panels/CSInfo.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "scenes/SceneKit.h"

namespace slots {

class Button;
class CSAlertRewardAnim;
class CSBankCoinPanel;
class CSBottomPanel;
class CSExperiencePanel;
class CSGameStore;
class CSSettingsPanel;
class CSLevelUpAlert;
class CSLFLoading;
class CSLFProgressBar;
class CSReels;
class CSTopPanel;
class CSZLFreeGamePanel;
class GameObject;
struct MachineRow;
class Label;
struct CSSymbolDesign;

namespace screen {
// Where the shared parts stand on the 1920x1080 canvas.
inline constexpr Vec2 kReels{1200, 720};  // the reel window at the art's size (5 tiles of 240)
inline constexpr float kReelScale = 0.84f;
inline constexpr float kReelsY = -58;
inline constexpr float kTopY = 490;
inline constexpr float kBottomY = -470;
}  // namespace screen

// What the builder made, for the machine's hooks to add to and wire.
struct MachineScreen {
  const CSMachineData* data = nullptr;
  const MachineRow* row = nullptr;
  std::string art;  // the art folder: "<art>/background", "<art>/logo"
  GameObject* canvas = nullptr;
  GameObject* background = nullptr;
  GameObject* reels = nullptr;
  GameObject* line = nullptr;
  GameObject* paged = nullptr;
  GameObject* freeGame = nullptr;
  GameObject* top = nullptr;
  GameObject* bottom = nullptr;
  GameObject* paytable = nullptr;
  GameObject* effects = nullptr;
  Button* infoButton = nullptr;
  CSBankCoinPanel* coins = nullptr;
  CSExperiencePanel* xp = nullptr;
  CSTopPanel* topPanel = nullptr;
  CSBottomPanel* bottomPanel = nullptr;
  CSZLFreeGamePanel* freeGamePanel = nullptr;
  CSInfo* info = nullptr;
  CSGameStore* store = nullptr;
  CSSettingsPanel* settings = nullptr;  // the full settings overlay
  CSLevelUpAlert* levelUp = nullptr;
  CSAlertRewardAnim* rewardAlert = nullptr;
  CSReels* reelsController = nullptr;
};

struct MachineScreenDesign {
  std::string machine;  // its name in the catalog
  std::function<CSReels*(MachineScreen&, GameObject*)> reels;
  std::function<void(GameObject*, const CSSymbolDesign&)> symbol;
  std::function<CSTopPanel*(MachineScreen&, GameObject*)> topPanel;
  std::function<CSBottomPanel*(MachineScreen&, GameObject*)> bottomPanel;
  std::function<CSZLFreeGamePanel*(MachineScreen&, GameObject*)> freeGamePanel;
  std::function<void(MachineScreen&)> own;  // may be empty
};

// Builds the whole screen. An unknown machine or broken design data is logged
// (with the file and the field) and shown on a screen that leads back to the lobby.
// `MachineScreen::data` is valid while the hooks run; what outlives the build copies what it needs.
void BuildMachineScreen(const MachineScreenDesign& design);

// The store opens from the top bar's buy button and from a spin the bank cannot cover.
void WireStore(CSTopPanel* top, CSGameStore* store);
// The free game's total is shown and paid by the reward alert.
void WireFreeGameTotal(CSReels* reels, CSAlertRewardAnim* alert);

// The machine's top panel opens `s.info` with its Info button. `Top` has
// `info` and `OnInfo()` (CSCSTopPanel, CSLFTopPanel).
template <class Top>
void BindInfo(MachineScreen& s, Top* top) {
  top->info = Ref<CSInfo>(s.info);
  s.infoButton->onClick.Add(top, &Top::OnInfo);
}

// The pieces below are for screens outside the builder too (the lobby, the
// loading screens).

// The services every screen needs, kept across scenes; a later copy (another
// screen's) destroys itself and the first stays.
void BuildServices();
GameObject* BuildCanvas();
// The message box over every screen (scenes/Notices.cpp): made once, kept.
void BuildNotices();
// The screen of a machine whose design data cannot be read: what is wrong, and the
// way back to the lobby.
void BuildMachineCannotOpen(const std::string& error);

// A dark plate with a value on it and a caption above; returns the value label.
Label* ValuePlate(const std::string& name, GameObject* parent, const std::string& caption, Vec2 at,
                  Vec2 size);

// A loading bar "Progress" on `parent` at height `y`: Bar (the sliding fill), Text.
CSLFProgressBar* BuildProgressBar(GameObject* parent, float y);

// A machine's loading scene, from its row's art and title: Canvas/Background,
// Canvas/Logo, Canvas/Caption, Canvas/Progress (CSLFProgressBar): Bar, Text;
// Canvas/Loading with the component `add` makes, which opens the row's scene;
// Canvas/ComingSoon (Board/Title, Board/Text, Board/More, Board/Lobby), shown when
// the machine's screen is not in the game.
void BuildMachineLoading(const MachineRow& row,
                         const std::function<CSLFLoading*(GameObject*)>& add);

}  // namespace slots
