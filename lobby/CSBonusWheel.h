#pragma once
// The bonus wheel, once every 24 hours: fifteen prize sectors, one drawn at
// random and spun to, its prize multiplied by the day of the installation
// (1 on install day 0, 2 on day 1, ... cycling through the day markers).
// Collecting closes the panel and starts the stored 24-hour "wheel" wait;
// until it ends the lobby's wheel button shows a countdown.
//
// The scene sets: CSBonusWheel.rotate, duration, wheel (the turning picture),
// day, alert, and a CSBonusWheelAnimation on the same object (wheelParticle,
// canvas, duration, content, ring, an Image backdrop); CSBonusWheelDay.days;
// CSLobbyWheelAlert.mainWheel; CSLobbyWheel.spinIt, timerBoard, timerLabel
// and a Button on its object.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/ICSTimer.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/ModalTransition.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

namespace slots {

class Button;
class CanvasGroup;
class Image;
class Label;
class Toggle;
class CSBonusWheel;

class CSBonusWheelDay : public Component {
 public:
  std::vector<Ref<Toggle>> days;
  int32_t DayCount() const { return static_cast<int32_t>(days.size()); }
};

class CSBonusWheelAnimation : public Component {
 public:
  Prefab wheelParticle;
  Ref<CanvasGroup> canvas;
  float duration = 0.4f;
  Ref<GameObject> content;
  Ref<GameObject> ring;

  bool active() const { return _active; }
  void Appear();
  void Disappear();
  void CanvasStatus(bool value);

 protected:
  void Awake() override;

 private:
  Ref<Image> _backdrop;
  Ref<CanvasGroup> _content;
  ModalTransition::Tweens _tweens;
  Ref<GameObject> _particle;
  bool _active = false;
};

class CSLobbyWheelAlert : public CSAlertRewardAnim {
 public:
  Ref<CSBonusWheel> mainWheel;

  using CSAlertRewardAnim::Appear;
  void Appear(float win, std::function<void()> callback);
  void OnCollect() override;

 private:
  bool _collected = false;
};

class CSBonusWheel : public Component {
 public:
  static constexpr int kSectors = 15;
  static constexpr int32_t kWaitHours = 24;

  int32_t rotate = 5;
  float duration = 5;
  Ref<GameObject> wheel;
  Ref<CSBonusWheelDay> day;
  Ref<CSLobbyWheelAlert> alert;

  // The prize of each sector, sector i sitting i * 24 degrees clockwise from
  // the pointer at rest.
  static const std::array<float, kSectors>& Rewards();
  void OweThePrize(float prize);
  // The day multiplier on the install day `installDays` with `dayCount`
  // markers: 1 on day 0, cycling; never below 1, whatever the clock says.
  static int32_t Multiplier(int32_t installDays, int32_t dayCount);

  void Appear();
  void OnSpin();
  void Disappear();

  float reward() const { return _reward; }
  int32_t multiplier() const { return _multiplier; }
  bool spinning() const { return _spinning; }

 protected:
  void Awake() override;

 private:
  float _reward = 0;
  int32_t _multiplier = 1;
  bool _spinning = false;
  Ref<CSBonusWheelAnimation> _animation;
};

class CSLobbyWheel : public Component, public ICSTimer {
 public:
  Ref<GameObject> spinIt;
  Ref<GameObject> timerBoard;
  Ref<Label> timerLabel;

  bool enable() const { return _enable; }
  void enable(bool value) {
    if (value != _enable) SetEnable(value);
  }
  void SetEnable(bool value);

  void TimerTick(CSTimer* timer, double seconds) override;
  void TimerStop(CSTimer* timer, double seconds) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  Ref<Button> _button;
  EventHandle _created;
  bool _enable = true;
};

}  // namespace slots
