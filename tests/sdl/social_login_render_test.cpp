// The social network's login panel over the lobby, drawn in the window.
#include <gtest/gtest.h>

#include "online/SocialLoginPanel.h"
#include "platform/ui/InputField.h"
#include "sdl/RenderShot.h"

namespace slots {
namespace {

// Opens the login panel over the lobby with an empty answer callback, fills its fields directly
// and samples the picture; nothing is submitted.
class SocialLoginRender : public SceneRenderTest {};

TEST_F(SocialLoginRender, ThePanelCoversTheLobbyWithItsFieldsAndButtons) {
  ASSERT_NO_FATAL_FAILURE(Open("GameLobby"));
  SocialLoginPanel* panel =
      SocialLoginPanel::Open({"public_profile", "email"}, [](std::optional<SocialLoginForm>) {});
  panel->email->text("pat@example.com");
  panel->password->text("secret");
  Run(0.2);
  auto shot = Capture("social-login.png");
  const Rgb corner = shot->at(20, 20);
  // A channel sum under 90 averages below 30 each.
  EXPECT_LT(corner.r + corner.g + corner.b, 90) << "the dark backdrop over the lobby";
  const Rgb board = shot->mean(Pixel("SocialLogin/Board/Permissions") + Vec2{0, 30}, 4);
  EXPECT_GT(board.r + board.b, board.g * 2) << "the purple board";
  // Letters are thin strokes, so a 2% bright share is enough to show text.
  EXPECT_GT(shot->brightShare(Pixel("SocialLogin/Board/Email/Text"), 30, 180), 0.02f)
      << "the typed e-mail";
  const Rgb word = shot->mean(Pixel("SocialLogin/Board/LogIn/Text"), 20);
  // The average mixes the word with the button behind it, so the margin is only 8.
  EXPECT_GT(word.r, word.b + 8) << "the gold word on the log in button, " << word;
}

}  // namespace
}  // namespace slots
