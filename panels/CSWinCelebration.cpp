/*
 * Celebrates a large win with a title, a counting amount, coins and a sound, the tier being chosen
 * by the win's ratio to the total bet. The tiers come from a JSON file, or from built-in values
 * when it fails to load. Celebrate picks the tier and asks the modal queue for admission, Show
 * starts the count, Counted holds the final amount for a while, and Close fades out and then calls
 * the caller's callback. A tap shortens the count or the hold.
 */
#include "panels/CSWinCelebration.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/CSSoundManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/RichLabel.h"

namespace slots {

namespace {

// 1234567 -> "1,234,567": the amount in full while it counts.
std::string Grouped(double value) {
  const std::string digits =
      std::to_string(static_cast<long long>(std::llround(std::max(value, 0.0))));
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: for 1234567, before the 2 (six
    // left) and the 5 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string AmountText(double value) {
  return "<sprite=0> " + Grouped(value);
}

}  // namespace

CSWinTiers CSWinTiers::Defaults() {
  return {{{"big", 10, "common/big_win_title", "win_big", 3.0f},
           {"mega", 25, "common/mega_win_title", "win_mega", 4.0f},
           {"epic", 50, "common/epic_win_title", "win_epic", 5.0f}}};
}

Result<CSWinTiers> CSWinTiers::Load(const std::string& path) {
  auto fail = [&](const std::string& why) {
    return Result<CSWinTiers>::Failure(path + ": " + why);
  };
  std::ifstream in(path);
  if (!in) return fail("cannot be read");
  try {
    const nlohmann::json doc = nlohmann::json::parse(in);
    CSWinTiers out;
    for (const auto& t : doc.at("tiers")) {
      CSWinTier tier{t.at("name").get<std::string>(), t.at("ratio").get<float>(),
                     t.at("title").get<std::string>(), t.at("sound").get<std::string>(),
                     t.value("seconds", 3.0f)};
      // Written as a negated comparison so that NaN is refused too; the second test refuses
      // infinity.
      if (!(tier.ratio > 0) || !std::isfinite(tier.ratio))
        return fail("tier \"" + tier.name + "\": the ratio must be above 0");
      if (!(tier.seconds > 0) || tier.seconds > 30)
        return fail("tier \"" + tier.name + "\": the count-up lasts 0 to 30 seconds");
      // For relies on this rising order, and equal ratios are refused as well.
      if (!out.tiers.empty() && !(tier.ratio > out.tiers.back().ratio))
        return fail("tier \"" + tier.name + "\": the ratios must rise from tier to tier");
      out.tiers.push_back(std::move(tier));
    }
    if (out.tiers.empty()) return fail("no tiers");
    return out;
  } catch (const std::exception& e) {
    return fail(std::string("not valid: ") + e.what());
  }
}

const CSWinTiers& CSWinTiers::Shipped() {
  // Read once, at the first call; later changes to the file have no effect while the game runs.
  static const CSWinTiers tiers = [] {
    return LoadOrDefaults(
        (std::filesystem::path(Application::assetsPath()) / "celebrations.json").string());
  }();
  return tiers;
}

CSWinTiers CSWinTiers::LoadOrDefaults(const std::string& path) {
  Result<CSWinTiers> t = Load(path);
  if (t) return std::move(t).value();
  Debug::LogError("win celebrations: " + t.error() + "; the built-in tiers");
  return Defaults();
}

const CSWinTier* CSWinTiers::For(float win, int32_t totalBet) const {
  if (totalBet <= 0 || !(win > 0)) return nullptr;
  const double ratio = static_cast<double>(win) / totalBet;
  const CSWinTier* found = nullptr;
  // The ratios rise, so the last tier reached is the highest. With the built-in tiers, a win of
  // 3000 on a bet of 100 has ratio 30: it passes 10 and 25 but not 50, which makes it "mega".
  for (const CSWinTier& t : tiers)
    if (ratio >= t.ratio) found = &t;
  return found;
}

void CSWinCelebration::Awake() {
  _canvas = gameObject()->GetComponent<CanvasGroup>();
  if (_canvas) {
    _canvas->alpha(0);
    _canvas->blocksRaycasts = false;
    _canvas->interactable = false;
  }
}

bool CSWinCelebration::Celebrate(float win, int32_t totalBet, std::function<void()> done) {
  const CSWinTier* tier = tiers.For(win, totalBet);
  if (!tier) {
    // A win below the lowest tier continues at once, so the caller's next step runs whether or not
    // anything is shown.
    if (done) done();
    return false;
  }
  Ref<CSWinCelebration> me(this);
  _tier = *tier;
  // When not admitted, the result is still true: the callback keeps its own copy of done and
  // starts the celebration over, so done has not run yet.
  if (!ModalQueue::Current().Admit(gameObject(), [me, win, totalBet, done] {
        if (me) me->Celebrate(win, totalBet, done);
      }))
    return true;
  _done = std::move(done);
  Show(win);
  return true;
}

void CSWinCelebration::Show(float win) {
  _win = win;
  _active = true;
  _counting = true;
  // A fade still running from an earlier closing would pull the alpha set below back down to 0.
  _fade.Kill();
  _hold.Kill();
  if (_canvas) {
    _canvas->alpha(1);
    _canvas->blocksRaycasts = true;
    _canvas->interactable = true;
  }
  if (title) {
    title->sprite(Assets::LoadSprite(_tier.title));
    GameObject* t = title->gameObject();
    t->transform().localScale({0.2f, 0.2f, 1});
    Tween::Scale(t, 1.0f, 0.5f).Ease(Ease::OutBack);
  }
  if (amount) amount->text(AmountText(0));
  if (coins) coins->Play();
  if (CSSoundManager::instance) CSSoundManager::instance->Play(_tier.sound);
  Debug::Log(_tier.name + " win celebrated: " + Grouped(win));
  Ref<RichLabel> label = amount;
  Ref<CSWinCelebration> self(this);
  _count = Tween::Value(gameObject(), 0, win, _tier.seconds)
               .Ease(Ease::OutCubic)
               .OnUpdate([label](float v) {
                 if (label) label->text(AmountText(v));
               })
               .OnComplete([self] {
                 if (self) self->Counted();
               });
}

// Reached when the count ends by itself or when a tap cuts it short. The text is written again
// because a killed count stops at some amount in between.
void CSWinCelebration::Counted() {
  _counting = false;
  if (amount) amount->text(AmountText(_win));
  Ref<CSWinCelebration> self(this);
  _hold = Tween::DelayedCall(gameObject(), kHoldSeconds, [self] {
    if (self) self->Close();
  });
}

// The first tap during the count jumps to the full amount; a tap during the hold closes.
void CSWinCelebration::OnTap() {
  if (!_active) return;
  if (_counting) {
    _count.Kill();
    Counted();
    return;
  }
  Close();
}

void CSWinCelebration::Close() {
  // Both the hold timer and a tap lead here; the flag lets only the first of them close, so done
  // can't run twice.
  if (!_active) return;
  _active = false;
  _counting = false;
  _count.Kill();
  _hold.Kill();
  if (coins) coins->Stop();
  ModalQueue::Current().Leave(gameObject());
  Ref<CSWinCelebration> self(this);
  // Runs after the fade, so the canvas goes on blocking input to what lies beneath until the
  // celebration has disappeared.
  auto closed = [self] {
    if (!self) return;
    if (self->_canvas) {
      self->_canvas->blocksRaycasts = false;
      self->_canvas->interactable = false;
    }
    if (self->coins) self->coins->Clear();
    ModalQueue::Current().Close(self->gameObject());
    // The member is emptied before the call, so a callback that starts another celebration can
    // store its own done without losing it here.
    if (auto done = std::exchange(self->_done, nullptr)) done();
  };
  if (_canvas)
    _fade = Tween::Fade(_canvas.get(), 0, kFadeSeconds).OnComplete(std::move(closed));
  else
    closed();
}

}  // namespace slots
