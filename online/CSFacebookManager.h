#pragma once
// The game's one user of the social network: login for the sign-in panels,
// and the social operations (share a link, invite, post a screenshot, the
// player's picture, profile and friends) through graph requests. It keeps no
// state of its own: the login state and token are read from the network.
#include <functional>
#include <string>
#include <vector>

#include "online/SocialNetwork.h"
#include "platform/Event.h"
#include "platform/Singleton.h"

namespace slots {

class CSFacebookManager : public Singleton<CSFacebookManager> {
 public:
  inline static Event<bool> AuthStateChangeEvent;

  static constexpr const char* kBrag =
      "I've just win HUGE amount of coins in this game, Come play with me";
  static const std::vector<std::string>& ReadPermissions();

  void Init(std::function<void()> callback);
  bool IsLoggedIn() const;
  // Empty when logged out.
  std::string TokenString() const;
  void Login(std::function<void(bool)> callback);
  void Logout(std::function<void()> callback = {});
  void ShareLink(const std::string& uri, const std::string& contentTitle,
                 const std::string& contentDescription, const std::string& photolink,
                 std::function<void(bool)> result);
  void AppRequest(const std::string& title, const std::string& message,
                  std::function<void(int)> callback);
  // `failed` (may be none) gets the reason when the screen cannot be read or
  // the post is refused; logged out, neither is called.
  void PostScreenShot(std::function<void()> callback,
                      std::function<void(const std::string&)> failed = {});
  // The picture's address and its bytes.
  void GetImage(std::function<void(const std::string&, const std::string&)> callback);
  void GetMyData(std::function<void(const GraphResult&)> callback);
  void GetFriendsData(std::function<void(const GraphResult&)> callback);

  // The picture download; tests set their own.
  std::function<void(const std::string& url,
                     std::function<void(bool ok, std::string bytes, std::string error)>)>
      download;

  SocialNetwork* network() const { return _network; }
  std::string ToString() const { return "CSFacebookManager"; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  SocialNetwork* _network = nullptr;
  bool _screenshotPending = false;
  std::function<void()> _screenshotCallback;
  std::function<void(const std::string&)> _screenshotFailed;
};

}  // namespace slots
