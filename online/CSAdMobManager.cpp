/*
 * Keeps an interstitial and a rewarded video requested from a LocalAdNetwork and runs the caller's
 * callback when a shown one pays. Awake() builds the network, attaches the handlers and sends the
 * first requests. The show methods store a callback and show the ad; the ad's events then run it,
 * on the reward for a video and on closing for an interstitial. Each close also requests the next
 * ad, and a closed interstitial waits in _released until Update() destroys it.
 */
#include "online/CSAdMobManager.h"

#include <utility>

#include "platform/Log.h"

// The developer device that must only see test ads: a build setting.
#ifndef SLOTS_AD_TEST_DEVICE
#define SLOTS_AD_TEST_DEVICE "5AFAF703271C9FC2CF192A6A60EFEB76"
#endif

namespace slots {

const char* CSAdMobManager::TestDeviceId() {
  return SLOTS_AD_TEST_DEVICE;
}

AdRequest CSAdMobManager::CreateRequest() {
  return AdRequestBuilder().AddTestDevice(kSimulator).AddTestDevice(TestDeviceId()).Build();
}

void CSAdMobManager::Awake() {
  // An object that fails to claim the instance creates nothing and keeps _live false, so
  // OnDestroy() has no ads to tear down.
  if (!ClaimInstance()) return;
  _live = true;
  _network = std::make_unique<LocalAdNetwork>(adMobAppIdAndroid, LocalAdSettings::Read());
  CreateInterstitial();
  // Borrowed: the network owns the video, so this pointer must not outlive _network.
  _rewardBasedVideo = &_network->rewardBasedVideo();
  _rewardBasedVideo->OnAdRewarded.Add(
      [this](const AdReward& r) { HandleRewardBasedVideoRewarded(r); });
  _rewardBasedVideo->OnAdClosed.Add(
      [this](const AdEventArgs& a) { HandleRewardBasedVideoClosed(a); });
  _rewardBasedVideo->OnAdFailedToLoad.Add(
      [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
  _rewardBasedVideo->OnAdLoaded.Add(
      [this](const AdEventArgs& a) { HandleRewardBasedVideoLoaded(a); });
  _rewardBasedVideo->OnAdOpening.Add(
      [this](const AdEventArgs& a) { HandleRewardBasedVideoOpened(a); });
  // Requested only after all handlers are attached, so that no event of the first load is missed.
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void CSAdMobManager::Update() {
  // By the next frame the close event that retired these ads has returned, so they can be
  // destroyed.
  _released.clear();
}

void CSAdMobManager::OnDestroy() {
  if (_live) {
    // The interstitials were built on *_network, so they go before it, and the borrowed video
    // pointer is cleared before its owner is reset.
    HideInterstitialAd();
    _released.clear();
    _rewardBasedVideo = nullptr;
    _network.reset();
  }
  ReleaseInstance();
}

// Only builds the ad and attaches its handlers; nothing is loaded until RequestInterstitial().
void CSAdMobManager::CreateInterstitial() {
  _interstitial = std::make_unique<InterstitialAd>(*_network, adMobAppInterstitialAndroid);
  _interstitial->OnAdFailedToLoad.Add(
      [this](const std::string& m) { HandleInterstitialAdFailedToLoad(m); });
  _interstitial->OnAdOpening.Add([this](const AdEventArgs& a) { HandleInterstitialAdOpening(a); });
  _interstitial->OnAdClosed.Add([this](const AdEventArgs& a) { HandleInterstitialAdClosed(a); });
}

void CSAdMobManager::RequestInterstitial() {
  if (_interstitial) _interstitial->LoadAd(CreateRequest());
}

void CSAdMobManager::RequestRewardBasedVideo() {
  if (!_rewardBasedVideo) return;
  _rewardBasedVideo->LoadAd(CreateRequest(), adMobAppRewardAndroid);
  Debug::Log("!@#$ RequestRewardBasedVideo: " + adMobAppRewardAndroid);
}

void CSAdMobManager::ShowAds(std::function<void()> callback) {
  if (_rewardBasedVideo && _rewardBasedVideo->IsLoaded())
    ShowVideoRewardAd(std::move(callback));
  else
    ShowInterstitialAd(std::move(callback));
}

// `unpaid` is kept only for a video. An interstitial pays whenever it closes, so it has no unpaid
// end and the callback is dropped.
bool CSAdMobManager::ShowAds(std::function<void()> paid, std::function<void()> unpaid) {
  if (_rewardBasedVideo && _rewardBasedVideo->IsLoaded()) {
    ShowVideoRewardAd(std::move(paid));
    _RewardVideoUnpaid = std::move(unpaid);
    return true;
  }
  return ShowInterstitialAd(std::move(paid));
}

// Makes the same checks as ShowAds(), so true means that a call made now finds something to show.
bool CSAdMobManager::AdReady() const {
  return (_rewardBasedVideo && _rewardBasedVideo->IsLoaded()) ||
         (_interstitial && _interstitial->IsLoaded());
}

bool CSAdMobManager::ShowVideoRewardAd(std::function<void()> callback) {
  // Returns before touching the callback, so a refused call leaves an earlier one in place.
  if (!_rewardBasedVideo || !_rewardBasedVideo->IsLoaded()) return false;
  // Replaces a completion of a video that closed without paying.
  _RewardVideoCallback = std::move(callback);
  _rewardBasedVideo->Show();
  return true;
}

bool CSAdMobManager::ShowInterstitialAd(std::function<void()> callback) {
  if (!_interstitial || !_interstitial->IsLoaded()) return false;
  _InterstitialCallback = std::move(callback);
  _interstitial->Show();
  return true;
}

void CSAdMobManager::HideInterstitialAd() {
  // Leaves no interstitial at all: until CreateInterstitial() runs again, requests do nothing and
  // ShowInterstitialAd() returns false.
  _interstitial.reset();
}

void CSAdMobManager::HandleInterstitialAdFailedToLoad(const std::string& message) {
  Debug::Log("!@#$ HandleInterstitialAdFailedToLoad event received with message: " + message);
}

void CSAdMobManager::HandleInterstitialAdOpening(const AdEventArgs&) {}

void CSAdMobManager::HandleInterstitialAdClosed(const AdEventArgs&) {
  // The exchange empties the member before the call, so the callback runs at most once and may
  // itself store a new one.
  if (auto cb = std::exchange(_InterstitialCallback, nullptr)) cb();
  // This close is being reported by the old interstitial: it goes at the next frame.
  if (_interstitial) _released.push_back(std::move(_interstitial));
  CreateInterstitial();
  RequestInterstitial();
}

void CSAdMobManager::HandleRewardBasedVideoOpened(const AdEventArgs& args) {
  Debug::Log("!@#$ HandleRewardBasedVideoOpened event received: " + args.ToString());
}

void CSAdMobManager::HandleRewardBasedVideoRewarded(const AdReward& reward) {
  Debug::Log("!@#$ HandleRewardBasedVideoRewarded: " + reward.ToString());
  // Cleared first because the close that follows a reward would otherwise report the same video as
  // unpaid.
  _RewardVideoUnpaid = nullptr;
  if (auto cb = std::exchange(_RewardVideoCallback, nullptr)) cb();
}

void CSAdMobManager::HandleRewardBasedVideoClosed(const AdEventArgs& args) {
  Debug::Log("!@#$ HandleRewardBasedVideoClosed: " + args.ToString());
  // The next video is requested before `unpaid` runs. After a reward that callback is already
  // null, so only an unrewarded close reaches it.
  RequestRewardBasedVideo();
  // Closed before its end: the offer that showed it says so.
  if (auto unpaid = std::exchange(_RewardVideoUnpaid, nullptr)) unpaid();
}

void CSAdMobManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Debug::Log("!@#$ HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void CSAdMobManager::HandleRewardBasedVideoLoaded(const AdEventArgs& args) {
  Debug::Log("!@#$ HandleRewardBasedVideoLoaded: " + args.ToString());
}

}  // namespace slots
