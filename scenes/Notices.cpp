// What the game tells the player outside any one screen's own panels:
//   Notices                   kept across scenes, drawn over every screen (CSSaveNotice)
//     MessageBox              the dimmed backdrop; Board: Title, Body, OK
// and the screen of a machine whose design data cannot be read:
//   Canvas/MachineError       Board: Title, Body (what is wrong), Lobby (back to "GameLobby")
#include "lobby/CSMessageBox.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Label.h"
#include "scenes/AlertKit.h"
#include "scenes/MachineScreen.h"
#include "scenes/SceneKit.h"
#include "ui/CSSaveNotice.h"

namespace slots {

using namespace kit;

namespace {

// A board with a title, a wrapped text and one button.
Button* Board(GameObject* board, Vec2 size, const std::string& title, const std::string& body,
              Label** titleOut, Label** bodyOut, std::string_view button) {
  Label* t = Text("Title", board, title, {0, size.y / 2 - 80}, {size.x - 80, 70}, 50, kGold);
  Label* b = Text("Body", board, body, {0, 10}, {size.x - 120, size.y - 280}, 34, kText);
  b->wrap = true;
  b->bold = false;
  if (titleOut) *titleOut = t;
  if (bodyOut) *bodyOut = b;
  return MakeButton(std::string(button == "common/ok" ? "OK" : "Lobby"), board, button,
                    {0, -size.y / 2 + 90}, {260, 100});
}

}  // namespace

void BuildNotices() {
  if (GameObject::FindWithTag(CSSaveNotice::kTag)) return;  // made by the first screen
  GameObject* root = GameObject::Create("Notices");
  root->tag(CSSaveNotice::kTag);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;  // over every screen's panels
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight(0.5f);
  scaler->keepInside = {1200, 660};  // the box whole on a portrait phone
  root->transform().size({1920, 1080});
  const Vec2 size{1100, 560};
  GameObject* overlay = Overlay("MessageBox", root, size, "common/panel");
  Label *title = nullptr, *body = nullptr;
  Button* ok = Board(overlay->Find("Board"), size, "", "", &title, &body, "common/ok");
  auto* box = overlay->AddComponent<CSMessageBox>();
  box->title = Ref<Label>(title);
  box->body = Ref<Label>(body);
  const Ref<CSMessageBox> ref(box);
  ok->onClick.Add(ref, &CSMessageBox::OnClose);
  root->AddComponent<CSSaveNotice>()->box = Ref<CSMessageBox>(box);
  GameObject::DontDestroyOnLoad(root);
}

void BuildMachineCannotOpen(const std::string& error) {
  BuildServices();
  GameObject* canvas = BuildCanvas();
  Picture("Background", canvas, "", {0, 0}, {1920, 1080}, Color::Rgb(22, 10, 40));
  const Vec2 size{1300, 640};
  GameObject* board = Picture("MachineError", canvas, "common/panel", {0, 0}, size);
  Button* lobby = Board(board, size, "THIS MACHINE CANNOT OPEN",
                        "Its design data is damaged:\n" + error, nullptr, nullptr, "common/lobby");
  lobby->onClick.Add([] { World::Current().LoadScene("GameLobby"); });
}

}  // namespace slots
