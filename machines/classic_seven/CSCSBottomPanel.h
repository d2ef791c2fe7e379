#pragma once
// Classic Seven's bottom bar: starts from the bet step saved for this machine
// and saves every change of it; after a win the gamble button slides into view
// and takes the pending win into the card gamble.
//
// The scene sets, beside CSBottomPanel's parts: gamble (the button, tagged
// "GambleButton", at its shown place), gambleGame, reels.
#include <cstdint>

#include "panels/CSBottomPanel.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace slots {

class CSCSGamble;
class CSReels;

class CSCSBottomPanel : public CSBottomPanel {
 public:
  static constexpr const char* kDoubleEffect = "config_double_effect";
  static constexpr float kSlide = 0.3f;

  Ref<Button> gamble;
  Ref<CSCSGamble> gambleGame;
  Ref<CSReels> reels;

  void Loaded() override;
  // The win stays pending; this only decides whether the gamble is offered.
  void WinAmount(float value) override;

  bool showGamble() const { return _showGamble; }
  void SetShowGamble(bool value, bool animate);
  void Move(float to);
  void OnGamble();

  // "config_double_effect" as a whole number; its built-in default without the
  // configuration service.
  static int64_t DoubleEffect();

 private:
  Vec3 _startPosition;
  bool _showGamble = true;  // so that the hide at load takes effect
  bool _loaded = false;
  TweenHandle _move;
};

}  // namespace slots
