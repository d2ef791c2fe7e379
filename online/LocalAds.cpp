/*
 * Reads the advertising settings, builds the countdown panel and takes each ad slot through
 * loading, showing and closing. StartLoad waits out the load delay, then marks the slot loaded or
 * reports no fill. StartShow uses up the loaded ad, freezes game time and opens an AdPanel. The
 * panel counts in real time and calls its finished callback once; there the slot reports a reward
 * if one is due, removes the panel, restores the time scale and reports closed. The two ad classes
 * turn these steps into events.
 */
#include "online/LocalAds.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "online/DataFile.h"
#include "online/OverlayParts.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {

using nlohmann::json;
using namespace overlay;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// For "  all " b is 2 and e is 4, so three characters are kept; text of blanks alone gives an
// empty string.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// A length from the file: finite, positive and below a day, else the default.
void ReadSeconds(const json& j, const char* key, float& out) {
  if (!j.contains(key)) return;
  const json& v = j[key];
  if (v.is_number()) {
    const double d = v.get<double>();
    // Zero is accepted and 86400 is not. A panel of zero seconds ends at its first Update.
    if (std::isfinite(d) && d >= 0 && d < 86400) {
      out = static_cast<float>(d);
      return;
    }
  }
  Debug::LogWarning(std::string("ads settings: ") + key + " is not a length in seconds, kept " +
                    std::to_string(out));
}

void ReadSwitch(const json& j, const char* key, bool& out) {
  if (!j.contains(key)) return;
  if (j[key].is_boolean()) {
    out = j[key].get<bool>();
    return;
  }
  Debug::LogWarning(std::string("ads settings: ") + key + " is not true or false, kept " +
                    (out ? "true" : "false"));
}

}  // namespace

// --- settings

LocalAdSettings LocalAdSettings::Parse(const std::string& text, const char* noFill) {
  LocalAdSettings s;
  if (!Trim(text).empty()) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      Debug::LogWarning("ads settings: not a JSON object, the defaults stay");
    } else {
      ReadSwitch(j, "interstitial", s.interstitialFills);
      ReadSwitch(j, "rewardedVideo", s.rewardedVideoFills);
      ReadSeconds(j, "interstitialSeconds", s.interstitialSeconds);
      ReadSeconds(j, "rewardedVideoSeconds", s.rewardedVideoSeconds);
      ReadSeconds(j, "loadSeconds", s.loadSeconds);
    }
  }
  // Applied after the file, so the variable wins over it; null leaves the file's choice alone.
  if (noFill) {
    std::stringstream list(noFill);
    std::string item;
    bool known = true;
    // Entries act from left to right, so "none,video" stops only the video while "video,none"
    // leaves both kinds loading.
    while (std::getline(list, item, ',')) {
      item = Lower(Trim(item));
      if (item.empty()) continue;
      if (item == "interstitial") {
        s.interstitialFills = false;
      } else if (item == "rewardedvideo" || item == "video" || item == "rewarded") {
        s.rewardedVideoFills = false;
      } else if (item == "all" || item == "both") {
        s.interstitialFills = s.rewardedVideoFills = false;
      } else if (item == "none") {
        s.interstitialFills = s.rewardedVideoFills = true;
      } else {
        known = false;
      }
    }
    // Warns once however many entries were unknown; the known ones have already taken effect.
    if (!known)
      Debug::LogWarning(std::string("ads settings: ") + kNoFillVariable +
                        " holds an unknown kind; known: interstitial, rewardedVideo, all, none");
  }
  return s;
}

LocalAdSettings LocalAdSettings::Read() {
  return Parse(ReadDataFile(kFileName), std::getenv(kNoFillVariable));
}

std::string AdReward::ToString() const {
  std::ostringstream s;
  s << "Reward(" << type << ", " << amount << ")";
  return s.str();
}

// --- the panel

AdPanel* AdPanel::Open(const std::string& caption, float seconds, bool rewarded) {
  AdPanel* panel = nullptr;
  World::Current().Build([&] {
    GameObject* root = Node("Advertisement", nullptr, {0, 0}, {1920, 1080});
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight(0.5f);
    scaler->keepInside = {1200, 860};  // the board whole on a portrait phone
    GameObject::DontDestroyOnLoad(root);

    // Takes every tap: nothing beneath can be pressed while an ad plays.
    Picture(Node("Backdrop", root, {0, 0}, {4000, 4000}), nullptr, Color::Rgb(8, 4, 20, 0.94f))
        ->raycastTarget = true;
    GameObject* board = Node("Board", root, {0, 0}, {1100, 760});
    Picture(board, "common/panel");
    Picture(Node("Rays", board, {0, 40}, {520, 520}), "common/rays",
            Color::Rgb(255, 230, 150, 0.6f));
    Picture(Node("Pack", board, {0, 40}, {320, 280}),
            rewarded ? "common/coin_pack_6" : "common/coin_pack_3");
    Words("Caption", board, caption, {0, 300}, {860, 70}, 40, Color::Rgb(255, 206, 84));

    GameObject* bar = Node("Progress", board, {0, -230}, {800, 36});
    Picture(bar, "common/progress_bar_back");
    GameObject* fill = Node("Bar", bar, {0, 0}, {800, 36});
    Image* fillImage = Picture(fill, "common/progress_bar_fill");
    fillImage->type = Image::Type::Filled;
    fillImage->fillMethod = Image::FillMethod::Horizontal;
    fillImage->fillAmount(0);

    Label* count =
        Words("Countdown", board, "", {0, -300}, {600, 60}, 40, Color::Rgb(255, 247, 226));
    GameObject* close = Node("Close", board, {490, 320}, {88, 88});
    Picture(close, "common/close")->raycastTarget = true;
    auto* button = close->AddComponent<Button>();

    panel = root->AddComponent<AdPanel>();
    panel->seconds = seconds;
    panel->countdown = Ref<Label>(count);
    panel->progress = Ref<Image>(fillImage);
    const Ref<AdPanel> ref(panel);
    button->onClick.Add(ref, &AdPanel::Close);
  });
  // Paints the first count at once, since the label was built with empty text.
  panel->Show();
  return panel;
}

void AdPanel::Show() {
  // The last frame can overshoot the end, hence the floor at 0. Rounding up means 4.8 seconds left
  // reads 5, and 0 shows only when the time is up.
  const float left = std::max(0.0f, remaining());
  if (countdown) countdown->text(std::to_string(static_cast<int>(std::ceil(left))));
  // A length of zero counts as a full bar and avoids dividing by zero.
  if (progress) progress->fillAmount(seconds > 0 ? _elapsed / seconds : 1.0f);
}

void AdPanel::Update() {
  if (_done) return;
  // Unscaled time is needed because StartShow sets the time scale to 0, which would stop a scaled
  // count.
  _elapsed += Time::unscaledDeltaTime();
  Show();
  if (_elapsed >= seconds) Finish(true);
}

void AdPanel::Finish(bool ranToEnd) {
  // Both Update and the Close button end up here; the first one decides the outcome and later
  // calls do nothing.
  if (_done) return;
  _done = true;
  // The callback has this panel destroyed, so it runs from a local copy, and no member is touched
  // after it.
  auto f = std::move(finished);
  finished = nullptr;
  if (f) f(ranToEnd);
}

// --- ad units

LocalAdUnit::LocalAdUnit(LocalAdNetwork& network, bool rewarded)
    : _network(network), _rewarded(rewarded), _alive(std::make_shared<LocalAdUnit*>(this)) {}

// Clearing the shared pointer tells a pending load or a panel callback that the unit is gone. A
// panel still open is then removed and the time scale restored, with no event raised.
LocalAdUnit::~LocalAdUnit() {
  *_alive = nullptr;
  CloseSilently();
}

void LocalAdUnit::StartLoad(const AdRequest& request) {
  // A request made while an ad is loading, loaded or showing is dropped and does not replace the
  // stored one.
  if (_loaded || _loading || IsShowing()) return;
  _request = request;
  _loading = true;
  const LocalAdSettings& s = _network.settings();
  // Decided when the load is requested and carried into the delayed call.
  const bool fills = _rewarded ? s.rewardedVideoFills : s.interstitialFills;
  std::weak_ptr<LocalAdUnit*> alive = _alive;
  // The delay ignores the time scale, so a load also ends while the game is frozen.
  Tween::DelayedCall(nullptr, s.loadSeconds, [alive, fills] {
    auto held = alive.lock();
    if (!held || !*held) return;
    LocalAdUnit* self = *held;
    // The flags are set before the hooks run, so a listener can call Show from Loaded, or ask for
    // another load from FailedToLoad, and pass the guards.
    self->_loading = false;
    if (fills) {
      self->_loaded = true;
      self->Loaded();
    } else {
      self->FailedToLoad(LocalAdNetwork::kNoFill);
    }
  }).IgnoreTimeScale();
}

bool LocalAdUnit::StartShow() {
  if (!_loaded || IsShowing()) return false;
  _loaded = false;  // an ad is shown once
  const LocalAdSettings& s = _network.settings();
  // Must be read before the scale is set to 0, as CloseSilently puts this value back.
  _savedTimeScale = Time::timeScale();
  Time::timeScale(0);
  AdPanel* panel =
      AdPanel::Open(_rewarded ? "Watch to the end for your reward" : "Advertisement",
                    _rewarded ? s.rewardedVideoSeconds : s.interstitialSeconds, _rewarded);
  _panel = panel;
  std::weak_ptr<LocalAdUnit*> alive = _alive;
  panel->finished = [alive](bool ranToEnd) {
    auto held = alive.lock();
    if (!held || !*held) return;
    LocalAdUnit* self = *held;
    if (self->_rewarded && ranToEnd) self->Rewarded();  // the reward comes before the close
    // A reward listener may have destroyed the unit. The held shared pointer keeps the cell
    // readable, so a null in it ends the callback here.
    if (!*held) return;
    // The panel goes before Closed is reported, so a listener there already finds IsShowing false
    // and can load the next ad.
    self->CloseSilently();
    self->Closed();
  };
  // Comes last, so listeners find the panel open and its callback in place.
  Opening();
  return true;
}

void LocalAdUnit::CloseSilently() {
  if (!_panel) return;
  GameObject* root = _panel->gameObject();
  _panel = nullptr;
  GameObject::Destroy(root);
  // With no current world, as may happen at shutdown, the time scale is left alone.
  if (World::TryCurrent()) Time::timeScale(_savedTimeScale);
}

InterstitialAd::InterstitialAd(LocalAdNetwork& network, std::string adUnitId)
    : LocalAdUnit(network, false) {
  _unitId = std::move(adUnitId);
}

void InterstitialAd::FailedToLoad(const std::string& message) {
  if (!OnAdFailedToLoad.empty()) OnAdFailedToLoad.Invoke(message);
}

void InterstitialAd::Opening() {
  if (!OnAdOpening.empty()) OnAdOpening.Invoke(AdEventArgs{_unitId});
}

void InterstitialAd::Closed() {
  if (!OnAdClosed.empty()) OnAdClosed.Invoke(AdEventArgs{_unitId});
}

// The unit id stays empty until LoadAd supplies one.
RewardBasedVideoAd::RewardBasedVideoAd(LocalAdNetwork& network) : LocalAdUnit(network, true) {}

void RewardBasedVideoAd::Loaded() {
  if (!OnAdLoaded.empty()) OnAdLoaded.Invoke(AdEventArgs{_unitId});
}

void RewardBasedVideoAd::FailedToLoad(const std::string& message) {
  if (!OnAdFailedToLoad.empty()) OnAdFailedToLoad.Invoke(message);
}

void RewardBasedVideoAd::Opening() {
  if (!OnAdOpening.empty()) OnAdOpening.Invoke(AdEventArgs{_unitId});
}

void RewardBasedVideoAd::Rewarded() {
  // The reward is the struct's default, an amount of 1 of type "coins"; no setting changes it.
  if (!OnAdRewarded.empty()) OnAdRewarded.Invoke(AdReward{});
}

void RewardBasedVideoAd::Closed() {
  if (!OnAdClosed.empty()) OnAdClosed.Invoke(AdEventArgs{_unitId});
}

// The video's constructor only stores the reference to this network, so it can be passed before
// construction ends. Units read the settings through that reference, so the network must outlive
// their loads and shows.
LocalAdNetwork::LocalAdNetwork(std::string appId, LocalAdSettings settings)
    : _appId(std::move(appId)),
      _settings(settings),
      _video(std::make_unique<RewardBasedVideoAd>(*this)) {}

}  // namespace slots
