#pragma once
// The mill bonus game screen: the counters (coins, multiplier, free spins, mill
// spins, arrows, expanding wild) and their rules. Each press of spin turns the
// mill once; the rewards under the arrows add to the counters; when the mill
// spins are used up the screen fades out and the win alert shows the result.
//
// The scene sets: mill, tutorial, alert, the labels and the objects that show
// while a counter holds something; and puts a CanvasGroup on the screen.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "machines/lucky_farm/CSLFRules.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class CanvasGroup;
class CSBankCoinPanel;
class CSLFBGMill;
class CSLFBGReward;
class CSLFBSWinAlert;
class Label;

class CSLFBonusGame : public Component {
 public:
  static constexpr float kFade = 0.4f;
  static constexpr float kEndDelay = 1.0f;

  Ref<CSLFBGMill> mill;
  Ref<GameObject> tutorial;  // a hint the game leaves alone
  Ref<CSLFBSWinAlert> alert;
  Ref<Label> coinLabel;
  Ref<GameObject> coinEnable;
  Ref<Label> multiplierLabel;
  Ref<GameObject> multilierEnable;
  Ref<Label> freeSpinsLabel;
  Ref<GameObject> freeSpinsEnable;
  Ref<Label> millSpinLabel;
  Ref<Label> millArrowsLabel;
  Ref<GameObject> expandWildObject;
  Ref<CSBankCoinPanel> coinPanel;  // pays the coins won when the player leaves mid-game

  void Appear(const CSLFBonusGameSettings& settings);
  void Disappear(std::function<void()> callback);
  void OnSpin();

  int32_t coins() const { return _counters.coins; }
  void coins(int32_t value);
  int32_t mulitplier() const { return _counters.multiplier; }
  void mulitplier(int32_t value);
  int32_t freeSpins() const { return _counters.freeSpins; }
  void freeSpins(int32_t value);
  int32_t millSpins() const { return _counters.millSpins; }
  void millSpins(int32_t value);
  int32_t millArrows() const { return _counters.millArrows; }
  void millArrows(int32_t value);
  bool expandWild() const { return _counters.expandWild; }
  void expandWild(bool value);
  bool active() const { return _active; }
  void active(bool value);
  bool running() const { return _running; }
  const CSLFBonusCounters& counters() const { return _counters; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RotationEnded(const std::vector<CSLFBGReward*>& rewards);

  CSLFBonusCounters _counters;
  bool _running = false;
  bool _handedOver = false;            // the win alert has taken the result
  std::optional<uint64_t> _bonusSeed;  // the journal's name for this mill
  Ref<CanvasGroup> _canvas;
  bool _active = false;
  EventHandle _rotation;
  TweenHandle _fade;
};

}  // namespace slots
