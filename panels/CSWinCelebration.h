#pragma once
// The celebration of a win that is large for its bet: big, mega and epic, each
// with its own title, a count-up of the amount, a shower of coins and its own
// fanfare. It plays after the spin's lines have been shown once, as one of the
// modals (autospin waits for it), and a tap skips the count, then closes it.
//
// The scene sets: title (the tier's art), amount (rich label), coins (the coin
// shower, a particle system under the celebration), and on its own object an
// Image (the backdrop that takes the taps) and a CanvasGroup.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Result.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class CanvasGroup;
class Image;
class ParticleSystem;
class RichLabel;

struct CSWinTier {
  std::string name;   // "big", "mega", "epic"
  float ratio = 0;    // from this win over the total bet on
  std::string title;  // sprite
  std::string sound;  // clip
  float seconds = 3;  // of the count-up
};

// The tiers from the design data, lowest first.
struct CSWinTiers {
  std::vector<CSWinTier> tiers;

  static CSWinTiers Defaults();
  // From `path` (a JSON object with "tiers"); the error says what is wrong.
  static Result<CSWinTiers> Load(const std::string& path);
  // The tiers of `path`; broken, the defaults, and the log says why.
  static CSWinTiers LoadOrDefaults(const std::string& path);
  // The game's own file, read once.
  static const CSWinTiers& Shipped();
  // The highest tier `win` reaches at `totalBet`, or null.
  const CSWinTier* For(float win, int32_t totalBet) const;
};

class CSWinCelebration : public Component {
 public:
  static constexpr float kHoldSeconds = 2.0f;  // the final amount stays this long
  static constexpr float kFadeSeconds = 0.3f;

  Ref<Image> title;
  Ref<RichLabel> amount;
  Ref<ParticleSystem> coins;
  CSWinTiers tiers = CSWinTiers::Shipped();

  // Plays the tier of `win` at `totalBet`, then `done`. Without a tier nothing
  // shows, `done` runs at once and false is returned.
  bool Celebrate(float win, int32_t totalBet, std::function<void()> done);
  // A tap: the count jumps to the amount; a tap on the amount closes.
  void OnTap();

  bool active() const { return _active; }
  const CSWinTier* tier() const { return _active ? &_tier : nullptr; }
  bool counting() const { return _counting; }

 protected:
  void Awake() override;

 private:
  void Show(float win);
  void Counted();
  void Close();

  Ref<CanvasGroup> _canvas;
  CSWinTier _tier;
  float _win = 0;
  bool _active = false;
  bool _counting = false;
  std::function<void()> _done;
  TweenHandle _count;
  TweenHandle _hold;
  TweenHandle _fade;
};

}  // namespace slots
