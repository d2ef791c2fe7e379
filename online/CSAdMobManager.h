#pragma once
// STAND-IN until the advertising service is built: the shape the game calls,
// no advertising SDK behind it. Nothing loads by itself, so ShowAds normally
// shows nothing and never runs its callback. The loaded flags and the two
// completion handlers are what the real service drives from its SDK's events;
// tests drive them by hand.
#include <functional>

#include "platform/Singleton.h"

namespace slots {

class CSAdMobManager : public Singleton<CSAdMobManager> {
 public:
  bool rewardVideoLoaded = false;
  bool interstitialLoaded = false;

  // Shows the rewarded video, else the interstitial; `callback` runs once the
  // player has earned it. Neither loaded: nothing happens.
  void ShowAds(std::function<void()> callback);
  bool ShowVideoRewardAd(std::function<void()> callback);
  bool ShowInterstitialAd(std::function<void()> callback);

  // The video paid its reward / the interstitial was closed.
  void HandleUserEarnedReward();
  void HandleInterstitialClosed();

 private:
  std::function<void()> _RewardVideoCallback;
  std::function<void()> _InterstitialCallback;
};

}  // namespace slots
