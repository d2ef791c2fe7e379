/*
 * Builds a complete machine screen in code and drives it for tests. The constructor loads the
 * example design, applies the caller's options, creates the services, and then makes the panels
 * and reels and connects them by plain pointers. One frame is stepped before the tests get the
 * machine, so everything must be wired by then. Grids are written as text, turned into columns of
 * kinds, and put over the symbols late in a spin so that the normal evaluation reads them. The
 * wild expansion flag and the sound recorder outlive a machine, so both are reset here.
 */
#include "machine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ExampleMachine.h"
#include "core/CSGameManager.h"
#include "core/CSGameSettings.h"
#include "core/CSSoundManager.h"
#include "engine/CSExpandWild.h"
#include "engine/CSReel.h"
#include "engine/CSReelAutoSpin.h"
#include "engine/CSReelsAnimation.h"
#include "lobby/CSAlertRewardAnim.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSBottomPanel.h"
#include "panels/CSExperiencePanel.h"
#include "panels/CSFreeGamePanel.h"
#include "panels/CSTopPanel.h"
#include "platform/Application.h"
#include "platform/Particles.h"
#include "platform/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PagedScrollView.h"
#include "platform/ui/RichLabel.h"
#include "scenes/MachineScreen.h"
#include "store/CSGameStore.h"

namespace slots {
namespace {

// Anything that is not a number becomes 0 in atoi and so fails the range check like any other bad
// kind. A typing error in a test grid ends the run with a message instead of giving a wrong
// symbol.
CSSymbolType Kind(std::string_view token) {
  if (token == "W") return CSSymbolType::SymbolWild;
  if (token == "S") return CSSymbolType::SymbolScatter;
  const int n = std::atoi(std::string(token).c_str());
  if (n < 3 || n > 13) {
    std::fprintf(stderr, "machine fixture: unknown kind '%.*s'\n", static_cast<int>(token.size()),
                 token.data());
    std::abort();
  }
  return static_cast<CSSymbolType>(n);
}

// Splits on runs of spaces, so leading, trailing and double spaces do no harm. The text must hold
// exactly five kinds: a sixth aborts before it could be written past the array, and fewer abort at
// the end, so no column is left at its zero value.
std::array<CSSymbolType, 5> Row(std::string_view text) {
  std::array<CSSymbolType, 5> row{};
  size_t column = 0;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    // After the last token find returns npos, which min turns into the text's length. That gives
    // substr its true end and lets the loop finish.
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) {
      if (column >= row.size()) std::abort();
      row[column++] = Kind(text.substr(at, end - at));
    }
    at = end;
  }
  if (column != row.size()) std::abort();
  return row;
}

GameObject* Make(const char* name, GameObject* parent, Vec3 position, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition(position);
  go->transform().size(size);
  return go;
}

// A win sparkle as the art would make it: a short burst with a lifetime range.
GameObject* Sparkle(GameObject* parent) {
  GameObject* go = GameObject::Create("Sparkle", parent);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.duration = 1.0f;
  // With a duration of 1 s and lifetimes up to 0.8 s, the last particle can live until 1.8 s. The
  // presentation tests count on these numbers.
  ps->main.startLifetime = MinMaxCurve::Between(0.4f, 0.8f);
  ps->main.stopAction = ParticleSystem::StopAction::Destroy;
  ps->rateOverTime = 20;
  GameObject* ring = GameObject::Create("Ring", go);
  auto* inner = ring->AddComponent<ParticleSystem>();
  inner->main.duration = 0.6f;
  // A lifetime given by curve keys, unlike the parent's plain range, so that tests can tell how
  // each form is treated when an effect is shortened.
  inner->main.startLifetime = MinMaxCurve::Of({{0, 0.2f}, {1, 0.5f}});
  return go;
}

}  // namespace

Grid Rows(std::string_view top, std::string_view middle, std::string_view bottom) {
  // Listed bottom first because row 0 of a Grid is the bottom one. The loop then swaps rows and
  // columns: with "4 ..." on top, "13 ..." in the middle and "6 ..." at the bottom, grid[0] is {6,
  // 13, 4}.
  const std::array<std::array<CSSymbolType, 5>, 3> rows = {Row(bottom), Row(middle), Row(top)};
  Grid grid{};
  for (size_t column = 0; column < 5; ++column)
    for (size_t row = 0; row < 3; ++row) grid[column][row] = rows[row][column];
  return grid;
}

void TestReels::BonusGame(int32_t scatterCount) {
  CSReels::BonusGame(scatterCount);
  bonusGames.push_back(scatterCount);
}

void TestReels::UpdateFreeGamePanel(bool value) {
  CSReels::UpdateFreeGamePanel(value);
  // Stands in for the count that the machine's own controller would set. It comes after the base
  // call, so this value is the one that stays on the panel.
  if (value && freeGamePanel) freeGamePanel->freeSpins(freeSpinsToGive);
}

Machine::Machine(MachineOptions options) {
  // The flag is static, so a value left by an earlier machine would otherwise carry over into this
  // one.
  CSGameManager::expandWild = false;
  CSSaveFile((std::filesystem::path(Application::persistentDataPath()) / CSGameSettings::kFileName)
                 .string())
      .Delete();  // a fresh start: no backup to restore either
  CSMachineLoad load = ExampleMachine();
  if (!load) {
    std::fprintf(stderr, "%s\n", load.error().c_str());
    std::abort();
  }
  design = std::move(*load);
  // The lines are replaced before the design callback runs, so the callback sees the final lines
  // and may still change them.
  if (!options.lines.empty()) design.lines = options.lines;
  if (options.design) options.design(design);

  // The recorder is borrowed, not owned, and is shared between machines. Clearing it drops the
  // sounds of an earlier test.
  sounds = Audio::recorder();
  if (!sounds) std::abort();
  sounds->Clear();
  World& world = game.world();
  PrefabLibrary::Current().Register("win_sparkle", Sparkle);

  world.Build([&] { settings = GameObject::Create("Settings")->AddComponent<CSGameSettings>(); });
  // The starting coins are set and saved before any panel exists, so the screen is built on top of
  // the requested balance.
  settings->data.coins = options.coins;
  settings->Save();
  world.Build([&] {
    soundManager = GameObject::Create("Sound")->AddComponent<CSSoundManager>();
    for (const char* name : {"spin_start", "reel_stop", "spin_stop", "Win_0", "Win_1", "slot_coins",
                             "levelup", "move", "bonus_sting"})
      soundManager->sounds.push_back({name, false, 1.0f, {}});
    soundManager->sounds.push_back({"reel_spin", true, 1.0f, {}});
  });

  const CSSymbolDesign symbolDesign = CSSymbolDesign::Of(design);
  // Captures the design by value because the prefab is kept by the reels and called after this
  // constructor's locals are gone.
  const Prefab symbol = [symbolDesign](GameObject* parent) {
    GameObject* go = GameObject::Create("Symbol", parent);
    go->AddComponent<Image>()->raycastTarget = false;
    go->AddComponent<TestSymbol>(symbolDesign);
    return go;
  };
  const CS2DBoolArray enabled = design.enabled;
  const Prefab reel = [symbol, enabled](GameObject* parent) {
    GameObject* go = GameObject::Create("Reel", parent);
    auto* r = go->AddComponent<CSReel>();
    r->symbol = symbol;
    r->symbolEnabled = enabled;
    return go;
  };

  world.Build([&] {
    GameObject* canvas = GameObject::Create("Canvas");

    // The coin bank and the experience bar, in the top bar.
    GameObject* topGo = Make("TopPanel", canvas, {0, 470}, {1920, 140});
    top = topGo->AddComponent<CSTopPanel>();
    GameObject* coinsGo = Make("Coins", topGo, {-500, 0}, {300, 80});
    bank = coinsGo->AddComponent<CSBankCoinPanel>();
    bank->text = Make("Text", coinsGo, {}, {300, 80})->AddComponent<Label>();
    bank->coinIcon = Make("Icon", coinsGo, {-180, 0}, {60, 60});
    bank->formatText = false;
    GameObject* xpGo = Make("XP", topGo, {300, 0}, {400, 40});
    xp = xpGo->AddComponent<CSExperiencePanel>();
    xp->progress = Make("Progress", xpGo, {}, {400, 40});
    // The bar's pivot is its left edge, and -200 is half of the 400 width, so it starts at the
    // left end of the progress area and changes of its width show on the right.
    GameObject* fill = Make("Bar", xp->progress.get(), {-200, 0}, {400, 40});
    fill->transform().pivot({0, 0.5f});
    xp->bar = fill;
    xp->levelText = Make("Level", xpGo, {-240, 0}, {60, 40})->AddComponent<Label>();
    xp->percentText = Make("Percent", xpGo, {0, 0}, {100, 40})->AddComponent<Label>();
    top->xpPanel = xp;
    top->coinPanel = bank;

    // The reels, under the top bar; the line picture is the reels' child "Line".
    GameObject* reelsGo = Make("Reels", canvas, {-600, -330}, {5 * kTile, 3 * kTile});
    // With the pivot in the lower left corner, cell (0, 0) is at the origin. The area is 5 * 240 =
    // 1200 by 3 * 240 = 720, so it spans -600 to 600 across and -330 to 390 upwards, between the
    // two bars.
    reelsGo->transform().pivot({0, 0});
    reels = reelsGo->AddComponent<TestReels>();
    presentation = reelsGo->AddComponent<CSReelsAnimation>();
    expandWild = reelsGo->AddComponent<CSExpandWild>();
    autoSpin = reelsGo->AddComponent<CSReelAutoSpin>();
    autoSpin->spinSprite = Assets::RegisterSprite("test/autospin", 200, 100);
    GameObject* line = Make("Line", reelsGo, {0, 0}, {5 * kTile, 3 * kTile});
    line->transform().pivot({0, 0});
    auto* linePicture = line->AddComponent<Image>();
    // Starts fully transparent, so no line shows before the first win. Tests read this alpha to
    // tell whether a line is shown.
    linePicture->color(Color::Clear());
    linePicture->raycastTarget = false;
    reels->reel = reel;
    reels->lines = design.lines;

    // The bottom bar with the spin button.
    GameObject* bottomGo = Make("BottomPanel", canvas, {0, -460}, {1920, 160});
    bottom = bottomGo->AddComponent<CSBottomPanel>();
    bottom->minBet = options.minBet;
    bottom->maxStep = options.maxStep;
    bottom->coins = bank;
    bottom->xp = xp;
    bottom->betLabel = Make("Bet", bottomGo, {-400, 0}, {200, 80})->AddComponent<Label>();
    bottom->winLabel = Make("Win", bottomGo, {0, 0}, {200, 80})->AddComponent<Label>();
    // The object names from the canvas down to here form kSpinPath, and those of the plus button
    // form kPlusPath. Renaming one means changing the constant too.
    GameObject* spinGo = Make("Spin", bottomGo, {700, 0}, {200, 100});
    spinGo->AddComponent<Image>(Assets::RegisterSprite("test/spin", 200, 100));
    spinButton = spinGo->AddComponent<Button>();
    // The handler holds this and looks up reels when it is pressed, so the Machine must stay at
    // the same address for as long as the button lives.
    spinButton->onClick.Add([this] { reels->Spin(); });
    bottom->spinButton = spinButton;
    GameObject* plusGo = Make("Plus", bottomGo, {-200, 0}, {100, 100});
    plusGo->AddComponent<Image>(Assets::RegisterSprite("test/plus", 100, 100));
    plusGo->AddComponent<Button>()->onClick.Add([this] { bottom->OnChangeMultipiler(1); });
    reels->basePanel = bottom;
    reels->topPanel = top;

    // The paged view: the game on page 0, the free-spin display on page 1.
    GameObject* pagesGo = Make("Pages", canvas, {700, 250}, {400, 200});
    pages = pagesGo->AddComponent<PagedScrollView>();
    GameObject* content = Make("Content", pagesGo, {}, {400, 200});
    pages->content = content;
    Make("Game", content, {}, {400, 200});
    GameObject* freeGo = Make("FreeSpins", content, {}, {400, 200});
    freePanel = freeGo->AddComponent<CSFreeGamePanel>();
    freePanel->countDisplay = Make("Count", freeGo, {0, 50}, {200, 60});
    freePanel->freeSpinsLabel =
        Make("Spins", freePanel->countDisplay.get(), {}, {200, 60})->AddComponent<Label>();
    freePanel->winLabel = Make("Win", freeGo, {0, -50}, {200, 60})->AddComponent<Label>();
    reels->freeGamePanel = freePanel;
    reels->pageView = pages;

    // The store: a modal panel over everything.
    GameObject* storeGo = Make("Store", canvas, {}, {1920, 1080});
    storeGo->AddComponent<Image>()->color({0, 0, 0, 0});
    storeGo->AddComponent<CanvasGroup>();
    GameObject* board = Make("Board", storeGo, {}, {800, 600});
    board->AddComponent<CanvasGroup>();
    board->AddComponent<Image>();
    store = storeGo->AddComponent<CSGameStore>();
    store->board = Ref<GameObject>(board);
    store->coinsLabel = Make("Coins", board, {}, {700, 100})->AddComponent<RichLabel>();
    // Wired only after the board and the label are set, and once the top panel exists.
    WireStore(top, store);

    // The reward alert that shows the total of a run of free spins.
    GameObject* alertGo = Make("RewardAlert", canvas, {}, {1920, 1080});
    alertGo->AddComponent<Image>()->color({0, 0, 0, 0});
    auto* alertCanvas = alertGo->AddComponent<CanvasGroup>();
    GameObject* ribbon = Make("Ribbon", alertGo, {0, 200}, {900, 120});
    GameObject* title = Make("TitleHolder", alertGo, {0, 200}, {700, 120});
    Make("Title", title, {}, {700, 120})->AddComponent<Image>();
    GameObject* boardHolder = Make("BoardHolder", alertGo, {0, -100}, {800, 400});
    GameObject* alertBoard = Make("Content", boardHolder, {}, {800, 400});
    auto* inner = alertBoard->AddComponent<CanvasGroup>();
    rewardAlert = alertGo->AddComponent<CSAlertRewardAnim>();
    rewardAlert->ribbon = ribbon;
    rewardAlert->title = title;
    rewardAlert->board = boardHolder;
    rewardAlert->canvas = alertCanvas;
    rewardAlert->innerCanvas = inner;
    rewardAlert->coinPanel = bank;
    rewardAlert->rewardLabel =
        Make("Reward", alertBoard, {}, {400, 100})->AddComponent<RichLabel>();
    // Links the free-spin total to the alert, so it comes last, when both ends are complete.
    WireFreeGameTotal(reels, rewardAlert);
  });
  // Start runs on the first frame: the reels are laid out, the bar takes the bet.
  game.Step();
  pages->Layout();
  // Drops whatever the first frame played or logged. Counts such as "spin_start" therefore begin
  // at zero for the test.
  sounds->Clear();
  Debug::ClearCaptured();
}

// The result can be null, which Shown and SetGrid check for before they use it.
CSSymbol* Machine::At(int32_t column, int32_t row) const {
  return reels->CellToSymbol({column, row});
}

Machine::~Machine() {
  CSGameManager::expandWild = false;
}

// A cell without a symbol keeps the grid's zero value instead of stopping the test.
Grid Machine::Shown() const {
  Grid grid{};
  for (int32_t column = 0; column < 5; ++column)
    for (int32_t row = 0; row < 3; ++row)
      if (CSSymbol* s = reels->CellToSymbol({column, row}))
        grid[static_cast<size_t>(column)][static_cast<size_t>(row)] = s->type;
  return grid;
}

// Changes the symbols in place and lets no time pass, so a later draw in the same cell would
// replace the kind set here.
void Machine::SetGrid(const Grid& grid) {
  for (int32_t column = 0; column < 5; ++column)
    for (int32_t row = 0; row < 3; ++row)
      if (CSSymbol* s = reels->CellToSymbol({column, row}))
        s->SetType(grid[static_cast<size_t>(column)][static_cast<size_t>(row)]);
}

// The times count from the start of the spin: 2.7 + 0.2 = 2.9 s. Call it directly after the start,
// since any frames run in between push the grid past the evaluation.
void Machine::Land(const Grid& grid) {
  game.RunFor(2.7);
  SetGrid(grid);
  game.RunFor(0.2);
}

void Machine::SpinTo(const Grid& grid) {
  game.Tap(kSpinPath);
  Land(grid);
}

// The count runs from the machine's construction, not from this call, so a test that has already
// spun twice must ask for 3 to wait for the next one.
bool Machine::RunUntilSpins(int n, double maxSeconds) {
  return game.RunUntil([&] { return count("spin_start") >= n; }, maxSeconds);
}

}  // namespace slots
