// The sign-in panels as a player meets them: the settings sign-in button, the
// e-mail form, the waiting screen, the error box and the sign-in reward, on the
// device's own account service.
#include <gtest/gtest.h>

#include <string>

#include "SignInScene.h"
#include "lobby/CSAlertRewardAnim.h"
#include "lobby/CSAppear.h"
#include "lobby/CSGameLoadingScreen.h"
#include "lobby/CSMessageBox.h"
#include "platform/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichLabel.h"
#include "ui/CSAuth.h"
#include "ui/CSSettingsAuthButton.h"
#include "ui/CSSettingsPanel.h"

namespace slots {
namespace {

// One long session on a single scene: register, collect, sign out, sign in again. Each part starts
// from the state the previous one left, so the parts can't be reordered.
TEST_F(SignInPanels, AnEmailSignInSavesTheMethodPaysTheRewardAndSignOutForgetsIt) {
  EXPECT_EQ(Caption(), "<sprite name=icon_set_4> Register With Email");
  EXPECT_FALSE(scene.game->Find("Canvas/Settings/Board/Auth/Phone")->activeSelf());
  EXPECT_FALSE(scene.game->Find("Canvas/Settings/Board/Auth/Facebook")->activeSelf());

  // A fatal assertion inside a helper only returns from that helper. The wrapper makes this test
  // stop too, instead of going on with a panel that never opened.
  ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
  EXPECT_FALSE(settings->active()) << "the settings make way for the panel";
  ASSERT_TRUE(Open(kEmail));
  ASSERT_NO_FATAL_FAILURE(Fill("ann@example.com", "secret-1"));
  // This pointer is used again after the form has closed and reopened, so the panel has to be
  // hidden and shown, not destroyed and rebuilt.
  auto* password = At<InputField>(std::string(kEmail) + "/Board/Password");
  EXPECT_EQ(password->text(), "secret-1");
  // Eight characters typed, eight asterisks shown, while text() still holds the real password.
  EXPECT_EQ(password->displayText(), "********");
  EXPECT_EQ(password->textComponent->text(), "********") << "the password never shows";

  ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/Register"));
  // A single frame, so the waiting screen is seen before Settle lets the request finish.
  scene.game->Step();
  EXPECT_TRUE(Open("Canvas/AuthLoading")) << "waiting while the request runs";
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(1.0);
  EXPECT_FALSE(Open("Canvas/AuthLoading"));
  EXPECT_FALSE(Open(kEmail)) << "closed on success";
  // The save holds 0 once the e-mail method has signed in, and -1 when no method is signed in, as
  // after the sign-out below.
  EXPECT_EQ(Saved().authenticationType, 0);
  EXPECT_EQ(Caption(), "<sprite name=icon_set_4> Logout");
  ASSERT_NO_FATAL_FAILURE(CollectTheReward(3000));

  // The same helper now has the opposite effect: while the caption reads Logout, tapping the
  // button signs out instead of opening the form.
  ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
  EXPECT_EQ(Saved().authenticationType, -1);
  EXPECT_FALSE(CSFirebaseAuth::SignedIn());
  EXPECT_EQ(Caption(), "<sprite name=icon_set_4> Register With Email");
  EXPECT_FALSE(Open(kEmail)) << "signing out opens nothing";

  // Signing in again pays again; enter in the password field submits.
  ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
  ASSERT_TRUE(Open(kEmail));
  EXPECT_EQ(password->text(), "") << "the form opens empty";
  // The trailing newline stands for the enter key, so no button is tapped here. The account
  // already exists from the registration above.
  ASSERT_NO_FATAL_FAILURE(Fill("ann@example.com", "secret-1\n"));
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(1.0);
  EXPECT_TRUE(CSFirebaseAuth::SignedIn());
  EXPECT_EQ(Saved().authenticationType, 0);
  auto* reward = At<CSAlertRewardAnim>("Canvas/AuthReward");
  EXPECT_TRUE(reward->active());
  EXPECT_EQ(reward->reward(), 2000.0f);
}

TEST_F(SignInPanels, AWrongPasswordShowsOneMessageInWordsAndKeepsTheFormOpen) {
  // The account is made on the service directly, without the form, so the later attempt fails on
  // its password and not on a missing account. The reward still comes up and has to be collected
  // before signing out.
  scene.auth->CreateUserWithEmailAndPasswordAsync("ann@example.com", "secret-1");
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(2.0);
  At<CSAlertRewardAnim>("Canvas/AuthReward")->OnCollect();
  At<CSAuthEmail>(kEmail)->OnSignOut();
  scene.game->RunFor(2.0);
  // Checked first because a button still reading Logout would sign out on the next tap, and the
  // form would never open.
  ASSERT_EQ(Caption(), "<sprite name=icon_set_4> Register With Email");

  ASSERT_NO_FATAL_FAILURE(OpenSettingsAndTapTheButton());
  ASSERT_NO_FATAL_FAILURE(Fill("ann@example.com", "not-hers"));
  auto* box = At<CSMessageBox>("Canvas/MessageBox");
  ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/SignIn"));
  scene.game->Step();
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(0.5);
  EXPECT_TRUE(box->active());
  EXPECT_EQ(box->title->text(), "Wrong Password") << "the error's name is the title";
  EXPECT_EQ(box->body->text().find("Wrong Password"), std::string::npos) << box->body->text();
  EXPECT_TRUE(Open(kEmail)) << "the player may try again";
  EXPECT_FALSE(CSFirebaseAuth::SignedIn());
  EXPECT_EQ(Saved().authenticationType, -1);
}

// Every screen carries the three panels, all listening: each acts only on its
// own method, so an error shows once, and two errors show one after the other.
TEST_F(SignInPanels, ThreePanelsListeningShowOneMessagePerError) {
  for (const char* path : {kEmail, "Canvas/AuthPhone", "Canvas/AuthFacebook"})
    ASSERT_TRUE(At<CSAuth>(path) && At<CSAuth>(path)->isActiveAndEnabled()) << path;
  auto* box = At<CSMessageBox>("Canvas/MessageBox");
  // Checks the message now showing, closes it and returns how many were queued behind it. The
  // count is read before OnClose, since closing brings up the next one. rfind with position 0 is a
  // prefix test on title, space and body.
  const auto shown = [&](const std::string& start) {
    scene.game->RunFor(0.5);
    EXPECT_TRUE(box->active());
    EXPECT_EQ((box->title->text() + " " + box->body->text()).rfind(start, 0), 0u)
        << box->title->text() << " / " << box->body->text();
    const size_t waiting = box->waiting();
    box->OnClose();
    scene.game->RunFor(0.5);
    return waiting;
  };

  scene.auth->SignInWithEmailAndPasswordAsync("nobody@example.com", "secret-1");
  ASSERT_NO_FATAL_FAILURE(Settle());
  // Nothing queued proves that one panel answered: had all three, two more messages would be
  // waiting.
  EXPECT_EQ(shown("Wrong Password "), 0u);
  EXPECT_FALSE(box->active()) << "one message";

  scene.auth->GetVerificationIdNumber("+44", 6000);  // a number the service refuses
  ASSERT_NO_FATAL_FAILURE(Settle());
  EXPECT_EQ(shown("Error The phone number must be"), 0u);
  EXPECT_FALSE(box->active()) << "one message";

  // A hand-made failure sent straight to the event under the Facebook method. Its two errors give
  // one message shown and one waiting, then none; three answering panels would have left five
  // waiting.
  AuthTask twice;
  twice.Fail({{"WrongPassword", "first."}, {"TooManyRequests", "second."}});
  CSFirebaseAuth::SignInTaskCompletedWithFaulted.Invoke(twice, CSAuthType::Facebook);
  EXPECT_EQ(shown("Wrong Password first."), 1u);
  EXPECT_EQ(shown("Too Many Requests second."), 0u);
  EXPECT_FALSE(box->active());
}

TEST(SignInErrors, EachCodedErrorBecomesATitleInWordsAndItsMessage) {
  AuthTask task;
  task.Fail({{"WrongPassword", "The password is not right."},
             {"", "no code: not shown"},
             {"EmailAlreadyInUse", "Taken."}});
  // Three errors go in and two come out in the same order: the one with an empty code is dropped,
  // and the codes are split into words at their capitals.
  EXPECT_EQ(CSAuth::ErrorTexts(task),
            (std::vector<CSAuth::ErrorText>{{"Wrong Password", "The password is not right."},
                                            {"Email Already In Use", "Taken."}}));
}

// A paid pack asks a player who is not signed in to sign in first; after the
// sign-in and its reward the same pack is bought.
TEST_F(SignInPanels, FromAPaidPackThroughThePromotedPanelToAPurchase) {
  scene.store->Appear();
  scene.game->RunFor(0.5);
  const std::string pack = "Canvas/Store/Board/Packs/Pack 1";
  ASSERT_TRUE(scene.game->Tap(pack));
  scene.game->RunFor(0.5);
  // The tap must lead to the sign-in panel instead of the purchase sheet.
  EXPECT_FALSE(scene.Sheet());
  ASSERT_TRUE(Open(kEmail)) << "the promoted method's panel";
  ASSERT_NO_FATAL_FAILURE(Fill("bob@example.com", "secret-2"));
  ASSERT_TRUE(scene.game->Tap(std::string(kEmail) + "/Board/Register"));
  scene.game->Step();
  ASSERT_NO_FATAL_FAILURE(Settle());
  scene.game->RunFor(2.5);
  auto* reward = At<CSAlertRewardAnim>("Canvas/AuthReward");
  ASSERT_TRUE(reward->active());
  reward->OnCollect();
  scene.game->RunFor(2.5);
  EXPECT_EQ(scene.bank->bank(), 3000);

  // The first tap isn't replayed after the sign-in: the player taps the pack again, and this time
  // the sheet opens.
  ASSERT_TRUE(scene.game->Tap(pack));
  scene.game->Step();
  ASSERT_TRUE(scene.Sheet());
  scene.game->Tap("PurchaseSheet/Board/Buy");
  scene.game->Step();
  EXPECT_GT(scene.bank->bank(), 3000);
  // One charge in all, so the first tap, which led to the sign-in, cost nothing.
  EXPECT_EQ(scene.service->Charged().size(), 1u);
}

}  // namespace
}  // namespace slots
