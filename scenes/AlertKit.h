#pragma once
// The parts kit of the game's overlays and alerts: the dimmed overlay with its
// board, the celebration alert's layout and its wiring, the bonus win alert, and
// the particle templates they burst. Any screen uses it: the lobby, the machines,
// the store and sign-in panels, the notices.
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichLabel.h"

namespace slots {

class CSBankCoinPanel;
class CSLFBGAlertBoard;

// A particle template: never played itself, copied where an effect is wanted.
ParticleSystem* Effect(const std::string& name, GameObject* parent, std::string_view sprite,
                       float duration, int burst, Color from, Color to);

// A full-screen overlay whose own picture is the dimmed backdrop (it takes every
// tap while open) with a "Board" in the middle; both fade, the board also scales.
// Modal: it draws above everything of the screen beneath (kit::Modal).
GameObject* Overlay(const std::string& name, GameObject* parent, Vec2 board, std::string_view art);

// A celebration alert: dimmed backdrop, a ribbon that unrolls, a title that rises
// into "Title" with a shine sweeping over it and a board that drops into "Board"
// with the reward, Collect and (after an advertisement) Double on its Layout,
// centred side by side. Fireworks burst round the title when it opens. Modal,
// as an overlay is.
struct AlertParts {
  GameObject* root;
  GameObject* ribbon;
  GameObject* title;
  GameObject* board;
  GameObject* panel;  // the sliding board
  RichLabel* reward;
  Button* collect;
  Button* doubleButton;
  Button* share;              // at the board's corner, shown while signed in to share
  ParticleSystem* fireworks;  // the template, under "Fireworks"
};
AlertParts AlertLayout(const std::string& name, GameObject* parent, std::string_view titleArt);

// Adds the alert component `A` to the layout and binds Collect and Double.
template <class A>
A* WireAlert(const AlertParts& a, CSBankCoinPanel* coins) {
  auto* alert = a.root->template AddComponent<A>();
  alert->ribbon = Ref<GameObject>(a.ribbon);
  alert->title = Ref<GameObject>(a.title);
  alert->board = Ref<GameObject>(a.board);
  alert->canvas = Ref<CanvasGroup>(a.root->template GetComponent<CanvasGroup>());
  alert->innerCanvas = Ref<CanvasGroup>(a.board->template GetComponent<CanvasGroup>());
  alert->coinPanel = Ref<CSBankCoinPanel>(coins);
  alert->rewardLabel = Ref<RichLabel>(a.reward);
  alert->fireworks = Ref<ParticleSystem>(a.fireworks);
  a.collect->onClick.Add(alert, &A::OnCollect);
  a.doubleButton->onClick.Add(alert, &A::OnDouble);
  alert->shareButton = Ref<GameObject>(a.share->gameObject());
  a.share->onClick.Add(alert, &A::OnShare);
  return alert;
}

// The win alert of a bonus: the coins roll up above what the free spins bring,
// shown on a CSLFBGAlertBoard under Board/Panel/Prize: FreeSpins/Text,
// Multiplier/Text, ExpandWild.
struct BonusWinAlertParts {
  AlertParts alert;
  CSLFBGAlertBoard* board;
};
BonusWinAlertParts BonusWinAlertLayout(const std::string& name, GameObject* parent);

}  // namespace slots
