/*
 * Plays a spin's winning lines against an accumulated clock: starting shows the first line at
 * once, and each update runs the steps that have come due, hiding a line or showing the next in
 * turn. A single pass walks the list by index and ends in the callback; the endless cycle moves
 * the list's own cursor instead. The list is kept after a pass ends, so a stop has to come before
 * another start is accepted.
 */
#include "engine/CSReelsAnimation.h"

#include <utility>

#include "engine/CSReels.h"
#include "engine/CSSymbol.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"

namespace slots {
namespace {
// Steps due within this of the clock count as due: 90 frames of 1/60 s are 1.5 s.
constexpr double kDueTolerance = 1e-6;
}  // namespace

void CSReelsAnimation::Awake() {
  _reels = gameObject()->GetComponent<CSReels>();
  if (GameObject* line = gameObject()->Find("Line")) _line = line->GetComponent<Image>();
}

void CSReelsAnimation::Update() {
  if (!_running) return;
  _elapsed += Time::deltaTime();
  // A long frame may owe several steps.
  while (_running && _elapsed + kDueTolerance >= _dueAt) Advance();
}

void CSReelsAnimation::StartAnimatePlayLines(const CSPaylineList& paylines,
                                             std::function<void()> callback) {
  if (paylines.empty() || _paylines) return;
  _paylines.emplace(paylines);
  _single = static_cast<bool>(callback);
  _callback = std::move(callback);
  _index = 0;
  _elapsed = 0;
  _dueAt = 0;
  _running = true;
  _showing = true;
  const float m = _single ? kSinglePassMultiplier : 1.0f;
  _dueAt = kShowSeconds * m;
  StartPayline(*_paylines->Current(), m);
}

// In a single pass over two lines, the first shows from 0 to 0.75 s, the second from 1 to 1.75 s,
// and the callback runs at 2 s, after the last gap.
void CSReelsAnimation::Advance() {
  if (!_paylines) {
    _running = false;
    return;
  }
  const float m = _single ? kSinglePassMultiplier : 1.0f;
  if (_showing) {
    StopPayline(_single ? *_paylines->items()[_index] : *_paylines->Current());
    _showing = false;
    _dueAt += kGapSeconds * m;
    return;
  }
  // Shared ownership keeps the record alive through StartPayline even if the bonus game started
  // there stops the presentation and drops the list.
  std::shared_ptr<CSPayline> next;
  if (_single) {
    // In list order; the cursor stays on the first line for the stop.
    if (++_index >= _paylines->items().size()) {
      _running = false;
      // Moved to a local first: the callback may stop or restart the presentation, and both assign
      // _callback, which must not be the function still running.
      auto done = std::move(_callback);
      _callback = {};
      done();
      return;
    }
    next = _paylines->items()[_index];
  } else {
    next = _paylines->Next();
  }
  _showing = true;
  _dueAt += kShowSeconds * m;
  StartPayline(*next, m);
}

void CSReelsAnimation::StopAnimatePlayLines() {
  if (!_paylines) return;
  _running = false;
  _callback = {};
  if (!_paylines->empty()) {
    CSPayline& current = *_paylines->Current();
    StopPayline(current);
    DestroyParticlePayline(current);
  }
  if (_line) _line->color(Color::Clear());
  _paylines.reset();
}

void CSReelsAnimation::DestroyParticlePayline(const CSPayline& payline) {
  for (CSSymbol* s : payline.symbols)
    if (s) s->DestroyParticle();
}

void CSReelsAnimation::StartPayline(CSPayline& payline, float multiplier) {
  if (payline.type == CSSymbolType::SymbolScatter) {
    auto* scatter = dynamic_cast<CSScatterPlayLine*>(&payline);
    if (scatter && !scatter->runned) {
      // Set before the call and on the record itself, so cycling back to the scatters does not
      // start the bonus game again.
      scatter->runned = true;
      if (_reels) _reels->BonusGame(scatter->count());
    }
  } else if (_line) {
    _line->color(Color::White());
    // Over every reel: no symbol, still or playing, covers the line or its badges.
    _line->gameObject()->SetAsLastSibling();
    if (payline.line) _line->sprite(Assets::LoadSprite(payline.line->sprite));
  }
  for (CSSymbol* s : payline.symbols)
    if (s) s->StartAnimation(payline, multiplier);
}

void CSReelsAnimation::StopPayline(CSPayline& payline) {
  if (_line) _line->color(Color::Clear());
  for (CSSymbol* s : payline.symbols)
    if (s) s->StopAnimation();
}

}  // namespace slots
