#pragma once
// The graves board: it slides in over the machine (the top area moving aside),
// the player opens as many graves as the scatters gave, each adding what its
// hand holds; after the last pick the win alert opens and the board slides out.
//
// The scene sets: graves, selectCount ("Graves left: 3"), hud (the machine's top
// area), game (the board; resting at 0 out of view, it comes in to minus its
// height), alert; the board's object carries a CanvasGroup.
#include <cstdint>
#include <optional>
#include <vector>

#include "machines/zombieland/CSZLBGRewardTypes.h"
#include "machines/zombieland/CSZLRules.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class CanvasGroup;
class CSZLBGGrave;
class CSZLBGWinAlert;
class RichLabel;

class CSZLBonusGame : public Component {
 public:
  static constexpr float kSlide = 1.0f;
  static constexpr float kAlertDelay = 1.0f;
  static constexpr const char* kSelectText = "Graves left: ";

  std::vector<Ref<CSZLBGGrave>> graves;
  Ref<RichLabel> selectCount;
  Ref<GameObject> hud;
  Ref<GameObject> game;
  Ref<CSZLBGWinAlert> alert;

  // The result so far; `multiplier` counts the extra multiplier from 0.
  int32_t multiplier = 0;
  int32_t freeSpins = 0;
  int32_t coins = 0;
  CSZLBonusResult result() const { return {multiplier, freeSpins, coins}; }
  void result(const CSZLBonusResult& r);

  void Appear(int32_t count);
  void Disappear();
  int32_t select() const { return _select; }
  void select(int32_t value);
  bool enable() const { return _enable; }
  void enable(bool value);

  // The win alert has paid the coins: leaving from here on owes nothing.
  void Paid() { _unpaid = false; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Move(bool in);
  void OnValueChanged(CSZLBGRewardTypes type);
  void EndGame();

  int32_t _select = 0;
  Ref<CanvasGroup> _canvas;
  bool _enable = true;  // so that the first switch-off at creation takes effect
  bool _unpaid = false;
  std::optional<uint64_t> _bonusSeed;  // the journal's name for these graves
  std::vector<EventHandle> _subscriptions;
};

}  // namespace slots
