#pragma once
// The timed present: a gift box hops in whenever no "present" wait runs.
// Tapping it starts a 30-minute wait, the box fades and the present's coins
// fly to the balance; a countdown and a bar show the time left. The wait is a
// stored timer, so it survives leaving the lobby and restarting the game.
//
// The scene sets: timerLabel, present (the box template, made as a child of
// this object; its button calls CSLobbyPresentBox::OnPresent), bar (filled
// as the wait passes), coinPanel, reward, timeProperty; timerBoard (the
// countdown's plate, shown only while a wait runs; may be unset).
#include "core/CSUtilities.h"
#include "core/ICSTimer.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

namespace slots {

class CSBankCoinPanel;
class Image;
class Label;

class CSLobbyPresent : public Component, public ICSTimer {
 public:
  static constexpr double kWaitMinutes = 30;

  Ref<Label> timerLabel;
  Ref<GameObject> timerBoard;
  Prefab present;
  Ref<Image> bar;
  Ref<CSBankCoinPanel> coinPanel;
  float reward = 0;
  CSTimeProperty timeProperty = CSTimeProperty::Minutes | CSTimeProperty::Seconds;

  bool active() const { return _active; }
  // True offers a new box; false shows the wait.
  void active(bool value);
  // Pays the present and starts the next wait, in one save.
  void Collect();

  void TimerTick(CSTimer* timer, double seconds) override;
  void TimerStop(CSTimer* timer, double seconds) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  EventHandle _created;
  bool _active = false;
};

// The gift box: pops in with a hop, pulses, and fades once taken.
class CSLobbyPresentBox : public Component {
 public:
  void Appear();
  void Disappear();
  void OnPresent();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace slots
