// The phone panel as a player meets it: the country, the number, the code
// that comes by text message, on the device's own account service.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "SignInScene.h"
#include "accounts/LoopbackAccountServer.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSAppear.h"
#include "lobby/CSMessageBox.h"
#include "online/AccountTransport.h"
#include "platform/Log.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "ui/CSAuthPhone.h"
#include "ui/CSSettingsAuthButton.h"

namespace slots {
namespace {

// Plays the phone panel from the settings button to a signed-in player. PhoneSignIn holds the
// country list and the helpers, PhoneSignInOn runs its tests on both the device's service and a
// loopback server, and PersonalDataLog uses a server whose log lines it keeps. The usual path is
// AskForCode, then reading the text message, then typing the code and letting Settle hand over the
// answer. The message can be read only after AskForCode has settled. The PhoneNumber test needs no
// scene and checks FullNumber alone.
constexpr const char* kPhoneButton = "Canvas/Settings/Board/Auth/Phone";
constexpr const char* kPhone = "Canvas/AuthPhone";
// The form in which the request goes out when 07700900123 is typed for the United Kingdom.
// Searches of the outbox use this form, not the typed one.
constexpr const char* kNumber = "+447700900123";

const CSCountryCode kUk{"United Kingdom", "GB", "+44", {"0"}};

// Trunks are tried in list order, and the first that matches comes off as often as it repeats.
// 88123 loses both 8s and gives +7123; 80123 loses the 8 but keeps its 0 and gives +70123, because
// no second trunk is tried. A number made of trunks alone, such as 000, leaves the bare prefix.
TEST(PhoneNumber, TheTrunkComesOffBeforeTheCountryPrefixGoesOn) {
  const CSCountryCode italy{"Italy", "IT", "+39", {}};
  const CSCountryCode twoTrunks{"Twotrunks", "TT", "+7", {"8", "0"}};
  const struct {
    // A reference, so the countries must outlive the table.
    const CSCountryCode& country;
    const char* typed;
    const char* requested;
  } cases[] = {
      {kUk, "07700900123", "+447700900123"},
      {kUk, "7700900123", "+447700900123"},
      {kUk, "007700900123", "+447700900123"},
      {kUk, "000", "+44"},
      {kUk, "", "+44"},
      {italy, "0612345678", "+390612345678"},  // no trunk: the 0 stays
      {twoTrunks, "88123", "+7123"},
      {twoTrunks, "08123", "+78123"},  // the first trunk that changed it is the last
      {twoTrunks, "80123", "+70123"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSAuthPhone::FullNumber(c.country, c.typed), c.requested) << c.typed;
}

class PhoneSignIn : public SignInPanels {
 protected:
  PhoneSignIn() {
    // Set in the constructor, which runs before the fixture's SetUp. The order of the countries
    // matters: the United Kingdom is index 0 and shows first, Italy is index 1, and the tests pick
    // them by these numbers.
    config["config_auth_type"] = std::string("phone_number");
    config["config_country_codes"] =
        std::string(R"({"countries":[{"country_name":"United Kingdom","country_code":"GB",)"
                    R"("phone_prefix":"+44","trunks":["0"]},{"country_name":"Italy",)"
                    R"("country_code":"IT","phone_prefix":"+39","trunks":[]}]})");
  }

  CSAuthPhone* panel() { return At<CSAuthPhone>(kPhone); }
  std::string Field(const char* name) {
    return At<InputField>(std::string(kPhone) + "/Board/" + name)->text();
  }
  // The settings button opens the panel; the number is typed and enter asks for a code.
  void AskForCode(const std::string& typed) {
    ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton(kPhoneButton));
    ASSERT_TRUE(Open(kPhone));
    // The number field is not tapped first: the panel opens with the focus on it.
    scene.game->Type(typed + "\n");
    ASSERT_NO_FATAL_FAILURE(Settle());
  }
  // How many text messages went to `phone`.
  static int Texts(const std::string& phone) {
    // A missing file gives no lines and so a count of 0, which lets a test count before the first
    // message is sent.
    std::ifstream in(DataFile("outbox.txt"));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(" " + phone + " ") != std::string::npos;
    return n;
  }
  // The code of the last text message to `phone`, as the player reads it.
  static std::string LastCode(const std::string& phone) {
    // The code is taken as the last six characters of the line, so it has to end the message. A
    // matching line holds the number and two spaces, 15 characters for kNumber, so the subtraction
    // cannot go below zero. With no message the result is empty.
    std::ifstream in(DataFile("outbox.txt"));
    std::string line, code;
    while (std::getline(in, line))
      if (line.find(" " + phone + " ") != std::string::npos) code = line.substr(line.size() - 6);
    return code;
  }
};

enum class Service { Embedded, Server };

// The same panel on the device's own service and on the account server over loopback HTTP.
class PhoneSignInOn : public PhoneSignIn, public testing::WithParamInterface<Service> {
 protected:
  void UseService() override {
    // Embedded keeps the service that is already set up and leaves server null, which is how
    // Texted tells the two apart.
    if (GetParam() != Service::Server) return;
    server = std::make_unique<accounts::LoopbackAccountServer>();
    AuthService::SetDefaultInstance(
        std::make_unique<AuthService>(HttpAccountTransport(server->url()), ""));
  }
  // Each service keeps its messages in its own place: the server is asked directly, the device's
  // service through its outbox file.
  std::string Texted(const std::string& phone) const {
    return server ? server->LastCode(phone) : LastCode(phone);
  }
  std::unique_ptr<accounts::LoopbackAccountServer> server;
};

INSTANTIATE_TEST_SUITE_P(Services, PhoneSignInOn,
                         testing::Values(Service::Embedded, Service::Server),
                         [](const testing::TestParamInfo<Service>& info) {
                           // These become the ends of the test names, where GoogleTest takes only
                           // letters, digits and underscores.
                           return info.param == Service::Server ? "Server" : "Embedded";
                         });

TEST_F(PhoneSignIn, EveryFormOfTheNumberAsksForTheSameOne) {
  const struct {
    int country;
    const char* typed;
    const char* requested;
  } cases[] = {
      {0, "07700900123", "+447700900123"},
      {0, "7700900123", "+447700900123"},
      {0, "007700900123", "+447700900123"},
      {1, "0612345678", "+390612345678"},
  };
  for (const auto& c : cases) {
    panel()->Appear();
    scene.game->RunFor(0.5);
    // Setting the value has to update the prefix label as well, not just the selection.
    At<Dropdown>(std::string(kPhone) + "/Board/Country")->value(c.country);
    EXPECT_EQ(At<Label>(std::string(kPhone) + "/Board/Prefix/Text")->text(),
              c.country == 0 ? "+44" : "+39");
    ASSERT_TRUE(scene.game->Tap(std::string(kPhone) + "/Board/Number"));
    // The brackets are there to be dropped: "(07700900123)" must leave 07700900123 in the field.
    scene.game->Type(std::string("(") + c.typed + ")");
    EXPECT_EQ(Field("Number"), c.typed) << "digits only";
    // The first three cases go to the same number in one scene, so the count keeps growing and
    // each case compares it with the count just before its own request.
    const int before = Texts(c.requested);
    ASSERT_TRUE(scene.game->Tap(std::string(kPhone) + "/Board/SendCode"));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Texts(c.requested), before + 1) << c.typed << ": a text went to " << c.requested;
    panel()->OnClose();
    scene.game->RunFor(0.5);
  }
}

TEST_P(PhoneSignInOn, TheTextedCodeSignsInAndPaysTheReward) {
  EXPECT_EQ(Caption(kPhoneButton),
            "<sprite name=\"icon_set_1\" color=#601D00> Register With Phone");
  EXPECT_EQ(At<Label>(std::string(kPhone) + "/Board/Country/Caption")->text(), "United Kingdom");
  ASSERT_NO_FATAL_FAILURE(AskForCode("07700900123"));
  auto* sent = scene.game->Find(std::string(kPhone) + "/Board/Sent");
  EXPECT_TRUE(sent->activeSelf());
  EXPECT_EQ(sent->GetComponent<Label>()->text(), std::string("We sent a code to ") + kNumber);
  auto* code = At<InputField>(std::string(kPhone) + "/Board/Code");
  EXPECT_TRUE(code->isFocused()) << "the code is typed next";

  const std::string texted = Texted(kNumber);
  ASSERT_EQ(texted.size(), 6u);
  // Checked before the code is typed, so this covers the request; PersonalDataLog covers the
  // sign-in that follows.
  for (const auto& line : Debug::Captured())
    EXPECT_EQ(line.text.find(texted), std::string::npos) << "the code is never logged";
  scene.game->Type(texted + "\n");
  // One frame sends the code but leaves the answer waiting, so the loading screen can be seen
  // here; after Settle it would be too late.
  scene.game->Step();
  EXPECT_TRUE(Open("Canvas/AuthLoading"));
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(1.0);
  EXPECT_TRUE(CSFirebaseAuth::SignedIn());
  EXPECT_EQ(scene.auth->user->phoneNumber, kNumber);
  EXPECT_FALSE(Open(kPhone)) << "closed on success";
  EXPECT_FALSE(Open("Canvas/MessageBox"));
  // A phone sign-in saves 2; the wrong-code test expects -1 while nobody is signed in.
  EXPECT_EQ(Saved().authenticationType, 2);
  EXPECT_EQ(Caption(kPhoneButton), "<sprite name=\"icon_set_1\" color=#601D00> Logout");
  ASSERT_NO_FATAL_FAILURE(CollectTheReward(3000));
}

// The answer to a code comes after the request: a wrong one still reaches the
// player, once, over the panel that stays open for the right one.
TEST_P(PhoneSignInOn, AWrongCodeShowsOneMessageAndTheRightOneStillSignsIn) {
  ASSERT_NO_FATAL_FAILURE(AskForCode("7700900123"));
  const std::string texted = Texted(kNumber);
  // If the real code happens to be 000000, 111111 is typed instead, so the guess is wrong either
  // way.
  const std::string wrong = texted == "000000" ? "111111" : "000000";
  scene.game->Type(wrong);
  // The button sends the code here and enter sends it further down, so both ways are played.
  ASSERT_TRUE(scene.game->Tap(std::string(kPhone) + "/Board/SignIn"));
  scene.game->Step();
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(0.5);
  auto* box = At<CSMessageBox>("Canvas/MessageBox");
  ASSERT_TRUE(box->active());
  EXPECT_EQ(box->title->text(), "Invalid Verification Code")
      << "the error's name, apart from its message";
  EXPECT_FALSE(box->body->text().empty());
  EXPECT_EQ(box->waiting(), 0u) << "one message";
  EXPECT_TRUE(Open(kPhone));
  EXPECT_FALSE(CSFirebaseAuth::SignedIn());
  EXPECT_EQ(Saved().authenticationType, -1);
  ASSERT_TRUE(scene.game->Tap("Canvas/MessageBox/Board/Ok"));
  scene.game->RunFor(0.5);
  EXPECT_FALSE(box->active());

  auto* code = At<InputField>(std::string(kPhone) + "/Board/Code");
  // The wrong digits are cleared and the field gets the focus back, so that the right code is
  // typed into it and stands alone.
  code->text("");
  code->ActivateInputField();
  scene.game->Type(texted + "\n");
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(1.0);
  EXPECT_TRUE(CSFirebaseAuth::SignedIn());
  EXPECT_EQ(Saved().authenticationType, 2);
  EXPECT_FALSE(Open(kPhone));
}

// The store's paid pack and the welcome alert's offer open the promoted panel.
TEST_F(PhoneSignIn, ThePromotedPanelIsThePhoneOne) {
  // The call both opens the promoted panel and returns it.
  EXPECT_EQ(button->LunchRegisterPanel(), panel());
  scene.game->RunFor(0.5);
  EXPECT_TRUE(Open(kPhone));
  EXPECT_FALSE(Open(kEmail));
  EXPECT_TRUE(At<InputField>(std::string(kPhone) + "/Board/Number")->isFocused());
}

// The game's log and the server's, each line as written, over a whole sign-in story on the
// account server: an e-mail account made in the form, signed out, the phone code asked for
// and typed, an identity token fetched. No address, number or piece of a secret in any line.
class PersonalDataLog : public PhoneSignIn {
 protected:
  void UseService() override {
    accounts::ServerOptions options;
    // The server calls this from its own threads, so the lines are guarded by the mutex. It
    // captures the fixture, which must therefore outlive the server.
    options.log = [this](const std::string& line) {
      std::lock_guard lock(_mutex);
      _serverLines.push_back(line);
    };
    server = std::make_unique<accounts::LoopbackAccountServer>(accounts::FastSettings(), options);
    // The session file is named here because the test reads the refresh token back from it.
    AuthService::SetDefaultInstance(std::make_unique<AuthService>(
        HttpAccountTransport(server->url()), DataFile("account_session.json")));
  }
  void TearDown() override {
    PhoneSignIn::TearDown();
    server.reset();  // its threads are done before the lines go
  }
  // Returns a copy, the game's lines first and then the server's, so the order is not that of
  // time. The lock covers only the server's lines.
  std::vector<std::string> Lines() {
    std::vector<std::string> all;
    for (const LogLine& line : Debug::Captured()) all.push_back(line.text);
    std::lock_guard lock(_mutex);
    all.insert(all.end(), _serverLines.begin(), _serverLines.end());
    return all;
  }
  // Declared before the mutex and the lines, so by member order it would be destroyed after them;
  // the reset in TearDown ends it while they still exist.
  std::unique_ptr<accounts::LoopbackAccountServer> server;

 private:
  std::mutex _mutex;
  std::vector<std::string> _serverLines;
};

// Every run of `length` characters of `secret`.
std::vector<std::string> Pieces(const std::string& secret, size_t length) {
  // "abcdefgh" at length 6 gives abcdef, bcdefg and cdefgh. A secret shorter than the length gives
  // nothing; adding to the index, rather than subtracting from the unsigned size, keeps that case
  // from wrapping round.
  std::vector<std::string> pieces;
  for (size_t at = 0; at + length <= secret.size(); ++at)
    pieces.push_back(secret.substr(at, length));
  return pieces;
}

TEST_F(PersonalDataLog, NoAddressNumberOrPieceOfATokenInAnyLine) {
  // Drops what was logged while the scene was set up, so the lines read below belong to this
  // story.
  Debug::ClearCaptured();
  const std::string email = "player1@example.com";
  At<CSAppear>(kEmail)->Appear();
  scene.game->RunFor(0.5);
  ASSERT_NO_FATAL_FAILURE(Fill(email, "Secret-pass-1"));
  ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/Register"));
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(1.0);
  ASSERT_TRUE(CSFirebaseAuth::SignedIn());
  std::string idToken;
  // The callback writes to a local by reference, so the Settle that delivers the answer has to
  // come while idToken is in scope.
  scene.auth->auth->GetIdToken(true, [&](const AuthTask& t) { idToken = t.token(); });
  ASSERT_NO_FATAL_FAILURE(Settle());
  // Read now, while the e-mail session is the one on disk; the sign-out below ends it.
  std::ifstream sessionIn(DataFile("account_session.json"));
  const std::string session((std::istreambuf_iterator<char>(sessionIn)), {});
  const std::string refreshToken = nlohmann::json::parse(session).value("refreshToken", "");
  ASSERT_NO_FATAL_FAILURE(CollectTheReward(3000));
  ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton(kPhoneButton));  // signs out
  ASSERT_FALSE(CSFirebaseAuth::SignedIn());

  ASSERT_NO_FATAL_FAILURE(AskForCode("07700900123"));
  // Taken while the code is still awaited, to be searched for once the whole story has been
  // logged.
  const std::string verificationId = scene.auth->verificationId();
  ASSERT_NE(scene.auth->resendingToken(), nullptr);
  const std::string resend = scene.auth->resendingToken()->value;
  const std::string code = server->LastCode(kNumber);
  scene.game->Type(code + "\n");
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(1.0);
  ASSERT_TRUE(CSFirebaseAuth::SignedIn());
  // The token is not read here; the call adds the lines logged when the phone account fetches one.
  scene.auth->GetUserToken();
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(0.5);

  // An empty token would give no pieces and pass without being looked for, so the lengths are
  // checked first.
  ASSERT_GE(idToken.size(), 16u);
  ASSERT_GE(refreshToken.size(), 16u);
  ASSERT_FALSE(verificationId.empty());
  ASSERT_FALSE(resend.empty());
  const std::vector<std::string> lines = Lines();
  // With no lines at all, the checks in the loop would pass without testing anything.
  ASSERT_GT(lines.size(), 10u) << "both logs were read";
  const std::regex address(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+\.[A-Za-z0-9.-]+)");
  // The number in every form a log could show it: whole, national, without the country.
  const std::vector<std::string> numbers = {kNumber, "447700900123", "07700900123", "7700900123",
                                            "900123"};
  for (const std::string& line : lines) {
    EXPECT_FALSE(std::regex_search(line, address)) << line;
    // Finds the name part alone, which the pattern misses when the domain has been cut off.
    EXPECT_EQ(line.find("player1"), std::string::npos) << line;
    // The last form, 900123, ends all the others, so a number cut down to its last six digits is
    // found too.
    for (const std::string& n : numbers) EXPECT_EQ(line.find(n), std::string::npos) << line;
    // An empty code would be found at position 0 of every line, so a code that never came fails
    // here.
    EXPECT_EQ(line.find(code), std::string::npos) << line;
    // No six characters in a row of any token: a prefix is a piece too.
    for (const std::string& secret : {idToken, refreshToken, verificationId, resend})
      for (const std::string& piece : Pieces(secret, 6))
        if (line.find(piece) != std::string::npos) {
          // One report per secret and line is enough: a 40-character token logged whole would
          // otherwise fail 35 times.
          ADD_FAILURE() << "a piece of a token (" << piece << ") in: " << line;
          break;
        }
  }
}

}  // namespace
}  // namespace slots
