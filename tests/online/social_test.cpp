/*
 * Runs CSFacebookManager's login, graph, sharing and screenshot calls against an account server
 * held by the test fixture, reached over HTTP. Every request passes through a recorder that sits
 * in front of the real transport, so a test can check both what was sent and what came back.
 * Answers arrive asynchronously: a test makes a call, then settles the network and the game before
 * it looks at the result. Dialogs are replaced by functions that answer at once, except in the
 * tests that tap through the real login panel. Each test gets a new fixture, and so its own server
 * and accounts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "LocalHttpServer.h"
#include "StandInCapture.h"
#include "accounts/LoopbackAccountServer.h"
#include "online/CSFacebookManager.h"
#include "online/CSFirebaseAuth.h"
#include "online/SocialLoginPanel.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {

// Writes down every request on its way to the server.
class Recording : public AccountTransport {
 public:
  explicit Recording(std::unique_ptr<AccountTransport> inner) : _inner(std::move(inner)) {}
  accounts::Reply Send(const accounts::Request& r) override {
    {
      // The lock covers only the append. The request itself is sent after the block, so a slow
      // answer never holds up a test that is reading the list.
      std::lock_guard lock(mutex);
      sent.push_back(r);
    }
    return _inner->Send(r);
  }
  std::vector<accounts::Request> sent;
  std::mutex mutex;

 private:
  std::unique_ptr<AccountTransport> _inner;
};

// The eight bytes are the signature that PNG files begin with. What follows is not image data, so
// this serves for comparing bytes, not for decoding.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";

class Social : public testing::Test {
 protected:
  void SetUp() override {
    Debug::ClearCaptured();
    auto recording = std::make_unique<Recording>(HttpAccountTransport(server.url()));
    // The pointer is taken before the move, because the network owns the recorder from the next
    // line on. It must not be used once TearDown has dropped that network.
    requests = recording.get();
    SocialNetwork::SetDefaultInstance(std::make_unique<SocialNetwork>(std::move(recording), ""));
    game.world().Build(
        [&] { facebook = GameObject::Create("Services")->AddComponent<CSFacebookManager>(); });
    facebook->Init([&] { ++initialised; });
    // Answers at once with whatever `form` holds at that moment, so a test edits `form` before
    // logging in. An empty optional is how the player's cancel is passed on.
    network()->loginDialog = [this](const std::vector<std::string>& permissions,
                                    std::function<void(std::optional<SocialLoginForm>)> answer) {
      asked = permissions;
      answer(form);
    };
    // The event is static and outlives the fixture, while this handler captures `this`. TearDown
    // has to clear it, or a later test's login would call into a destroyed object.
    CSFacebookManager::AuthStateChangeEvent.Add([this](bool in) { states.push_back(in); });
    Settle();
  }
  void TearDown() override {
    CSFacebookManager::AuthStateChangeEvent.Clear();
    SocialNetwork::SetDefaultInstance(nullptr);
  }
  SocialNetwork* network() { return facebook->network(); }
  // Drain lets the requests in flight finish, then one game step follows for work left to the
  // frame. A request started by an answer needs another round. A failed ASSERT here returns from
  // Settle only; the calling test carries on.
  void Settle() {
    ASSERT_TRUE(network()->Drain());
    game.Step();
  }
  // The callback writes to a local by reference, which works because Settle delivers it before the
  // return. False means either a refusal or no answer at all, so tests of a refusal look at
  // `states` as well.
  bool LogIn() {
    bool result = false;
    facebook->Login([&](bool in) { result = in; });
    Settle();
    return result;
  }
  // Returns a copy made under the lock, so tests can index it freely while requests go on being
  // recorded.
  std::vector<accounts::Request> Sent() {
    std::lock_guard lock(requests->mutex);
    return requests->sent;
  }

  // Declared before `game` and therefore destroyed after it, so the server is still there while
  // the game's objects go away.
  accounts::LoopbackAccountServer server;
  HeadlessGame game;
  CSFacebookManager* facebook = nullptr;
  Recording* requests = nullptr;
  // The server starts without accounts, so the first login with this form creates one. Later
  // logins in the same test must match its password.
  std::optional<SocialLoginForm> form = SocialLoginForm{"pat@example.com", "pat-secret", "Pat"};
  std::vector<std::string> asked;
  std::vector<bool> states;
  int initialised = 0;
};

TEST_F(Social, InitialisesReportsTheActivationAndCallsBack) {
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(network()->activations(), 1);
  for (const char* line : {"Facebook init", "Facebook IsInitialized?", "Facebook IsInitialized"})
    EXPECT_TRUE(Debug::Contains(line)) << line;
}

TEST_F(Social, LoginAsksForTheReadPermissionsAndAnnouncesTheState) {
  EXPECT_TRUE(LogIn());
  EXPECT_EQ(asked, (std::vector<std::string>{"public_profile", "email"}));
  EXPECT_TRUE(facebook->IsLoggedIn());
  EXPECT_FALSE(facebook->TokenString().empty());
  EXPECT_EQ(states, std::vector<bool>{true});
  // Logout takes effect at once: the token, the flag and the event are checked with no Settle in
  // between.
  facebook->Logout();
  EXPECT_FALSE(facebook->IsLoggedIn());
  EXPECT_EQ(facebook->TokenString(), "");
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(Social, TheLoginPanelTakesTheNetworkAccount) {
  network()->loginDialog = SocialLoginPanel::Open;
  bool result = false;
  facebook->Login([&](bool in) { result = in; });
  // The panel opens inside Login itself, so it can be looked up before anything is settled.
  ASSERT_NE(game.Find("SocialLogin"), nullptr);
  EXPECT_EQ(game.Find("SocialLogin/Board/Permissions")->GetComponent<Label>()->text(),
            "The game asks for: public_profile, email");
  // Both fields are still empty. The tap must leave the panel open with its message, as the next
  // steps go on using it.
  ASSERT_TRUE(game.Tap("SocialLogin/Board/LogIn"));
  EXPECT_EQ(game.Find("SocialLogin/Board/Message")->GetComponent<Label>()->text(),
            "Type the e-mail and the password.");
  ASSERT_TRUE(game.Tap("SocialLogin/Board/Email"));
  game.Type("pat@example.com");
  ASSERT_TRUE(game.Tap("SocialLogin/Board/Password"));
  game.Type("pat-secret");
  // Ten characters were typed, so ten stars are shown.
  EXPECT_EQ(game.Find("SocialLogin/Board/Password/Text")->GetComponent<Label>()->text(),
            "**********");
  ASSERT_TRUE(game.Tap("SocialLogin/Board/LogIn"));
  Settle();
  EXPECT_TRUE(result);
  EXPECT_EQ(game.Find("SocialLogin"), nullptr);
  EXPECT_TRUE(facebook->IsLoggedIn());
}

TEST_F(Social, TheLoginPanelsCancelReportsFalse) {
  network()->loginDialog = SocialLoginPanel::Open;
  // Starts as true, so only a callback that really reports false can pass the check below.
  bool result = true;
  facebook->Login([&](bool in) { result = in; });
  ASSERT_TRUE(game.Tap("SocialLogin/Board/Cancel"));
  Settle();
  EXPECT_FALSE(result);
  EXPECT_EQ(game.Find("SocialLogin"), nullptr);
  EXPECT_EQ(states, std::vector<bool>{false});
}

TEST_F(Social, ALoginThePlayerCancelsReportsFalse) {
  form.reset();
  EXPECT_FALSE(LogIn());
  EXPECT_EQ(states, std::vector<bool>{false});
}

TEST_F(Social, AWrongPasswordLeavesThePlayerLoggedOut) {
  // This login creates the account. Without it the changed password would simply register a new
  // one and succeed.
  ASSERT_TRUE(LogIn());
  facebook->Logout();
  form->password = "not-pats";
  EXPECT_FALSE(LogIn());
  EXPECT_EQ(states.back(), false);
}

TEST_F(Social, TheAccessTokenSignsInToTheAccountService) {
  ASSERT_TRUE(LogIn());
  // The second service talks to the same server, which is what lets it recognise a token issued by
  // the social login.
  AuthService::SetDefaultInstance(
      std::make_unique<AuthService>(HttpAccountTransport(server.url()), ""));
  CSFirebaseAuth* auth = nullptr;
  game.world().Build([&] { auth = GameObject::Create("Auth")->AddComponent<CSFirebaseAuth>(); });
  auth->Loaded();
  AuthTask task = auth->SignInWithFacebookCredentialAsync(facebook->TokenString());
  ASSERT_TRUE(auth->auth->Drain());
  // Draining alone completes the task; no game step is needed.
  ASSERT_TRUE(task.isCompleted());
  EXPECT_EQ(auth->user->displayName, "Pat");
  EXPECT_TRUE(Debug::Contains("SignInWithFacebookCredentialAsync: "));
  AuthTask forged = auth->SignInWithFacebookCredentialAsync("sn.forged");
  ASSERT_TRUE(auth->auth->Drain());
  ASSERT_TRUE(forged.isFaulted());
  EXPECT_EQ(forged.errors().at(0).code, "InvalidCredential");
  GameObject::DestroyImmediate(auth->gameObject());  // leaves the service before it goes
  AuthService::SetDefaultInstance(nullptr);
}

TEST_F(Social, GraphRequestsGoToTheirPaths) {
  ASSERT_TRUE(LogIn());
  GraphResult me, friends;
  facebook->GetMyData([&](const GraphResult& r) { me = r; });
  facebook->GetFriendsData([&](const GraphResult& r) { friends = r; });
  facebook->GetImage([](const std::string&, const std::string&) {});
  Settle();
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 4u);  // the login, then the three
  EXPECT_EQ(sent[1].method + " " + sent[1].path, "GET /me");
  EXPECT_EQ(sent[1].query.at("fields"), "id,name,email,picture.type(normal)");
  EXPECT_EQ(sent[2].method + " " + sent[2].path, "GET /me/friends");
  EXPECT_EQ(sent[2].query.at("fields"), "id");
  // With redirect set to false the answer is JSON describing the picture instead of the image
  // itself.
  EXPECT_EQ(sent[3].method + " " + sent[3].path, "GET /me/picture");
  EXPECT_EQ(sent[3].query,
            (std::map<std::string, std::string>{{"redirect", "false"}, {"type", "normal"}}));
  EXPECT_EQ(me.resultDictionary["name"], "Pat");
  EXPECT_EQ(me.resultDictionary["email"], "pat@example.com");
  EXPECT_TRUE(me.resultDictionary["picture"]["data"]["is_silhouette"]);
  EXPECT_EQ(friends.resultDictionary["data"].size(), 0u);
}

TEST_F(Social, FriendsAreListedByTheirIds) {
  ASSERT_TRUE(LogIn());
  // Goes straight to the service and not through the recorder, so this login never shows up in
  // Sent().
  const auto other =
      server.service.social().Login("quin@example.com", "quin-secret", "Quin", "", "t");
  ASSERT_TRUE(other.ok());
  const std::string mine = server.service.social().Owner(facebook->TokenString()).value().id;
  server.store->AddFriends(mine, other.value().userId);
  GraphResult friends;
  facebook->GetFriendsData([&](const GraphResult& r) { friends = r; });
  Settle();
  ASSERT_EQ(friends.resultDictionary["data"].size(), 1u);
  EXPECT_EQ(friends.resultDictionary["data"][0]["id"], other.value().userId);
}

TEST_F(Social, NoPictureOfTheirOwnNoPictureCallback) {
  ASSERT_TRUE(LogIn());
  int pictures = 0;
  facebook->GetImage([&](const std::string&, const std::string&) { ++pictures; });
  Settle();
  EXPECT_EQ(pictures, 0);
  // The logged answer proves that the request came back, so the zero above is due to the
  // silhouette flag and not to a lost reply.
  EXPECT_TRUE(Debug::Contains(
      R"(image raw: {"data":{"height":100,"is_silhouette":true,"url":"","width":100}})"));
}

TEST_F(Social, APictureOfTheirOwnIsDownloaded) {
  LocalHttpServer pictures({200, kPng, "Content-Type: image/png\r\n"});
  const std::string url = pictures.url("/pat.png");
  // Creates the account with a picture address. The login that follows uses the same e-mail and
  // password, and the address stays with the account.
  ASSERT_TRUE(server.service.social().Login("pat@example.com", "pat-secret", "Pat", url, "t").ok());
  ASSERT_TRUE(LogIn());
  std::string got, bytes;
  facebook->GetImage([&](const std::string& u, const std::string& b) {
    got = u;
    bytes = b;
  });
  Settle();  // the graph answer starts the download
  Settle();
  EXPECT_EQ(got, url);
  EXPECT_EQ(bytes, kPng);
}

TEST_F(Social, GraphErrorsAreLoggedAndCallNothingBack) {
  int calls = 0;
  facebook->GetMyData([&](const GraphResult&) { ++calls; });
  facebook->GetImage([&](const std::string&, const std::string&) { ++calls; });
  Settle();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Debug::Contains("The access token is not valid or has expired."));
  EXPECT_TRUE(Debug::Contains("image err: The access token is not valid or has expired."));
}

TEST_F(Social, AScreenshotIsPostedAsAFormWithTheBragMessage) {
  ASSERT_TRUE(LogIn());
  // Takes the place of the screen for as long as it is in scope.
  StandInCapture capture(kPng);
  int posted = 0;
  facebook->PostScreenShot([&] { ++posted; }, [](const std::string& e) { ADD_FAILURE() << e; });
  EXPECT_EQ(capture.asked, 0) << "not read in the frame it was asked in";
  game.Step();  // the frame is drawn, then read
  Settle();
  EXPECT_EQ(capture.asked, 1);
  EXPECT_EQ(posted, 1);
  const auto sent = Sent();
  const accounts::Request& post = sent.back();
  EXPECT_EQ(post.method + " " + post.path, "POST /me/photos");
  EXPECT_EQ(post.form.at("image").filename, "screenshot.png");
  EXPECT_EQ(post.form.at("message").content, CSFacebookManager::kBrag);
  // The token is turned into the account's id, the key under which the store keeps its posts.
  const std::string mine = server.service.social().Owner(facebook->TokenString()).value().id;
  const auto posts = server.store->Posts(mine);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].image, kPng);
  EXPECT_EQ(posts[0].message, CSFacebookManager::kBrag);
}

// Without a window (or when the window cannot be read) nothing is posted and
// the caller hears why; so does one whose post the network refuses.
TEST_F(Social, AScreenshotThatCannotBeTakenOrPostedReportsWhy) {
  ASSERT_TRUE(LogIn());
  const size_t before = Sent().size();
  std::vector<std::string> reasons;
  int posted = 0;
  auto post = [&] {
    facebook->PostScreenShot([&] { ++posted; },
                             [&](const std::string& why) { reasons.push_back(why); });
    game.Step();
    Settle();
  };
  post();  // headless: no capture at all
  {
    // The inner scope ends this capture before the next one is made further down.
    StandInCapture capture(kPng);
    capture.error = "the window is minimised";
    post();
  }
  EXPECT_EQ(reasons,
            (std::vector<std::string>{"there is no screen to capture", "the window is minimised"}));
  EXPECT_EQ(Sent().size(), before) << "nothing went out";

  StandInCapture capture(kPng);
  // The id has to be fetched first, because the token no longer leads to an account after the
  // logout below.
  const std::string mine = server.service.social().Owner(facebook->TokenString()).value().id;
  // Logs out on the server only. The manager still takes itself for logged in, so it goes as far
  // as posting and meets the refusal.
  server.service.social().Logout(facebook->TokenString());
  post();
  ASSERT_EQ(reasons.size(), 3u);
  EXPECT_EQ(reasons[2], "The access token is not valid or has expired.");
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(server.store->Posts(mine).size(), 0u);
}

TEST_F(Social, SharingReportsWhetherItWentThrough) {
  ASSERT_TRUE(LogIn());
  std::vector<bool> results;
  bool go = false;
  // `go` is captured by reference, so changing it between shares changes the player's answer.
  network()->confirmDialog = [&](const std::string&, std::function<void(bool)> answer) {
    answer(go);
  };
  auto share = [&](const std::string& link) {
    facebook->ShareLink(link, "Slots", "Come play", "", [&](bool ok) { results.push_back(ok); });
    Settle();
  };
  share("https://slotsgame.invalid/play");  // cancelled
  go = true;
  share("https://slotsgame.invalid/play");
  // `go` is still true here, so the false result comes from the link and not from a cancelled
  // dialog.
  share("ftp://not-a-web-link");  // refused by the network
  EXPECT_EQ(results, (std::vector<bool>{false, true, false}));
}

TEST_F(Social, AnInvitationCountsItsRecipients) {
  ASSERT_TRUE(LogIn());
  // Starts at -1 so that a reported count of zero can be told apart from a callback that never
  // ran.
  int count = -1;
  facebook->AppRequest("Slots", "Come play", [&](int n) { count = n; });
  Settle();
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Sent().back().path, "/me/apprequests");
}

TEST_F(Social, LoggedOutTheSocialOperationsDoNothing) {
  int calls = 0;
  facebook->ShareLink("https://slotsgame.invalid", "", "", "", [&](bool) { ++calls; });
  facebook->AppRequest("", "", [&](int) { ++calls; });
  // A capture is available, so a missing screen cannot be the reason why nothing happens. The
  // failure callback counts too and must stay silent.
  StandInCapture capture(kPng);
  facebook->PostScreenShot([&] { ++calls; }, [&](const std::string&) { ++calls; });
  game.Step();
  Settle();
  EXPECT_EQ(calls, 0);
  // The recorder has been running since SetUp, so this also shows that initialising sends no
  // request through it.
  EXPECT_EQ(Sent().size(), 0u);
}

}  // namespace
}  // namespace slots
