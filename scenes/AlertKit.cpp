/*
 * Builds the object trees behind the game's overlays and alerts; the behaviour is added later by
 * whoever calls it. AlertLayout puts the celebration alert together, taking its fireworks template
 * from Effect, and BonusWinAlertLayout starts from that result, enlarges it and fits in a prize
 * row. WireAlert in the header then looks up the CanvasGroups on root and board, so the layout has
 * to add both before it returns.
 */
#include "scenes/AlertKit.h"

#include "lobby/CSGlowAnimation.h"
#include "machines/lucky_farm/CSLFBGAlertBoard.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "scenes/SceneKit.h"

namespace slots {

using namespace kit;

ParticleSystem* Effect(const std::string& name, GameObject* parent, std::string_view sprite,
                       float duration, int burst, Color from, Color to) {
  GameObject* go = Make(name, parent, {0, 0}, {10, 10});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.duration = duration;
  ps->main.playOnAwake = false;
  ps->main.startLifetime = MinMaxCurve::Between(duration * 0.5f, duration);
  ps->main.startSpeed = MinMaxCurve::Between(60, 220);
  ps->main.startSize = MinMaxCurve::Between(28, 56);
  ps->main.startColor = from;
  ps->main.endColor = to;
  // No steady stream: every particle comes from the bursts, here a single one at time 0.
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, burst}};
  ps->shapeRadius = 20;
  ps->sprite = Assets::LoadSprite(sprite);
  return ps;
}

GameObject* Overlay(const std::string& name, GameObject* parent, Vec2 board, std::string_view art) {
  GameObject* overlay = Make(name, parent, {0, 0}, {4000, 4000});
  Modal(overlay);
  // Alpha 0 at rest, so opening the overlay has to bring the dimming in, while the picture already
  // takes taps.
  AddImage(overlay, "", Color::Rgb(8, 2, 20, 0), true);
  overlay->AddComponent<CanvasGroup>();
  GameObject* b = Picture("Board", overlay, art, {0, 0}, board);
  // At rest the board is both transparent and scaled to nothing; an opening has to raise the two
  // together, or the board stays unseen.
  b->AddComponent<CanvasGroup>()->alpha(0);
  b->transform().localScale({0, 0, 1});
  return overlay;
}

namespace {

// Lays its active children out side by side, centred: Collect alone, or Collect
// and Double when the alert offers the double.
class ButtonRow : public Component {
 public:
  float spacing = 20;

 protected:
  // Works in two passes, first the total width and then the places, again each frame, so a button
  // switched on or off recentres the rest. Two 270-wide buttons with spacing 20 start at x = -280
  // and get centres -145 and 145; Collect alone lands on 0.
  void LateUpdate() override {
    GameObject* row = gameObject();
    float width = 0;
    int shown = 0;
    for (size_t i = 0; i < row->childCount(); ++i)
      if (row->child(i)->activeSelf()) {
        width += row->child(i)->transform().size().x;
        ++shown;
      }
    if (shown == 0) return;
    float x = -(width + spacing * static_cast<float>(shown - 1)) / 2;
    for (size_t i = 0; i < row->childCount(); ++i) {
      Transform& t = row->child(i)->transform();
      if (!row->child(i)->activeSelf()) continue;
      // x is the left edge of the next child, so half its width is added to reach its centre. The
      // height is left as the layout set it.
      t.localPosition({x + t.size().x / 2, t.localPosition().y, 0});
      x += t.size().x + spacing;
    }
  }
};

}  // namespace

AlertParts AlertLayout(const std::string& name, GameObject* parent, std::string_view titleArt) {
  AlertParts a{};
  a.root = Make(name, parent, {0, 0}, {4000, 4000});
  Modal(a.root);
  AddImage(a.root, "", Color::Rgb(0, 0, 0, 0), true);
  a.ribbon = Picture("Ribbon", a.root, "common/alert_ribbon", {0, 170}, {900, 180});
  a.title = Make("Title", a.root, {0, 190}, {640, 130});
  GameObject* shown = Picture("Title", a.title, titleArt, {0, 0}, {640, 130});
  auto* glow = shown->AddComponent<CSGlowAnimation>();
  glow->duration = 1.1f;  // the alert switches it on while open
  a.board = Make("Board", a.root, {0, -90}, {640, 330});
  a.panel = Picture("Panel", a.board, "common/board", {0, 0}, {640, 320});
  a.reward = Text<RichLabel>("Reward", a.panel, "", {0, 60}, {560, 90}, 64, kGold);
  GameObject* layout = Make("Layout", a.panel, {0, -80}, {600, 120});
  a.collect = MakeButton("Collect", layout, "common/collect", {0, 0}, {270, 99});
  a.doubleButton = MakeButton("Double", layout, "common/double", {145, 0}, {270, 99});
  layout->AddComponent<ButtonRow>();
  a.share = MakeButton("Share", a.panel, "common/icon_share", {292, 132}, {84, 84});
  a.share->gameObject()->SetActive(false);
  // Bursts of sparks round the title, one after another; each copy is tagged
  // by the alert, so closing any alert clears them.
  a.fireworks =
      Effect("Fireworks", a.root, "common/sparkle", 1.5f, 26, kGold, Color::Rgb(255, 90, 200, 0));
  a.fireworks->gameObject()->transform().localPosition({0, 150, 0});
  // Replaces the single burst passed to Effect. The last one fires at 1.05 s and its sparks live
  // up to 1.3 s, so they can outlast the 1.5 s duration, until 2.35 s.
  a.fireworks->bursts = {{0.0f, 26}, {0.35f, 22}, {0.7f, 26}, {1.05f, 22}};
  a.fireworks->shapeRadius = 460;
  a.fireworks->main.startSpeed = MinMaxCurve::Between(120, 380);
  a.fireworks->main.startSize = MinMaxCurve::Between(22, 50);
  a.fireworks->main.startLifetime = MinMaxCurve::Between(0.7f, 1.3f);
  a.fireworks->main.gravity = 260;
  a.root->AddComponent<CanvasGroup>();
  a.board->AddComponent<CanvasGroup>();
  return a;
}

BonusWinAlertParts BonusWinAlertLayout(const std::string& name, GameObject* parent) {
  AlertParts a = AlertLayout(name, parent, "common/title_you_win");
  a.board->transform().localPosition({0, -130, 0});
  a.board->transform().size({700, 440});
  a.panel->transform().size({700, 430});
  a.reward->transform().localPosition({0, 135, 0});
  a.panel->Find("Layout")->transform().localPosition({0, -140, 0});
  // Keeps the button 28 units inside the right and top edges of the enlarged 700x430 panel, as it
  // was on the 640x320 one.
  a.share->gameObject()->transform().localPosition({322, 187, 0});
  GameObject* prize = Make("Prize", a.panel, {0, 20}, {640, 130});
  // Side by side, centred, whichever of them the prize holds.
  GameObject* spins = Picture("FreeSpins", prize, "common/free_spins_badge", {-110, 0}, {120, 120});
  auto* spinsText = Text<RichLabel>("Text", spins, "0", {0, -4}, {100, 60}, 48);
  Text("Caption", spins, "FREE SPINS", {0, -78}, {220, 30}, 22, kDim);
  GameObject* wild = Picture("ExpandWild", prize, "common/expand_wild_badge", {0, 0}, {120, 120});
  Text("Caption", wild, "EXPANDING WILD", {0, -78}, {220, 30}, 22, kDim);
  GameObject* mult = Picture("Multiplier", prize, "common/multiplier_badge", {110, 0}, {120, 120});
  auto* multText = Text<RichLabel>("Text", mult, "X0", {0, -4}, {100, 60}, 44);
  Text("Caption", mult, "MULTIPLIER", {0, -78}, {220, 30}, 22, kDim);
  // A 120-wide badge plus 100 puts the centres 220 apart, exactly a caption's width, so
  // neighbouring captions meet without overlapping.
  prize->AddComponent<ButtonRow>()->spacing = 100;
  auto* board = prize->AddComponent<CSLFBGAlertBoard>();
  board->freeSpinsObject = Ref<GameObject>(spins);
  board->freeSpinsLabel = Ref<RichLabel>(spinsText);
  board->multiplierObject = Ref<GameObject>(mult);
  board->multiplierLabel = Ref<RichLabel>(multText);
  board->expandWildObject = Ref<GameObject>(wild);
  board->expandWild(false);
  return {a, board};
}

}  // namespace slots
