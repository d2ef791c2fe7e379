/*
 * Builds a login form in code and passes what is typed to a callback. Open creates the whole
 * object tree inside one Build call, keeps the two inputs and the message line on the component,
 * and stores the callback last. Both buttons call that component, and both ways out go through
 * Close, which empties the stored callback before running it. Nothing here talks to a server: that
 * is left to whoever receives the form.
 */
#include "online/SocialLoginPanel.h"

#include "online/OverlayParts.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {

using namespace overlay;

constexpr Color kText = Color::Rgb(255, 247, 226);
constexpr Color kDim = Color::Rgb(205, 190, 240);

InputField* Field(const std::string& name, GameObject* parent, Vec2 at, const char* hint,
                  InputField::ContentType type) {
  GameObject* field = Node(name, parent, at, {700, 84});
  // Picture turns pointer hits off, so the plate has to turn them on again to be tappable. The two
  // labels laid over it keep theirs off and let the tap through to the plate.
  Picture(field, "common/value_plate")->raycastTarget = true;
  auto* input = field->AddComponent<InputField>();
  input->textComponent = Words("Text", field, "", {0, 0}, {640, 70}, 32, kText);
  input->textComponent->alignment = TextAnchor::MiddleLeft;
  input->placeholder = Words("Placeholder", field, hint, {0, 0}, {640, 70}, 30, kDim);
  input->placeholder->alignment = TextAnchor::MiddleLeft;
  input->contentType = type;
  input->characterLimit = 128;
  return input;
}

Button* Word(const std::string& name, GameObject* parent, const char* sprite, std::string word,
             Vec2 at) {
  GameObject* go = Node(name, parent, at, {300, 90});
  Picture(go, sprite)->raycastTarget = true;
  Words("Text", go, std::move(word), {0, 0}, {300, 90}, 38, Color::Rgb(255, 206, 84));
  return go->AddComponent<Button>();
}

}  // namespace

SocialLoginPanel* SocialLoginPanel::Open(
    const std::vector<std::string>& permissions,
    std::function<void(std::optional<SocialLoginForm>)> answer) {
  // Set by the lambda below, which captures it by reference; the lines after Build rely on the
  // lambda having run by then.
  SocialLoginPanel* panel = nullptr;
  World::Current().Build([&] {
    GameObject* root = Node("SocialLogin", nullptr, {0, 0}, {1920, 1080});
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight(0.5f);
    // The 1000 by 760 board plus 50 units of margin on each side.
    scaler->keepInside = {1100, 860};  // the board whole on a portrait phone
    // Takes every tap: the game waits beneath.
    Picture(Node("Backdrop", root, {0, 0}, {4000, 4000}), nullptr, Color::Rgb(8, 4, 20, 0.9f))
        ->raycastTarget = true;
    GameObject* board = Node("Board", root, {0, 0}, {1000, 760});
    Picture(board, "common/panel");
    Words("Title", board, "Log in to the social network", {0, 290}, {860, 70}, 44,
          Color::Rgb(255, 206, 84));
    std::string asked;
    // Puts the comma before each name but the first, so "a" and "b" give "a, b".
    for (const auto& p : permissions) asked += (asked.empty() ? "" : ", ") + p;
    Words("Permissions", board, "The game asks for: " + asked, {0, 210}, {860, 50}, 28, kDim);
    panel = root->AddComponent<SocialLoginPanel>();
    panel->email = Field("Email", board, {0, 110}, "E-mail", InputField::ContentType::Email);
    panel->password =
        Field("Password", board, {0, -10}, "Password", InputField::ContentType::Password);
    // OnLogIn writes its prompt into this same line.
    panel->message = Words("Message", board, "A first login makes the network account.", {0, -110},
                           {860, 50}, 26, kDim);
    const Ref<SocialLoginPanel> ref(panel);
    Word("LogIn", board, "common/value_plate", "Log In", {-180, -250})
        ->onClick.Add(ref, &SocialLoginPanel::OnLogIn);
    Word("Cancel", board, "common/value_plate", "Cancel", {180, -250})
        ->onClick.Add(ref, &SocialLoginPanel::OnCancel);
  });
  panel->_answer = std::move(answer);
  return panel;
}

void SocialLoginPanel::OnLogIn() {
  const std::string e = email ? email->text() : "";
  const std::string p = password ? password->text() : "";
  // With either box empty the panel stays open and the callback unspent, so the player can try
  // again.
  if (e.empty() || p.empty()) {
    if (message) message->text("Type the e-mail and the password.");
    return;
  }
  Close(SocialLoginForm{e, p, ""});
}

void SocialLoginPanel::OnCancel() {
  Close(std::nullopt);
}

void SocialLoginPanel::Close(std::optional<SocialLoginForm> form) {
  // Held in a local so that the callback outlives whatever Destroy does to this object. With the
  // member cleared, a second Close has nothing to run.
  auto answer = std::move(_answer);
  _answer = nullptr;
  GameObject::Destroy(gameObject());
  if (answer) answer(std::move(form));
}

}  // namespace slots
