#pragma once
// The game's own advertising service: it "loads" interstitials and a rewarded
// video and shows one by covering the screen with a panel of its own that
// counts down. Nothing is fetched from anywhere.
//
// Settings (read when the advertising manager starts):
//   <data folder>/ads.json, every field optional:
//     {"interstitial": true, "rewardedVideo": true,      // false: that kind never loads ("No
//     fill")
//      "interstitialSeconds": 5, "rewardedVideoSeconds": 15, "loadSeconds": 1}
//   SLOTS_ADS_NO_FILL: "interstitial", "rewardedVideo" (or "video"), "all"/"both", or a
//     comma-separated list: those kinds never load, whatever the file says; "none" loads both.
// A malformed file or value is logged and the built-in defaults above are kept.
//
// Showing: the panel is a root canvas above everything ("Advertisement", sorting
// order kSortingOrder) with Backdrop, Board/Countdown, Board/Progress/Bar and
// Board/Close. It runs in real time; the game beneath is frozen (time scale 0)
// until it closes. At the end of its countdown an ad closes by itself; a
// rewarded video then first reports its reward. Close ends it early: an
// interstitial still reports closed, a video closes without reward.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace slots {

class GameObject;
class Image;
class Label;

struct LocalAdSettings {
  static constexpr const char* kFileName = "ads.json";
  static constexpr const char* kNoFillVariable = "SLOTS_ADS_NO_FILL";

  bool interstitialFills = true;
  bool rewardedVideoFills = true;
  float interstitialSeconds = 5;
  float rewardedVideoSeconds = 15;
  float loadSeconds = 1;

  // The file in the data folder, then the environment.
  static LocalAdSettings Read();
  // `json` as the file's text, `noFill` as the variable's (null: unset).
  static LocalAdSettings Parse(const std::string& json, const char* noFill);
};

// What an ad's events carry.
struct AdEventArgs {
  std::string adUnitId;
  std::string ToString() const { return "AdEventArgs(" + adUnitId + ")"; }
};
struct AdReward {
  std::string type = "coins";
  double amount = 1;
  std::string ToString() const;
};

// Every request names the devices that must only ever see test ads.
struct AdRequest {
  std::vector<std::string> testDevices;
};
class AdRequestBuilder {
 public:
  AdRequestBuilder& AddTestDevice(std::string id) {
    _r.testDevices.push_back(std::move(id));
    return *this;
  }
  AdRequest Build() const { return _r; }

 private:
  AdRequest _r;
};

// The countdown panel on screen.
class AdPanel : public Component {
 public:
  static constexpr int kSortingOrder = 32000;  // above an open drop-down list

  float seconds = 5;
  Ref<Label> countdown;
  Ref<Image> progress;
  // Once: true when the ad ran to its end, false when closed early.
  std::function<void(bool ranToEnd)> finished;

  float remaining() const { return seconds - _elapsed; }
  void Close() { Finish(false); }

  // Builds the panel as a kept root and shows it.
  static AdPanel* Open(const std::string& caption, float seconds, bool rewarded);

 protected:
  void Update() override;

 private:
  void Finish(bool ranToEnd);
  void Show();
  float _elapsed = 0;
  bool _done = false;
};

class LocalAdNetwork;

// One advertisement slot: loading, then showing once, then loading again on request.
class LocalAdUnit {
 public:
  virtual ~LocalAdUnit();
  LocalAdUnit(const LocalAdUnit&) = delete;
  LocalAdUnit& operator=(const LocalAdUnit&) = delete;

  bool IsLoaded() const { return _loaded; }
  bool IsLoading() const { return _loading; }
  bool IsShowing() const { return static_cast<bool>(_panel); }
  AdPanel* panel() const { return _panel.get(); }
  const std::string& adUnitId() const { return _unitId; }
  const AdRequest& lastRequest() const { return _request; }

 protected:
  LocalAdUnit(LocalAdNetwork& network, bool rewarded);
  void StartLoad(const AdRequest& request);
  bool StartShow();
  virtual void Loaded() = 0;
  virtual void FailedToLoad(const std::string& message) = 0;
  virtual void Opening() = 0;
  // A rewarded ad ran to its end; then it closes.
  virtual void Rewarded() {}
  virtual void Closed() = 0;

  std::string _unitId;

 private:
  void CloseSilently();
  LocalAdNetwork& _network;
  bool _rewarded;
  bool _loaded = false;
  bool _loading = false;
  AdRequest _request;
  Ref<AdPanel> _panel;
  float _savedTimeScale = 1;
  std::shared_ptr<LocalAdUnit*> _alive;  // delayed loads check it
};

class InterstitialAd final : public LocalAdUnit {
 public:
  InterstitialAd(LocalAdNetwork& network, std::string adUnitId);
  Event<const std::string&> OnAdFailedToLoad;
  Event<const AdEventArgs&> OnAdOpening;
  Event<const AdEventArgs&> OnAdClosed;

  void LoadAd(const AdRequest& request) { StartLoad(request); }
  // Nothing when no ad is loaded.
  void Show() { StartShow(); }

 protected:
  void Loaded() override {}
  void FailedToLoad(const std::string& message) override;
  void Opening() override;
  void Closed() override;
};

class RewardBasedVideoAd final : public LocalAdUnit {
 public:
  explicit RewardBasedVideoAd(LocalAdNetwork& network);
  Event<const AdReward&> OnAdRewarded;
  Event<const AdEventArgs&> OnAdClosed;
  Event<const std::string&> OnAdFailedToLoad;
  Event<const AdEventArgs&> OnAdLoaded;
  Event<const AdEventArgs&> OnAdOpening;

  void LoadAd(const AdRequest& request, const std::string& adUnitId) {
    _unitId = adUnitId;
    StartLoad(request);
  }
  void Show() { StartShow(); }

 protected:
  void Loaded() override;
  void FailedToLoad(const std::string& message) override;
  void Opening() override;
  void Rewarded() override;
  void Closed() override;
};

// The service as a whole: started with the application identifier; it holds
// the one rewarded-video object.
class LocalAdNetwork {
 public:
  static constexpr const char* kNoFill = "No fill";

  LocalAdNetwork(std::string appId, LocalAdSettings settings);
  const std::string& appId() const { return _appId; }
  const LocalAdSettings& settings() const { return _settings; }
  RewardBasedVideoAd& rewardBasedVideo() { return *_video; }

 private:
  std::string _appId;
  LocalAdSettings _settings;
  std::unique_ptr<RewardBasedVideoAd> _video;
};

}  // namespace slots
