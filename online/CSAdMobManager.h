#pragma once
// The game's one user of the advertising service: keeps an interstitial and
// the rewarded video loaded and shows one when an offer pays for watching.
// The service is the game's own (online/LocalAds.h, with its settings); its
// events arrive on the main thread, in the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/LocalAds.h"
#include "platform/Singleton.h"

namespace slots {

class CSAdMobManager : public Singleton<CSAdMobManager> {
 public:
  // Set in the scene. Only the Android ones are used, on every platform.
  std::string adMobAppIdAndroid = "local-app-android";
  std::string adMobAppInterstitialAndroid = "local-interstitial-android";
  std::string adMobAppRewardAndroid = "local-rewarded-video-android";
  std::string adMobAppIdiOS = "local-app-ios";
  std::string adMobAppInterstitialiOS = "local-interstitial-ios";
  std::string adMobAppRewardiOS = "local-rewarded-video-ios";

  // The emulator's marker and the developer device (a build setting), marked
  // as test devices on every request.
  static constexpr const char* kSimulator = "SIMULATOR";
  static const char* TestDeviceId();

  // The rewarded video when one is loaded, else the interstitial; `callback`
  // runs once the player has earned it. Neither loaded: nothing happens.
  void ShowAds(std::function<void()> callback);
  // The same for offers that answer every tap: false when nothing could be shown;
  // `unpaid` runs when the video shown was closed before its end.
  bool ShowAds(std::function<void()> paid, std::function<void()> unpaid);
  // An advertisement is loaded and would show now.
  bool AdReady() const;
  bool ShowVideoRewardAd(std::function<void()> callback);
  bool ShowInterstitialAd(std::function<void()> callback);
  void HideInterstitialAd();

  // The service's events.
  void HandleInterstitialAdFailedToLoad(const std::string& message);
  void HandleInterstitialAdOpening(const AdEventArgs& args);
  void HandleInterstitialAdClosed(const AdEventArgs& args);
  void HandleRewardBasedVideoOpened(const AdEventArgs& args);
  void HandleRewardBasedVideoRewarded(const AdReward& reward);
  void HandleRewardBasedVideoClosed(const AdEventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoLoaded(const AdEventArgs& args);

  // What is loaded or on show (null before the service has started).
  InterstitialAd* interstitial() const { return _interstitial.get(); }
  RewardBasedVideoAd* rewardBasedVideo() const { return _rewardBasedVideo; }
  const LocalAdNetwork* network() const { return _network.get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static AdRequest CreateRequest();
  void CreateInterstitial();
  void RequestInterstitial();
  void RequestRewardBasedVideo();

  std::unique_ptr<LocalAdNetwork> _network;
  std::unique_ptr<InterstitialAd> _interstitial;
  // Interstitials replaced while their own close was being reported.
  std::vector<std::unique_ptr<InterstitialAd>> _released;
  RewardBasedVideoAd* _rewardBasedVideo = nullptr;
  bool _live = false;
  std::function<void()> _RewardVideoCallback;
  std::function<void()> _InterstitialCallback;
  std::function<void()> _RewardVideoUnpaid;
};

}  // namespace slots
