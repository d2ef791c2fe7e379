// The e-mail panel's forgotten password, played against the server program on
// a free port: the code comes from the mail the server wrote to its outbox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SignInScene.h"
#include "accounts/ServerProcess.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSMessageBox.h"
#include "online/AccountTransport.h"
#include "platform/Log.h"
#include "platform/ui/InputField.h"
#include "ui/CSAuth.h"

namespace slots {
namespace {

// Drives the e-mail panel with taps and typed text while a separate ServerProcess answers over
// HTTP on this machine. UseService starts the server on an emptied directory and installs an
// AuthService aimed at its port; TearDown stops the server and deletes the directory. The helpers
// run in a fixed order: RegisterAndSignOut makes the account, AskForACode opens the reset step,
// MailedCode reads the outbox file, and Reset types the code back. A fatal failure inside a helper
// returns from that helper alone, so the calls are wrapped in ASSERT_NO_FATAL_FAILURE to end the
// test too.
constexpr const char* kAddress = "rae@example.com";

class PasswordReset : public SignInPanels {
 protected:
  void UseService() override {
    // The process id separates test runs going on at once, and the test name separates the tests
    // of one process.
    dir = std::filesystem::temp_directory_path() /
          ("slots-reset-" + std::to_string(getpid()) + "-" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so an old directory of the same name may still be here; its
    // outbox would hand MailedCode a stale code.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // With port 0 the number is known only once the server is up, so the URL below is built from
    // server->port.
    server = std::make_unique<accounts::ServerProcess>(
        std::vector<std::string>{"--data", dir.string(), "--port", "0", "--insecure-fast-hashing"},
        (dir / "stderr.log").string());
    ASSERT_GT(server->port, 0) << "the server did not start";
    AuthService::SetDefaultInstance(std::make_unique<AuthService>(
        HttpAccountTransport("http://127.0.0.1:" + std::to_string(server->port)), ""));
  }
  void TearDown() override {
    // The scene goes first, while the server can still answer it, then the server, then the
    // directory it writes to. The error_code overload keeps a failed delete from throwing out of
    // the teardown.
    SignInPanels::TearDown();
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  CSAuthEmail* panel() { return At<CSAuthEmail>(kEmail); }
  GameObject* Part(const std::string& name) {
    return scene.game->Find(std::string(kEmail) + "/Board/" + name);
  }
  CSMessageBox* box() { return At<CSMessageBox>("Canvas/MessageBox"); }
  // The code of the last mail to `email` that carries one.
  std::string MailedCode(const std::string& email) const {
    // With no outbox file the loop never runs and the result is empty, which the tests catch by
    // asking for six characters.
    std::ifstream in(dir / "outbox.txt");
    std::string code;
    // The spaces around the address match it as a whole word. "code is " has 8 characters, so in
    // "code is 123456" at + 8 lands on the 1. Later matches overwrite earlier ones.
    for (std::string line; std::getline(in, line);)
      if (line.find(" " + email + " ") != std::string::npos)
        if (const auto at = line.find("code is "); at != std::string::npos)
          code = line.substr(at + 8, 6);
    return code;
  }
  void Ok() {
    ASSERT_TRUE(scene.game->Tap("Canvas/MessageBox/Board/Ok"));
    scene.game->RunFor(0.5);
  }

  // Registered through the panel, the reward collected, signed out.
  void RegisterAndSignOut(const std::string& password) {
    // The settings button serves twice here: signed out it opens the panel, and signed in, as at
    // the end of this helper, it signs the player out.
    ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
    ASSERT_NO_FATAL_FAILURE(Fill(kAddress, password));
    ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/Register"));
    ASSERT_NO_FATAL_FAILURE(Settle());
    scene.game->RunFor(2.0);
    ASSERT_TRUE(CSFirebaseAuth::SignedIn());
    At<CSAlertRewardAnim>("Canvas/AuthReward")->OnCollect();
    scene.game->RunFor(2.0);
    ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
    ASSERT_FALSE(CSFirebaseAuth::SignedIn());
  }
  // The panel opened, the address typed, the link tapped and its mail sent.
  void AskForACode(const std::string& address) {
    ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
    ASSERT_TRUE(Open(kEmail));
    ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/Email"));
    scene.game->Type(address);
    ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/Forgot"));
    // MailedCode may read the outbox only after this, once the server has answered the request.
    ASSERT_NO_FATAL_FAILURE(Settle());
    scene.game->RunFor(0.5);
  }
  // The code and the new password typed over what was there, Reset tapped, the
  // answer handed over.
  void Reset(const std::string& code, const std::string& fresh) {
    // The wrong-code test calls this three times in one open step, so text left from the attempt
    // before would mix with the new.
    for (const char* field : {"ResetCode", "NewPassword"})
      At<InputField>(std::string(kEmail) + "/Board/" + field)->text("");
    ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/ResetCode"));
    scene.game->Type(code);
    // Tab has to move the focus from the code to the new password; there is no tap on the second
    // field.
    scene.game->pointer().Tab();
    scene.game->Type(fresh);
    ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/Reset"));
    ASSERT_NO_FATAL_FAILURE(Settle());
    scene.game->RunFor(1.0);
  }
  void SignIn(const std::string& password) {
    ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
    ASSERT_TRUE(Open(kEmail));
    // The newline acts as enter and submits the form, so the SignIn button is not tapped.
    ASSERT_NO_FATAL_FAILURE(Fill(kAddress, password + "\n"));
    ASSERT_NO_FATAL_FAILURE(Settle());
    scene.game->RunFor(1.0);
  }

  // Holds the server's data, its outbox and its stderr log.
  std::filesystem::path dir;
  std::unique_ptr<accounts::ServerProcess> server;
};

// The old password is tried before the new one: a success leaves the player signed in, and the
// settings button would then sign out instead of opening the panel.
TEST_F(PasswordReset, TheMailedCodeSetsANewPasswordAndTheOldOneIsRefused) {
  ASSERT_NO_FATAL_FAILURE(RegisterAndSignOut("first-secret"));
  EXPECT_FALSE(Part("ResetCode")->activeSelf()) << "the reset step waits for the link";
  ASSERT_NO_FATAL_FAILURE(AskForACode(kAddress));
  ASSERT_TRUE(panel()->resetting());
  for (const char* shown : {"ResetCode", "NewPassword", "Reset", "ResetSent"})
    EXPECT_TRUE(Part(shown)->activeSelf()) << shown;
  for (const char* hidden : {"Password", "Register", "SignIn", "Forgot"})
    EXPECT_FALSE(Part(hidden)->activeSelf()) << hidden;
  EXPECT_TRUE(At<InputField>(std::string(kEmail) + "/Board/ResetCode")->isFocused());
  EXPECT_FALSE(box()->active());

  const std::string code = MailedCode(kAddress);
  ASSERT_EQ(code.size(), 6u) << "the server mailed a code";
  ASSERT_NO_FATAL_FAILURE(Reset(code, "second-secret"));
  EXPECT_TRUE(CSFirebaseAuth::SignedIn()) << "the reset's answer is a session";
  EXPECT_EQ(scene.auth->user->email, kAddress);
  EXPECT_FALSE(Open(kEmail)) << "closed on success";
  ASSERT_TRUE(box()->active());
  EXPECT_EQ(box()->title->text(), "Password Changed");
  // Read after the reset, when the code and the new password have both been typed and sent.
  for (const auto& line : Debug::Captured()) {
    EXPECT_EQ(line.text.find(code), std::string::npos) << "the code is never logged";
    EXPECT_EQ(line.text.find("second-secret"), std::string::npos) << "nor the password";
  }
  ASSERT_NO_FATAL_FAILURE(Ok());
  At<CSAlertRewardAnim>("Canvas/AuthReward")->OnCollect();
  scene.game->RunFor(2.0);
  ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
  ASSERT_FALSE(CSFirebaseAuth::SignedIn());

  ASSERT_NO_FATAL_FAILURE(SignIn("first-secret"));
  EXPECT_FALSE(CSFirebaseAuth::SignedIn()) << "the old password is refused";
  ASSERT_TRUE(box()->active());
  EXPECT_EQ(box()->title->text(), "Wrong Password");
  ASSERT_NO_FATAL_FAILURE(Ok());
  // Closed by hand, so that the next SignIn starts from the settings button again.
  panel()->OnClose();
  scene.game->RunFor(0.5);

  ASSERT_NO_FATAL_FAILURE(SignIn("second-secret"));
  EXPECT_TRUE(CSFirebaseAuth::SignedIn());
  EXPECT_FALSE(box()->active()) << "a plain sign-in says nothing of a reset";
}

// A wrong code and a weak password each show the server's error over the open
// step; the right code still works after them.
TEST_F(PasswordReset, AWrongCodeOrAWeakPasswordShowsTheErrorAndTheStepStaysOpen) {
  ASSERT_NO_FATAL_FAILURE(RegisterAndSignOut("first-secret"));
  ASSERT_NO_FATAL_FAILURE(AskForACode(kAddress));
  const std::string code = MailedCode(kAddress);
  ASSERT_EQ(code.size(), 6u);
  // Each case has one thing wrong. The wrong code is 000000 unless that is the real one, then
  // 111111; the weak password comes with the right code. The last Reset uses that code again, so
  // neither refusal may use it up.
  const struct {
    std::string code, password;
    const char* title;
  } cases[] = {
      {code == "000000" ? "111111" : "000000", "second-secret", "Invalid Verification Code"},
      {code, "123456", "Weak Password"},
  };
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Reset(c.code, c.password));
    EXPECT_FALSE(CSFirebaseAuth::SignedIn()) << c.title;
    ASSERT_TRUE(box()->active()) << c.title;
    EXPECT_EQ(box()->title->text(), c.title);
    EXPECT_FALSE(box()->body->text().empty()) << "the server's sentence";
    EXPECT_EQ(box()->waiting(), 0u) << "one message";
    EXPECT_TRUE(Open(kEmail));
    EXPECT_TRUE(panel()->resetting()) << "the player may try again";
    ASSERT_NO_FATAL_FAILURE(Ok());
  }
  ASSERT_NO_FATAL_FAILURE(Reset(code, "second-secret"));
  EXPECT_TRUE(CSFirebaseAuth::SignedIn());
}

// No account is needed, since the empty address has to stop the request before it reaches the
// server. The directory starts empty for each test, so a missing outbox proves that no mail was
// written.
TEST_F(PasswordReset, TheLinkAsksForTheAddressFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
  ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/Forgot"));
  scene.game->RunFor(0.5);
  ASSERT_TRUE(box()->active());
  EXPECT_EQ(box()->title->text(), "Forgot Password");
  EXPECT_FALSE(panel()->resetting());
  EXPECT_FALSE(std::filesystem::exists(dir / "outbox.txt")) << "nothing mailed";
}

}  // namespace
}  // namespace slots
