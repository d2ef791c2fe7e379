#pragma once
// The win presentation: shows a spin's winning lines one after the other, with the
// line's picture over the reels and each matched symbol's animation and effect.
// Showing the scatter record starts the machine's bonus game, once per spin.
#include <functional>
#include <memory>
#include <optional>

#include "engine/CSListNavigation.h"
#include "engine/CSPayline.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class CSReels;
class Image;

using CSPaylineNavigation =
    CSListNavigation<CSPaylineList::value_type, CSPaylineList::allocator_type>;

class CSReelsAnimation : public Component {
 public:
  // Endless cycle: each line 1.5 s on, 0.5 s off. A single pass runs at half that.
  static constexpr float kShowSeconds = 1.5f;
  static constexpr float kGapSeconds = 0.5f;
  static constexpr float kSinglePassMultiplier = 0.5f;

  // Nothing for an empty list, or while an earlier presentation has not been
  // stopped. No callback: the endless cycle; with one: a single pass, then it.
  void StartAnimatePlayLines(const CSPaylineList& paylines, std::function<void()> callback = {});
  void StopAnimatePlayLines();
  void DestroyParticlePayline(const CSPayline& payline);

  bool presenting() const { return _running; }
  bool hasPaylines() const { return _paylines.has_value(); }
  const CSPaylineNavigation* paylines() const { return _paylines ? &*_paylines : nullptr; }
  Image* line() const { return _line.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StartPayline(CSPayline& payline, float multiplier);
  void StopPayline(CSPayline& payline);
  // The running presentation's next step: hide the line shown, or show the next.
  void Advance();

  Ref<CSReels> _reels;
  Ref<Image> _line;
  // The running presentation, stepped on its own clock in game time: steps are
  // due at fixed offsets from its start, so frame lengths never add up to drift.
  bool _running = false;
  bool _single = false;   // a single pass, then _callback
  bool _showing = false;  // a line is shown (else the gap after it runs)
  size_t _index = 0;      // the single pass's line
  double _elapsed = 0;
  double _dueAt = 0;
  std::function<void()> _callback;
  std::optional<CSPaylineNavigation> _paylines;
};

}  // namespace slots
