#include "online/CSAdMobManager.h"

#include <utility>

namespace slots {

void CSAdMobManager::ShowAds(std::function<void()> callback) {
  if (rewardVideoLoaded)
    ShowVideoRewardAd(std::move(callback));
  else
    ShowInterstitialAd(std::move(callback));
}

bool CSAdMobManager::ShowVideoRewardAd(std::function<void()> callback) {
  if (!rewardVideoLoaded) return false;
  rewardVideoLoaded = false;
  _RewardVideoCallback = std::move(callback);
  return true;
}

bool CSAdMobManager::ShowInterstitialAd(std::function<void()> callback) {
  if (!interstitialLoaded) return false;
  interstitialLoaded = false;
  _InterstitialCallback = std::move(callback);
  return true;
}

void CSAdMobManager::HandleUserEarnedReward() {
  auto cb = std::exchange(_RewardVideoCallback, nullptr);
  if (cb) cb();
}

void CSAdMobManager::HandleInterstitialClosed() {
  auto cb = std::exchange(_InterstitialCallback, nullptr);
  if (cb) cb();
}

}  // namespace slots
