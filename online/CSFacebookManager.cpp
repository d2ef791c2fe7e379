/*
 * Passes the game's social calls to one SocialNetwork object and hands the answers to callbacks.
 * Init has to come first, since it fetches that object; until then Login reports false, Logout
 * still reports its end, and the other requests do nothing. Update polls the network and carries
 * out a screenshot that PostScreenShot has only noted down. Login and Logout tell both their
 * caller and the listeners of AuthStateChangeEvent. The picture, profile and friends requests log
 * an error and do not call back.
 */
#include "online/CSFacebookManager.h"

#include "online/SocialLoginPanel.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/ScreenCapture.h"
#include "platform/Time.h"

namespace slots {

const std::vector<std::string>& CSFacebookManager::ReadPermissions() {
  static const std::vector<std::string> permissions = {"public_profile", "email"};
  return permissions;
}

void CSFacebookManager::Awake() {
  // When the claim is refused, the download hook is not set here.
  if (!ClaimInstance()) return;
  // The picture download: a bounded GET in the background, answered here.
  download = [this](const std::string& url,
                    std::function<void(bool, std::string, std::string)> done) {
    if (_network) _network->Download(url, std::move(done));
  };
}

void CSFacebookManager::Update() {
  if (_network) _network->Poll();
  // The flag is cleared before the capture starts, so a request made from one of the callbacks is
  // kept for a later update.
  if (_screenshotPending) {
    // The screen is read once the frame it was asked in has been drawn.
    _screenshotPending = false;
    // Both callbacks move into the lambda, which leaves the members free for another request while
    // this picture is still being read or posted.
    CaptureScreenPng(
        [self = Ref<CSFacebookManager>(this), callback = std::move(_screenshotCallback),
         failed = std::move(_screenshotFailed)](bool ok, std::string png, std::string error) {
          // A picture that was read well still counts as failed if the manager or its network has
          // gone by now, so that the one failure path below handles both cases.
          if (ok && !(self && self->_network)) {
            ok = false;
            error = "the social network is not available";
          }
          if (!ok) {
            Debug::LogWarning("screenshot: " + error);
            if (failed) failed(error);
            return;
          }
          std::map<std::string, SocialNetwork::FormField> form;
          // The picture goes as a file, with a file name and a content type; the message field
          // leaves those two empty.
          form["image"] = {std::move(png), "screenshot.png", "image/png"};
          form["message"] = {kBrag, "", ""};
          self->_network->API(
              "me/photos", HttpMethod::POST,
              [callback, failed](const GraphResult& r) {
                if (r.error.empty()) {
                  if (callback) callback();
                } else if (failed) {
                  failed(r.error);
                }
              },
              std::move(form));
        });
  }
}

// `callback` runs only if the network then reports itself initialised. With no network, or a
// failed start, it is not called.
void CSFacebookManager::Init(std::function<void()> callback) {
  Debug::Log("Facebook init");
  _network = SocialNetwork::DefaultInstance();
  if (!_network) return;
  // A dialog that is already set is kept; the panel is only the default.
  if (!_network->loginDialog) _network->loginDialog = SocialLoginPanel::Open;
  _network->Init(
      [this, callback] {
        Debug::Log("Facebook IsInitialized?");
        if (!_network->IsInitialized()) return;
        Debug::Log("Facebook IsInitialized");
        _network->ActivateApp();
        // Comes after ActivateApp, so the caller continues with the network both initialised and
        // activated.
        if (callback) callback();
      },
      [](bool shown) { Time::timeScale(shown ? 1.0f : 0.0f); });
}

bool CSFacebookManager::IsLoggedIn() const {
  return _network && _network->IsLoggedIn();
}

std::string CSFacebookManager::TokenString() const {
  // IsLoggedIn is also the null check for `_network`; ShareLink, AppRequest and PostScreenShot
  // rely on it in the same way.
  return IsLoggedIn() ? _network->accessToken() : std::string();
}

void CSFacebookManager::Login(std::function<void(bool)> callback) {
  if (!_network) {
    if (callback) callback(false);
    AuthStateChangeEvent.Invoke(false);
    return;
  }
  // The LoginResult is ignored: what counts is whether the network is logged in afterwards. The
  // state is asked for again for the event, so listeners get it as it stands after `callback` has
  // run.
  _network->LogInWithReadPermissions(ReadPermissions(), [this, callback](const LoginResult&) {
    if (callback) callback(IsLoggedIn());
    AuthStateChangeEvent.Invoke(IsLoggedIn());
  });
}

// The callback and then the event run even when there is no network or nobody was logged in.
void CSFacebookManager::Logout(std::function<void()> callback) {
  if (_network) _network->LogOut();
  if (callback) callback();
  AuthStateChangeEvent.Invoke(false);
}

void CSFacebookManager::ShareLink(const std::string& uri, const std::string& contentTitle,
                                  const std::string& contentDescription,
                                  const std::string& photolink, std::function<void(bool)> result) {
  // When logged out, `result` is not called at all, so a caller must not wait for it.
  if (!IsLoggedIn()) return;
  _network->ShareLink(uri, contentTitle, contentDescription, photolink,
                      [result](const GraphResult& r) {
                        if (!result) return;
                        // Closing the dialog counts as not shared, just as an error does.
                        result(!r.cancelled && r.error.empty());
                      });
}

void CSFacebookManager::AppRequest(const std::string& title, const std::string& message,
                                   std::function<void(int)> callback) {
  if (!IsLoggedIn()) return;
  // The network takes the message before the title, the reverse of this method's order.
  _network->AppRequest(message, title, [callback](const GraphResult& r) {
    if (!callback) return;
    const auto& j = r.resultDictionary;
    // No "to" list (a cancelled dialog): nobody was invited.
    const bool listed = j.is_object() && j.contains("to") && j["to"].is_array();
    // The count is the length of "to": three recipients give 3.
    callback(listed ? static_cast<int>(j["to"].size()) : 0);
  });
}

void CSFacebookManager::PostScreenShot(std::function<void()> callback,
                                       std::function<void(const std::string&)> failed) {
  if (!IsLoggedIn()) return;
  // Only notes the request, for Update to carry out. A second call before then replaces the
  // callbacks of the first, and one picture is posted.
  _screenshotPending = true;
  _screenshotCallback = std::move(callback);
  _screenshotFailed = std::move(failed);
}

void CSFacebookManager::GetImage(
    std::function<void(const std::string&, const std::string&)> callback) {
  if (!_network) return;
  // Works in two steps: redirect=false makes the graph answer with JSON that describes the
  // picture, and the address in it is then downloaded. `callback` runs only if both steps succeed.
  _network->API(GraphPath(accounts::routes::kGraphPicture, "redirect=false&type=normal"),
                HttpMethod::GET, [this, callback](const GraphResult& r) {
                  Debug::Log("image raw: " + r.rawResult);
                  if (!r.error.empty()) {
                    Debug::Log("image err: " + r.error);
                    return;
                  }
                  const auto& j = r.resultDictionary;
                  if (!j.is_object() || !j.contains("data") || !j["data"].is_object()) return;
                  const auto& data = j["data"];
                  // A silhouette is the network's stock image for someone without a picture, so it
                  // is treated as no picture. A missing flag counts as false.
                  if (data.value("is_silhouette", false)) return;
                  const std::string url = data.value("url", "");
                  if (url.empty() || !download) return;
                  download(url, [callback, url](bool ok, std::string bytes, std::string error) {
                    if (!ok) {
                      Debug::Log(error);
                      return;
                    }
                    if (callback) callback(url, bytes);
                  });
                });
}

// The answer is passed on unparsed, so the caller has to pick the requested fields out of
// resultDictionary.
void CSFacebookManager::GetMyData(std::function<void(const GraphResult&)> callback) {
  if (!_network) return;
  _network->API(GraphPath(accounts::routes::kGraphMe, "fields=id,name,email,picture.type(normal)"),
                HttpMethod::GET, [callback](const GraphResult& r) {
                  if (!r.error.empty()) {
                    Debug::Log(r.error);
                    return;
                  }
                  if (callback) callback(r);
                });
}

void CSFacebookManager::GetFriendsData(std::function<void(const GraphResult&)> callback) {
  if (!_network) return;
  // Asks for ids alone, so the entries carry no names or pictures to rely on.
  _network->API(GraphPath(accounts::routes::kGraphFriends, "fields=id"), HttpMethod::GET,
                [callback](const GraphResult& r) {
                  if (!r.error.empty()) {
                    Debug::Log(r.error);
                    return;
                  }
                  if (callback) callback(r);
                });
}

}  // namespace slots
