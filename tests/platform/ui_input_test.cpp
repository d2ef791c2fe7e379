/*
 * Checks which object a pointer press reaches and what follows from it, from hit testing across
 * canvases, groups and panels to clicks, holds, tints and the timing of pointer state. Most tests
 * build canvases centred on the origin, put image-backed buttons on them, and record click
 * listeners' output for comparison. Whole gestures go through the headless game by path or by
 * point. Where the state between press and release matters, the test calls the pointer system's
 * down and up itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "platform/Input.h"
#include "platform/Physics2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

namespace slots {
namespace {

// The canvas is centred on the origin, so a direct child's local position can be used as a tap
// point.
GameObject* MakeCanvas(const std::string& name, int order = 0) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<Canvas>()->sortingOrder = order;
  go->transform().size({1920, 1080});
  return go;
}

// An image with a button, `size` wide and high, at `at`.
Button* MakeButton(GameObject* parent, const std::string& name, Vec2 at = {},
                   Vec2 size = {200, 100}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition(at);
  go->transform().size(size);
  // Gives the button something for the pointer to hit and for its state colours to tint.
  go->AddComponent<Image>();
  return go->AddComponent<Button>();
}

// Records the names of clicked buttons in the order of the clicks, so one comparison shows who was
// clicked, how often and in what order.
struct Clicks {
  std::vector<std::string> got;
  // The listener keeps this object's address and the button's pointer, so a Clicks must stay where
  // it is, and alive, for as long as its buttons can be clicked.
  void Watch(Button* b) {
    b->onClick.Add([this, b] { got.push_back(b->gameObject()->name()); });
  }
};

TEST(UiInput, TapClicksTheButtonAtItsCentreAndUnknownPathsFail) {
  HeadlessGame game;
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* bar = GameObject::Create("BottomPanel", canvas);
  bar->transform().localPosition({0, -400});
  Clicks clicks;
  clicks.Watch(MakeButton(bar, "Spin", {300, 0}));
  clicks.Watch(MakeButton(bar, "BetMax", {-300, 0}));
  // The caption is a child of Spin with no handler of its own. A tap on it has to climb to the
  // button, which is why Spin is expected twice.
  auto* label = GameObject::Create("Caption", bar->Find("Spin"))->AddComponent<Label>("SPIN");
  label->transform().size({180, 80});

  EXPECT_TRUE(game.Tap("Canvas/BottomPanel/Spin"));
  EXPECT_TRUE(game.Tap("Canvas/BottomPanel/Spin/Caption")) << "a label on a button is part of it";
  EXPECT_FALSE(game.Tap("Canvas/BottomPanel/Nope"));
  // The buttons cover x -400 to -200 and 200 to 400, and the bar has no image, so this point hits
  // nothing.
  game.TapAt({0, -400});  // between the buttons: nothing
  EXPECT_EQ(clicks.got, (std::vector<std::string>{"Spin", "Spin"}));
}

// A panel over the button: what it is made of decides whether the tap gets through.
struct Blocking {
  // Becomes part of the generated test name, so it must be unique among the cases and made of
  // letters, digits or underscores.
  const char* name;
  // The fields from panelImage to groupInteractable are read only when `panel` is true;
  // imageRaycast also needs panelImage.
  bool panel, panelImage, imageRaycast, groupBlocks, groupInteractable, buttonInteractable;
  bool underGroupOff;  // the button itself sits under a non-interactable group
  bool clicks;
};

class UiBlocking : public ::testing::TestWithParam<Blocking> {};

TEST_P(UiBlocking, PanelsGroupsAndInteractableDecideTheClick) {
  const Blocking& c = GetParam();
  HeadlessGame game;
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* holder = GameObject::Create("Bar", canvas);
  if (c.underGroupOff) holder->AddComponent<CanvasGroup>()->interactable = false;
  Button* spin = MakeButton(holder, "Spin");
  spin->interactable(c.buttonInteractable);
  // A parent handler must not take a click the button refused.
  Button* parent = holder->AddComponent<Button>();
  // The parent's image covers the canvas but lies behind its child. If Spin refused a tap and it
  // were passed on, the parent would record "Bar", which no case expects.
  holder->AddComponent<Image>()->transform().size({1920, 1080});
  Clicks clicks;
  clicks.Watch(spin);
  clicks.Watch(parent);
  if (c.panel) {
    // Created after the bar under the same canvas, so it is drawn over the button.
    GameObject* panel = GameObject::Create("Panel", canvas);
    panel->transform().size({1920, 1080});
    if (c.panelImage) panel->AddComponent<Image>()->raycastTarget = c.imageRaycast;
    auto* group = panel->AddComponent<CanvasGroup>();
    group->blocksRaycasts = c.groupBlocks;
    group->interactable = c.groupInteractable;
    // The label is kept out of hit testing, so the panel's image and group alone decide whether
    // the tap gets through.
    GameObject::Create("Label", panel)->AddComponent<Label>("hello")->raycastTarget = false;
  }
  game.Step();
  // The result says that the path was found, not that a click happened, so it is true for the
  // blocked cases too.
  ASSERT_TRUE(game.Tap("Canvas/Bar/Spin"));
  EXPECT_EQ(clicks.got, c.clicks ? std::vector<std::string>{"Spin"} : std::vector<std::string>{});
}

// The values follow the field order of Blocking. Among the panel cases, a tap is stopped only if
// the panel has an image, the image is a raycast target and the group blocks raycasts. The group's
// interactable flag changes nothing there, but on a group above the button it does stop the click.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiBlocking,
    ::testing::Values(
        Blocking{"NoPanel", false, false, false, false, false, true, false, true},
        Blocking{"FullScreenPanelBlocks", true, true, true, true, true, true, false, false},
        Blocking{"PanelNotBlockingRaycasts", true, true, true, false, true, true, false, true},
        Blocking{"PanelImageNotATarget", true, true, false, true, true, true, false, true},
        Blocking{"PanelWithoutImage", true, false, false, true, true, true, false, true},
        Blocking{"NonInteractablePanelStillBlocks", true, true, true, true, false, true, false,
                 false},
        Blocking{"NonInteractableButton", false, false, false, false, false, false, false, false},
        Blocking{"UnderNonInteractableGroup", false, false, false, false, false, true, true,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiInput, TopmostWinsAcrossCanvasesBySortingLayerThenOrderThenHierarchy) {
  struct Case {
    int orderA, orderB;
    const char* layerA;
    const char* layerB;
    const char* winner;
  };
  const Case cases[] = {
      {5, 1, "Default", "Default", "A"},  // higher order on top though created first
      {1, 5, "Default", "Default", "B"},
      {0, 0, "Default", "Default", "B"},  // equal: later in the hierarchy
      {0, 99, "Top", "Default", "A"},     // the layer comes before the order
  };
  for (const Case& c : cases) {
    // A new game for each case, so canvases from the previous one cannot take the tap.
    HeadlessGame game;
    GameObject* a = MakeCanvas("A", c.orderA);
    GameObject* b = MakeCanvas("B", c.orderB);
    a->GetComponent<Canvas>()->sortingLayerName(c.layerA);
    b->GetComponent<Canvas>()->sortingLayerName(c.layerB);
    Clicks clicks;
    clicks.Watch(MakeButton(a, "A"));
    clicks.Watch(MakeButton(b, "B"));
    // Both buttons sit at the centre with the same size, so the point lies inside both and sorting
    // alone picks the winner.
    game.TapAt({10, 10});
    EXPECT_EQ(clicks.got, std::vector<std::string>{c.winner})
        << c.orderA << " " << c.layerA << " vs " << c.orderB << " " << c.layerB;
  }
}

TEST(UiInput, NestedCanvasOverridingSortingDrawsAboveItsParentsSiblings) {
  HeadlessGame game;
  GameObject* low = MakeCanvas("Low", 0);
  GameObject* high = MakeCanvas("High", 10);
  Button* list = MakeButton(low, "List");
  // Without the override, List keeps sorting with Low at order 0, so Cover on the canvas with
  // order 10 is hit first.
  list->gameObject()->AddComponent<Canvas>();  // joins Low: no override
  MakeButton(high, "Cover");
  EXPECT_EQ(game.world().system<PointerInput>().HandlerAt({0, 0})->gameObject()->name(), "Cover");
  auto* nested = list->gameObject()->GetComponent<Canvas>();
  nested->overrideSorting = true;
  nested->sortingOrder = 30;
  EXPECT_EQ(game.world().system<PointerInput>().HandlerAt({0, 0}), list);
  const auto order = CollectDrawOrder(game.world());
  // Just the two button images are drawn. The list runs from bottom to top, so the last entry is
  // the topmost graphic.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order.back().graphic->gameObject(), list->gameObject());
  EXPECT_EQ(order.back().canvas, nested);
}

TEST(UiInput, LongPressReportsHoldTimeAndTheReleaseStillClicks) {
  HeadlessGame game;
  Button* spin = MakeButton(MakeCanvas("Canvas"), "Spin");
  std::vector<std::string> events;
  spin->onPointerDown.Add([&] { events.push_back("down"); });
  spin->onPointerUp.Add([&] { events.push_back("up"); });
  spin->onClick.Add([&] { events.push_back("click"); });
  // What the spin button's autospin does: time the hold every frame.
  struct HoldWatcher : Component {
    Ref<Button> button;
    float longest = 0;
    // The held time goes back to zero on release, so the peak has to be gathered frame by frame.
    // The check's tolerance allows for the release falling between two updates.
    void Update() override { longest = std::max(longest, button->heldDuration()); }
  };
  auto* watcher = GameObject::Create("Watcher")->AddComponent<HoldWatcher>();
  watcher->button = spin;
  ASSERT_TRUE(game.PressFor("Canvas/Spin", 1.2));
  EXPECT_NEAR(watcher->longest, 1.2f, 0.02f);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_FALSE(spin->isHeld());
  EXPECT_EQ(spin->heldDuration(), 0.0f);
}

TEST(UiInput, ReleasingAwayFromThePressedButtonIsNoClick) {
  HeadlessGame game;
  GameObject* canvas = MakeCanvas("Canvas");
  Clicks clicks;
  // A covers x -400 to -200 and B 200 to 400, both with y from -50 to 50. The point (-300, 300) is
  // therefore empty, and (310, 5) is still on B.
  clicks.Watch(MakeButton(canvas, "A", {-300, 0}));
  clicks.Watch(MakeButton(canvas, "B", {300, 0}));
  game.Drag({-300, 0}, {300, 0}, 0.2);     // pressed on A, released on B
  game.Drag({-300, 0}, {-300, 300}, 0.2);  // released on nothing
  game.Drag({300, 0}, {310, 5}, 0.1);      // a wobble stays on B
  EXPECT_EQ(clicks.got, std::vector<std::string>{"B"});
}

TEST(UiInput, PressedStateTintsTheButtonAndDisabledFadesIt) {
  HeadlessGame game;
  Button* b = MakeButton(MakeCanvas("Canvas"), "B");
  // Without a fade the colours change at once, so the tint can be checked with no frames in
  // between.
  b->colors.fadeDuration = 0;
  auto* img = b->gameObject()->GetComponent<Image>();
  auto& input = game.world().system<PointerInput>();
  // Down and up are sent separately, because a full tap would be over before the pressed state
  // could be read.
  input.PointerDown({0, 0});
  EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
  EXPECT_EQ(img->tint(), b->colors.pressedColor);
  input.PointerUp({0, 0});
  b->interactable(false);
  EXPECT_EQ(img->tint(), b->colors.disabledColor);
  EXPECT_FLOAT_EQ(img->drawColor().a, 0.5f);
}

TEST(UiInput, PointerStateIsReportedForTheComingFrame) {
  HeadlessGame game;
  struct Reader : Component {
    std::vector<bool> downs;
    void Update() override { downs.push_back(PointerInput::Current().pressedThisFrame()); }
  };
  auto* r = GameObject::Create("R")->AddComponent<Reader>();
  game.Step();
  game.TapAt({5, 5});
  game.Step();
  game.Step();
  // Three steps and a tap give four updates, so the tap runs one frame of its own between press
  // and release. That frame alone sees the press, and the position stays readable afterwards.
  EXPECT_EQ(r->downs, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(PointerInput::Current().position(), (Vec2{5, 5}));
}

TEST(UiInput, AToggleOpeningAMenuIsNotUndoneByTheMenusOutsidePressCheck) {
  HeadlessGame game;
  // The menu gets its own layer so that the overlap query can ask for its collider and nothing
  // else.
  LayerMask::Define(9, "TestMenu");
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* toggleGo = GameObject::Create("MenuToggle", canvas);
  toggleGo->transform().localPosition({-600, 400});
  toggleGo->AddComponent<Image>();
  auto* toggle = toggleGo->AddComponent<Toggle>();
  GameObject* menu = GameObject::Create("Menu", canvas);
  menu->transform().localPosition({-600, 100});
  menu->transform().size({300, 400});
  menu->layer(9);
  // The collider answers the watcher's physics query, while the image is what the pointer system
  // hits.
  menu->AddComponent<BoxCollider2D>();
  menu->AddComponent<Image>();
  // Closes the menu when a press lands outside it, as the settings menu does.
  struct OutsidePress : Component {
    Ref<Toggle> toggle;
    // Runs in the frame that sees the press. A press on the toggle also counts as outside the
    // menu, so this sets it to false first, and the click on release then turns it on. If the
    // click came first, the menu would close as soon as it opened.
    void Update() override {
      auto& p = PointerInput::Current();
      if (p.pressedThisFrame() &&
          !Physics2D::OverlapPoint(p.position(), LayerMask::GetMask({"TestMenu"})))
        toggle->isOn(false);
    }
  };
  GameObject::Create("Watcher")->AddComponent<OutsidePress>()->toggle = toggle;

  game.Tap("Canvas/MenuToggle");
  game.Step();
  EXPECT_TRUE(toggle->isOn()) << "the click comes after the frame that saw the press";
  game.Tap("Canvas/Menu");
  game.Step();
  EXPECT_TRUE(toggle->isOn()) << "a press on the menu keeps it open";
  game.TapAt({500, -300});
  game.Step();
  EXPECT_FALSE(toggle->isOn());
}

TEST(UiInput, ABoardScaledToNothingCatchesNoTaps) {
  HeadlessGame game;
  GameObject* canvas = MakeCanvas("Canvas");
  Clicks clicks;
  clicks.Watch(MakeButton(canvas, "Spin", {400, 0}));
  Button* close = MakeButton(canvas, "Board", {0, 0}, {600, 600});
  clicks.Watch(close);
  // A zero scale has no inverse, so hit testing must treat the board as having no area and not as
  // lying under each point. Spin's centre at x = 400 is clear of the full-size board, which spans
  // -300 to 300.
  close->transform().localScale({0, 0, 1});  // closed: waiting to pop up
  game.Tap("Canvas/Spin");
  close->transform().localScale({1, 1, 1});
  // Back at full scale, the same board takes taps again.
  game.TapAt({0, 0});
  EXPECT_EQ(clicks.got, (std::vector<std::string>{"Spin", "Board"}));
}

TEST(UiInput, DestroyingTheButtonMidPressIsSafe) {
  HeadlessGame game;
  Button* b = MakeButton(MakeCanvas("Canvas"), "B");
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  auto& input = game.world().system<PointerInput>();
  input.PointerDown({0, 0});
  GameObject::Destroy(b->gameObject());
  // The frame lets the destruction take effect while the press is still open. From here on `b`
  // must not be used, and the release has to cope with a pressed button that no longer exists.
  game.Step();
  input.PointerUp({0, 0});
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace slots
